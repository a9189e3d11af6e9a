#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AppHarness.h"
#include "StartupFixture.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoApp.h"
#include "app/CTekRumPalvoView.h"
#include "app/ProgramRace.h"
#include "platform/CDocument.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/Clock.h"
#include "platform/FrameworkIds.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/ModalDriver.h"

namespace {

// What a file dialog showed when it came.
struct DialogSeen {
    bool came = false;
    QString title;
    QString folder;
    QString proposed;
};

class DocumentCommands : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        TheRaceState() = RaceState{};
    }

    static CDocument* Document(AppHarness& h) { return h.View()->GetDocument(); }
    static std::string FirstRecent(AppHarness& h) { return (*h.App().GetRecentFileList())[0]; }

    // Runs a command that may bring up a file dialog; `answer` is what is
    // typed into it (empty: cancel). With `replace`, the question whether to
    // replace an existing file is answered with that button.
    static DialogSeen Command(AppHarness& h, UINT command, const QString& answer,
                              std::optional<QMessageBox::StandardButton> replace = std::nullopt)
    {
        DialogSeen seen;
        const modal::OnNext driver([&](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            if (!dialog)
                return;
            seen.came = true;
            seen.title = dialog->windowTitle();
            seen.folder = dialog->directory().absolutePath();
            seen.proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            std::unique_ptr<modal::OnNext> question;
            if (replace)
                question = std::make_unique<modal::OnNext>(
                    [&](QWidget* other) {
                        if (auto* message = qobject_cast<QMessageBox*>(other))
                            message->button(*replace)->click();
                    },
                    dialog);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(answer);
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    button->click();
            // Still open (the replace question said no): give up.
            if (dialog->isVisible())
                dialog->reject();
        });
        h.Frame()->RouteCommand(command);
        AppHarness::Settle();
        return seen;
    }

    static bool PendingRepaint(AppHarness& h) { return h.View()->GetUpdateRect(nullptr) != FALSE; }
};

}  // namespace

// New during a race: the same frame and view, the title back to 無題, the
// view asked to repaint (the idle scene), and the race goes on to its end.
TEST_F(DocumentCommands, NewDuringARaceRestartsTheDocumentNotTheRace)
{
    AfxSetClock([] { return 0; });
    const QString doc = MakeDocument(QStringLiteral("doc"));
    AppHarness h({Bytes(doc)});
    CMainFrame* frame = h.Frame();
    CTekRumPalvoView* view = h.View();
    h.Click(5, 50);
    ASSERT_TRUE(AppHarness::WaitFor([] { return TheRaceState().racers[0].position > 0; }));

    h.Frame()->RouteCommand(ID_FILE_NEW);
    EXPECT_TRUE(PendingRepaint(h));
    EXPECT_EQ(h.Frame(), frame);
    EXPECT_EQ(h.View(), view);
    EXPECT_EQ(Document(h)->GetTitle(), "\x96\xb3\x91\xe8");  // 無題
    EXPECT_EQ(Document(h)->GetPathName(), "");
    const float before = TheRaceState().racers[0].position;
    EXPECT_TRUE(AppHarness::WaitFor([&] { return TheRaceState().racers[0].position != before; }));
    EXPECT_TRUE(AppHarness::WaitFor([] { return TheRaceState().finishedCount == 6; }));
    EXPECT_EQ(TheRaceState().chosenRacer, 2);
    AfxSetClock(nullptr);
}

// Open: the dialog titled 開く; the chosen file becomes the document (path and
// title), goes to the front of the recent list, and the view repaints.
TEST_F(DocumentCommands, OpenMakesTheChosenFileTheDocument)
{
    const QString doc = MakeDocument(QStringLiteral("notes.txt"), "not read");
    AppHarness h;
    h.View()->ValidateRect(nullptr);
    const DialogSeen seen = Command(h, ID_FILE_OPEN, doc);
    EXPECT_TRUE(seen.came);
    EXPECT_EQ(seen.title, QStringLiteral("開く"));
    EXPECT_EQ(Document(h)->GetPathName(), Bytes(doc));
    EXPECT_EQ(Document(h)->GetTitle(), "notes.txt");
    EXPECT_EQ(FirstRecent(h), Bytes(doc));
    EXPECT_EQ(ReadFile(doc), QByteArray("not read"));
}

// A cancelled open changes nothing: document, list and screen stay.
TEST_F(DocumentCommands, CancelledOpenChangesNothing)
{
    const QString doc = MakeDocument(QStringLiteral("doc"));
    AppHarness h({Bytes(doc)});
    AppHarness::Settle();
    const DialogSeen seen = Command(h, ID_FILE_OPEN, QString());
    EXPECT_TRUE(seen.came);
    EXPECT_EQ(Document(h)->GetPathName(), Bytes(doc));
    EXPECT_EQ(FirstRecent(h), Bytes(doc));
    EXPECT_EQ((*h.App().GetRecentFileList())[1], "");
    EXPECT_FALSE(PendingRepaint(h));
}

// A FIFO opens without waiting for a writer (a guard releases a hung open
// so that the test fails instead of hanging).
TEST_F(DocumentCommands, OpeningAFifoDoesNotWait)
{
    const QString fifo = DocumentPath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(Bytes(fifo).c_str(), 0600), 0);
    AppHarness h;

    DialogSeen seen;
    const bool returnedAtOnce = ReturnsWithoutWaitingOnFifo(
        Bytes(fifo), O_WRONLY, [&] { seen = Command(h, ID_FILE_OPEN, fifo); });

    EXPECT_TRUE(seen.came);
    EXPECT_TRUE(returnedAtOnce);
    EXPECT_EQ(Document(h)->GetPathName(), Bytes(fifo));
}

// A directory, or a file that cannot be read, is refused with its reason,
// and the document stays as it was.
TEST_F(DocumentCommands, AFileThatCannotBeOpenedLeavesTheDocument)
{
    const QString doc = MakeDocument(QStringLiteral("doc"));
    const QString locked = MakeDocument(QStringLiteral("locked"), "x");
    ::chmod(Bytes(locked).c_str(), 0200);
    AppHarness h({Bytes(doc)});
    struct Row {
        QString path;
        QString message;
    };
    QList<Row> rows = {{m_documents.path(), m_documents.path() +
                                                QStringLiteral(" はﾃﾞｨﾚｸﾄﾘです。ﾌｧｲﾙとして開くことはできません。")}};
    // The superuser reads everything.
    if (::geteuid() != 0)
        rows.push_back({locked, locked + QStringLiteral(" へのｱｸｾｽが拒否されました。")});
    for (const Row& row : rows) {
        const modal::BoxWatch watch;
        EXPECT_EQ(h.App().OpenDocumentFile(Bytes(row.path).c_str()), nullptr);
        EXPECT_EQ(watch.Texts(), QStringList{row.message});
        EXPECT_EQ(Document(h)->GetPathName(), Bytes(doc));
        EXPECT_EQ(Document(h)->GetTitle(), "doc");
        EXPECT_EQ(FirstRecent(h), Bytes(doc));
        EXPECT_NE(h.Frame(), nullptr);
    }
}

// Names the dialog cannot hand over: a file whose name is not UTF-8 (the
// dialog lists it with substitute characters, a name no file has) and a name
// longer than the file system allows. The dialog keeps itself open (and is
// cancelled here), and nothing changes: document, list, the files in the
// folder.
TEST_F(DocumentCommands, OpenOfANameTheDialogCannotUseChangesNothing)
{
    const QString doc = MakeDocument(QStringLiteral("doc"));
    const std::string odd = Bytes(m_documents.path()) + "/caf\xe9";
    const int fd = ::open(odd.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    AppHarness h({Bytes(doc)});
    const QStringList before = QDir(m_documents.path()).entryList(QDir::AllEntries | QDir::Hidden);
    for (const QString& name : {QFile::decodeName(QByteArray::fromStdString(odd)),
                                DocumentPath(QString(300, QLatin1Char('n')))}) {
        const modal::BoxWatch watch;
        EXPECT_TRUE(Command(h, ID_FILE_OPEN, name).came);
        EXPECT_EQ(watch.Texts(), QStringList());
        EXPECT_EQ(Document(h)->GetPathName(), Bytes(doc));
        EXPECT_EQ(FirstRecent(h), Bytes(doc));
        EXPECT_EQ((*h.App().GetRecentFileList())[1], "");
    }
    EXPECT_EQ(QDir(m_documents.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    // The temporary folder cannot remove a name it cannot spell.
    ::unlink(odd.c_str());
}

// The document's own file is not opened again: had it been, the folder that
// now stands in its place would have been refused with a message.
TEST_F(DocumentCommands, TheDocumentsOwnFileIsNotOpenedAgain)
{
    const QString doc = MakeDocument(QStringLiteral("doc"));
    AppHarness h({Bytes(doc)});
    ASSERT_TRUE(QFile::remove(doc));
    ASSERT_TRUE(QDir().mkdir(doc));
    const modal::BoxWatch watch;
    EXPECT_EQ(h.App().OpenDocumentFile(Bytes(doc).c_str()), Document(h));
    EXPECT_EQ(watch.Texts(), QStringList());
}

// Save of a new document: the save-as dialog proposes 無題; the typed name is
// created as a zero-byte file without an extension added, and becomes the
// document's file and File1. A second Save rewrites it without a dialog.
TEST_F(DocumentCommands, SaveCreatesAZeroByteFile)
{
    const QString target = DocumentPath(QStringLiteral("saved"));
    AppHarness h;
    const DialogSeen first = Command(h, ID_FILE_SAVE, target);
    EXPECT_TRUE(first.came);
    EXPECT_EQ(first.title, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(first.proposed, QStringLiteral("無題"));
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(QDir(m_documents.path()).entryList(QDir::Files), QStringList{"saved"});
    EXPECT_EQ(Document(h)->GetPathName(), Bytes(target));
    EXPECT_EQ(Document(h)->GetTitle(), "saved");
    EXPECT_EQ(FirstRecent(h), Bytes(target));

    const DialogSeen second = Command(h, ID_FILE_SAVE, QString());
    EXPECT_FALSE(second.came);
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

// A cancelled save creates nothing and changes nothing.
TEST_F(DocumentCommands, CancelledSaveChangesNothing)
{
    AppHarness h;
    const DialogSeen seen = Command(h, ID_FILE_SAVE, QString());
    EXPECT_TRUE(seen.came);
    EXPECT_EQ(QDir(m_documents.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Document(h)->GetPathName(), "");
    EXPECT_EQ(FirstRecent(h), "");
}

// The mended fault: a document opened from a file with content is never
// emptied by Save without a word. Save goes through the dialog, which
// proposes the file; choosing it asks before replacing, and only a yes
// empties it.
TEST_F(DocumentCommands, SaveNeverEmptiesAnOpenedFileSilently)
{
    const QString doc = MakeDocument(QStringLiteral("precious.txt"), "user's text");
    AppHarness h({Bytes(doc)});

    const DialogSeen cancelled = Command(h, ID_FILE_SAVE, QString());
    EXPECT_TRUE(cancelled.came);
    EXPECT_EQ(cancelled.folder, QDir(m_documents.path()).absolutePath());
    EXPECT_EQ(cancelled.proposed, QStringLiteral("precious.txt"));
    EXPECT_EQ(ReadFile(doc), QByteArray("user's text"));

    EXPECT_TRUE(Command(h, ID_FILE_SAVE, doc, QMessageBox::No).came);
    EXPECT_EQ(ReadFile(doc), QByteArray("user's text"));

    EXPECT_TRUE(Command(h, ID_FILE_SAVE, doc, QMessageBox::Yes).came);
    EXPECT_TRUE(QFileInfo::exists(doc));
    EXPECT_EQ(QFileInfo(doc).size(), 0);
}

// A document whose file has gone or is marked read-only cannot simply be
// rewritten: Save asks for a name first, proposing the file's.
TEST_F(DocumentCommands, SaveAsksWhenTheFileIsGoneOrReadOnly)
{
    struct Row {
        const char* what;
        void (*spoil)(const QString& path);
    };
    const Row rows[] = {
        {"gone", [](const QString& path) { QFile::remove(path); }},
        {"read-only", [](const QString& path) { ::chmod(Bytes(path).c_str(), 0444); }},
    };
    for (const Row& row : rows) {
        const QString doc = MakeDocument(QString::fromUtf8(row.what));
        AppHarness h({Bytes(doc)});
        row.spoil(doc);
        const DialogSeen seen = Command(h, ID_FILE_SAVE, QString());
        EXPECT_TRUE(seen.came) << row.what;
        EXPECT_EQ(seen.proposed, QString::fromUtf8(row.what)) << row.what;
        EXPECT_EQ(Document(h)->GetPathName(), Bytes(doc)) << row.what;
    }
}

// A file that cannot be created gives the file-error message; the document
// keeps what it had.
TEST_F(DocumentCommands, AFileThatCannotBeCreatedIsReported)
{
    const QString target = DocumentPath(QStringLiteral("no-such-folder/saved"));
    AppHarness h;
    const modal::BoxWatch watch;
    EXPECT_TRUE(Command(h, ID_FILE_SAVE, target).came);
    EXPECT_EQ(watch.Texts(), QStringList{target + QStringLiteral(" が見つかりません。")});
    EXPECT_EQ(Document(h)->GetPathName(), "");
    EXPECT_EQ(FirstRecent(h), "");
}

// Guards against a save emptying the file that a link at the chosen name
// points to: while another thread keeps putting a link to a file with content
// at the document's name and taking it away again, Save As, and Save of the
// vanished document, answered every way (the name typed again, the replace
// question alternately yes and no, any message closed), never change that file.
TEST_F(DocumentCommands, ANameTurningIntoALinkNeverEmptiesTheFileItPointsAt)
{
    const QByteArray content(57000, 'v');
    const QString victim = MakeDocument(QStringLiteral("victim"), content);
    const QString doc = MakeDocument(QStringLiteral("doc"));
    AppHarness h({Bytes(doc)});
    QFile::remove(doc);

    std::atomic<bool> stop = false;
    std::atomic<long> links = 0;
    std::thread swapper([&, victimName = Bytes(victim), docName = Bytes(doc)] {
        while (!stop.load(std::memory_order_relaxed)) {
            if (::symlink(victimName.c_str(), docName.c_str()) == 0)
                links.fetch_add(1, std::memory_order_relaxed);
            ::unlink(docName.c_str());
        }
    });

    // Two timers: one answering while the other's answer runs a nested loop
    // (the replace question comes up inside the file dialog's accept).
    constexpr int DialogsPerCommand = 3;
    int dialogs = 0;
    int questions = 0;
    QTimer dialogAnswer;
    QObject::connect(&dialogAnswer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (++dialogs > DialogsPerCommand) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(doc);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
    });
    QTimer messageAnswer;
    QObject::connect(&messageAnswer, &QTimer::timeout, [&] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!message || !message->isVisible())
            return;
        if (QAbstractButton* yes = message->button(QMessageBox::Yes))
            (++questions % 2 ? yes : message->button(QMessageBox::No))->click();
        else
            message->done(QMessageBox::Ok);
    });
    dialogAnswer.start(1);
    messageAnswer.start(1);

    constexpr int Rounds = 120;
    int changed = 0;
    for (int round = 0; round < Rounds; ++round) {
        dialogs = 0;
        h.Frame()->RouteCommand(round % 2 ? ID_FILE_SAVE_AS : ID_FILE_SAVE);
        if (ReadFile(victim) != content) {
            ++changed;
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    stop = true;
    swapper.join();
    dialogAnswer.stop();
    messageAnswer.stop();
    AppHarness::Settle();

    std::printf("%d saves, %ld links made, %d replace questions: the other file changed %d times\n",
                Rounds, links.load(), questions, changed);
    EXPECT_GT(links.load(), 0);
    EXPECT_GT(questions, 0);
    EXPECT_EQ(changed, 0);
}

// Guards against writing a file nobody was asked about: a file with content
// that takes the chosen name after the dialog looked (where nothing was) is
// left whole, and the dialog comes again and asks about it; only its yes
// empties the file.
TEST_F(DocumentCommands, AFileThatTakesTheNameAfterTheDialogIsAskedAbout)
{
    const QString target = DocumentPath(QStringLiteral("late"));
    const QByteArray content("arrived meanwhile");
    AppHarness h;
    int dialogs = 0;
    int questions = 0;
    QByteArray seenByTheSecondDialog;
    QTimer dialogAnswer;
    QObject::connect(&dialogAnswer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (++dialogs > 2) {
            dialog->reject();
            return;
        }
        if (dialogs == 2)
            seenByTheSecondDialog = ReadFile(target);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        // The dialog has taken the name that held nothing; before the write,
        // a file takes it.
        if (dialogs == 1)
            MakeDocument(QStringLiteral("late"), content);
    });
    QTimer messageAnswer;
    QObject::connect(&messageAnswer, &QTimer::timeout, [&] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!message || !message->isVisible())
            return;
        ++questions;
        message->button(QMessageBox::Yes)->click();
    });
    dialogAnswer.start(1);
    messageAnswer.start(1);
    h.Frame()->RouteCommand(ID_FILE_SAVE);
    AppHarness::Settle();

    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(seenByTheSecondDialog, content);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(Document(h)->GetPathName(), Bytes(target));
}
