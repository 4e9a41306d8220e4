/*
 * Opens the encrypted source with its password and the unencrypted output, then has qpdf write the
 * output into target with the source's encryption parameters copied onto it. The file is opened
 * here, with mode 0600 when created, and flushed and closed here too, so a failure in writing,
 * flushing or closing each makes the result false.
 */
#include "OutputEncryption.h"

#include "CachedFileInput.h"
#include "StandardStreams.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

bool OutputEncryption::copy(const QString& input, const QByteArray& password, const QString& plain,
                            const QString& target)
{
    const QByteArray targetPath = QFile::encodeName(target);
    try {
        QPDF source;
        source.setSuppressWarnings(true);
        CachedFileInput::process(source, input, password.constData());
        QPDF output;
        output.setSuppressWarnings(true);
        CachedFileInput::process(output, plain, nullptr);

        // Our own stream, so that an error while the last bytes are flushed is seen too.
        const int fd = StandardStreams::keepAbove(::open(targetPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!file) {
            // fdopen failed on an open descriptor, which is still ours to close.
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        bool written = false;
        try {
            QPDFWriter writer(output);
            // False leaves the stream open after write; it is flushed and closed below.
            writer.setOutputFile(targetPath.constData(), file, false);
            writer.copyEncryptionParameters(source);
            writer.write();
            written = true;
        } catch (const std::exception&) {
        }
        // Runs even after a failed write, so the stream is always closed.
        written = std::fflush(file) == 0 && written;
        return std::fclose(file) == 0 && written;
    } catch (const std::exception&) {
        return false;
    }
}
