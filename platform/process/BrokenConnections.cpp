/*
 * Installs a do-nothing SIGPIPE handler for the whole process, with SA_RESTART so that interrupted
 * calls resume where they can.
 */
#include "platform/process/BrokenConnections.h"

#include <signal.h>

namespace {

void IgnoreBrokenConnection(int) {}

}  // namespace

void TakeBrokenConnectionsAsErrors()
{
    struct sigaction action {};
    action.sa_handler = IgnoreBrokenConnection;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}
