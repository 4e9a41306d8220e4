/*
 * A label that spins its pixmap about its centre. A 50 ms timer runs only while the widget is
 * shown, and each tick adds 30 degrees, so a full turn takes 12 ticks, or 600 ms. begin() and
 * stop() show or hide the label and switch its painting on or off.
 */
#include "CRotateLabel.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kTickMs = 50;
constexpr double kStep = 30.0;
} // namespace

CRotateLabel::CRotateLabel(QWidget* parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &CRotateLabel::onRotateTimer);
}

CRotateLabel::~CRotateLabel() = default;

void CRotateLabel::begin()
{
    show();
    m_rotating = true;
}

void CRotateLabel::stop()
{
    m_rotating = false;
    hide();
}

bool CRotateLabel::isTimerRunning() const
{
    return m_timer->isActive();
}

void CRotateLabel::onRotateTimer()
{
    m_angle += kStep;
    update(); // painted later, so 360 is never drawn
    if (m_angle >= 360.0)
        m_angle = 0.0;
}

void CRotateLabel::paintEvent(QPaintEvent*)
{
    if (!m_rotating)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int halfWidth = width() / 2;
    const int halfHeight = height() / 2;
    // Rotating about the centre needs the origin moved there. The image is then drawn in a
    // label-sized rectangle centred on that origin, so the pixmap is scaled to fill the label.
    painter.translate(halfWidth, halfHeight);
    painter.rotate(m_angle);
    painter.drawImage(QRect(-halfWidth, -halfHeight, width(), height()), pixmap(Qt::ReturnByValue).toImage());
}

void CRotateLabel::showEvent(QShowEvent*)
{
    if (!m_timer->isActive())
        m_timer->start(kTickMs);
}

void CRotateLabel::hideEvent(QHideEvent*)
{
    if (m_timer->isActive())
        m_timer->stop();
}
