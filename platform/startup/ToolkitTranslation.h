#pragma once

// The toolkit's own texts (dialog buttons, the file dialogs, the overwrite
// question) in the language of the program's texts, Japanese whatever the
// user's locale unless the user reads English. Platform-internal.
void InstallToolkitTranslation();
