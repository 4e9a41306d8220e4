/*
 * Remembers the window it was given. It neither owns nor deletes it.
 */
#include "NativeWindowController.h"

NativeWindowController::NativeWindowController(NativeWindow* window)
    : m_window(window)
{
}

NativeWindowController::~NativeWindowController() = default;
