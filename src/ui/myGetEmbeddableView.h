#pragma once

#include "NativeView.h"

class QWindow;

// The native view of a Qt window, ready to be moved into a native window: creates the window's
// platform window, marks it as living in a view it does not own (where the platform offers
// that) and returns its view. A null window gives an empty view.
NativeView myGetEmbeddableView(QWindow* window);
