#include "CommonUtils.h"

#include "OutputFolder.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextBoundaryFinder>

#include <climits>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDefaultMaxNameBytes = 255;

// Whether an entry of that name is in the folder, asked of the file system itself: unlike a
// listing this sees hidden entries and dangling links, and names the volume takes as equal.
bool taken(int folderFd, const QString& name)
{
    struct stat entry;
    return ::fstatat(folderFd, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool CommonUtils::duplicateFilenameHandle(const QString& dir, QString& name, int n)
{
    const OutputFolder folder(dir);
    return folder.isOpen() && duplicateFilenameHandle(folder.fd(), name, n);
}

bool CommonUtils::duplicateFilenameHandle(int folderFd, QString& name, int& number)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);

    // Only the last "." separates the suffix: a.b.pdf -> a.b_1.pdf, REPORT.PDF -> REPORT_1.PDF.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    const int maxBytes = maxNameBytes(folderFd);

    for (int k = number;; ++k) {
        const QString tail = k == 0 ? suffix : QStringLiteral("_%1").arg(k) + suffix;
        const QString candidate = fitName(base, tail, maxBytes);
        if (candidate.isEmpty())
            return false; // a longer number fits no better
        if (!taken(folderFd, candidate)) {
            name = candidate;
            number = k;
            return true;
        }
    }
}

int CommonUtils::maxNameBytes(int folderFd)
{
    const long max = ::fpathconf(folderFd, _PC_NAME_MAX);
    return max > 0 ? int(qMin(max, long(INT_MAX))) : kDefaultMaxNameBytes;
}

QString CommonUtils::fitName(const QString& head, const QString& tail, int maxBytes)
{
    // Measured whole, as the file system will store it: in UTF-8 a character takes one to four
    // bytes.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, head);
    characters.toEnd();
    for (int end = head.size(); end >= 0; end = characters.toPreviousBoundary()) {
        const QString name = head.left(end) + tail;
        if (QFile::encodeName(name).size() <= maxBytes)
            return name;
        if (end == 0)
            break;
    }
    return QString();
}

double CommonUtils::getNonRoundingNumber(double v, int d)
{
    if (!std::isfinite(v))
        return v;
    // Printing ten more decimals than kept lets the printer absorb the binary representation
    // error before the digits are cut: 0.29 stays 0.29 instead of becoming 0.28.
    const QString text = QString::number(std::fabs(v), 'f', d + 10);
    // The printed digits are exact for any magnitude, so the cut text read back as one number
    // is the double nearest to the truncated value: no integer type limits the whole part.
    const QString kept = text.chopped(d == 0 ? 11 : 10);
    const double result = kept.toDouble();
    return v < 0 ? -result : result;
}
