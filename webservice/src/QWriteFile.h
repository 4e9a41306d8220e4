#pragma once

#include <QObject>
#include <QString>

// The first-run record: "config.cfg" in the configuration folder remembers which version ran
// last, so that the install report goes out once per version.
class QWriteFile : public QObject
{
    Q_OBJECT

public:
    // The one instance, created with `parent` on the first call; later calls ignore it.
    static QWriteFile* Instance(QObject* parent = nullptr);

    explicit QWriteFile(QObject* parent = nullptr);
    ~QWriteFile() override;

    // True when `version` runs for the first time (no record, or another version recorded),
    // after recording it; false, with "0" on standard output, when the record holds exactly it.
    bool checkFirstRun(QString configDir, QString version);
};
