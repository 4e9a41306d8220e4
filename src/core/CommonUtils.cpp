#include "CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <sys/stat.h>

namespace {

// Whether an entry of that name is in dir, asked of the file system itself: unlike a listing this
// sees hidden entries and dangling links, and names the volume takes as equal.
bool taken(const QString& dir, const QString& name)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), &entry) == 0;
}

} // namespace

bool CommonUtils::duplicateFilenameHandle(const QString& dir, QString& name, int n)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);

    if (n == 0)
        QDir().mkpath(dir);
    if (!QFileInfo(dir).isDir())
        return false;

    // Only the last "." separates the suffix: a.b.pdf -> a.b_1.pdf, REPORT.PDF -> REPORT_1.PDF.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);

    QString candidate = name;
    for (int k = n + 1; taken(dir, candidate); ++k)
        candidate = base + QStringLiteral("_%1").arg(k) + suffix;
    name = candidate;
    return true;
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
