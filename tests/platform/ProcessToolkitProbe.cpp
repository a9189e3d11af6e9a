// Compiled only by platform_process_builds_without_toolkit, which passes when
// this does not compile: the process's library is below every toolkit.
#include "platform/process/WatchedChild.h"

#include <QtCore/QString>
