#pragma once

#include "CompressInterface.h"

#include <QByteArray>
#include <QList>
#include <QVector>

// Rewrites a PDF with Ghostscript's pdfwrite device, in this process, one instance per run.
class GSCompressor : public CompressInterface
{
public:
    // Failure codes of our own, beside Ghostscript's (which lie between -1 and -199).
    enum Code {
        InputUnreadable = -1001, // Ghostscript reported success but could not open or decrypt the input
    };

    ~GSCompressor() override;

    int compress(const QString& input, const QString& outputDir, const QString& password) override;

    // The pdfwrite argument list for the current mode, customLevel, paths and password.
    QList<QByteArray> generateGhostscriptArgs(int customLevel, const QString& input,
                                              const QString& outputPath, const QString& password);

    // Indexed by level - 1: colour and grey image resolution, and mono image resolution.
    static const QVector<int> sm_gsCompressorImageDpi;
    static const QVector<int> sm_gsCompressorMonoImageResolution;
};
