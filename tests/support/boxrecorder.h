#ifndef BOXRECORDER_H
#define BOXRECORDER_H

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QTimer>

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
        boxes.append({ box->icon(), box->windowTitle(), box->text(), box->textFormat() });
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer timer;
};

#endif // BOXRECORDER_H
