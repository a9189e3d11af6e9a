#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

// The build puts help.html beside the program; from this test program in
// tests/app that is ../../app.
static QString HelpPagePath()
{
    return QCoreApplication::applicationDirPath() + "/../../app/help.html";
}

// A browser guesses the encoding of a page that does not declare it, and a
// page saved in another encoding shows garbage; the page must also name every
// grade a race can end with.
TEST(HelpPage, IsUtf8DeclaredAndNamesTheSixGradesAndTheKeys)
{
    QFile file(HelpPagePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << HelpPagePath().toStdString();
    const QByteArray bytes = file.readAll();

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString page = utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(page.contains(QRegularExpression("<meta\\s+charset=\"utf-8\"",
                                                 QRegularExpression::CaseInsensitiveOption)));
    EXPECT_TRUE(page.contains("lang=\"ja\""));

    // Each grade on its own, not only inside a longer one: 吉 and 凶 are also
    // part of 大吉 and 大凶.
    for (const char* grade : {"大吉", "中吉", "小吉", "吉", "凶", "大凶"}) {
        const QRegularExpression alone("(?<!\\p{Han})" + QString::fromUtf8(grade) +
                                       "(?!\\p{Han})");
        EXPECT_TRUE(page.contains(alone)) << grade;
    }

    QString text = page;
    text.remove(QRegularExpression("<[^>]*>"));
    for (const char* key : {"F1", "Ctrl+N", "Ctrl+O", "Ctrl+S"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
}
