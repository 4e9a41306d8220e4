/*
 * Offers no integration functions. Maps a window to the top-level widget that owns its native
 * window handle.
 */
#include "PlatformNativeInterface.h"

#include <QApplication>
#include <QWindow>

namespace PlatformNativeInterface {

EmbedInForeignView nativeResourceFunctionForIntegration(const QByteArray& name)
{
    (void)name;
    return nullptr;
}

NativeView nativeResourceForWindow(const QByteArray& resource, QWindow* window)
{
    NativeView view;
    if (resource != "nsview" || window == nullptr)
        return view;
    // A linear search of the top-level widgets. The first widget whose window handle matches wins.
    // Without a match the view's widget stays null.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (widget->windowHandle() == window) {
            view.widget = widget;
            break;
        }
    }
    return view;
}

} // namespace PlatformNativeInterface
