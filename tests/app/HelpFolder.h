#pragma once

// A fresh folder as the process's current directory while it lives, with or
// without a help.html in it, and with or without the English help.en.html.

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

class HelpFolder {
public:
    explicit HelpFolder(bool withPage, bool withEnglishPage = false);
    ~HelpFolder();
    HelpFolder(const HelpFolder&) = delete;
    HelpFolder& operator=(const HelpFolder&) = delete;

    bool Ready() const { return m_ready; }
    QUrl PageUrl() const { return QUrl::fromLocalFile(m_dir.path() + "/help.html"); }
    QUrl EnglishPageUrl() const { return QUrl::fromLocalFile(m_dir.path() + "/help.en.html"); }

private:
    QTemporaryDir m_dir;
    QString m_previous = QDir::currentPath();
    bool m_ready = false;
};
