#pragma once

// The desktop entry a top-level window belongs to, told to an X11 window
// manager in the two properties the shells read: GNOME matches a window to
// its menu entry and icon by _GTK_APPLICATION_ID, KDE by
// _KDE_NET_WM_DESKTOP_FILE. The toolkit sets neither (only WM_CLASS); on
// Wayland its app_id already carries the id.

class QWidget;

// Sets both properties to the application's desktop file name before the
// window is first mapped, so the window manager has them when it manages the
// window. Does nothing off X11.
void NameDesktopEntryOnX11(QWidget* window);
