#include "GhostscriptInputCheck.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

bool GhostscriptInputCheck::canDecrypt(const QString& path, const QByteArray& password)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData(), password.constData());
        int revision = 0;
        int permissions = 0;
        if (!pdf.isEncrypted(revision, permissions))
            return true;
        return revision != 5;
    } catch (const QPDFExc& e) {
        return e.getErrorCode() != qpdf_e_password;
    } catch (const std::exception&) {
        return true;
    }
}
