#include "QNetWorkProcess.h"

#include "ServiceEndpoints.h"
#include "StandardOutput.h"

#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// Reply bytes as text: decoded with the local 8-bit codec, up to the first NUL byte.
QString replyText(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromLocal8Bit(nul < 0 ? bytes : bytes.left(nul));
}

} // namespace

QNetWorkProcess* QNetWorkProcess::shareInstance(QString configDir, QObject* parent)
{
    static QNetWorkProcess* gNetWorkPro = nullptr;
    if (!gNetWorkPro) {
        gNetWorkPro = new QNetWorkProcess(configDir, parent);
    }
    return gNetWorkPro;
}

QNetWorkProcess::QNetWorkProcess(QString configDir, QObject* parent)
    : QObject(parent)
{
    const QString sslVersion = QSslSocket::sslLibraryBuildVersionString();
    const bool sslSupported = QSslSocket::supportsSsl();

    qDebug() << "QNetWorkProcess::QNetWorkProcess()";
    qDebug() << "QSslSocket=" << sslVersion;
    qDebug() << "OpenSSL support:" << sslSupported;

    writeStandardOutputLine("QNetWorkProcess::QNetWorkProcess()");
    writeStandardOutputLine("QSslSocket=" + sslVersion.toUtf8());
    writeStandardOutputLine(QByteArray("OpenSSL support:") + (sslSupported ? "1" : "0"));

    m_configDir = configDir;
}

QNetWorkProcess::~QNetWorkProcess() = default;

void QNetWorkProcess::httpGET(const QString& url, QString& response, int& status)
{
    response.clear();
    status = 0;

    // Only a well-formed http or https URL is requested: lenient parsing alone would turn a
    // malformed one into a guess at some other host.
    const QUrl target(url.trimmed());
    const QString scheme = target.scheme();
    if (!target.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return;
    }

    auto manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(manager->get(request));

    bool overLimit = false;
    {
        QEventLoop loop;
        QTimer::singleShot(kTimeLimitMs, Qt::CoarseTimer, &loop, [&loop] {
            if (loop.isRunning()) {
                loop.quit();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A version reply is small; anything longer is cut off instead of being read on.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&loop, &reply, &overLimit] {
            if (reply->bytesAvailable() > kReplyLimit) {
                overLimit = true;
                loop.quit();
            }
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
    }

    const bool failed = reply->isFinished() && reply->error() != QNetworkReply::NoError;
    if (!failed && reply->bytesAvailable() > kReplyLimit) {
        overLimit = true;
    }

    if (!reply->isFinished() || overLimit) {
        // Time limit reached or reply too long: no complete answer, whatever the headers said.
        response = replyText(reply->read(kReplyLimit));
        reply->abort();
    } else if (failed) {
        // Only an HTTP error status is passed on; a status that came with a broken-off transfer
        // is not an answer.
        const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        status = httpStatus >= 400 ? httpStatus : 0;
        response = reply->errorString();
    } else {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response = replyText(reply->readAll());
    }

    reply.reset();
    manager.reset();
}

void QNetWorkProcess::installSuccess(QString productId, QString version, QString deviceId)
{
    const QString url = g_query_pattern.arg(g_interface_firtst_install, productId, version, deviceId);
    writeStandardOutputLine("installSuccess=" + url.toUtf8());

    QString response;
    int status = 0;
    httpGET(url, response, status);

    writeStandardOutputLine("installSuccess response" + response.toUtf8() + "code : "
                            + QByteArray::number(status));
}
