#pragma once

// A settings and runtime folder of the process's own, for as long as it lives:
// programs started for tests or measurements never touch the user's settings.

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>

class PrivateHome {
public:
    PrivateHome()
    {
        const QByteArray config = (m_dir.path() + "/config").toLocal8Bit();
        const QByteArray runtime = (m_dir.path() + "/runtime").toLocal8Bit();
        ::mkdir(config.constData(), 0700);
        ::mkdir(runtime.constData(), 0700);
        ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    }

private:
    QTemporaryDir m_dir;
};
