#pragma once

// The window a modal box belongs to, and the modal loop around it.
// Platform-internal: names the toolkit's types.

class CWnd;
class QDialog;
class QWidget;

// The top-level widget of the box's owner (the given window, or else the main
// window), if it is on screen; nullptr otherwise.
QWidget* ModalOwnerWidget(CWnd* owner = nullptr);

// Runs the box's modal loop and, when it closes, gives the keyboard back to
// its owner, as the window system the program was written for does; without a
// window manager nothing else would give it back.
int ExecModal(QDialog& box);

// How many of those loops are running now, nested in one another.
int OpenModalLoops();
