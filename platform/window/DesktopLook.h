#pragma once

// What the desktop's settings portal says of the look of title bars: whether
// the user prefers dark, and which buttons the desktop's own title bars show.
// Platform-internal.

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>


class DesktopLook : public QObject {
public:
    // changed is called whenever an answer or a change notice alters the look.
    DesktopLook(QObject* parent, std::function<void()> changed);

    bool PrefersDark() const { return m_dark; }
    // The desktop's own title bars show a minimise button.
    bool ShowsMinimise() const { return m_minimise; }

private:
    void Ask(const QString& group, const QString& key);
    void Take(const QString& group, const QString& key, const QVariant& value);

    std::function<void()> m_changed;
    bool m_dark = false;
    bool m_minimise = false;
};
