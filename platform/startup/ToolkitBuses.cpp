#include "platform/startup/ToolkitBuses.h"

#include "platform/startup/BusProbe.h"
#include "platform/process/ToolkitOnlyEnvironment.h"

namespace {

// An address the bus library refuses at once, without a connection or a
// launch: where the session bus is unset it would otherwise start one with
// dbus-launch, which outlives the program.
constexpr const char* NoBus = "disabled:";

// Neither the session bus nor an accessibility bus: the bridge stays off.
void WithoutBuses()
{
    SetForToolkitOnly("DBUS_SESSION_BUS_ADDRESS", NoBus);
    UnsetForToolkitOnly("AT_SPI_BUS_ADDRESS");
}

}  // namespace

void GiveToolkitTheBuses(const BusAnswers& answers)
{
    // Given an accessibility bus, the bridge goes there and nowhere else.
    if (answers.accessibilityAddressGiven) {
        if (!answers.accessibilityAddressAnswered)
            WithoutBuses();
        else if (!answers.sessionBusAnswered)
            SetForToolkitOnly("DBUS_SESSION_BUS_ADDRESS", NoBus);
        return;
    }
    // Without a session bus the bridge looks nowhere, not on the display either.
    if (!answers.sessionBusAnswered) {
        WithoutBuses();
        return;
    }
    // With one, it also connects at once to a bus named on the display, and
    // waits on it. Given the launcher's bus instead, where that answered, it
    // goes there and nowhere else; otherwise it stays off.
    if (answers.displayAddressGiven && !answers.displayAddressAnswered) {
        if (answers.accessibilityBusAnswered && !answers.launcherAddress.empty())
            SetForToolkitOnly("AT_SPI_BUS_ADDRESS", answers.launcherAddress.c_str());
        else
            WithoutBuses();
        return;
    }
    // No launcher now: the bridge waits for one to appear, without blocking.
    if (!answers.launcherRegistered)
        return;
    if (!answers.launcherStatusAnswered) {
        // The bridge would read the screen reader's state from the launcher
        // and wait for it; told that accessibility is on, it skips the read
        // and asks for the bus's address without waiting, and connects when
        // (and if) the launcher answers.
        SetForToolkitOnly("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        return;
    }
    // The bridge connects to the bus the launcher names, waiting on it.
    if (answers.launcherAddressAnswered && !answers.accessibilityBusAnswered)
        WithoutBuses();
}
