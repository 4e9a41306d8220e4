#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Records the links the program hands to the desktop; install it with
// QDesktopServices::setUrlHandler(scheme, &recorder, "open").
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};
