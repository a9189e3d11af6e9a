// The program-wide application object; the framework's main() runs it.
#include "app/CTekRumPalvoApp.h"

CTekRumPalvoApp theApp;
