#pragma once

// The font every device context draws its text in. Platform-internal: it names
// the toolkit's font types.

#include <QFont>
#include <QFontMetrics>

// Unifont-JP at 16 px without antialiasing: 8 px per Shift-JIS byte and a
// 16 px cell, two colours only, the same on every screen. Falls back to an
// installed CJK font when Unifont-JP is missing.
const QFont& DefaultFont();
const QFontMetrics& DefaultFontMetrics();
