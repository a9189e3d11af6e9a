#pragma once

// How a menu item whose text carries a shortcut label after a tab reads to
// assistive technology: named by the text before the tab, with the label as
// its shortcut. The toolkit would read the whole text, tab and label, as its
// name. Only the window code includes this.

class QAccessibleInterface;
class QObject;
class QString;

// The reading of object when it is such an item of a menu; nullptr for every
// other object, which keeps the toolkit's reading.
QAccessibleInterface* MenuItemAccessibleFor(const QString& className, QObject* object);

// A menu's title as a reader speaks it: the mnemonic's marks taken out.
QString SpokenMenuTitle(const QString& title);
