// The process entry point lies in the framework, as the program expects; it
// is built apart from the layer's library, so that test programs keep their
// own main.
#include "platform/CWinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
