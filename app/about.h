#ifndef ABOUT_H
#define ABOUT_H

#include "ui_about.h"

#include <QString>
#include <QWidget>

class QCloseEvent;

// What the About window says about the product, kept together here.
namespace AboutInfo {
inline const QString Version = QStringLiteral("1.2.0.1");
inline const QString ReleaseDate = QStringLiteral("09.08.2009");
inline const QString NagiosWebSite = QStringLiteral("https://www.nagios.org/");
// Under the same domain as the update host (CMake: WARDLET_WEB_DOMAIN); the
// shown text has to fit the fixed-size window.
inline const QString ProductWebPage = QStringLiteral("https://" WARDLET_WEB_DOMAIN "/wardlet/");
inline const QString ProductWebPageText = QStringLiteral(WARDLET_WEB_DOMAIN "/wardlet");
inline const QString Author = QStringLiteral("Taluvex");
} // namespace AboutInfo

// The About window: opened afresh for each request, deletes itself when closed.
class About : public QWidget
{
    Q_OBJECT

public:
    explicit About(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui_AboutClass ui;
};

#endif // ABOUT_H
