#pragma once

#include <QObject>
#include <QString>

// The library's HTTP layer: one blocking GET at a time on the caller's thread, and the install
// report built on it. Private to the library.
class QNetWorkProcess : public QObject
{
    Q_OBJECT

public:
    // Longest wait for one request, and the most of a reply that is read.
    static constexpr int kTimeLimitMs = 3000;
    static constexpr qint64 kReplyLimit = 1024 * 1024;
    // What Qt may buffer of a reply before the call takes it, and the longest reply head.
    static constexpr qint64 kReadAhead = 64 * 1024;
    static constexpr qint64 kHeadLimit = 64 * 1024;

    // The one instance, created on the first call; later calls ignore both arguments.
    static QNetWorkProcess* shareInstance(QString configDir, QObject* parent = nullptr);

    QNetWorkProcess(QString configDir, QObject* parent = nullptr);
    ~QNetWorkProcess() override;

    // One GET on `url` (HTTP/1.1 over a socket of the caller's thread, TLS for https with Qt's
    // default checks), waiting at most kTimeLimitMs in a nested event loop that takes no user
    // input, whatever the server does. When it returns, the connection is closed and nothing
    // of the request goes on. `status` is the HTTP status of a complete reply and 0 otherwise
    // (no connection, TLS refused, time-out, a reply broken off, a head longer than kHeadLimit,
    // a body longer than kReplyLimit, an encoded body: any Content-Encoding but identity, any
    // Transfer-Encoding but chunked alone). `response` is the body up to its first NUL byte for
    // a reply below 400, an error text for 400 and above and for a failed connection or broken
    // reply, what had arrived (at most kReplyLimit bytes) for a reply not complete in time or
    // too long, nothing for an encoded one. An empty URL, or one that is not a valid http or
    // https URL, gives status 0 and an empty response without any request.
    void httpGET(const QString& url, QString& response, int& status);

    // Sends the install report and prints what came back.
    void installSuccess(QString productId, QString version, QString deviceId);

private:
    QString m_configDir;
};
