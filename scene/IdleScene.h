#pragma once

#include "platform/CDC.h"

// The waiting picture, drawn on every paint whatever the race's state: the
// track, the six cars at the start, the prompt line in black and each racer's
// name in red beside its car, all text over a transparent background. The
// texts are the user's language's (platform/Translation.h), at the same places
// in either.
void DrawIdleScene(CDC& dc);
