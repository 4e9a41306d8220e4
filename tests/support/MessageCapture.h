#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Records every Qt message of the process, from any thread, while it exists.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList messages() const;
    // The recorded messages that contain text.
    QStringList matching(const QString& text) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous;
    static MessageCapture* s_current;
};
