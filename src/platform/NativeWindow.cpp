/*
 * Builds a native-style window on a top-level QWidget. The style mask is translated into Qt window
 * hints once, at construction. The content view is placed in a margin-free vertical layout so that
 * it fills the window. Setters for collection behaviour, title bar and appearance only store their
 * values for the matching getters. Frame and content rectangles differ by titleBarHeight, which is
 * zero, so they coincide. Closing asks the delegate first.
 */
#include "NativeWindow.h"

#include "NativeWindowDelegate.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Room the title bar takes inside a frame; see the class comment.
constexpr double kTitleBarHeight = 0.0;

// Both branches currently yield 0, so frame and content sizes are equal whatever the mask.
double titleBarHeight(unsigned styleMask)
{
    return (styleMask & NativeWindow::Titled) ? kTitleBarHeight : 0.0;
}

QSize wholePixels(const QSizeF& size)
{
    // Rounds to the nearest pixel instead of truncating: a width of 799.6 becomes 800, not 799.
    return QSize(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
}

} // namespace

QRectF NativeWindow::contentRectForFrameRect(const QRectF& frame, unsigned styleMask)
{
    const double title = titleBarHeight(styleMask);
    return QRectF(frame.x(), frame.y() + title, frame.width(), frame.height() - title);
}

NativeWindow::NativeWindow(const QRectF& contentRect, unsigned styleMask, int backing, bool defer)
    : QWidget(nullptr)
    , m_styleMask(styleMask)
    , m_layout(new QVBoxLayout(this))
{
    (void)backing;
    (void)defer;
    // With CustomizeWindowHint only the buttons hinted below appear, so a mask of 0 gives a window
    // without title or buttons.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (styleMask & Titled)
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (styleMask & Closable)
        flags |= Qt::WindowCloseButtonHint;
    if (styleMask & Miniaturizable)
        flags |= Qt::WindowMinimizeButtonHint;
    if (styleMask & Resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setGeometry(contentRect.toRect());
}

NativeWindow::~NativeWindow() = default;

void NativeWindow::setCollectionBehavior(unsigned behavior)
{
    m_collectionBehavior = behavior;
}

void NativeWindow::setBackgroundColor(const QColor& colour)
{
    m_backgroundColor = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

void NativeWindow::setTitlebarAppearsTransparent(bool transparent)
{
    m_titlebarTransparent = transparent;
}

void NativeWindow::setTitlebarHeight(double height)
{
    m_titlebarHeight = height;
}

void NativeWindow::setMaxSize(const QSizeF& size)
{
    // The maximum is given as a frame size; removing the title bar's height makes it a content
    // size for Qt.
    setMaximumSize(wholePixels(QSizeF(size.width(), size.height() - titleBarHeight(m_styleMask))));
}

void NativeWindow::setMinSize(const QSizeF& size)
{
    setMinimumSize(wholePixels(QSizeF(size.width(), size.height() - titleBarHeight(m_styleMask))));
}

void NativeWindow::setDelegate(NativeWindowDelegate* delegate)
{
    m_delegate = delegate;
}

void NativeWindow::setAppearance(Appearance appearance)
{
    m_appearance = appearance;
}

void NativeWindow::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void NativeWindow::setContentView(const NativeView& view)
{
    // Setting the same widget again would otherwise remove and re-add it, needlessly hiding and
    // showing it.
    if (m_contentView == view.widget)
        return;
    if (m_contentView) {
        // The old view leaves the layout and is hidden. Its parent is left unchanged, so it stays
        // a child of this window.
        m_layout->removeWidget(m_contentView);
        m_contentView->hide();
    }
    m_contentView = view.widget;
    if (!m_contentView)
        return;
    // A top-level widget becomes a child here and keeps its other window flags.
    m_contentView->setParent(this);
    m_layout->addWidget(m_contentView);
    m_contentView->show();
}

void NativeWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}

void NativeWindow::orderOut()
{
    hide();
}

QRectF NativeWindow::frame() const
{
    const double title = titleBarHeight(m_styleMask);
    const QRect content = geometry();
    // The inverse of contentRectForFrameRect: the frame reaches up by the title height above the
    // content.
    return QRectF(content.x(), content.y() - title, content.width(), content.height() + title);
}

void NativeWindow::closeEvent(QCloseEvent* event)
{
    // A delegate that answers false makes Qt ignore the close, and the window stays open. Without
    // a delegate the window always closes.
    if (m_delegate && !m_delegate->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
