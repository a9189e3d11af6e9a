#pragma once

// The toolkit keeps settings of its own for the user (the file dialog writes
// its history, sidebar and view into a QtProject.conf on closing). The
// program's only lasting state is its profile, so the toolkit's are kept in a
// private folder of this run's, removed when the program ends: within a run
// the dialogs still remember, nothing lands in the user's config folder.
// Platform-internal.

// Points the toolkit's user settings at that folder; the first call makes it
// and holds a lock inside it for as long as the process runs.
void KeepToolkitSettingsForThisRun();

// Removes such folders that runs killed or crashed left behind: this user's
// own folders (never a link, never another user's) whose lock nobody holds.
void RemoveAbandonedToolkitFolders();
