#include "platform/framework/FilePath.h"

#include <filesystem>
#include <QFile>
#include <QString>
#include <system_error>
#include <vector>

#include "platform/text/ShiftJis.h"

namespace {

// The current folder's full path. One that has been deleted has no path any
// more (getcwd fails), but the kernel still names the place where it was;
// that name, without the kernel's " (deleted)" mark, is where a relative name
// was looked for. Empty when neither is known.
std::string CurrentFolder()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error)
        return current.native();
    const std::filesystem::path where = std::filesystem::read_symlink("/proc/self/cwd", error);
    if (error || !where.native().starts_with('/'))
        return {};
    std::string folder = where.native();
    constexpr std::string_view DeletedMark = " (deleted)";
    if (folder.ends_with(DeletedMark))
        folder.resize(folder.size() - DeletedMark.size());
    return folder;
}

}  // namespace

std::string AfxFullPath(std::string_view path)
{
    std::string joined;
    if (!path.starts_with('/')) {
        // Without a current folder the path can only stay relative.
        if (const std::string current = CurrentFolder(); !current.empty())
            joined = current + '/';
    }
    joined += path;

    const bool absolute = joined.starts_with('/');
    std::vector<std::string_view> steps;
    const std::string_view whole(joined);
    std::size_t begin = 0;
    while (begin <= whole.size()) {
        std::size_t end = whole.find('/', begin);
        if (end == std::string_view::npos)
            end = whole.size();
        const std::string_view step = whole.substr(begin, end - begin);
        if (step == "..") {
            if (!steps.empty() && steps.back() != "..")
                steps.pop_back();
            else if (!absolute)
                steps.push_back(step);  // above the start of a relative path
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }

    std::string cleaned = absolute ? "/" : "";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            cleaned += '/';
        cleaned += steps[i];
    }
    return cleaned.empty() ? std::string(".") : cleaned;
}

std::string AfxGetFileTitle(std::string_view path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos || path.size() == 1 ? path
                                                                           : path.substr(slash + 1));
}

std::string AfxTextFromFileName(std::string_view fileName)
{
    return EncodeShiftJis(
        QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size()))));
}

std::string AfxFileNameFromText(std::string_view cp932)
{
    const QByteArray bytes = QFile::encodeName(DecodeShiftJis(cp932));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
