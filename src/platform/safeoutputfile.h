#pragma once

#include <QString>

#include <cstddef>

// Where an output will really be written: the path as given, or the regular file a symbolic link at that path
// leads to (the file it names is replaced, as a user who links an output expects). Relative paths stay relative,
// so a working folder deeper than the system's path limit does no harm.
struct OutputTarget
{
    QString path;               // the name that will be replaced or made; empty when refused
    QString problem;            // why the output cannot be written there, for the person; empty when it can
    bool folderProblem = false; // the problem is the folder (missing, not a folder, not searchable)
};

// Refuses a path that is, or leads to, anything but a regular file or a name that does not exist yet (a folder,
// a device, a FIFO, a socket, a loop of links): writing there would replace a special file or block for ever.
OutputTarget resolveOutputTarget(const QString& path);

// A file written under a name only once it is complete. The data goes into an unnamed file in the target's
// folder (readable by its owner only) that gets its name by an atomic link and rename after it is flushed to the
// disk; where the file system has no unnamed files, into a hidden temporary name created exclusively, never
// through a link, kept open and locked until it is renamed into place. An existing target keeps its content
// until that rename, and the new file gets the old one's mode (and owner, where allowed), or for a new name the
// mode the user's umask gives. Nothing is left behind by a failure; temporaries that a killed run of this
// program left in the folder are removed by the next one that writes there.
class SafeOutputFile
{
public:
    explicit SafeOutputFile(const QString& path);
    ~SafeOutputFile(); // discards the data unless committed
    SafeOutputFile(const SafeOutputFile&) = delete;
    SafeOutputFile& operator=(const SafeOutputFile&) = delete;

    bool open();
    // Writes everything or fails; after a failure nothing more is written and commit() fails.
    bool write(const char* data, size_t length);
    bool commit();
    void discard();

    // Why the last step failed, in the system's words ("No space left on device"); empty after success.
    QString errorString() const { return m_error; }

    // Makes open() use the named temporary even where unnamed files exist, so both ways can be tested.
    static void setUnnamedFilesDisabledForTesting(bool disabled);
    // Makes writes fail with the system error `error` (ENOSPC, EIO...) once `afterBytes` bytes were written,
    // as a full disk would; error 0 ends it.
    static void failWritesForTesting(int error, qint64 afterBytes = 0);

private:
    bool fail(int error);
    bool failWith(const QString& reason);
    bool placeFile();

    QString m_path;
    OutputTarget m_target;
    QString m_error;
    int m_folder = -1;
    int m_file = -1;
    bool m_unnamed = false;
    QByteArray m_folderPath;
    QByteArray m_targetName;
    QByteArray m_temporaryName; // the named temporary, or the name the unnamed file was linked under
    bool m_failed = false;
    qint64 m_written = 0;
};
