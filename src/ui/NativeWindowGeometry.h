#pragma once

#include <QRectF>
#include <QSizeF>

// Where the native window that hosts the main window goes and how far it may be resized: a
// plain computation from the screen, the platform's title-bar height and the main window.
struct NativeWindowGeometry
{
    // Room added to the main window's height for the tall title bar.
    static constexpr double kTitleBarAllowance = 46.0;

    QRectF contentRect; // the window's content area, centred on the screen
    QSizeF frameSize;   // the whole window: content and the platform's title bar
    QSizeF minFrameSize;
    QSizeF maxFrameSize;

    // screen: the main screen's frame (empty when there is none); titleBarHeight: what the
    // platform's title bar takes from a frame; mainWindowSize and mainWindowMinimumHeight: the
    // main window's current size and its minimum height.
    static NativeWindowGeometry compute(const QRectF& screen, double titleBarHeight, const QSizeF& mainWindowSize,
                                        double mainWindowMinimumHeight);
};
