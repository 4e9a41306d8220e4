/*
 * Creates the single relay object on first request and re-emits a stop request as its stop signal.
 */
#include "SignalTransferStation.h"

SignalTransferStation* SignalTransferStation::m_instance = nullptr;

SignalTransferStation* SignalTransferStation::instance()
{
    if (!m_instance)
        m_instance = new SignalTransferStation; // lives until the process ends
    return m_instance;
}

void SignalTransferStation::transmitStopTaskSignal()
{
    emit stop();
}
