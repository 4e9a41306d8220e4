#pragma once

#include "NativeView.h"

#include <QByteArray>

class QWindow;

// Stands in for the platform plug-in's native interface: named functions of the platform
// integration and named resources of a window.
namespace PlatformNativeInterface {

using EmbedInForeignView = void (*)(QWindow* window, bool embedded);

// The integration function "setEmbeddedInForeignView", or null when the platform offers none.
// This platform offers none: a widget moved into a host window needs no mark of its own.
EmbedInForeignView nativeResourceFunctionForIntegration(const QByteArray& name);

// The resource "nsview" of a window: its view, the widget whose top-level window it is. Other
// names, and windows that belong to no widget, give an empty view.
NativeView nativeResourceForWindow(const QByteArray& resource, QWindow* window);

} // namespace PlatformNativeInterface
