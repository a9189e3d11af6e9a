// The main of the tests that put the layer's windows on a real X server: the
// test process becomes a client of an Xvfb of its own, with a private home,
// none of the user's session (no display, no buses) and the toolkit's xcb
// platform, at the scale factor the test run is given in
// TEKRUM_TEST_SCALE_FACTOR (1 when none is).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ResourceLookup.h"
#include "res/ResourceTables.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/XvfbServer.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* given = std::getenv("TEKRUM_TEST_SCALE_FACTOR");
    const std::string scale = given && *given ? given : "1";
    XvfbServer server("1024x768x24");
    if (!server.Running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.Problem().c_str());
        return 1;
    }
    const PrivateHome home;
    const Environment env = server.ClientEnvironment(home);
    ::clearenv();
    for (const auto& [name, value] : env)
        ::setenv(name.c_str(), value.c_str(), 1);
    home.UseInThisProcess();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_SCALE_FACTOR", scale.c_str(), 1);
    // No bus at all: libdbus would otherwise start a session bus of its own
    // for the toolkit's accessibility bridge, which would outlive the test.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

    AfxSetResourceTables(ProgramResourceTables());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
