#pragma once

// What a test's own desktop session leaves out of the environment of whoever
// runs the test: the user's display and compositor, their session and
// accessibility buses, their session manager and their screen reader's
// speech. A program of the test's session that found one of these would show
// itself to the user's desktop, or be read out by the user's screen reader.

#include "ChildProcess.h"

// env without any of the user's session.
Environment WithoutUsersSession(Environment env);
