// Compiled only by app_builds_without_toolkit, which passes when this does not
// compile: app/ is written against the layer and never sees the toolkit.
#include "app/CTekRumPalvoView.h"

#include <QtCore/QString>
