#pragma once
// Whether an X window manager still holds a window the program has withdrawn (hidden).
//
// The manager lets a withdrawn window go in its own time: it takes it out of its frame and marks
// it withdrawn. A window mapped again before that, even one that bypasses the manager now, stays
// inside the frame the manager has already hidden, unseen until the manager catches up.
class QWidget;

// True while the window sits in a frame or is still marked as shown or iconic; false off X11.
bool ManagerStillHolds(const QWidget& window);
