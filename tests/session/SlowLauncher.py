#!/usr/bin/python3
# A session's accessibility launcher that is slow to say where the
# accessibility bus is, as a launcher on a busy desktop can be: it owns
# org.a11y.Bus on the session bus, says that screen reading is on, and
# answers GetAddress with the given bus's address only after the given
# delay. Prints "ready" once it owns the name.
#
# Usage: SlowLauncher.py ADDRESS SECONDS
import sys

from gi.repository import Gio, GLib

INTERFACES = """<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>"""


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: SlowLauncher.py ADDRESS SECONDS\n")
        return 2
    address, delay = sys.argv[1], float(sys.argv[2])
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    loop = GLib.MainLoop()

    def answer(invocation):
        invocation.return_value(GLib.Variant("(s)", (address,)))
        return False

    def method_call(_bus, _sender, _path, _interface, method, _args, invocation):
        if method == "GetAddress":
            GLib.timeout_add(int(delay * 1000), answer, invocation)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def get_property(_bus, _sender, _path, _interface, _name):
        return GLib.Variant("b", True)

    def set_property(_bus, _sender, _path, _interface, _name, _value):
        return True

    def on_bus(bus, _name):
        for interface in node.interfaces:
            bus.register_object("/org/a11y/bus", interface, method_call, get_property,
                                set_property)

    def on_name(_bus, _name):
        print("ready", flush=True)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_bus,
                     on_name, lambda *_: loop.quit())
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
