#ifndef SETTINGSFILEWRITER_H
#define SETTINGSFILEWRITER_H

#include <QString>

#include <functional>

class QSettings;

// Writes a settings file so that it is never left shorter, cut or empty.
//
// QSettings does not notice every failed write: when the disk fills or a
// file-size limit is reached while it writes, sync() reports no error and the
// cut file replaces the old one. So the whole file is written under a new name
// beside it, read back under yet another name (QSettings caches each file it
// has read, by name, process-wide) and compared with what was meant; only a
// copy that holds exactly that is renamed over the file, which on one file
// system replaces it at once. Anything else leaves the file byte-identical and
// removes what was written.
class SettingsFileWriter
{
public:
    // Gets a copy of the file's settings to change; false: nothing to write.
    using Change = std::function<bool(QSettings &)>;

    // True when the change is in the file, or there was nothing to write. The
    // file is written only when it can be read and is writable.
    static bool write(const QString &fileName, const Change &change);

    // Copies a file to a new name, checked byte for byte; false leaves no copy.
    static bool copy(const QString &from, const QString &to);
};

#endif // SETTINGSFILEWRITER_H
