#pragma once

#include <QString>

#include <memory>

class MyWindowController;
class NativeWindow;
class QWidget;
class QtResponse;

// Puts the frameless main window into a native window with a tall transparent title bar, a
// fixed width, the light appearance and the product name as title, and shows it. Closing that
// window ends the program.
class WindowCreator
{
public:
    WindowCreator();
    ~WindowCreator();
    WindowCreator(const WindowCreator&) = delete;
    WindowCreator& operator=(const WindowCreator&) = delete;

    // Once, with the main window after it has been shown.
    void createWindow(QWidget* w);
    void setWindowTitle(const QString& title);

    NativeWindow* nativeWindow() const { return m_nsWindow.get(); }

private:
    std::unique_ptr<QtResponse> qtObject;
    std::unique_ptr<MyWindowController> m_windowController;
    std::unique_ptr<NativeWindow> m_nsWindow; // released first: it refers to its delegate
};
