#pragma once

#include <QRectF>

// Stands in for the native screen query.
namespace NativeScreen {

// The frame of the main screen in device-independent pixels (the unit Qt gives window sizes
// in); an empty rectangle when there is no screen.
QRectF mainScreenFrame();

} // namespace NativeScreen
