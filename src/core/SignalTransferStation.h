#pragma once

#include <QObject>

// Application-wide relay of signals between rows; created on first use, never deleted.
class SignalTransferStation : public QObject
{
    Q_OBJECT

public:
    static SignalTransferStation* instance();
    static SignalTransferStation* m_instance;

public slots:
    void transmitStopTaskSignal();

signals:
    void stop();
    // A setting was applied to all files: every row withdraws its result.
    void changeProcessedState();

private:
    SignalTransferStation() = default;
};
