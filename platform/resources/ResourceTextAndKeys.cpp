/*
 * Gives the user interface resource texts as translated QStrings and accelerator entries as
 * QKeySequences. Both text functions go through TranslatedText, so a text is shown in the same
 * language wherever it was stored. Keys without a Qt counterpart yield an empty sequence.
 */
#include "platform/resources/ResourceTextAndKeys.h"

#include <optional>

#include "platform/FrameworkIds.h"
#include "platform/ResourceLookup.h"
#include "platform/resources/TranslatedText.h"

// The length is passed along, so the view needs no terminating null.
QString ResourceQString(std::u16string_view text)
{
    return TranslatedText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

QString LoadResourceText(UINT id)
{
    const StringResource* row = FindStringResource(id);
    return row ? ResourceQString(row->text) : QString();
}

namespace {

std::optional<Qt::Key> QtKeyForVirtualKey(WORD vk)
{
    // Letters and digits share their codes with Qt's keys.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<Qt::Key>(vk);
    // Both function-key ranges are consecutive: VK_F5 lies 4 past VK_F1 and becomes Qt::Key_F5.
    if (vk >= VK_F1 && vk <= VK_F24)
        return static_cast<Qt::Key>(Qt::Key_F1 + (vk - VK_F1));
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return std::nullopt;
    }
}

} // namespace

QKeySequence AcceleratorKeySequence(const AcceleratorEntry& entry)
{
    // Without this flag the entry's key is a character code, which the virtual-key table would
    // misread: 'p' (0x70) has the value of VK_F1.
    if (!(entry.flags & FVIRTKEY))
        return {};
    const std::optional<Qt::Key> key = QtKeyForVirtualKey(entry.key);
    if (!key)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (entry.flags & FCONTROL)
        modifiers |= Qt::ControlModifier;
    if (entry.flags & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    if (entry.flags & FALT)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, *key));
}
