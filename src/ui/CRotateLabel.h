#pragma once

#include <QLabel>

class QTimer;

// The busy spinner of a file row: paints its pixmap turned in steps of 30 degrees while
// rotating, and nothing at all otherwise.
class CRotateLabel : public QLabel
{
public:
    explicit CRotateLabel(QWidget* parent = nullptr);
    ~CRotateLabel() override;

    void begin();
    void stop();
    void onRotateTimer();

    double angle() const { return m_angle; }
    bool isRotating() const { return m_rotating; }
    bool isTimerRunning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    double m_angle = 0.0;
    bool m_rotating = false;
};
