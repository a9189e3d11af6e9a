#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/boxes/FileDialog.h"
#include "platform/FrameworkIds.h"
#include "platform/ResourceLookup.h"
#include "tests/support/ModalDriver.h"

namespace {

FileDialogRequest Request(bool open)
{
    std::string allFiles;
    LoadResourceString(AFX_IDS_ALLFILTER, allFiles);
    FileDialogRequest request;
    request.titleId = open ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE;
    request.open = open;
    request.filters = {{allFiles, "*"}};
    return request;
}

void Touch(const QString& path, const QByteArray& content = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Types the name into the dialog's name field and presses its accept button.
void TypeAndAccept(QFileDialog* dialog, const QString& name)
{
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->click();
}

struct Seen {
    bool ran = false;
    bool isToolkitDialog = false;
    QString title;
    QString filterShown;
    QStringList modelFilters;
    QString proposed;
};

void Record(QWidget* box, Seen& seen)
{
    auto* dialog = qobject_cast<QFileDialog*>(box);
    seen.ran = dialog != nullptr;
    if (!dialog)
        return;
    seen.isToolkitDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.title = dialog->windowTitle();
    seen.filterShown = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
    seen.modelFilters = dialog->findChild<QFileSystemModel*>()->nameFilters();
    seen.proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

}  // namespace

// The open dialog: the toolkit's own, titled from the string table, its one
// filter shown exactly as the string table has it yet matching every name,
// also names without a dot (which "*.*" would hide).
TEST(FileDialog, OpenShowsItsTitleAndMatchesEveryFile)
{
    QTemporaryDir dir;
    Touch(dir.filePath("README"));
    Seen seen;
    const modal::OnNext driver([&](QWidget* box) {
        Record(box, seen);
        static_cast<QFileDialog*>(box)->setDirectory(dir.path());
        TypeAndAccept(static_cast<QFileDialog*>(box), QStringLiteral("README"));
    });
    std::string name;
    ASSERT_TRUE(PromptForFileName(name, Request(true)));
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.isToolkitDialog);
    EXPECT_EQ(seen.title, QStringLiteral("開く"));
    EXPECT_EQ(seen.filterShown, QStringLiteral("すべてのﾌｧｲﾙ (*.*)"));
    EXPECT_EQ(seen.modelFilters, QStringList{QStringLiteral("*")});
    EXPECT_EQ(name, QFile::encodeName(dir.filePath("README")).toStdString());
}

// Cancel gives false and leaves the proposed name as it was.
TEST(FileDialog, CancelChangesNothing)
{
    const modal::OnNext driver([](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
    std::string name = "proposed";
    EXPECT_FALSE(PromptForFileName(name, Request(false)));
    EXPECT_EQ(name, "proposed");
}

// Open insists on an existing file: a name that is not there keeps the
// dialog open.
TEST(FileDialog, OpenRefusesAMissingFile)
{
    QTemporaryDir dir;
    bool stayedOpen = false;
    const modal::OnNext driver([&](QWidget* box) {
        auto* dialog = static_cast<QFileDialog*>(box);
        dialog->setDirectory(dir.path());
        // Should the toolkit tell the user in a box of its own, close that one.
        const modal::OnNext warning([](QWidget* other) { static_cast<QDialog*>(other)->reject(); },
                                    dialog);
        TypeAndAccept(dialog, dir.filePath("missing"));
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    std::string name;
    EXPECT_FALSE(PromptForFileName(name, Request(true)));
    EXPECT_TRUE(stayedOpen);
}

// The save dialog proposes the given name as it stands and adds no
// extension to what is typed.
TEST(FileDialog, SaveProposesTheNameAndAddsNoExtension)
{
    QTemporaryDir dir;
    Seen seen;
    const modal::OnNext driver([&](QWidget* box) {
        Record(box, seen);
        TypeAndAccept(static_cast<QFileDialog*>(box), dir.filePath("report"));
    });
    std::string name = "無題";
    ASSERT_TRUE(PromptForFileName(name, Request(false)));
    EXPECT_EQ(seen.title, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(seen.proposed, QStringLiteral("無題"));
    EXPECT_EQ(seen.filterShown, QStringLiteral("すべてのﾌｧｲﾙ (*.*)"));
    EXPECT_EQ(name, QFile::encodeName(dir.filePath("report")).toStdString());
}

// Choosing a file that exists asks first, in Japanese like the rest of the
// program; "No" keeps the dialog and the file, "Yes" takes it.
TEST(FileDialog, SaveOverAnExistingFileAsksFirst)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("kept.txt");
    Touch(existing, "content");
    int asked = 0;
    QString questionText;
    bool stayedAfterNo = false;
    const modal::OnNext driver([&](QWidget* box) {
        auto* dialog = static_cast<QFileDialog*>(box);
        const auto answer = [&](QMessageBox::StandardButton button) {
            return std::make_unique<modal::OnNext>(
                [&, button](QWidget* question) {
                    auto* message = qobject_cast<QMessageBox*>(question);
                    if (!message)
                        return;
                    ++asked;
                    questionText = message->text();
                    message->button(button)->click();
                },
                dialog);
        };
        {
            const auto no = answer(QMessageBox::No);
            TypeAndAccept(dialog, existing);
            stayedAfterNo = dialog->isVisible();
        }
        const auto yes = answer(QMessageBox::Yes);
        TypeAndAccept(dialog, existing);
    });
    std::string name = "無題";
    ASSERT_TRUE(PromptForFileName(name, Request(false)));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(questionText.contains(QStringLiteral("kept.txt")));
    EXPECT_TRUE(questionText.contains(QStringLiteral("既に存在")) ||
                questionText.contains(QStringLiteral("すでに存在")))
        << qPrintable(questionText);
    EXPECT_TRUE(stayedAfterNo);
    EXPECT_EQ(name, QFile::encodeName(existing).toStdString());
}

// A proposed full path opens the dialog in its folder with the file's name.
TEST(FileDialog, ProposedPathSetsFolderAndName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc name.txt");
    Touch(path);
    QString folder;
    Seen seen;
    const modal::OnNext driver([&](QWidget* box) {
        Record(box, seen);
        folder = static_cast<QFileDialog*>(box)->directory().absolutePath();
        static_cast<QDialog*>(box)->reject();
    });
    std::string name = QFile::encodeName(path).toStdString();
    EXPECT_FALSE(PromptForFileName(name, Request(false)));
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(seen.proposed, QStringLiteral("doc name.txt"));
}
