#pragma once

#include "NativeView.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class NativeWindowDelegate;
class QVBoxLayout;

// Stands in for a native top-level window with a tall transparent title bar, built on a
// top-level Qt window that hosts a Qt widget (its content view).
//
// Rectangles are in the coordinates Qt places top-level windows in (origin top left,
// device-independent pixels). A frame is the window with its title bar. Qt measures a top-level
// window without the window manager's decoration, so here the title bar takes no room of the
// window's own: a frame and its content rectangle coincide.
class NativeWindow : public QWidget
{
public:
    enum StyleMask : unsigned { Titled = 1, Closable = 2, Miniaturizable = 4, Resizable = 8 };
    enum Backing { Buffered = 2 };
    enum class Appearance { Aqua, DarkAqua };
    enum CollectionBehavior : unsigned { FullScreenAuxiliary = 256 };

    // The content rectangle that a window of the given frame and style has.
    static QRectF contentRectForFrameRect(const QRectF& frame, unsigned styleMask);

    // A hidden window whose content area has the given rectangle. Closable, miniaturizable and
    // resizable follow the style mask; the backing store and deferring are the toolkit's own here.
    NativeWindow(const QRectF& contentRect, unsigned styleMask, int backing, bool defer);
    ~NativeWindow() override;

    // Full-screen spaces do not exist here; the behaviour is kept as given.
    void setCollectionBehavior(unsigned behavior);
    unsigned collectionBehavior() const { return m_collectionBehavior; }

    // Painted wherever the content view does not cover the window.
    void setBackgroundColor(const QColor& colour);
    QColor backgroundColor() const { return m_backgroundColor; }

    // The window manager draws the title bar: both are kept as given and change nothing.
    void setTitlebarAppearsTransparent(bool transparent);
    bool titlebarAppearsTransparent() const { return m_titlebarTransparent; }
    void setTitlebarHeight(double height);
    double titlebarHeight() const { return m_titlebarHeight; } // 0 while none was set

    // Frame sizes.
    void setMaxSize(const QSizeF& size);
    void setMinSize(const QSizeF& size);

    // Not owned. Asked before the window closes.
    void setDelegate(NativeWindowDelegate* delegate);
    NativeWindowDelegate* delegate() const { return m_delegate; }

    // The program draws in its own fixed light palette whatever the desktop's theme, so the
    // appearance is kept as given.
    void setAppearance(Appearance appearance);
    Appearance appearance() const { return m_appearance; }

    void setTitle(const QString& title);

    // Moves the view's widget into the window, filling its content area.
    void setContentView(const NativeView& view);
    QWidget* contentView() const { return m_contentView; }

    // Shows the window in front of the others and gives it the keyboard.
    void makeKeyAndOrderFront();
    // Hides the window at once.
    void orderOut();

    QRectF frame() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    unsigned m_styleMask;
    unsigned m_collectionBehavior = 0;
    QColor m_backgroundColor;
    bool m_titlebarTransparent = false;
    double m_titlebarHeight = 0.0;
    NativeWindowDelegate* m_delegate = nullptr;
    Appearance m_appearance = Appearance::Aqua;
    QPointer<QWidget> m_contentView;
    QVBoxLayout* m_layout;
};
