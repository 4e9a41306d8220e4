#include "OutputEncryption.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>

bool OutputEncryption::copy(const QString& input, const QByteArray& password, const QString& plain,
                            const QString& target)
{
    const QByteArray inputPath = QFile::encodeName(input);
    const QByteArray plainPath = QFile::encodeName(plain);
    const QByteArray targetPath = QFile::encodeName(target);
    try {
        QPDF source;
        source.setSuppressWarnings(true);
        source.processFile(inputPath.constData(), password.constData());
        QPDF output;
        output.setSuppressWarnings(true);
        output.processFile(plainPath.constData());

        // Our own stream, so that an error while the last bytes are flushed is seen too.
        FILE* file = std::fopen(targetPath.constData(), "wb");
        if (!file)
            return false;
        bool written = false;
        try {
            QPDFWriter writer(output);
            writer.setOutputFile(targetPath.constData(), file, false);
            writer.copyEncryptionParameters(source);
            writer.write();
            written = true;
        } catch (const std::exception&) {
        }
        written = std::fflush(file) == 0 && written;
        return std::fclose(file) == 0 && written;
    } catch (const std::exception&) {
        return false;
    }
}
