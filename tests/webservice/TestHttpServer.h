#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QThread>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 for the web-service tests. It runs in a thread of its own, so
// a client waiting in a nested event loop really waits on the network, and a hostile answer
// really arrives as fast as loopback carries it. Each request path gets a scripted answer: raw
// bytes, sent after a delay, after which the connection is closed, held open (a server that
// never finishes its answer) or fed with the same piece again and again until the client goes.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Answer {
        QByteArray raw;     // sent as it is; may be empty or a partial reply
        int delayMs = 0;    // wait before sending
        bool hold = false;  // keep the connection open afterwards instead of closing it
        // When set, sent after raw again and again, never ending: every streamEveryMs
        // milliseconds, or as fast as the client takes it when that is 0.
        QByteArray stream;
        int streamEveryMs = 0;
    };

    // A complete reply with Content-Length, closed after sending.
    static Answer reply(int status, const QByteArray& body, const QByteArray& reason = QByteArray());
    // Accepts the request and never answers.
    static Answer silence();
    // Sends head, then piece after piece for as long as the client listens.
    static Answer endless(const QByteArray& head, const QByteArray& piece, int everyMs = 0);

    TestHttpServer();
    ~TestHttpServer() override;

    // Before start: speak HTTPS with this certificate and key instead of plain HTTP.
    void useTls(const QSslCertificate& certificate, const QSslKey& key);
    // Listens on 127.0.0.1 on the given port, 0 for a free one; false when that failed.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:port", or https when it speaks TLS.
    QString base() const;

    // The answer for a path (without the query); paths without one get a 404.
    void setAnswer(const QString& path, const Answer& answer);

    // Request targets (path and query) in the order they arrived.
    QStringList requests() const;
    // Request header lines (lower-case names) of the latest request.
    QByteArray lastHeaders() const;
    // Connections the client closed before the server had finished with them.
    int droppedByClient() const;
    // Connections the server still has open.
    int openConnections() const;

private:
    void accept();
    void serve(QTcpSocket* socket);

    QThread m_thread;
    QObject m_worker;               // lives in m_thread; the server's calls go through it
    QTcpServer* m_server = nullptr; // lives in m_thread
    quint16 m_port = 0;
    QSslCertificate m_certificate;
    QSslKey m_key;

    mutable QMutex m_mutex;
    QHash<QString, Answer> m_answers;
    QStringList m_requests;
    QByteArray m_lastHeaders;
    int m_dropped = 0;
    int m_open = 0;
};
