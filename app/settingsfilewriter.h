#ifndef SETTINGSFILEWRITER_H
#define SETTINGSFILEWRITER_H

#include <QString>

#include <functional>

class QSettings;

// Writes a settings file so that it is never left shorter, cut or empty, and
// no change another writer makes meanwhile is lost.
//
// QSettings does not notice every failed write: when the disk fills or a
// file-size limit is reached while it writes, sync() reports no error and the
// cut file replaces the old one. So the file's bytes are copied under a new
// name beside it (QSettings caches each file it has read, by name,
// process-wide, and a cached file of the same size and time counts as
// unchanged), changed there, read back under yet another name and compared
// with what was meant; only a copy that holds exactly that is renamed over the
// file, which on one file system replaces it at once. Anything else leaves the
// file byte-identical and removes what was written.
//
// The whole write holds the lock QSettings takes for the file, so QSettings
// writers in other processes run before or after it. A file that is a link
// stays one: the file it points to is replaced, in its own folder, and the
// write counts only when the name it was asked for reads the replacement.
// A key QSettings lists but cannot read back (a hand-edited stray line) is
// dropped; every key it can read is kept.
class SettingsFileWriter
{
public:
    // Gets a copy of the file's settings to change; false: nothing to write.
    using Change = std::function<bool(QSettings &)>;

    // True when the change is in the file, or there was nothing to write. The
    // file is written only when it can be read and is writable.
    static bool write(const QString &fileName, const Change &change);

    // Copies a file to a new name in the folder of the file it stands for,
    // checked byte for byte and with the file's permissions from the start;
    // false leaves no copy.
    static bool copy(const QString &from, const QString &to);

    // The file that a chain of links ends in, each link followed from the
    // folder it really is in, as the system does; the name itself when it is
    // no link. Empty when the system would not get there (a loop, more links
    // on the way than it follows, a name it cannot read) or the real name is
    // no text (bytes that are not UTF-8).
    static QString targetOf(const QString &fileName);
};

#endif // SETTINGSFILEWRITER_H
