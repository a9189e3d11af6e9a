#pragma once

// The toolkit's own widget style, as the desktop chose it, with one change no
// one sees: the icon of a menu bar's extension button (the ">>" shown when
// the menus do not fit) is read only when it is first drawn. Every menu bar
// makes that button, and reading its icon at once makes the toolkit try every
// image plugin on it; the program's menus always fit.
void InstallToolkitStyle();
