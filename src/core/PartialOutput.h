#pragma once

#include <QString>

// An output file while it is being written: it lives in the output folder under a hidden name of
// its own that says it is unfinished (".report.pdf.unfinished-Ab12Cd"), created exclusively, so it
// is never an entry that was there before. Only publish() gives it a name a person would open,
// and never by replacing an entry; dropped unpublished, it is removed. A run that is killed leaves
// at most this hidden file behind, never a file under the output name.
class PartialOutput
{
public:
    // finalName: the name the output is meant to have in folder, before the output-name rule.
    PartialOutput(const QString& folder, const QString& finalName);
    ~PartialOutput();
    PartialOutput(const PartialOutput&) = delete;
    PartialOutput& operator=(const PartialOutput&) = delete;

    // Creates the hidden file; false when the folder cannot be written.
    bool create();
    QString path() const { return m_path; }
    qint64 size() const;

    // Fills the file with an exact copy of the bytes of source.
    bool copyFrom(const QString& source);
    // Puts the file's content on the disk; false on an I/O error (on some file systems a full
    // disk shows only here).
    bool sync();
    // Moves the file to the first free name of the output-name rule for finalName, without ever
    // replacing an entry: a name taken meanwhile makes it take the next free one. name receives
    // the name given. False when the file cannot be moved; it then stays hidden and is removed.
    bool publish(QString& name);

private:
    QString m_folder;
    QString m_finalName;
    QString m_path;
    bool m_owned = false; // the hidden file exists and is ours to remove
};
