#pragma once

// The translation of a Japanese text stored as Unicode, for the layer's menus,
// captions, dialogs and boxes. Platform-internal: it names Qt's string type.

#include <QString>

#include "platform/TextLanguage.h"

// The text itself in Japanese, or when the catalogue has no entry for it.
QString TranslatedText(const QString& japanese);

// Under a given language, whatever the program's own choice.
QString TranslatedText(const QString& japanese, TextLanguage language);
