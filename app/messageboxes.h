#ifndef MESSAGEBOXES_H
#define MESSAGEBOXES_H

class QMessageBox;
class QWidget;

// Every message box and window of the program opens through here. Pop-ups may
// stay on top of all other windows; a box or window that does not would open
// behind them, unseen, and a modal one would seem to freeze the program.
namespace MessageBoxes {

// Runs the box modally, above every pop-up, and returns QMessageBox::exec()'s
// result. `over` is the window the box answers (one whose link was clicked,
// say): the box is kept above it without becoming its child, so the window may
// close and delete itself while the box is open.
int exec(QMessageBox &box, QWidget *over = nullptr);

// The same for a box that the program opens on its own, for a poll or a
// timer: it does not take the keyboard from the window in use, so that a
// keystroke meant for another window never answers it. It takes the keyboard
// when the user turns to it (ActivationBlocker).
int execUnbidden(QMessageBox &box);

// Whether a pop-up that stays on top is on screen now.
bool popupsOnTop();

// After a pop-up is shown: the modal boxes and windows that wait for an
// answer are kept above the pop-ups, which open on top of their layer, by
// moving the pop-ups below them. They are not raised, so nothing moves the
// keyboard (X11Stacking).
void keepWaitingWindowsAbove();

// For a modal window about to be shown (the boxes do this through exec):
// always on top, so that a pop-up arriving later can be put below it, and
// kept above `over` as a box is. The window it belongs to stays on top as
// well while it is shown (OwnerOnTop).
void keepModalAbove(QWidget *window, QWidget *over = nullptr);

// For a window about to be shown that is not modal: stays on top while such
// pop-ups are on screen, and is an ordinary window again when opened without
// them; pop-ups arriving later may cover it.
void keepAbovePopups(QWidget *window);

// Shows a window that the user opened and is not modal (Qt asks for a modal
// one itself) and gives it the keyboard: a window manager may hold the
// keyboard back from a new window that an always-on-top one overlaps (mutter,
// metacity), yet grants the request that carries the user's click.
void showToUser(QWidget *window);

} // namespace MessageBoxes

#endif // MESSAGEBOXES_H
