/*
 * Holds pointers, not text or window copies, so readers see current values; the objects pointed to
 * must outlive their use.
 */
#include "platform/boxes/ApplicationRecord.h"

namespace {

ApplicationRecord g_record;

}  // namespace

void SetApplicationRecord(const ApplicationRecord& record) { g_record = record; }

std::string ApplicationTitle() { return g_record.title ? *g_record.title : std::string(); }

CWnd* ApplicationMainWindow() { return g_record.mainWindow ? *g_record.mainWindow : nullptr; }
