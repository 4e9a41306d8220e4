/*
 * Creates the Qt window's platform window, asks the platform integration to flag it as embedded
 * when it offers that, then looks up its native view.
 */
#include "myGetEmbeddableView.h"

#include "PlatformNativeInterface.h"

#include <QDebug>
#include <QWindow>

#include <exception>

NativeView myGetEmbeddableView(QWindow* window)
{
    if (window == nullptr)
        return NativeView();
    // A failed create is only logged, and the view is still looked up afterwards.
    try {
        window->create();
    } catch (const std::exception& exception) {
        qDebug() << "qtWindow->create() ==> Exception caught: " << exception.what();
    }
    if (const auto embed = PlatformNativeInterface::nativeResourceFunctionForIntegration("setEmbeddedInForeignView"))
        embed(window, true);
    return PlatformNativeInterface::nativeResourceForWindow("nsview", window);
}
