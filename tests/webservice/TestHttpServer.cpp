/*
 * Serves scripted answers from its own thread: start launches the thread and, through a blocking
 * call on m_worker, creates the listening socket there, so every socket and its signals live in
 * that thread. Each new connection goes through accept to serve, which buffers bytes until the
 * blank line that ends the request head. serve then records the target and headers under m_mutex,
 * looks up the Answer by path and sends it, after delayMs if that is set. The test thread reads
 * the recorded requests and counters only through the getters that lock the same mutex, and the
 * destructor deletes the listening socket in its own thread before stopping that thread.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Hands out its connections as TLS sockets that have begun the server's handshake when it has a
// certificate, as plain sockets otherwise.
class ListeningSocket : public QTcpServer
{
public:
    ListeningSocket(const QSslCertificate& certificate, const QSslKey& key)
        : m_certificate(certificate)
        , m_key(key)
    {
    }

protected:
    // Wraps the descriptor only when a certificate is set; without one, the base class makes its
    // usual plain socket. The handshake starts at once, so a TLS client's connection can complete
    // without the test doing anything.
    void incomingConnection(qintptr descriptor) override
    {
        if (m_certificate.isNull()) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        // A descriptor that cannot be adopted is not queued, so nextPendingConnection never hands
        // that connection out.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->startServerEncryption();
        // Queues the TLS socket so that nextPendingConnection hands it out just like a plain one.
        addPendingConnection(socket);
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// Keeps writing piece to socket until the client goes away: one piece every everyMs, or, at 0,
// a new piece whenever the socket has sent most of what it holds (after encryption too), so
// that the server's own buffers stay small while the client gets all that loopback carries.
void feed(QTcpSocket* socket, const QByteArray& piece, int everyMs)
{
    // The timer is a child of the socket, so it stops firing once the socket is deleted after the
    // disconnect.
    if (everyMs > 0) {
        auto* timer = new QTimer(socket);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, piece] { socket->write(piece); });
        timer->start(everyMs);
        return;
    }
    auto* tls = qobject_cast<QSslSocket*>(socket);
    auto topUp = [socket, tls, piece] {
        // Counts both plaintext still waiting to be encrypted and encrypted bytes not yet sent, so
        // with TLS the pace follows the network, not just the encryption. Example: with a
        // 1000-byte piece, a write happens only while fewer than 2000 bytes are pending, so at
        // most about three pieces are ever buffered.
        const qint64 pending = socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        if (socket->state() == QAbstractSocket::ConnectedState && pending < 2 * piece.size()) {
            socket->write(piece);
        }
    };
    // Queued: a socket may report written bytes from inside write().
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp, Qt::QueuedConnection);
    if (tls) {
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket, topUp, Qt::QueuedConnection);
    }
    // Two calls up front prime the buffer, because every later write only happens in reaction to
    // bytes actually being sent.
    topUp();
    topUp();
}

} // namespace

TestHttpServer::Answer TestHttpServer::reply(int status, const QByteArray& body, const QByteArray& reason)
{
    Answer answer;
    // Example: reply(404, "{}", "Not Found") gives a status line with 404 and Not Found,
    // Content-Length 2 and the body {}. An empty reason becomes the word Status. Connection: close
    // matches the server closing the socket after it sends.
    answer.raw = "HTTP/1.1 " + QByteArray::number(status) + ' ' + (reason.isEmpty() ? QByteArray("Status") : reason)
                 + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

TestHttpServer::Answer TestHttpServer::silence()
{
    Answer answer;
    // raw stays empty, so send writes nothing and, with hold set, leaves the connection open.
    answer.hold = true;
    return answer;
}

TestHttpServer::Answer TestHttpServer::endless(const QByteArray& head, const QByteArray& piece, int everyMs)
{
    Answer answer;
    // Neither hold nor a close applies here: send returns right after starting the feed, so only
    // the client can end the connection.
    answer.raw = head;
    answer.stream = piece;
    answer.streamEveryMs = everyMs;
    return answer;
}

TestHttpServer::TestHttpServer()
{
    m_thread.setObjectName(QStringLiteral("TestHttpServer"));
    // m_worker is only a context object in the server thread; invoking lambdas on it is how the
    // test thread runs code there.
    m_worker.moveToThread(&m_thread);
}

TestHttpServer::~TestHttpServer()
{
    if (m_thread.isRunning()) {
        // The listening socket and its child connections are deleted in the thread they live in,
        // and the blocking call waits for that before the thread is stopped. If start was never
        // called, the thread is not running and nothing was created.
        QMetaObject::invokeMethod(&m_worker, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
}

bool TestHttpServer::start(quint16 port)
{
    m_thread.start();
    bool listening = false;
    // Blocks until the lambda has run in the server thread, so listening and m_port are set when
    // start returns. With port 0, m_port receives the port the system chose.
    QMetaObject::invokeMethod(&m_worker, [this, &listening, port] {
        // m_certificate and m_key are read here, which is why useTls has to come before start.
        m_server = new ListeningSocket(m_certificate, m_key);
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { accept(); });
        listening = m_server->listen(QHostAddress::LocalHost, port);
        m_port = m_server->serverPort();
    }, Qt::BlockingQueuedConnection);
    return listening;
}

void TestHttpServer::useTls(const QSslCertificate& certificate, const QSslKey& key)
{
    m_certificate = certificate;
    m_key = key;
}

QString TestHttpServer::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_certificate.isNull() ? "http" : "https").arg(m_port);
}

void TestHttpServer::setAnswer(const QString& path, const Answer& answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path, answer);
}

QStringList TestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QByteArray TestHttpServer::lastHeaders() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastHeaders;
}

int TestHttpServer::droppedByClient() const
{
    QMutexLocker lock(&m_mutex);
    return m_dropped;
}

int TestHttpServer::openConnections() const
{
    QMutexLocker lock(&m_mutex);
    return m_open;
}

void TestHttpServer::accept()
{
    // Takes every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Reparenting to the listening socket means deleting m_server in the destructor also
        // deletes every connection still open.
        socket->setParent(m_server);
        serve(socket);
    }
}

void TestHttpServer::serve(QTcpSocket* socket)
{
    // Set once the server itself closes the connection; a disconnect before that is the client's.
    auto closedByServer = std::make_shared<bool>(false);
    // The shared pointers give each connection state that its lambdas share; it outlives this call
    // and is freed with the last lambda that holds it.
    auto received = std::make_shared<QByteArray>();

    {
        QMutexLocker lock(&m_mutex);
        ++m_open;
    }
    // A disconnect counts as dropped by the client unless send set closedByServer first; in either
    // case the socket is deleted later.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, closedByServer] {
        QMutexLocker lock(&m_mutex);
        --m_open;
        if (!*closedByServer) {
            ++m_dropped;
        }
        socket->deleteLater();
    });

    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, closedByServer, received] {
        // Once a full head has arrived, any later bytes, such as a body, are read and thrown away,
        // so each connection is answered only once.
        if (received->contains("\r\n\r\n")) {
            socket->readAll(); // one request per connection
            return;
        }
        received->append(socket->readAll());
        const int end = received->indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = received->left(end);
        const QByteArray requestLine = head.left(head.indexOf("\r\n"));
        // Example: for the request line GET /a?x=1 HTTP/1.1 the target is /a?x=1 and the path used
        // for the lookup is /a. A line with no space gives an empty target.
        const QString target = QString::fromLatin1(requestLine.split(' ').value(1));
        const QString path = target.section(QLatin1Char('?'), 0, 0);

        Answer answer = reply(404, "{}", "Not Found");
        {
            QMutexLocker lock(&m_mutex);
            m_requests.append(target);
            // The header lines after the request line and its CRLF are kept whole and lower-cased,
            // values included.
            m_lastHeaders = head.mid(requestLine.size() + 2).toLower();
            // A path without a scripted answer keeps the 404 default.
            answer = m_answers.value(path, answer);
        }

        // A delayed send may run after the client has gone; the guard and the state check make
        // send do nothing when the socket is deleted or no longer connected.
        QPointer<QTcpSocket> guarded(socket);
        auto send = [guarded, closedByServer, answer] {
            if (!guarded || guarded->state() != QAbstractSocket::ConnectedState) {
                return;
            }
            guarded->write(answer.raw);
            if (!answer.stream.isEmpty()) {
                feed(guarded, answer.stream, answer.streamEveryMs);
                return;
            }
            if (!answer.hold) {
                *closedByServer = true;
                guarded->disconnectFromHost();
            }
        };
        if (answer.delayMs > 0) {
            QTimer::singleShot(answer.delayMs, Qt::PreciseTimer, socket, send);
        } else {
            send();
        }
    });
}
