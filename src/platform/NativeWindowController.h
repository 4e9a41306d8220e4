#pragma once

class NativeWindow;

// Stands in for a native window controller: it knows the window it controls.
class NativeWindowController
{
public:
    explicit NativeWindowController(NativeWindow* window);
    virtual ~NativeWindowController();

    NativeWindow* window() const { return m_window; }

private:
    NativeWindow* m_window;
};
