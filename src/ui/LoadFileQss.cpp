#include "LoadFileQss.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>

namespace LoadFileQss {

void setQssStyle(const QString& path)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return;

    // An empty name is refused before QFile sees it, which would warn about it.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray content = file.readAll();
    const int nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);
    app->setStyleSheet(QString::fromUtf8(content));
    file.close();
}

} // namespace LoadFileQss
