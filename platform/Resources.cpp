/*
 * Looks resources up by scanning a table from the front, so the first row with an id wins and the
 * result points into the table, not at a copy.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <span>

#include <QString>

#include "platform/ShiftJis.h"
#include "res/ResourceTables.h"

namespace {

// The table must already be a span: deducing Resource does not convert an array.
template <typename Resource>
const Resource* FindById(std::span<const Resource> table, UINT id)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [id](const Resource& r) { return r.id == id; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

const StringResource* FindStringResource(UINT id)
{
    // An id in both blocks gives the program's row.
    if (const StringResource* row = FindById(ProgramStrings, id))
        return row;
    return FindById(FrameworkStrings, id);
}

bool LoadResourceString(UINT id, std::string& cp932)
{
    const StringResource* row = FindStringResource(id);
    if (!row) {
        cp932.clear();
        return false;
    }
    // The view need not end in a zero, so its length is passed; characters without a CP932 form
    // become '?'.
    cp932 = EncodeShiftJis(QString::fromUtf16(row->text.data(),
                                              static_cast<qsizetype>(row->text.size())));
    return true;
}

const MenuResource* FindMenuResource(UINT id)
{
    return FindById(MenuResources, id);
}

const AcceleratorResource* FindAcceleratorResource(UINT id)
{
    return FindById(AcceleratorResources, id);
}

const DialogResource* FindDialogResource(UINT id)
{
    return FindById(DialogResources, id);
}

const VersionResource& ProgramVersion()
{
    return VersionBlock;
}
