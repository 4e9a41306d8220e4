/*
 * Reports the primary screen's geometry from Qt, or an empty rectangle without one.
 */
#include "NativeScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace NativeScreen {

QRectF mainScreenFrame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->geometry()) : QRectF();
}

} // namespace NativeScreen
