#ifndef INFORMATIONWINDOW_H
#define INFORMATIONWINDOW_H

#include "nagiosobjectinfo.h"
#include "profilesettings.h"
#include "ui_informationwindow.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QCloseEvent;

// Pop-up that announces one change of a host or service. It has no parent,
// stays until it is closed (by hand, by its auto-close timer or through
// "Close all messages") and then deletes itself.
class InformationWindow : public QWidget
{
    Q_OBJECT

public:
    InformationWindow(QWidget *parent, const NagiosObjectInfo &info, const ProfileSettings &profile,
                      const QPoint &pos);
    ~InformationWindow() override;

    // The status shown for a record: its status text, or "Host UP" / "Service
    // UP" (never translated) when it has recovered.
    static QString shownStatus(const NagiosObjectInfo &info);

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void processCbAutoClose(bool checked);

private:
    friend class TestAnnouncements;

    Ui_InformationWindowClass ui;
    QTimer autoCloseTimer;
};

#endif // INFORMATIONWINDOW_H
