#pragma once

// Runs part of a test as an ordinary user. File permissions do not bind the
// superuser, and the suite runs as the superuser in CI, so a test of what a
// permission forbids runs its checks through RunUnprivileged instead of
// skipping them there.
//
// As the superuser, the part runs in a forked child that has become the user
// `nobody` and, for that time, owns the test's folder and what it holds, as a
// user owns their own files. Its gtest failures are reported in the test as
// though made there. Anyone else runs the part directly.
//
// The child starts from a copy of the test's memory and nothing it changes
// there comes back: what the part checks must be checked inside it, and it
// must not need the toolkit's windows or event loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

struct Account {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

inline Account Nobody()
{
    const passwd* const user = ::getpwnam("nobody");
    return user ? Account{user->pw_uid, user->pw_gid} : Account{};
}

// Gives a folder and everything in it to `account` until destroyed, then
// gives all of it, including what was made meanwhile, back to the folder's
// owner; the folders between the temporary root and it let others pass
// meanwhile, as the temporary root itself does. Nothing outside the
// temporary tree is touched.
class FolderLoan {
public:
    FolderLoan(const std::filesystem::path& folder, Account account)
    {
        std::error_code error;
        const std::filesystem::path root =
            std::filesystem::canonical(std::filesystem::temp_directory_path(), error);
        m_folder = std::filesystem::canonical(folder, error);
        const auto [inRoot, inFolder] =
            std::mismatch(root.begin(), root.end(), m_folder.begin(), m_folder.end());
        if (error || inRoot != root.end() || inFolder == m_folder.end()) {
            ADD_FAILURE() << folder << " is not inside the temporary folder " << root;
            m_folder.clear();
            return;
        }
        struct stat info {};
        ::lstat(m_folder.c_str(), &info);
        m_owner = {info.st_uid, info.st_gid};
        for (auto above = m_folder.parent_path(); above != root; above = above.parent_path()) {
            ::lstat(above.c_str(), &info);
            m_passages.emplace_back(above, info.st_mode & 07777);
            ::chmod(above.c_str(), (info.st_mode & 07777) | S_IXOTH);
        }
        GiveTo(account);
    }
    ~FolderLoan()
    {
        if (m_folder.empty())
            return;
        GiveTo(m_owner);
        for (const auto& [above, mode] : m_passages)
            ::chmod(above.c_str(), mode);
    }
    FolderLoan(const FolderLoan&) = delete;
    FolderLoan& operator=(const FolderLoan&) = delete;

    bool Lent() const { return !m_folder.empty(); }

private:
    // Best effort: a file that keeps its owner shows in the check that needs it.
    static void Chown(const std::filesystem::path& path, Account account)
    {
        if (::lchown(path.c_str(), account.uid, account.gid) != 0)
            return;
    }

    void GiveTo(Account account) const
    {
        Chown(m_folder, account);
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            Chown(it->path(), account);
    }

    std::filesystem::path m_folder;
    Account m_owner;
    std::vector<std::pair<std::filesystem::path, mode_t>> m_passages;
};

inline void AppendField(std::string& out, const std::string& field)
{
    const auto size = static_cast<std::uint32_t>(field.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out += field;
}

inline bool TakeField(const std::string& in, std::size_t& at, std::string& field)
{
    std::uint32_t size = 0;
    if (in.size() - at < sizeof size)
        return false;
    std::memcpy(&size, in.data() + at, sizeof size);
    at += sizeof size;
    if (in.size() - at < size)
        return false;
    field = in.substr(at, size);
    at += size;
    return true;
}

// The test results the child recorded from `first` on, for the parent to
// record again.
inline std::string ResultsFrom(int first)
{
    const ::testing::TestResult& result =
        *::testing::UnitTest::GetInstance()->current_test_info()->result();
    std::string out;
    for (int i = first; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        AppendField(out, std::to_string(static_cast<int>(part.type())));
        AppendField(out, part.file_name() ? part.file_name() : "");
        AppendField(out, std::to_string(part.line_number()));
        AppendField(out, part.summary());
    }
    return out;
}

[[noreturn]] inline void RunInChild(int report, Account account, const std::function<void()>& body)
{
    // The parent prints what it records again; printed here as well, every
    // failure would show twice.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    const int first =
        ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    // Groups first: once the user id is given up, they can no longer be.
    if (::setgroups(0, nullptr) != 0 || ::setgid(account.gid) != 0 || ::setuid(account.uid) != 0)
        ADD_FAILURE() << "cannot become user " << account.uid << ": " << std::strerror(errno);
    else
        // Whatever happens, the child must not return into the test program
        // and go on running its tests a second time.
        try {
            body();
        } catch (...) {
            ADD_FAILURE() << "the unprivileged part threw";
        }
    const std::string results = ResultsFrom(first);
    for (std::size_t at = 0; at < results.size();) {
        const ssize_t written = ::write(report, results.data() + at, results.size() - at);
        if (written < 0 && errno != EINTR)
            ::_exit(1);
        at += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    ::_exit(0);
}

}  // namespace unprivileged

// Runs `body` as an ordinary user that owns `folder` (inside the temporary
// folder) and what it holds.
inline void RunUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    const unprivileged::Account nobody = unprivileged::Nobody();
    const unprivileged::FolderLoan loan(folder, nobody);
    if (!loan.Lent())
        return;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0) << std::strerror(errno);
    // Output still buffered would be written once more by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        FAIL() << "cannot fork: " << std::strerror(error);
    }
    if (child == 0) {
        ::close(fds[0]);
        unprivileged::RunInChild(fds[1], nobody, body);
    }
    ::close(fds[1]);
    std::string results;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            results.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::string type, file, line, summary;
    for (std::size_t at = 0; unprivileged::TakeField(results, at, type) &&
                             unprivileged::TakeField(results, at, file) &&
                             unprivileged::TakeField(results, at, line) &&
                             unprivileged::TakeField(results, at, summary);)
        GTEST_MESSAGE_AT_(file.empty() ? nullptr : file.c_str(), std::stoi(line), summary.c_str(),
                          static_cast<::testing::TestPartResult::Type>(std::stoi(type)));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged part did not end normally (status " << status << ")";
}
