#include "platform/window/DesktopLook.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString ColourSchemeKey = QStringLiteral("color-scheme");
// GNOME's own portal also hands out its window manager's settings.
const QString WindowManagerGroup = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString ButtonLayoutKey = QStringLiteral("button-layout");

// A portal that is started on demand answers within a second or two; one that
// never answers is given up on. Nothing waits for the answer: the title bar
// shows in the light look until it comes.
constexpr int AnswerBoundMs = 5000;

// The portal wraps the value in a variant, older portals in two.
QVariant Unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

DesktopLook::DesktopLook(QObject* parent, std::function<void()> changed)
    : QObject(parent), m_changed(std::move(changed))
{
    // Asked once, as the window is made; a change of look while the program
    // runs shows from its next start.
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    Ask(AppearanceGroup, ColourSchemeKey);
    Ask(WindowManagerGroup, ButtonLayoutKey);
}

void DesktopLook::Ask(const QString& group, const QString& key)
{
    QDBusMessage read = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Read"));
    read << group << key;
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(read, AnswerBoundMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, group, key](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QDBusVariant> reply = *call;
                if (!reply.isError())
                    Take(group, key, reply.value().variant());
                call->deleteLater();
            });
}

void DesktopLook::Take(const QString& group, const QString& key, const QVariant& value)
{
    const QVariant v = Unwrapped(value);
    const bool dark = m_dark, minimise = m_minimise;
    if (group == AppearanceGroup && key == ColourSchemeKey)
        m_dark = v.toUInt() == 1;  // 1: prefer dark, 2: prefer light, 0: no preference
    else if (group == WindowManagerGroup && key == ButtonLayoutKey)
        m_minimise = v.toString().contains(QLatin1String("minimize"));
    if ((dark != m_dark || minimise != m_minimise) && m_changed)
        m_changed();
}
