#include "platform/ProfileStore.h"

#include <cstdint>
#include <limits>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "platform/ShiftJis.h"

#include <pwd.h>
#include <unistd.h>

namespace {

// The user's settings folder as the XDG base directories define it:
// XDG_CONFIG_HOME when it is an absolute path, else .config in the home
// folder. A relative XDG_CONFIG_HOME is no folder at all: taken as it stands
// it would put the profile wherever the program was started from. Without
// HOME the toolkit would pick the file system's root; the account's own home
// is the user's folder then. Empty when the user has no home to speak of.
QString UserConfigFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(xdg))
        return xdg;
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) {
        const passwd* const user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
    }
    return QDir::isAbsolutePath(home) ? home + QStringLiteral("/.config") : QString();
}

std::string ToBytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray FromBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString SectionKey(std::string_view section)
{
    QString key = DecodeShiftJis(section);
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key;
}

QString EntryKey(std::string_view section, std::string_view entry)
{
    return SectionKey(section) + QLatin1Char('/') + DecodeShiftJis(entry);
}

}  // namespace

struct ProfileStore::Impl {
    QString company;
    QString application;
    QString path;

    // A fresh settings object for every operation: its status then belongs to
    // that operation alone (QSettings never clears an error once set), and it
    // notices a file that changed or vanished since the last operation.
    std::unique_ptr<QSettings> Open() const
    {
        // The file the native format would choose, named outright: the
        // toolkit's own choice of folder knows neither rule above, and a file
        // of its own has no fallbacks to the company-wide file or /etc/xdg.
        auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        settings->setFallbacksEnabled(false);
        return settings;
    }

    // Writes what `settings` holds to disk and tells whether it got there.
    bool Commit(QSettings& settings) const
    {
        settings.sync();
        bool stored = settings.status() == QSettings::NoError;
        if (settings.status() == QSettings::FormatError) {
            // The write met a damaged file; QSettings keeps that error and
            // would hide a failure of the write itself (a full disk, say). A
            // successful write replaced the file with a clean one; a failed one
            // left changes pending that a new object cannot store either.
            stored = Open()->status() == QSettings::NoError;
        }
        // A write that changed nothing (deleting a section that is not there)
        // does not create the file; the profile must exist after any write all
        // the same, as the registry key would.
        if (stored && !QFileInfo::exists(path)) {
            QFile file(path);
            stored = QDir().mkpath(QFileInfo(path).absolutePath()) &&
                     file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        }
        return stored;
    }
};

ProfileStore::ProfileStore() = default;
ProfileStore::~ProfileStore() = default;
ProfileStore::ProfileStore(ProfileStore&&) noexcept = default;
ProfileStore& ProfileStore::operator=(ProfileStore&&) noexcept = default;

void ProfileStore::SetRegistryKey(std::string_view company, std::string_view profileName)
{
    if (company.empty() || profileName.empty()) {
        m_impl.reset();
        return;
    }
    const QString folder = UserConfigFolder();
    if (folder.isEmpty()) {
        m_impl.reset();
        return;
    }
    auto impl = std::make_unique<Impl>();
    impl->company = DecodeShiftJis(company);
    impl->application = DecodeShiftJis(profileName);
    impl->path = QDir::cleanPath(folder + QLatin1Char('/') + impl->company + QLatin1Char('/') +
                                 impl->application + QStringLiteral(".conf"));
    m_impl = std::move(impl);
}

std::string ProfileStore::GetProfileString(std::string_view section, std::string_view entry,
                                           std::string_view defaultValue) const
{
    if (!m_impl || section.empty() || entry.empty())
        return std::string(defaultValue);
    const QVariant value = m_impl->Open()->value(EntryKey(section, entry));
    switch (value.typeId()) {
    case QMetaType::QString:
        return ToBytes(value.toString().toUtf8());
    case QMetaType::QByteArray:
        return ToBytes(value.toByteArray());
    default:
        // Missing, or something else than text (a list, a point, ...).
        return std::string(defaultValue);
    }
}

UINT ProfileStore::GetProfileInt(std::string_view section, std::string_view entry,
                                 int defaultValue) const
{
    const UINT fallback = static_cast<UINT>(defaultValue);
    if (!m_impl || section.empty() || entry.empty())
        return fallback;
    const QVariant value = m_impl->Open()->value(EntryKey(section, entry));
    if (value.typeId() != QMetaType::QString)
        return fallback;
    bool ok = false;
    const qlonglong number = value.toString().toLongLong(&ok, 10);
    // Any 32-bit value, written as signed or unsigned, is taken; wider numbers
    // are not a 32-bit value at all.
    if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::uint32_t>::max())
        return fallback;
    return static_cast<UINT>(static_cast<std::uint32_t>(number));
}

BOOL ProfileStore::WriteProfileString(std::string_view section, std::string_view entry,
                                      std::string_view value)
{
    if (!m_impl || section.empty() || entry.empty())
        return FALSE;
    const QByteArray bytes = FromBytes(value);
    auto settings = m_impl->Open();
    // Text goes in as text so that the file stays readable; QSettings stores a
    // byte array in an escaped form that keeps every byte.
    if (bytes.isValidUtf8())
        settings->setValue(EntryKey(section, entry), QString::fromUtf8(bytes));
    else
        settings->setValue(EntryKey(section, entry), bytes);
    return m_impl->Commit(*settings) ? TRUE : FALSE;
}

BOOL ProfileStore::WriteProfileInt(std::string_view section, std::string_view entry, int value)
{
    if (!m_impl || section.empty() || entry.empty())
        return FALSE;
    auto settings = m_impl->Open();
    // Stored as text, as it will be read back from the file: a number held as
    // a number would read differently in this run than in the next.
    settings->setValue(EntryKey(section, entry),
                       QString::number(static_cast<std::uint32_t>(value)));
    return m_impl->Commit(*settings) ? TRUE : FALSE;
}

BOOL ProfileStore::DeleteSection(std::string_view section)
{
    if (!m_impl || section.empty())
        return FALSE;
    auto settings = m_impl->Open();
    settings->remove(SectionKey(section));
    return m_impl->Commit(*settings) ? TRUE : FALSE;
}

BOOL ProfileStore::Unregister()
{
    if (!m_impl)
        return FALSE;
    const QFileInfo file(m_impl->path);
    if ((file.exists() || file.isSymLink()) && !QFile::remove(m_impl->path))
        return FALSE;
    // rmdir refuses a folder that still holds anything, other programs'
    // profiles of the same company among them.
    QDir().rmdir(file.absolutePath());
    return TRUE;
}

std::string ProfileStore::GetProfilePath() const
{
    return m_impl ? ToBytes(QFile::encodeName(m_impl->path)) : std::string();
}
