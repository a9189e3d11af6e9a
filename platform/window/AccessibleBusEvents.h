#pragma once

// Events about a window's accessible object that the layer puts on the
// accessibility bus itself, carrying their new value. The toolkit's bridge
// sends a name or description change with a reference to the object where
// the new text belongs, and never sends a change of the busy state; a screen
// reader then speaks nothing (or takes every later change for the old one).
// Only the window code includes this.

class QAccessibleInterface;
class QString;

// Each sends on the bridge's own connection, so that the event comes from the
// program as the reader knows it, and does nothing (false) while the bridge
// has no connection (no screen reader asked for one).
bool SendAccessibleNameChanged(QAccessibleInterface* object, const QString& name);
bool SendAccessibleDescriptionChanged(QAccessibleInterface* object, const QString& description);
bool SendAccessibleBusyChanged(QAccessibleInterface* object, bool busy);

// What the bridge sends when a window is activated and when an object takes
// the keyboard focus, for a window that was activated while the bridge had
// no connection yet.
bool SendWindowActivated(QAccessibleInterface* window, const QString& title);
bool SendFocused(QAccessibleInterface* object);

// Whether the bridge is connected to the accessibility bus: it sends what
// happens from then on, and nothing of what came before.
bool AccessibilityBridgeConnected();
