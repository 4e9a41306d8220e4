#include "CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Reservation { Created, Taken, Failed };

// Creates dir/name only if no entry of that name exists, as one atomic step of the file system.
Reservation reserve(const QString& dir, const QString& name)
{
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return Reservation::Created;
    }
    return errno == EEXIST ? Reservation::Taken : Reservation::Failed;
}

} // namespace

bool CommonUtils::duplicateFilenameHandle(const QString& dir, QString& name, int n)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);

    if (n == 0)
        QDir().mkpath(dir);

    // Only the last "." separates the suffix: a.b.pdf -> a.b_1.pdf, REPORT.PDF -> REPORT_1.PDF.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);

    for (int k = n;; ++k) {
        if (k > n)
            name = base + QStringLiteral("_%1").arg(k) + suffix;
        switch (reserve(dir, name)) {
        case Reservation::Created:
            return true;
        case Reservation::Failed:
            return false;
        case Reservation::Taken:
            break;
        }
    }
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
