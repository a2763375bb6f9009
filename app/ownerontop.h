#ifndef OWNERONTOP_H
#define OWNERONTOP_H

#include <QObject>
#include <QSet>

class QWidget;

// While a modal window is shown, the window it belongs to stays on top as
// well. Some window managers (openbox) keep a dialog in the stacking layer of
// the window it is transient for and raise the two together: over an ordinary
// window, a modal window would stay below the pop-ups that arrive later, raised
// or not. The owner is changed in place, without being hidden, and is put back
// as it was once the last of its modal windows is hidden: they may overlap and
// close in any order (a name window opens the next one before it closes).
class OwnerOnTop : public QObject
{
    Q_OBJECT

public:
    // For a modal window about to be shown; `owner` is the window it is
    // transient for.
    static void keepWhileShown(QWidget *modal, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OwnerOnTop(QWidget *owner);
    void shown(QObject *modal);
    void gone(QObject *modal);
    static void setOnTop(QWidget *window, bool onTop);
    QWidget *owner() const; // the parent

    QSet<QObject *> shownModals;
    bool lifted = false;
};

#endif // OWNERONTOP_H
