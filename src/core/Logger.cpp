#include "Logger.h"

#include "OwnerOnlyPaths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <atomic>
#include <cstdio>

namespace Logger {

QString gLogDir;
int gLogMaxCount = 0;

const QString logTemplate = QStringLiteral(R"html(
<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
    <title>Brevalo Pressvane Log</title>
    <meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
    <style type="text/css" id="logCss">
        body {
            background: #18242b;
            color: #afc6d1;
            margin-right: 20px;
            margin-left: 20px;
            font-size: 14px;
            font-family: Arial, sans-serif, sans;
        }
        a {
            text-decoration: none;
        }
        a:link {
            color: #a0b2bb;
        }
        a:active {
            color: #f59504;
        }
        a:visited {
            color: #adc7d4;
        }
        a:hover {
            color: #e49115;
        }
        h1 {
            text-align: center;
        }
        h2 {
            color: #ebe5e5;
        }
        .d, .w, .c, .f, .i {
            padding: 3px;
            overflow: auto;
        }
        .d {
            background-color: #0f1011;
            color: #a8c1ce;
        }
        .i {
            background-color: #294453;
            color: #a8c1ce;
        }
        .w {
            background-color: #7993a0;
            color: #1b2329;
        }
        .c {
            background-color: #ff952b;
            color: #1d2930;
        }
        .f {
            background-color: #fc0808;
            color: #19242b;
        }
    </style>
</head>
<body>
    <h1>Log File</h1>
    <script type="text/JavaScript">
        function objHide(obj) {
            obj.style.display = "none";
        }
        function objShow(obj) {
            obj.style.display = "block";
        }
        function selectType() {
            var select = document.getElementById("typeSelect");
            var type = select.options[select.selectedIndex].value;
            var types = ["d", "i", "w", "c", "f"];
            for (var t = 0; t < types.length; t++) {
                var lines = document.getElementsByClassName(types[t]);
                for (var n = 0; n < lines.length; n++) {
                    if (type == "a" || type == types[t]) {
                        objShow(lines[n]);
                    } else {
                        objHide(lines[n]);
                    }
                }
            }
        }
    </script>
    <select id="typeSelect" onchange="selectType()">
        <option value="a" selected="selected">All</option>
        <option value="d">Debug</option>
        <option value="i">Info</option>
        <option value="w">Warning</option>
        <option value="c">Critical</option>
        <option value="f">Fatal</option>
    </select>)html");

namespace {

// What the handler keeps between messages. Created once, by whichever thread logs first, and
// never destroyed, so that messages sent while the process's statics are torn down at exit still
// find a valid lock and file (the operating system closes the file; every line is flushed).
struct HandlerState
{
    QMutex mutex;        // guards everything below
    QFile file;          // the current hour's file, open between messages
    qint64 characters = 0; // characters of all HTML lines written since start; never reset
    QString dir;         // the folder the handler writes into, a copy of gLogDir
};

HandlerState& handlerState()
{
    static HandlerState* const state = new HandlerState;
    return *state;
}

std::atomic<Clock> g_clock{nullptr};

// The time the handler stamps on a message: the test clock's, if one is set.
QDateTime now()
{
    const Clock clock = g_clock.load();
    return clock ? clock() : QDateTime::currentDateTime();
}

// The file of the hour of time in folder, named after the hour so that the names sort by time.
// The C locale keeps the digits ASCII whatever the user's locale.
QString hourFile(const QString& folder, const QDateTime& time)
{
    return QStringLiteral("%1/%2_log.html").arg(folder, QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd_hh")));
}

// Set while this thread is inside the handler's file work. A message that Qt emits from there
// (a warning about the file, say) must not wait for the lock this thread already holds: it is
// only echoed. Qt 5.15 already sends such a nested message straight to standard error itself;
// this keeps the promise without relying on that.
thread_local bool t_inHandler = false;

const int kReopenThreshold = 512;

void echoToStandardError(const QString& plain)
{
    const QByteArray bytes = plain.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Steps 3 to 5 of a message, under the lock. False when the line could not be written or the
// file not reopened: then the message is not echoed.
bool writeHtmlLine(HandlerState& state, const QString& path, const QString& htmlLine)
{
    // A file that failed to open or reopen is closed under the current name: open it again
    // rather than write into a closed file.
    if (state.file.fileName() != path || !state.file.isOpen()) {
        if (state.file.isOpen())
            state.file.close();
        state.file.setFileName(path);
        const bool existed = state.file.exists();
        if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        // The owner's alone, also a file an earlier version left readable to others.
        state.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!existed)
            state.file.write((logTemplate + QStringLiteral("\r\n")).toUtf8());
    }

    state.file.write(htmlLine.toUtf8());
    state.file.flush();

    state.characters += htmlLine.size();
    if (state.characters >= kReopenThreshold) {
        state.file.close();
        if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    return true;
}

} // namespace

// The process's message handler, on the thread that sent the message.
static void outputMessageAsync(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    static const char typeList[] = "dwcfi";

    const QDateTime time = now();
    const QString stamp = QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString plain = QStringLiteral("%1 %2").arg(stamp, msg);
    const QChar letter = QLatin1Char(type >= 0 && type < 5 ? typeList[type] : 'd');
    const QString messageTemp = QStringLiteral("<div class=\"%1\">%2</div>\r\n");
    const QString htmlLine = messageTemp.arg(letter, stamp + QLatin1Char(' ') + msg.toHtmlEscaped());

    if (t_inHandler) {
        echoToStandardError(plain);
        return;
    }

    HandlerState& state = handlerState();
    bool written = false;
    t_inHandler = true;
    {
        QMutexLocker lock(&state.mutex);
        written = writeHtmlLine(state, hourFile(state.dir, time), htmlLine);
    }
    t_inHandler = false;

    if (written)
        echoToStandardError(plain);
}

void initLog(const QString& logDirPath, int maxCount, bool asyncHandler)
{
    // The folder is in place before the handler is, so that no message goes to a file beside it.
    gLogDir = QDir::homePath() + logDirPath;
    gLogMaxCount = maxCount;
    {
        HandlerState& state = handlerState();
        QMutexLocker lock(&state.mutex);
        state.dir = gLogDir;
    }
    if (asyncHandler)
        qInstallMessageHandler(outputMessageAsync);

    // Created for the owner alone, or restricted to the owner when it exists.
    OwnerOnlyPaths::makeFolder(gLogDir);
    QDir dir(gLogDir);

    // The names begin with the date and hour, so the first names are the oldest files.
    QStringList names = dir.entryList(QDir::Files, QDir::Name);
    while (names.size() > gLogMaxCount)
        QFile::remove(dir.filePath(names.takeFirst()));
}

QString currentLogFile()
{
    return gLogDir.isEmpty() ? QString() : QDir::cleanPath(hourFile(gLogDir, now()));
}

void setClock(Clock clock)
{
    g_clock.store(clock);
}

} // namespace Logger
