#pragma once

#include "UrlRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QScreen>
#include <QTimer>
#include <QUrl>

// What a message box showed.
struct ShownBox
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    QWidget* parent = nullptr;
    QSize size;   // the box's own size, without the window frame
    QRect screen; // the available area of its screen
};

// While it exists, answers every message box that becomes the active modal window with one
// button (the escape button when the box has no such button) and records what it showed.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_answering)
                return;
            m_answering = box;
            const QRect screen = box->screen() ? box->screen()->availableGeometry() : QRect();
            m_boxes << ShownBox{box->windowTitle(), box->text(),       box->standardButtons(),
                                box->icon(),        box->textFormat(), box->parentWidget(),
                                box->size(),        screen};
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        m_poll.start(10);
    }

    QList<ShownBox> boxes() const { return m_boxes; }

private:
    QTimer m_poll;
    QPointer<QMessageBox> m_answering;
    QList<ShownBox> m_boxes;
};
