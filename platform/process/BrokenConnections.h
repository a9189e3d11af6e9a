#pragma once

// A write to a connection whose other end has gone (the X server died, the
// session ended, a reader of a pipe left) fails with EPIPE instead of ending
// the process by SIGPIPE. The toolkit then sees the broken display as it sees
// one it reads the end of, and ends the program through the exit that writes
// the profile; with SIGPIPE's default, a display that dies while a race tick
// is being sent would end the program before it, and the run's files would
// be lost.
//
// The signal is caught, not ignored: a program started from here (the
// desktop's opener) gets SIGPIPE's default back when it is executed.

// Call once, before the toolkit connects to the display.
void TakeBrokenConnectionsAsErrors();
