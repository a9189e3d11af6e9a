#pragma once

// The check that a SIGTERM ends the program on the session as File > Exit
// does: within the time, by exit with status 0, the run's file in the
// profile.

#include <chrono>
#include <string>

class DesktopSession;

void ExpectSigtermEndsItWithTheFileRemembered(DesktopSession& desktop, const std::string& document,
                                              std::chrono::milliseconds patience);
