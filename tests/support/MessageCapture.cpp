#include "MessageCapture.h"

MessageCapture* MessageCapture::s_current = nullptr;

MessageCapture::MessageCapture()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

QStringList MessageCapture::messages() const
{
    const QMutexLocker lock(&m_mutex);
    return m_messages;
}

QStringList MessageCapture::matching(const QString& text) const
{
    return messages().filter(text);
}

void MessageCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (MessageCapture* capture = s_current) {
        const QMutexLocker lock(&capture->m_mutex);
        capture->m_messages.append(message);
    }
}
