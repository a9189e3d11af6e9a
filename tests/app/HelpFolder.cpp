#include "HelpFolder.h"

#include <QFile>

HelpFolder::HelpFolder(bool withPage)
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        return;
    if (withPage) {
        QFile page(m_dir.path() + "/help.html");
        if (!page.open(QIODevice::WriteOnly) || page.write("<html></html>\n") < 0)
            return;
    }
    m_ready = true;
}

HelpFolder::~HelpFolder() { QDir::setCurrent(m_previous); }
