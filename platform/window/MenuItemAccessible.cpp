/*
 * Gives assistive technology its own reading of menu items whose text holds a shortcut label after
 * a tab. MenuItemAccessibleFor picks those actions out, finds a menu that holds them and wraps
 * both in an accessible interface; for everything else it returns null. The interface keeps no
 * copy of the text or state: each query reads the live action and menu, so a renamed or disabled
 * item is reported as it is now. Once either object is gone, isValid turns false and the queries
 * answer with empty or invalid results.
 */
#include "platform/window/MenuItemAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>

namespace {

// The item's own text, without the label after the tab.
QString ItemText(const QAction& action) { return action.text().section(QChar('\t'), 0, 0); }
// The shortcut label after the tab; empty when there is none.
QString ShortcutLabel(const QAction& action) { return action.text().section(QChar('\t'), 1); }

// An action can sit in several widgets; the first menu among them is taken, so an item shared by
// two menus is reported under one only.
QMenu* MenuOf(const QAction& action)
{
    for (QObject* holder : action.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

// Reads as the toolkit reads a menu item, but for its name and shortcut. The
// label is only drawn: the window's accelerator table owns the key, not the
// item, so choosing the item is the one action.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QMenu* menu) : m_action(action), m_menu(menu) {}

    bool isValid() const override { return m_action && m_menu; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_menu ? QAccessible::queryAccessibleInterface(m_menu.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            // For "Save &As\tCtrl+S" the name is "Save As" and the accelerator below is "Ctrl+S".
            return SpokenMenuTitle(ItemText(*m_action));
        case QAccessible::Accelerator:
            return ShortcutLabel(*m_action);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.disabled = !m_action->isEnabled();
        s.invisible = !m_action->isVisible() || !m_menu->isVisible();
        if (m_menu->activeAction() == m_action) {
            s.focused = true;
            s.hotTracked = true;
        }
        return s;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The action's rectangle is relative to the menu, while accessibility clients expect
        // screen coordinates.
        const QRect r = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(r.topLeft()), r.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: the action interface is the second
        // base, so its address differs from this.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid() || !m_action->isEnabled())
            return;
        m_action->activate(QAction::Trigger);
        m_menu->hide();
    }
    // In the bus's form, mnemonic;path;accelerator: the label is the item's
    // accelerator.
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name != pressAction() || !isValid())
            return {};
        return {QStringLiteral(";;") + ShortcutLabel(*m_action)};
    }

private:
    // Guarded pointers, because a client may still hold this interface after the action or menu is
    // deleted.
    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
};

}  // namespace

QAccessibleInterface* MenuItemAccessibleFor(const QString& className, QObject* object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    // A text ending in the tab has an empty label and is turned down too, as are separators and
    // items that open a submenu.
    if (!action || action->isSeparator() || action->menu() || ShortcutLabel(*action).isEmpty())
        return nullptr;
    QMenu* menu = MenuOf(*action);
    return menu ? new MenuItemAccessible(action, menu) : nullptr;
}

QString SpokenMenuTitle(const QString& title)
{
    QString spoken;
    spoken.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        // The mark is skipped and the character after it copied unseen, so "&File" gives "File"
        // and "A && B" gives "A & B"; a lone mark at the end is dropped.
        if (title[i] == QChar('&')) {
            ++i;
            if (i == title.size())
                break;
        }
        spoken += title[i];
    }
    return spoken;
}
