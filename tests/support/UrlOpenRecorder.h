#pragma once

// Stands in for the desktop's handler of file URLs while it lives: every URL
// the program asks the desktop to open is recorded instead of opened.

#include <QDesktopServices>
#include <QList>
#include <QTextBrowser>
#include <QUrl>

class UrlOpenRecorder {
public:
    UrlOpenRecorder()
    {
        QObject::connect(&m_carrier, &QTextBrowser::anchorClicked,
                         [this](const QUrl& url) { m_urls.append(url); });
        // The handler is called by name with the URL; a signal that carries a
        // URL serves, so the tests need no meta-object of their own.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_carrier, "anchorClicked");
    }
    ~UrlOpenRecorder() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    UrlOpenRecorder(const UrlOpenRecorder&) = delete;
    UrlOpenRecorder& operator=(const UrlOpenRecorder&) = delete;

    const QList<QUrl>& Urls() const { return m_urls; }

private:
    QTextBrowser m_carrier;
    QList<QUrl> m_urls;
};
