/*
 * Puts accessibility events about one object on the bus as D-Bus signals, over the connection the
 * toolkit's bridge holds under a shared name. The senders choose the event's interface, signal and
 * detail, and pass them down to one Send, which checks the object and the connection, builds the
 * message and queues it. A failed check gives false, so the caller knows that nothing went out.
 */
#include "platform/window/AccessibleBusEvents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

namespace {

// The name under which the toolkit's bridge registers its connection to the
// accessibility bus, and the paths it gives the program's objects.
const QString BridgeConnectionName = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString ApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString ObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString WindowEvents = QStringLiteral("org.a11y.atspi.Event.Window");
const QString FocusEvents = QStringLiteral("org.a11y.atspi.Event.Focus");

// The path ends in the toolkit's id for the object: id 2147483649 gives
// /org/a11y/atspi/accessible/2147483649. Callers check the object before they ask for its path.
QString PathOf(QAccessibleInterface* object)
{
    return ObjectPathPrefix + QString::number(QAccessible::uniqueId(object));
}

// An object as the bus names it: (bus name, path).
QDBusArgument Reference(const QDBusConnection& bus, const QString& path)
{
    // The begin and end calls make the two values one structure argument; without them they would
    // travel as two separate arguments.
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return reference;
}

bool Send(QAccessibleInterface* object, const QString& events, const QString& signal,
          const QString& detail, int detail1, const QVariant& value)
{
    if (!object || !object->isValid())
        return false;
    // This looks up a connection by name and opens none; under an unknown name the result is
    // simply not connected.
    QDBusConnection bus(BridgeConnectionName);
    if (!bus.isConnected())
        return false;
    // The arguments keep a fixed order: detail, two integers, the value, the application. Wrapping
    // the value in a variant keeps the signal's signature the same whether it holds a text, a
    // number or a reference.
    QDBusMessage event = QDBusMessage::createSignal(PathOf(object), events, signal);
    // An event names the application it comes from, as the bridge's own
    // events do.
    event << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(value))
          << QVariant::fromValue(Reference(bus, ApplicationPath));
    return bus.send(event);
}

bool Send(QAccessibleInterface* object, const QString& signal, const QString& detail, int detail1,
          const QVariant& value)
{
    return Send(object, ObjectEvents, signal, detail, detail1, value);
}

// A state change whose value is the object itself, as the bridge sends the
// activation and the focus.
bool SendStateOfItself(QAccessibleInterface* object, const QString& state)
{
    // Send makes the same check, but too late for this call: PathOf below is evaluated as an
    // argument, before Send runs.
    if (!object || !object->isValid())
        return false;
    QDBusConnection bus(BridgeConnectionName);
    return Send(object, QStringLiteral("StateChanged"), state, 1,
                QVariant::fromValue(Reference(bus, PathOf(object))));
}

}  // namespace

bool SendAccessibleNameChanged(QAccessibleInterface* object, const QString& name)
{
    return Send(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0,
                name);
}

bool SendAccessibleDescriptionChanged(QAccessibleInterface* object, const QString& description)
{
    return Send(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"),
                0, description);
}

bool SendAccessibleBusyChanged(QAccessibleInterface* object, bool busy)
{
    return Send(object, QStringLiteral("StateChanged"), QStringLiteral("busy"), busy ? 1 : 0, 0);
}

bool SendWindowActivated(QAccessibleInterface* window, const QString& title)
{
    // The active state follows only if the Activate event was sent.
    return Send(window, WindowEvents, QStringLiteral("Activate"), QString(), 0, title) &&
           SendStateOfItself(window, QStringLiteral("active"));
}

bool SendFocused(QAccessibleInterface* object)
{
    // Leaving here on failure also protects the PathOf call below from a null or invalid object.
    if (!SendStateOfItself(object, QStringLiteral("focused")))
        return false;
    QDBusConnection bus(BridgeConnectionName);
    return Send(object, FocusEvents, QStringLiteral("Focus"), QString(), 0,
                QVariant::fromValue(Reference(bus, PathOf(object))));
}

bool AccessibilityBridgeConnected() { return QDBusConnection(BridgeConnectionName).isConnected(); }
