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

bool Send(QAccessibleInterface* object, const QString& signal, const QString& detail, int detail1,
          const QVariant& value)
{
    if (!object || !object->isValid())
        return false;
    QDBusConnection bus(BridgeConnectionName);
    if (!bus.isConnected())
        return false;
    // An event names the application it comes from as (bus name, path), as
    // the bridge's own events do.
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(ApplicationPath);
    application.endStructure();

    QDBusMessage event = QDBusMessage::createSignal(
        ObjectPathPrefix + QString::number(QAccessible::uniqueId(object)), ObjectEvents, signal);
    event << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(value))
          << QVariant::fromValue(application);
    return bus.send(event);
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
