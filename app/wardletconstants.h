/*
 * Declares, once for every source file that includes this header, the fixed strings the main
 * widget's files share: organisation and application names, setting names, sound file names,
 * translation file prefixes and icon paths in Qt's resource system (those starting with ":/"). As
 * inline variables, each one is a single object across the whole program.
 */
#ifndef WARDLETCONSTANTS_H
#define WARDLETCONSTANTS_H

#include <QString>

// Names shared by the main widget's source files.
inline const QString OrganizationName = QStringLiteral("Taluvex");
inline const QString ApplicationName = QStringLiteral("Wardlet");
inline const QString CommonSettingsName = QStringLiteral("CommonSettings");
inline const QString ServersArrayName = QStringLiteral("NagiosServers");
// Starts the tray tooltip and titles the update messages and boxes; its text matches
// ApplicationName, but the two are separate constants.
inline const QString ProductTitle = QStringLiteral("Wardlet");
inline const QString HostDownSound = QStringLiteral("HostDown.wav");
inline const QString HostUpSound = QStringLiteral("HostUp.wav");
// Played for both error and critical-error session messages.
inline const QString TroubleSound = QStringLiteral("trouble.wav");
inline const QString AppTranslationPrefix = QStringLiteral("WardletLang_");
inline const QString QtTranslationPrefix = QStringLiteral("qt_");
inline const QString IconHostUp1 = QStringLiteral(":/icons/icon16x16-host-up-1.png");
inline const QString IconHostUp2 = QStringLiteral(":/icons/icon16x16-host-up-2.png");
inline const QString IconHostDown1 = QStringLiteral(":/icons/icon16x16-host-down-1.png");
inline const QString IconHostDown2 = QStringLiteral(":/icons/icon16x16-host-down-2.png");
// updateTrayIcon picks one of these three from the active and erroneous session counts.
inline const QString IconNormal = QStringLiteral(":/icons/icon16x16.png");
inline const QString IconProblem = QStringLiteral(":/icons/icon16x16-problem.png");
inline const QString IconServerProblem = QStringLiteral(":/icons/icon16x16-server-problem.png");

#endif // WARDLETCONSTANTS_H
