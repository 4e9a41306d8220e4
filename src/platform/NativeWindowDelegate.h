#pragma once

class NativeWindow;

// What a native window asks its delegate.
class NativeWindowDelegate
{
public:
    virtual ~NativeWindowDelegate() = default;

    // The user asks to close sender; false keeps the window from closing.
    virtual bool windowShouldClose(NativeWindow* sender) = 0;
};
