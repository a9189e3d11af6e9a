/*
 * Makes a temporary folder the current directory and fills it; a failed step leaves Ready() false.
 */
#include "HelpFolder.h"

#include <QFile>

namespace {

bool WritePage(const QString& path)
{
    QFile page(path);
    return page.open(QIODevice::WriteOnly) && page.write("<html></html>\n") >= 0;
}

}  // namespace

HelpFolder::HelpFolder(bool withPage, bool withEnglishPage)
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        return;
    if (withPage && !WritePage(m_dir.path() + "/help.html"))
        return;
    if (withEnglishPage && !WritePage(m_dir.path() + "/help.en.html"))
        return;
    m_ready = true;
}

// Runs before m_dir's own destructor, so the process has left the folder by the time it is
// removed.
HelpFolder::~HelpFolder() { QDir::setCurrent(m_previous); }
