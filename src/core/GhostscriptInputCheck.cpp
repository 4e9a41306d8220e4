/*
 * Opens the input with qpdf, warnings silenced, and reports whether it is encrypted, whether
 * Ghostscript could decrypt it, and what its page tree holds. Any exception leaves the report at
 * its defaults, except qpdf's password error.
 */
#include "GhostscriptInputCheck.h"

#include "CachedFileInput.h"
#include "PageCount.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

GhostscriptInputCheck::Report GhostscriptInputCheck::inspect(const QString& path, const QByteArray& password)
{
    Report report;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        CachedFileInput::process(pdf, path, password.constData());
        int revision = 0;
        int permissions = 0;
        report.encrypted = pdf.isEncrypted(revision, permissions);
        report.decryptable = !report.encrypted || revision != 5;
        const PageCount::Walk pages = PageCount::walk(pdf);
        report.pageCount = pages.pages;
        report.brokenPageTree = pages.failure != PageCount::Failure::None;
    } catch (const QPDFExc& e) {
        // A wrong password throws before isEncrypted runs, so only this path records it; other
        // failures keep decryptable true and pageCount -1.
        if (e.getErrorCode() == qpdf_e_password) {
            report.decryptable = false;
            report.encrypted = true;
        }
    } catch (const std::exception&) {
    }
    return report;
}
