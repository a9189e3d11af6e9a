#!/usr/bin/python3
"""A desktop's settings portal, as much of it as title bars read: the colour
scheme and the window manager's button layout, with values given on the
command line. It owns the portal's name on the session bus it is started on
and answers until it is stopped; it prints "ready" once it owns the name."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"


class Settings(dbus.service.Object):
    def __init__(self, bus, values):
        super().__init__(bus, PATH)
        self.values = values

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        if (namespace, key) not in self.values:
            raise dbus.exceptions.DBusException(
                "no such setting", name="org.freedesktop.portal.Error.NotFound")
        # As the portal answers its first version's callers: a variant in a variant.
        value = self.values[(namespace, key)]
        return type(value)(value, variant_level=2)


def main():
    colour_scheme, button_layout = int(sys.argv[1]), sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    values = {
        ("org.freedesktop.appearance", "color-scheme"): dbus.UInt32(colour_scheme),
        ("org.gnome.desktop.wm.preferences", "button-layout"): dbus.String(button_layout),
    }
    name = dbus.service.BusName(NAME, bus)
    portal = Settings(bus, values)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, portal


if __name__ == "__main__":
    main()
