#pragma once

#include <QPointer>
#include <QWidget>

// What the platform hands out as the native view of a Qt window, for a native window to take as
// its content: here the widget that owns that Qt window.
struct NativeView
{
    QPointer<QWidget> widget;
};
