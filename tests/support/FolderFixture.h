#pragma once

// A test with a folder of its own, gone after it: files made in it with a
// given content and mode, and the size of what a name stands for.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class FolderFixture : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

    // The mode is set after the file is written, so that a read-only file can
    // be made too.
    static void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        ::close(fd);
        ::chmod(path.c_str(), mode);
    }

    // The file name in the folder, written as WriteFile writes it.
    std::string MakeFile(const char* name, const std::string& content, mode_t mode = 0644) const
    {
        const std::string path = PathOf(name);
        WriteFile(path, content, mode);
        return path;
    }

    // -1 when nothing is there.
    static off_t SizeOf(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
    }

    QTemporaryDir m_dir;
};
