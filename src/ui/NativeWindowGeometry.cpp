#include "NativeWindowGeometry.h"

NativeWindowGeometry NativeWindowGeometry::compute(const QRectF& screen, double titleBarHeight,
                                                   const QSizeF& mainWindowSize, double mainWindowMinimumHeight)
{
    const double width = mainWindowSize.width();
    const double contentHeight = mainWindowSize.height() + kTitleBarAllowance - titleBarHeight;

    NativeWindowGeometry geometry;
    geometry.contentRect = QRectF(screen.x() + screen.width() / 2 - width / 2,
                                  screen.y() + screen.height() / 2 - contentHeight / 2, width, contentHeight);
    geometry.frameSize = QSizeF(width, contentHeight + titleBarHeight);
    // The width stays the main window's; the height runs from its minimum plus the title bar to
    // the screen's height.
    geometry.maxFrameSize = QSizeF(width, screen.height());
    geometry.minFrameSize = QSizeF(width, mainWindowMinimumHeight + kTitleBarAllowance);
    return geometry;
}
