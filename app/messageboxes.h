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

// Whether a pop-up that stays on top is on screen now.
bool popupsOnTop();

// After a pop-up is shown: a box or window waiting for an answer is raised
// above it again, as the new pop-up opens on top of its layer.
void raiseWaitingBox();

// For a window about to be shown: stays on top while such pop-ups are on
// screen, and is an ordinary window again when opened without them.
void keepAbovePopups(QWidget *window);

} // namespace MessageBoxes

#endif // MESSAGEBOXES_H
