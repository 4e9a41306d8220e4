/*
 * Removes the contents of a PDF's last /ID array so that two outputs can be compared byte for
 * byte. skipString walks past each hex or literal string in the array, balancing nested
 * parentheses and skipping escaped characters, and sameDocument compares both files after that
 * removal.
 */
#include "OutputCompare.h"

#include <QFile>

namespace OutputCompare {

namespace {

// Index just past the PDF string (hex or literal) that starts at i, or -1.
int skipString(const QByteArray& pdf, int i)
{
    if (i >= pdf.size())
        return -1;
    if (pdf.at(i) == '<') {
        // A hex string ends at the first '>' after its '<'.
        const int end = pdf.indexOf('>', i);
        return end < 0 ? -1 : end + 1;
    }
    if (pdf.at(i) != '(')
        return -1;
    int depth = 0;
    for (; i < pdf.size(); ++i) {
        const char c = pdf.at(i);
        if (c == '\\') {
            ++i; // an escaped character, whatever it is
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

} // namespace

QByteArray withoutDocumentId(const QByteArray& pdf)
{
    const QByteArray key("/ID");
    const int at = pdf.lastIndexOf(key);
    if (at < 0)
        return pdf;
    int i = at + key.size();
    while (i < pdf.size() && isSpace(pdf.at(i)))
        ++i;
    if (i >= pdf.size() || pdf.at(i) != '[')
        return pdf;
    const int open = ++i;
    while (i >= 0 && i < pdf.size()) {
        while (i < pdf.size() && isSpace(pdf.at(i)))
            ++i;
        if (i < pdf.size() && pdf.at(i) == ']')
            return pdf.left(open) + pdf.mid(i);
        i = skipString(pdf, i);
    }
    return pdf;
}

bool sameDocument(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    return withoutDocumentId(first.readAll()) == withoutDocumentId(second.readAll());
}

} // namespace OutputCompare
