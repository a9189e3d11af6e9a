#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/resources/PoCatalogue.h"

namespace {

std::string ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::uint32_t Word(const std::string& mo, std::size_t at)
{
    if (at + 4 > mo.size())
        return 0;
    std::uint32_t w = 0;
    for (int i = 3; i >= 0; --i)
        w = (w << 8) | static_cast<unsigned char>(mo[at + static_cast<std::size_t>(i)]);
    return w;  // msgfmt writes the machine's order: little-endian here
}

// The entries of a compiled catalogue (.mo): its table of source texts and
// the table of their translations, the header left out.
std::map<std::string, std::string> MoEntries(const std::string& mo)
{
    std::map<std::string, std::string> entries;
    if (Word(mo, 0) != 0x950412DEu)
        return entries;
    const std::uint32_t count = Word(mo, 8);
    const std::uint32_t sources = Word(mo, 12);
    const std::uint32_t translations = Word(mo, 16);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto text = [&](std::uint32_t table) {
            const std::uint32_t length = Word(mo, table + 8 * i);
            const std::uint32_t offset = Word(mo, table + 8 * i + 4);
            return offset + length <= mo.size() ? mo.substr(offset, length) : std::string();
        };
        if (std::string source = text(sources); !source.empty())
            entries[source] = text(translations);
    }
    return entries;
}

}  // namespace

// Guards the program's reading of the translator's file, as it is built into
// the program, against gettext's own compiler: an entry the program misses or
// reads otherwise (an escape, a line joined wrongly) would show in Japanese
// or garbled, and a file msgfmt refuses is no file a translator can check.
TEST(EnglishCatalogue, ReadsAsMsgfmtCompilesIt)
{
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        GTEST_SKIP() << "msgfmt (gettext) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString po = dir.filePath(QStringLiteral("en.po"));
    const QString mo = dir.filePath(QStringLiteral("en.mo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/res/po/en.po"), po));
    QProcess compile;
    compile.start(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), mo, po});
    ASSERT_TRUE(compile.waitForFinished(60000));
    ASSERT_EQ(compile.exitCode(), 0) << compile.readAllStandardError().toStdString();

    const PoCatalogue catalogue = ParsePoCatalogue(ReadFile(po));
    const std::map<std::string, std::string> read(catalogue.begin(), catalogue.end());
    const std::map<std::string, std::string> compiled = MoEntries(ReadFile(mo));
    ASSERT_FALSE(compiled.empty());
    EXPECT_EQ(read, compiled);
}
