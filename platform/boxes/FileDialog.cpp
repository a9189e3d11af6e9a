#include "platform/boxes/FileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "platform/CWnd.h"
#include "platform/resources/ResourceText.h"
#include "platform/text/ShiftJis.h"
#include "platform/boxes/ModalOwner.h"
#include "platform/boxes/ToolkitSettings.h"

namespace {

QString FromBytes(const std::string& bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The toolkit reads a filter's patterns from the last parentheses of its text
// and, with HideNameFilterDetails, shows what comes before them. So each text
// gets its real pattern appended: "すべてのﾌｧｲﾙ (*.*)" is shown whole but matches
// "*", which on this system includes names without a dot.
QString FilterEntry(const FileDialogFilter& filter)
{
    return DecodeShiftJis(filter.text) + QStringLiteral(" (") + QString::fromUtf8(filter.pattern) +
           QLatin1Char(')');
}

// Notes which file the chosen name holds as the dialog is about to look at
// it, before its question whether to replace it.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        m_asked = chosen.isEmpty() ? std::nullopt
                                   : RegularFileAt(QFile::encodeName(chosen.front()).toStdString());
        QFileDialog::accept();
    }
    const std::optional<FileIdentity>& Asked() const { return m_asked; }

private:
    std::optional<FileIdentity> m_asked;
};

}  // namespace

bool PromptForFileName(std::string& fileName, const FileDialogRequest& request,
                       std::optional<FileIdentity>* asked)
{
    KeepToolkitSettingsForThisRun();
    SaveDialog dialog(ModalOwnerWidget(), LoadResourceText(request.titleId));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromUtf8(request.defaultExtension));

    QStringList filters;
    for (const FileDialogFilter& filter : request.filters)
        filters << FilterEntry(filter);
    // Filters first: choosing one may rewrite the proposed name's extension.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!fileName.empty())
        dialog.selectFile(FromBytes(fileName));

    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    const QByteArray bytes = QFile::encodeName(chosen.front());
    fileName.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (asked)
        *asked = dialog.Asked();
    return true;
}
