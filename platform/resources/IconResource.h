#pragma once

// The icon groups of the program's resources. Platform-internal: it hands out
// the toolkit's icon type.

#include <QIcon>

#include "platform/WinTypes.h"

// Every picture of the icon group with this number, or a null icon when there
// is none.
QIcon LoadIconResource(UINT id);
