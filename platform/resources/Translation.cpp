#include "platform/Translation.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include <QFile>

#include "platform/resources/PoCatalogue.h"
#include "platform/resources/TranslatedText.h"
#include "platform/text/ShiftJis.h"

namespace {

// The translator's file, compiled into the program with its pictures: the
// program never depends on a file beside it for its texts.
const PoCatalogue& EnglishCatalogue()
{
    static const PoCatalogue catalogue = [] {
        QFile file(QStringLiteral(":/res/po/en.po"));
        if (!file.open(QIODevice::ReadOnly))
            return PoCatalogue{};
        const QByteArray text = file.readAll();
        return ParsePoCatalogue(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }();
    return catalogue;
}

}  // namespace

QString TranslatedText(const QString& japanese, TextLanguage language)
{
    if (language == TextLanguage::Japanese || japanese.isEmpty())
        return japanese;
    const PoCatalogue& catalogue = EnglishCatalogue();
    const auto it = catalogue.find(japanese.toStdString());
    return it == catalogue.end() ? japanese : QString::fromStdString(it->second);
}

QString TranslatedText(const QString& japanese)
{
    return TranslatedText(japanese, ProgramTextLanguage());
}

std::string_view TranslateText(std::string_view cp932)
{
    if (ProgramTextLanguage() == TextLanguage::Japanese || cp932.empty())
        return cp932;
    // Each text is translated once; the node of an unordered_map keeps its
    // address, so the views handed out stay valid.
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> translated;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = translated.find(std::string(cp932));
    if (it == translated.end()) {
        const QString japanese = DecodeShiftJis(cp932);
        const QString text = TranslatedText(japanese, TextLanguage::English);
        it = translated.emplace(std::string(cp932),
                                text == japanese ? std::string(cp932) : EncodeShiftJis(text))
                 .first;
    }
    return it->second;
}
