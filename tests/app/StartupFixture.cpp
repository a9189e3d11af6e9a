/*
 * Gives each test a clean profile by wiping the company folder under XDG_CONFIG_HOME before and
 * after it. Groups and keys are listed straight from the file through QSettings, while values are
 * read through the program's own ProfileStore. Documents live in the fixture's temporary folder,
 * and the Open command runs with its dialog answered by a callback.
 */
#include "StartupFixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

#include "AppHarness.h"
#include "app/CMainFrame.h"
#include "platform/FrameworkIds.h"
#include "platform/ProfileStore.h"
#include "tests/support/ModalDriver.h"

namespace {

const char* const Company = "Local AppWizard-Generated Applications";

}  // namespace

void StartupFixture::SetUp()
{
    // A test may put a plain file where the folder belongs, so both kinds are removed; the call
    // that does not match changes nothing.
    QDir(CompanyFolder()).removeRecursively();
    QFile::remove(CompanyFolder());
}

void StartupFixture::TearDown()
{
    QFile::remove(CompanyFolder());
    QDir(CompanyFolder()).removeRecursively();
}

QString StartupFixture::CompanyFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/') + QLatin1String(Company);
}

QString StartupFixture::ProfilePath() { return CompanyFolder() + QStringLiteral("/TekRumPalvo.conf"); }

bool StartupFixture::ProfileExists() { return QFileInfo::exists(ProfilePath()); }

QStringList StartupFixture::ProfileGroups()
{
    QSettings settings(ProfilePath(), QSettings::IniFormat);
    return settings.childGroups();
}

QStringList StartupFixture::ProfileKeys(const QString& group)
{
    QSettings settings(ProfilePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.childKeys();
}

std::optional<std::string> StartupFixture::ProfileValue(const char* section, const char* entry)
{
    // Looks for the key first, so a missing entry gives nullopt while a stored empty one still
    // gives a string.
    if (!ProfileKeys(QString::fromUtf8(section)).contains(QString::fromUtf8(entry)))
        return std::nullopt;
    ProfileStore store;
    store.SetRegistryKey(Company, "TekRumPalvo");
    return store.GetProfileString(section, entry);
}

void StartupFixture::WriteProfile(const QByteArray& content)
{
    // Opening a QFile for writing does not create its folder, and SetUp has removed that one.
    QDir().mkpath(CompanyFolder());
    QFile file(ProfilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void StartupFixture::RemoveProfile() { QFile::remove(ProfilePath()); }

QString StartupFixture::DocumentPath(const QString& name) const { return m_documents.filePath(name); }

QString StartupFixture::MakeDocument(const QString& name, const QByteArray& content) const
{
    const QString path = DocumentPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    return path;
}

QByteArray StartupFixture::ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string StartupFixture::Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool StartupFixture::OpenThroughDialog(AppHarness& h, const QString& path)
{
    // Must be in place before RouteCommand below, because the dialog is answered while that
    // command is running.
    const modal::OnNext driver([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (!dialog)
            return;
        // These object names are those of Qt's own file dialog widgets; a native dialog would not
        // offer them.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
    });
    h.Frame()->RouteCommand(ID_FILE_OPEN);
    AppHarness::Settle();
    return driver.Ran();
}
