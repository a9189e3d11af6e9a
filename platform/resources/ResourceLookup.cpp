/*
 * Finds the program's resources by number in tables that are handed over once through
 * AfxSetResourceTables and kept in one global. Until that call the tables are empty and lookups
 * find nothing. The finders return pointers into the tables; LoadResourceString alone goes
 * further, translating the text and encoding it as Shift-JIS.
 */
#include "platform/ResourceLookup.h"

#include <algorithm>
#include <span>

#include <QString>

#include "platform/resources/TranslatedText.h"
#include "platform/text/ShiftJis.h"

namespace {

// A linear search: the tables need no order, and the first of several rows with the same id wins.
template <typename Resource>
const Resource* FindById(std::span<const Resource> table, UINT id)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [id](const Resource& r) { return r.id == id; });
    return it == table.end() ? nullptr : &*it;
}

// Constant-initialised, so that an application object made before main() can
// hand its tables over.
constinit ResourceTables g_tables{};
constinit const VersionResource noVersion{};

} // namespace

void AfxSetResourceTables(const ResourceTables& tables)
{
    // Copies the spans, not the rows behind them, which must outlive every lookup.
    g_tables = tables;
}

const StringResource* FindStringResource(UINT id)
{
    // The program's table comes first, so its string replaces a framework string of the same id.
    if (const StringResource* row = FindById(g_tables.programStrings, id))
        return row;
    return FindById(g_tables.frameworkStrings, id);
}

bool LoadResourceString(UINT id, std::string& cp932)
{
    const StringResource* row = FindStringResource(id);
    if (!row) {
        cp932.clear();
        return false;
    }
    // Translation works on the Unicode text, so it must precede the encoding.
    cp932 = EncodeShiftJis(TranslatedText(
        QString::fromUtf16(row->text.data(), static_cast<qsizetype>(row->text.size()))));
    return true;
}

const MenuResource* FindMenuResource(UINT id)
{
    return FindById(g_tables.menus, id);
}

const AcceleratorResource* FindAcceleratorResource(UINT id)
{
    return FindById(g_tables.accelerators, id);
}

const DialogResource* FindDialogResource(UINT id)
{
    return FindById(g_tables.dialogs, id);
}

const VersionResource& ProgramVersion()
{
    return g_tables.version ? *g_tables.version : noVersion;
}
