// Compiled only by scene_builds_without_toolkit, which passes when this does
// not compile: scene/ draws through the layer and never sees the toolkit.
#include "scene/RaceFrame.h"

#include <QtCore/QString>
