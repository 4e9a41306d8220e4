#pragma once

#include "NativeWindowController.h"
#include "NativeWindowDelegate.h"

// The native window's delegate: closing the window ends the program.
class MyWindowController : public NativeWindowController, public NativeWindowDelegate
{
public:
    explicit MyWindowController(NativeWindow* window);
    ~MyWindowController() override;

    // Writes one line to the system log, asks the Qt application to quit, hides the window at
    // once and stops the native application. The window itself is never closed: false.
    bool windowShouldClose(NativeWindow* sender) override;
};
