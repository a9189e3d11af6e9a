#include <gtest/gtest.h>

#include "tests/tools/DibReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

int RunGenerator(const QStringList& arguments)
{
    QProcess generator;
    generator.start(QStringLiteral(TEKRUM_ARTGEN), arguments);
    if (!generator.waitForFinished(60000))
        return -1;
    return generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1;
}

}

// Guards the committed art against drift: it is exactly what the generator
// draws today, and the generator writes nothing else.
TEST(ArtGen, WritesFilesByteIdenticalToTheCommittedOnes)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_EQ(RunGenerator({out.path()}), 0);

    const QStringList expected = {"car1.bmp", "car2.bmp", "car3.bmp", "car4.bmp", "car5.bmp",
                                  "car6.bmp", "document.ico", "main.ico", "track.bmp"};
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        QFile written(out.filePath(name));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll() == ReadCommittedFile(name));
    }
}

// Guards against a silent success when there is nowhere to write.
TEST(ArtGen, FailsWithoutAnOutputFolder)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    EXPECT_NE(RunGenerator({}), 0);
    EXPECT_NE(RunGenerator({out.filePath("missing")}), 0);
    EXPECT_FALSE(QDir(out.filePath("missing")).exists());
}
