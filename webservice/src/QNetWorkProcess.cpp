#include "QNetWorkProcess.h"

#include "HttpReplyParser.h"
#include "ServiceEndpoints.h"
#include "StandardOutput.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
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

// One GET, asking for the body as it is (no compression) and for the connection to close after
// the reply. Path and query go as the URL holds them, already percent-encoded.
QByteArray requestBytes(const QUrl& target)
{
    QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) {
        path = "/";
    }
    if (target.hasQuery()) {
        path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
    }
    QByteArray host = target.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']'; // an IPv6 address
    }
    if (target.port() >= 0) {
        host += ':' + QByteArray::number(target.port());
    }
    return "GET " + path + " HTTP/1.1\r\n"
           "Host: " + host + "\r\n"
           "Content-Type: application/json\r\n"
           "Accept-Encoding: identity\r\n"
           "Connection: close\r\n"
           "User-Agent: Mozilla/5.0\r\n"
           "\r\n";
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
    // The limit counts from here, set-up included; a precise timer holds it to the millisecond,
    // so a reply complete in time is never cut off.
    const QDeadlineTimer deadline(kTimeLimitMs, Qt::PreciseTimer);
    response.clear();
    status = 0;

    // Only a well-formed http or https URL is requested: lenient parsing alone would turn a
    // malformed one into a guess at some other host.
    const QUrl target(url.trimmed());
    const QString scheme = target.scheme();
    const bool secure = scheme == QLatin1String("https");
    if (!target.isValid() || target.host().isEmpty() || (!secure && scheme != QLatin1String("http"))) {
        return;
    }

    // The connection belongs to this call and to this thread: when the call returns it is
    // closed, and no other thread goes on reading for it.
    std::unique_ptr<QTcpSocket> socket;
    if (secure) {
        socket = std::make_unique<QSslSocket>(); // Qt's defaults: system certificates, peer verified
    } else {
        socket = std::make_unique<QTcpSocket>();
    }
    // Qt buffers no more than this for the call, which takes it out at every readyRead.
    socket->setReadBufferSize(kReadAhead);

    HttpReplyParser reply(kHeadLimit, kReplyLimit);
    QString socketError;
    {
        QEventLoop loop;
        auto readArrived = [&] {
            reply.feed(socket->readAll());
            if (reply.hasEnded()) {
                loop.quit();
            }
        };
        auto sendRequest = [&] { socket->write(requestBytes(target)); };

        QTimer limit;
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(socket.get(), &QIODevice::readyRead, &loop, readArrived);
        QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop,
                         [&](QAbstractSocket::SocketError error) {
                             readArrived();
                             if (error == QAbstractSocket::RemoteHostClosedError) {
                                 reply.endOfInput();
                             } else if (!reply.hasEnded()) {
                                 socketError = socket->errorString();
                             }
                             loop.quit();
                         });
        QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [&] {
            readArrived();
            reply.endOfInput();
            loop.quit();
        });
        if (secure) {
            auto* tls = static_cast<QSslSocket*>(socket.get());
            QObject::connect(tls, &QSslSocket::encrypted, &loop, sendRequest);
            tls->connectToHostEncrypted(target.host(), quint16(target.port(443)));
        } else {
            QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, sendRequest);
            socket->connectToHost(target.host(), quint16(target.port(80)));
        }

        limit.start(int(qMax<qint64>(0, deadline.remainingTime())));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(socket.get(), nullptr, &loop, nullptr);
    }
    // Closes the connection at once, whatever state it is in.
    socket->abort();

    switch (reply.state()) {
    case HttpReplyParser::State::Complete:
        status = reply.status();
        if (status >= 400) {
            // The body of an error reply is not passed on; Qt's wording for such a reply.
            response = QStringLiteral("Error transferring %1 - server replied: %2")
                           .arg(target.toString(), reply.reason());
        } else {
            response = replyText(reply.body());
        }
        break;
    case HttpReplyParser::State::Head:
    case HttpReplyParser::State::Body:
        // No complete answer in time (or the connection failed): what had arrived, if anything.
        response = socketError.isEmpty() ? replyText(reply.body()) : socketError;
        break;
    case HttpReplyParser::State::TooLong:
        response = replyText(reply.body());
        break;
    case HttpReplyParser::State::Encoded:
        break;
    case HttpReplyParser::State::Broken:
        response = socketError.isEmpty() ? reply.failure() : socketError;
        break;
    }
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
