#pragma once

// The program speaks Japanese whatever the user's locale: the toolkit's own
// texts (dialog buttons, the file dialogs, the overwrite question) follow it.
// Platform-internal.
void InstallToolkitTranslation();
