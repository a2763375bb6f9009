#ifndef OWNERONTOP_H
#define OWNERONTOP_H

#include <QObject>
#include <QPointer>

class QWidget;

// While a modal window is shown, the window it belongs to stays on top as
// well. Some window managers (openbox) keep a dialog in the stacking layer of
// the window it is transient for and raise the two together: over an ordinary
// window, a modal window would stay below the pop-ups that arrive later, raised
// or not. The owner is changed in place, without being hidden, and is put back
// as it was once the modal window is hidden.
class OwnerOnTop : public QObject
{
public:
    // For a modal window about to be shown; `owner` is the window it is
    // transient for.
    static void keepWhileShown(QWidget *modal, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OwnerOnTop(QWidget *modal, QWidget *owner);
    static void setOnTop(QWidget *window, bool onTop);

    QPointer<QWidget> owner;
    bool lifted = false;
};

#endif // OWNERONTOP_H
