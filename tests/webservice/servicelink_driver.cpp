// Uses libServiceLink the way the program does, linked at load time, and prints what each call
// returned, so that tests can run it as a child process and read its standard output.
//
//     servicelink_driver <configDir> <productId> <version> <step>...
//
// Steps: "init" calls ServiceLinkInitApp and prints "driver: init <result>"; "query" calls
// checkVersionUpdate with "keep-version" and "keep-url" as the caller's values and prints
// "driver: query <result> <code> <newVersion> <downloadUrl>".

#include "ServiceLink.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: servicelink_driver <configDir> <productId> <version> <step>...\n");
        return 2;
    }

    ServiceLink* link = ServiceLink::gInstance();
    for (const QString& step : args.mid(4)) {
        QByteArray line;
        if (step == QLatin1String("init")) {
            const bool result = link->ServiceLinkInitApp(args.at(2), args.at(3), args.at(1));
            line = "driver: init " + QByteArray::number(result);
        } else if (step == QLatin1String("query")) {
            int code = -1;
            QString newVersion = QStringLiteral("keep-version");
            QString downloadUrl = QStringLiteral("keep-url");
            const bool result = link->checkVersionUpdate(code, newVersion, downloadUrl);
            line = "driver: query " + QByteArray::number(result) + ' ' + QByteArray::number(code) + ' '
                   + newVersion.toUtf8() + ' ' + downloadUrl.toUtf8();
        } else {
            std::fprintf(stderr, "unknown step\n");
            return 2;
        }
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    }
    return 0;
}
