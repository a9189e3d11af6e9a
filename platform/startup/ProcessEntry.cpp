// The process entry point lies in the layer, as the program expects; it is
// built apart from the start-up's library, so that test programs keep their
// own main.
#include "platform/CWinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
