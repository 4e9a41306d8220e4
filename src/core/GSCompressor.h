#pragma once

#include "CompressInterface.h"
#include "GhostscriptProcess.h"
#include "Result.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <atomic>

class PartialOutput;

// Rewrites a PDF with Ghostscript's pdfwrite device, one instance per run, each in a helper process
// of its own (GhostscriptProcess): a run that crashes or runs away ends alone. A run
// either gives a complete output under a free name of the output folder, never larger than the
// input and protected as the input is, or fails with a code and leaves nothing behind.
class GSCompressor : public CompressInterface
{
public:
    ~GSCompressor() override;

    int compress(const QString& input, const QString& outputDir, const QString& password) override;

    // The pdfwrite argument list for the current mode, customLevel, paths and password. The
    // password goes as UTF-8 text, or as the hex string of the password bytes when those were set
    // and differ from its UTF-8 form (older encryption stores it in PDFDocEncoding).
    QList<QByteArray> generateGhostscriptArgs(int customLevel, const QString& input,
                                              const QString& outputPath, const QString& password);

    // Indexed by level - 1: colour and grey image resolution, and mono image resolution.
    static const QVector<int> sm_gsCompressorImageDpi;
    static const QVector<int> sm_gsCompressorMonoImageResolution;

    // For tests that end a run at a given point: called on the run's thread as each stage is
    // complete, with "ghostscript", "encryption", "copy" (the input's bytes kept) or "publish"
    // (about to be named).
    using StageObserver = void (*)(const char* stage);
    static void setStageObserver(StageObserver observer);

private:
    // Tells the stage observer, if any; always true, so that it can stand in a chain of steps.
    static bool reachStage(const char* stage);
    // The password as the file stores it: the bytes set for it, else the typed text's UTF-8.
    QByteArray passwordBytesFor(const QString& password) const;
    // One Ghostscript instance from start to end, writing into stage: 0, Ghostscript's code, or
    // ours when its messages tell of a failure it did not report or its process ended badly.
    int runGhostscript(const QString& input, const PartialOutput& stage, const QString& password,
                       const GhostscriptProcess::Bounds& bounds);
    // Leaves a link to (or a copy of) Ghostscript's output in the stage folder, when one is set,
    // under the input's name.
    void keepGhostscriptStage(const PartialOutput& stage, const QString& inputName) const;

    static std::atomic<StageObserver> s_stageObserver;
};
