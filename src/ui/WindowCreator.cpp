/*
 * Builds the native window that hosts the Qt main window and shows it. It measures the platform
 * title bar and sizes the content from the screen and the widget's geometry. It then sets the
 * style, background, title bar, size limits, delegate, appearance and title, and embeds the
 * widget's native view.
 */
#include "WindowCreator.h"

#include "MyWindowController.h"
#include "NativeProcessInfo.h"
#include "NativeScreen.h"
#include "NativeWindow.h"
#include "NativeWindowGeometry.h"
#include "ProductConstants.h"
#include "QtResponse.h"
#include "myGetEmbeddableView.h"

#include <QColor>
#include <QDebug>
#include <QWidget>

namespace {

constexpr unsigned kStyleMask =
    NativeWindow::Titled | NativeWindow::Closable | NativeWindow::Miniaturizable | NativeWindow::Resizable; // 15
constexpr double kTallTitleBarHeight = 46.0;

} // namespace

WindowCreator::WindowCreator() = default;

WindowCreator::~WindowCreator() = default;

void WindowCreator::createWindow(QWidget* w)
{
    qDebug() << "createWindow";
    // Made before the native window exists; its title updates go through setWindowTitle, which
    // does nothing until there is one.
    qtObject = std::make_unique<QtResponse>(this, nullptr);

    const QRectF screen = NativeScreen::mainScreenFrame();
    // The platform's title bar: what it takes from the height of a titled frame.
    const double titleBarHeight =
        500.0 - NativeWindow::contentRectForFrameRect(QRectF(500, 500, 500, 500), NativeWindow::Titled).height();
    const QRect mainGeometry = w->geometry();

    qDebug() << "initWithContentRect";
    // The content rect and both size limits come from the screen frame, the title bar height, and
    // the widget's size and minimum height.
    const NativeWindowGeometry geometry = NativeWindowGeometry::compute(
        screen, titleBarHeight, QSizeF(mainGeometry.width(), mainGeometry.height()), w->minimumHeight());
    m_nsWindow = std::make_unique<NativeWindow>(geometry.contentRect, kStyleMask, NativeWindow::Buffered, false);

    m_nsWindow->setCollectionBehavior(NativeWindow::FullScreenAuxiliary);
    m_nsWindow->setBackgroundColor(QColor::fromRgbF(239 / 255.0, 244 / 255.0, 247 / 255.0, 1.0));
    m_nsWindow->setTitlebarAppearsTransparent(true);

    // The title bar is made 46 high only on system version 10.15 or later.
    const bool tallTitleBar = NativeProcessInfo::isOperatingSystemAtLeastVersion(10, 15, 0);
    qDebug() << "setTitlebarHeight";
    if (tallTitleBar)
        m_nsWindow->setTitlebarHeight(kTallTitleBarHeight);

    m_nsWindow->setMaxSize(geometry.maxFrameSize);
    m_nsWindow->setMinSize(geometry.minFrameSize);

    qDebug() << "setDelegate";
    m_windowController = std::make_unique<MyWindowController>(m_nsWindow.get());
    // m_windowController owns the controller; the window only refers to it as its delegate.
    m_nsWindow->setDelegate(m_windowController.get());

    m_nsWindow->setAppearance(NativeWindow::Appearance::Aqua);
    setWindowTitle(g_product_name);
    m_nsWindow->setContentView(myGetEmbeddableView(w->windowHandle()));
    // Sets the title again after embedding the view, by the same path a language switch takes.
    qtObject->updateTitleText();
    m_nsWindow->makeKeyAndOrderFront();
}

void WindowCreator::setWindowTitle(const QString& title)
{
    if (m_nsWindow)
        m_nsWindow->setTitle(title);
}
