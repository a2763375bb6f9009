#ifndef BOXRECORDER_H
#define BOXRECORDER_H

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

// Answers every modal message box that opens while it lives: records its icon,
// title and text, then presses Ok (or closes it when it has no Ok). Any other
// modal dialog is rejected unrecorded. Tests never leave a box blocking.
class BoxRecorder : public QObject
{
public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        Qt::TextFormat format;
        Qt::WindowFlags flags;
        const QWindow *keptAbove; // the window it is transient for, if any
    };

    BoxRecorder()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &BoxRecorder::answer);
        timer.start();
    }

    QList<Box> boxes;

    QStringList texts() const
    {
        QStringList list;
        for (const Box &box : boxes)
            list.append(box.text);
        return list;
    }

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        const QWindow *window = box->windowHandle();
        boxes.append({ box->icon(), box->windowTitle(), box->text(), box->textFormat(), box->windowFlags(),
            window ? window->transientParent() : nullptr });
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer timer;
};

#endif // BOXRECORDER_H
