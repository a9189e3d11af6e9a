#pragma once

// Stands in for the desktop's opener while it lives: an xdg-open of the
// test's own, first on the path, that writes down every URL it is given and
// then ends with the exit code asked for (after a pause, when asked, and
// after writing errorOutput on its standard error, as a real opener tells
// what it tried), so a test sees what the program asked the desktop to open
// and how the program takes the opener's verdict.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <sys/wait.h>

// Failures name the URL, not its bytes.
inline void PrintTo(const QUrl& url, std::ostream* out)
{
    *out << url.toString().toStdString();
}

class UrlOpenRecorder {
public:
    explicit UrlOpenRecorder(int exitCode = 0, int pauseSeconds = 0,
                             const QByteArray& errorOutput = {})
        : m_previousPath(qgetenv("PATH"))
    {
        QFile opener(m_dir.filePath(QStringLiteral("xdg-open")));
        if (!m_dir.isValid() || !opener.open(QIODevice::WriteOnly))
            return;
        const QByteArray log = QFile::encodeName(Log());
        opener.write("#!/bin/sh\n");
        if (pauseSeconds > 0)
            opener.write("sleep " + QByteArray::number(pauseSeconds) + "\n");
        if (!errorOutput.isEmpty()) {
            QFile said(m_dir.filePath(QStringLiteral("stderr.txt")));
            if (said.open(QIODevice::WriteOnly))
                said.write(errorOutput);
            opener.write("cat '" + QFile::encodeName(said.fileName()) + "' >&2\n");
        }
        opener.write("printf '%s\\n' \"$@\" >> '" + log + "'\nexit " +
                     QByteArray::number(exitCode) + "\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_previousPath);
    }
    ~UrlOpenRecorder() { qputenv("PATH", m_previousPath); }
    UrlOpenRecorder(const UrlOpenRecorder&) = delete;
    UrlOpenRecorder& operator=(const UrlOpenRecorder&) = delete;

    // Whether this process has no child left, running or ended: an opener
    // the program started and did not reap would stay behind as a zombie.
    static bool NoChildLeft()
    {
        siginfo_t info{};
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
    }

    // Lets the event loop run until every opener started has ended and been
    // reaped (false when that did not happen in time).
    static bool WaitForOpeners(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([] { return NoChildLeft(); }, timeoutMs);
    }

    // The URLs the opener has been given, once every opener started so far
    // has ended: in the order the openers wrote them, which for openers
    // running at once need not be the order they were started in.
    QList<QUrl> Urls() const
    {
        WaitForOpeners();
        QList<QUrl> urls;
        QFile log(Log());
        if (!log.open(QIODevice::ReadOnly))
            return urls;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                urls.append(QUrl::fromEncoded(line));
        return urls;
    }

private:
    QString Log() const { return m_dir.filePath(QStringLiteral("opened.log")); }

    QTemporaryDir m_dir;
    QByteArray m_previousPath;
};
