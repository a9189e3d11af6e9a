// The process entry point lies in the framework, as the program expects; it
// is in a file of its own so that test programs with their own main never
// pull it in.
#include "platform/CWinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
