#include "platform/ProfileStore.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/profile/ProfileFile.h"
#include "platform/profile/ProfileText.h"
#include "platform/profile/ProfileValue.h"
#include "platform/text/ShiftJis.h"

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

// How long an update waits for its turn: while whoever holds the folder's
// lock (and then the profile's) keeps storing, that is, replaces the profile
// at least once every StuckAfter, up to WriteTime from the update's start;
// a holder that stores nothing for StuckAfter is taken for stuck, and the
// write goes on without the lock. A write that finds the file changed
// meanwhile reads and merges again as long as WriteTime allows: twenty
// instances ending together on a slow disk all get their turn, one stuck
// writer holds none past StuckAfter.
constexpr std::chrono::milliseconds StuckAfter{2000};
constexpr std::chrono::milliseconds WriteTime{20000};

}  // namespace

struct ProfileStore::Impl {
    QString company;
    QString application;
    QString path;
    QByteArray filePath;  // path, as file-system bytes

    // The file as last read, with what identified it on disk: a file the
    // program replaced, or one edited by anyone, is read again.
    mutable ProfileText cached{};
    mutable ProfileFileStamp cachedStamp{};
    mutable bool cacheValid = false;

    // An update in progress, and the file as it read.
    int updateDepth = 0;
    ProfileText pending{};
    bool pendingChanged = false;
    ProfileFileContent::State pendingState = ProfileFileContent::Missing;
    ProfileFileStamp pendingStamp{};
    std::string pendingReason{};
    std::unique_ptr<ProfileFolderLock> lock{};
    std::unique_ptr<ProfileFileLock> fileLock{};
    std::string writeError{};
    std::string writeNotice{};
    // The last write found the file changed since it was read, and there is
    // time left for it: the update done again at once goes on with the same
    // wait, bound by the same time.
    bool changedMeanwhile = false;
    std::unique_ptr<ProfileWait> wait{};
    // The folder's lock was not had in an earlier round: its holder is
    // stuck, and the rounds after only try it.
    bool folderHolderStuck = false;

    const ProfileText& Current() const
    {
        if (updateDepth > 0)
            return pending;
        const ProfileFileStamp stamp = StampOfProfileFile(filePath);
        if (!cacheValid || !stamp.exists || stamp != cachedStamp) {
            const ProfileFileContent content = ReadProfileFile(filePath);
            cached = content.state == ProfileFileContent::Read ? ProfileText::Parse(content.bytes)
                                                               : ProfileText();
            cachedStamp = content.stamp;
            cacheValid = content.state == ProfileFileContent::Read;
        }
        return cached;
    }

    void Begin()
    {
        if (updateDepth++ > 0)
            return;
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (!changedMeanwhile || !wait) {
            wait = std::make_unique<ProfileWait>(
                filePath, std::chrono::steady_clock::now() + WriteTime, StuckAfter);
            folderHolderStuck = false;
        }
        if (folderHolderStuck) {
            ProfileWait tryOnce(filePath, std::chrono::steady_clock::now(), StuckAfter);
            lock = std::make_unique<ProfileFolderLock>(folder, tryOnce);
        } else {
            lock = std::make_unique<ProfileFolderLock>(folder, *wait);
            folderHolderStuck = !lock->Held();
        }
        // Instances take the profile's own lock too, whether they have the
        // folder's or not: while something else holds that one, they still
        // take their turns and each merges what the one before it stored.
        fileLock = std::make_unique<ProfileFileLock>(filePath, *wait);
        const ProfileFileContent content = ReadProfileFile(filePath);
        pending = content.state == ProfileFileContent::Read ? ProfileText::Parse(content.bytes)
                                                            : ProfileText();
        pendingState = content.state;
        pendingStamp = content.stamp;
        pendingReason = content.reason;
        pendingChanged = false;
    }

    bool End()
    {
        if (updateDepth == 0 || --updateDepth > 0)
            return true;
        changedMeanwhile = false;
        const bool wrote = pendingChanged;
        const bool stored = !pendingChanged || Store();
        fileLock.reset();
        lock.reset();
        // The rename's way to the disk is waited for once the next writer
        // can go on.
        if (wrote && stored)
            SyncProfileFolder(filePath);
        if (changedMeanwhile && std::chrono::steady_clock::now() >= wait->Deadline())
            changedMeanwhile = false;
        pending = ProfileText();
        return stored;
    }

    bool Store()
    {
        writeError.clear();
        writeNotice.clear();
        cacheValid = false;
        if (pendingState == ProfileFileContent::Unusable) {
            writeError = pendingReason;
            return false;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            writeError = "cannot create its folder";
            return false;
        }
        // Files of an earlier write that was killed half-way: with the locks
        // held, no other instance is writing one now.
        if (lock && lock->Held() &&
            ((fileLock && fileLock->Held()) || pendingState == ProfileFileContent::Missing))
            RemoveLeftoverProfileFiles(filePath);
        // The version's own lock is waited for no longer than a stuck
        // holder of the other locks would be.
        const auto versionDeadline =
            std::min(wait->Deadline(), std::chrono::steady_clock::now() + StuckAfter);
        switch (ReplaceProfileFile(filePath, pending.Serialize(), pendingStamp, versionDeadline,
                                   writeError, writeNotice)) {
        case ProfileReplaced::Done:
            return true;
        case ProfileReplaced::ChangedMeanwhile:
            changedMeanwhile = true;
            return false;
        case ProfileReplaced::Failed:
            break;
        }
        return false;
    }

    // A write outside an update is an update of its own, done again on the
    // file as it is when another writer changed it meanwhile.
    template <typename Change>
    bool Write(Change change)
    {
        for (;;) {
            Begin();
            change(pending);
            pendingChanged = true;
            const bool stored = End();
            if (stored || !changedMeanwhile)
                return stored;
        }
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
    impl->filePath = QFile::encodeName(impl->path);
    m_impl = std::move(impl);
}

std::string ProfileStore::GetProfileString(std::string_view section, std::string_view entry,
                                           std::string_view defaultValue) const
{
    if (!m_impl || section.empty() || entry.empty())
        return std::string(defaultValue);
    const QByteArray* const stored = m_impl->Current().Find(EntryKey(section, entry));
    if (!stored)
        return std::string(defaultValue);
    const ProfileValue value = DecodeProfileValue(*stored);
    switch (value.kind) {
    case ProfileValue::Text:
        return ToBytes(value.text.toUtf8());
    case ProfileValue::Bytes:
        return ToBytes(value.bytes);
    case ProfileValue::Other:
        break;
    }
    // Something else than text (a list, a point, ...).
    return std::string(defaultValue);
}

UINT ProfileStore::GetProfileInt(std::string_view section, std::string_view entry,
                                 int defaultValue) const
{
    const UINT fallback = static_cast<UINT>(defaultValue);
    if (!m_impl || section.empty() || entry.empty())
        return fallback;
    const QByteArray* const stored = m_impl->Current().Find(EntryKey(section, entry));
    if (!stored)
        return fallback;
    const ProfileValue value = DecodeProfileValue(*stored);
    if (value.kind != ProfileValue::Text)
        return fallback;
    bool ok = false;
    const qlonglong number = value.text.toLongLong(&ok, 10);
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
    // Text goes in as text so that the file stays readable; bytes that are no
    // text go in an escaped form that keeps every byte.
    const QByteArray encoded = bytes.isValidUtf8() ? EncodeProfileText(QString::fromUtf8(bytes))
                                                   : EncodeProfileBytes(bytes);
    const QString key = EntryKey(section, entry);
    return m_impl->Write([&](ProfileText& text) { text.Set(key, encoded); }) ? TRUE : FALSE;
}

BOOL ProfileStore::WriteProfileInt(std::string_view section, std::string_view entry, int value)
{
    if (!m_impl || section.empty() || entry.empty())
        return FALSE;
    // Stored as the decimal text of its unsigned form.
    const QByteArray encoded = EncodeProfileText(QString::number(static_cast<std::uint32_t>(value)));
    const QString key = EntryKey(section, entry);
    return m_impl->Write([&](ProfileText& text) { text.Set(key, encoded); }) ? TRUE : FALSE;
}

BOOL ProfileStore::DeleteSection(std::string_view section)
{
    if (!m_impl || section.empty())
        return FALSE;
    const QString key = SectionKey(section);
    return m_impl->Write([&](ProfileText& text) { text.Remove(key); }) ? TRUE : FALSE;
}

void ProfileStore::BeginUpdate()
{
    if (m_impl)
        m_impl->Begin();
}

BOOL ProfileStore::EndUpdate()
{
    return m_impl && m_impl->End() ? TRUE : FALSE;
}

bool ProfileStore::ChangedMeanwhile() const
{
    return m_impl && m_impl->changedMeanwhile;
}

const std::string& ProfileStore::GetWriteError() const
{
    static const std::string none;
    return m_impl ? m_impl->writeError : none;
}

const std::string& ProfileStore::GetWriteNotice() const
{
    static const std::string none;
    return m_impl ? m_impl->writeNotice : none;
}

BOOL ProfileStore::Unregister()
{
    if (!m_impl)
        return FALSE;
    const QFileInfo file(m_impl->path);
    if ((file.exists() || file.isSymLink()) && !QFile::remove(m_impl->path))
        return FALSE;
    {
        // What a write killed half-way left would keep the folder from going.
        const ProfileFolderLock lock(QFile::encodeName(file.absolutePath()));
        if (lock.Held())
            RemoveLeftoverProfileFiles(m_impl->filePath);
    }
    // rmdir refuses a folder that still holds anything, other programs'
    // profiles of the same company among them.
    QDir().rmdir(file.absolutePath());
    return TRUE;
}

std::string ProfileStore::GetProfilePath() const
{
    return m_impl ? ToBytes(QFile::encodeName(m_impl->path)) : std::string();
}
