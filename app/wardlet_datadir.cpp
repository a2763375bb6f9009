// Data directory, translators, sounds and the About window.
#include "messageboxes.h"
#include "wardlet.h"

#include "about.h"
#include "datadirectory.h"

#include <QLocale>

// Prepares the data directory at its default path, installs the application and Qt translators for
// the system locale only when DataDirectory::useUtf8Codec() holds, and copies missing sounds into
// it; sounds are then played by file name from that directory.
void Wardlet::initDataDirectory()
{
    dataDir = DataDirectory::prepare(DataDirectory::defaultPath());
    if (DataDirectory::useUtf8Codec())
        loadTranslations(!disableLocalization);
    DataDirectory::copyMissingSounds(dataDir);
}

void Wardlet::loadTranslations(bool enable)
{
    DataDirectory::applyTranslators(enable, appTranslator, qtTranslator, dataDir, QLocale::system().name());
}

void Wardlet::playSound(const QString &fileName)
{
    soundPlayer.play(dataDir.path() + QLatin1Char('/') + fileName);
}

void Wardlet::showAbout()
{
    MessageBoxes::showToUser(new About);
}
