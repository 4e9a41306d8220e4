#pragma once

#include <QString>

#include <memory>
#include <sys/types.h>

class OutputFolder;

// An output file while it is being written. Where the file system allows it (Linux O_TMPFILE),
// the file has no name at all until publish() links it under its final one: a run that is killed
// or crashes leaves nothing behind, and a stage that holds a decrypted document is never
// reachable through the folder. Elsewhere it lives under a hidden name of its own that says it
// is unfinished (".report.pdf.unfinished-Ab12Cd"), created exclusively and for the owner alone;
// dropped unpublished, it is removed. Either way publish() never replaces an entry, and every
// step is taken in the run's open folder, never through the folder's path.
class PartialOutput
{
public:
    // folder: the run's output folder, shared by all its stages; finalName: the name the output is
    // meant to have there, before the output-name rule.
    PartialOutput(std::shared_ptr<const OutputFolder> folder, const QString& finalName);
    ~PartialOutput();
    PartialOutput(const PartialOutput&) = delete;
    PartialOutput& operator=(const PartialOutput&) = delete;

    // Creates the file, readable and writable by the owner alone; false when the folder cannot
    // be written. error() then tells why (an errno value).
    bool create();
    int error() const { return m_error; }
    // The open file, valid while this object lives.
    int fd() const { return m_fd; }
    // A path through which other code (Ghostscript, qpdf) opens this very file: one below
    // /proc/self/fd, valid while this object lives. Only where /proc cannot be used, a hidden
    // file's path below the folder's.
    QString path() const { return m_path; }
    qint64 size() const;

    // Fills the file with an exact copy of the bytes of source.
    bool copyFrom(const QString& source);
    // The published file gets the permission bits a copy of source gets (as cp does: the source's
    // read and write bits, less the process's umask), so an owner-only document stays owner-only.
    // Until then it is the owner's alone.
    bool takePermissionsOf(const QString& source);
    // Puts the file's content on the disk; false on an I/O error (on some file systems a full
    // disk shows only here).
    bool sync();
    // Gives the file the name with the given number in the output-name rule for finalName (the
    // name the run chose at its start) or, when that was taken meanwhile, the next free one,
    // without ever replacing an entry. name receives the name given. False when the file cannot
    // be named; it is then removed with this object.
    bool publish(int number, QString& name);
    // Leaves an extra link to (or a copy of) the file at path, which must not exist yet.
    bool keepCopyAt(const QString& path) const;

    // For tests: false makes create() use the hidden name even where unnamed files work.
    static void setUnnamedFilesAllowed(bool allowed);

private:
    bool createUnnamed();
    bool createHidden();

    std::shared_ptr<const OutputFolder> m_folder;
    QString m_finalName;
    QString m_hiddenName; // the hidden file's name in the folder
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    mode_t m_publishedMode = 0600;
    bool m_unnamed = false;
    bool m_owned = false; // the hidden name exists and is ours to remove
};
