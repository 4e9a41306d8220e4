/*
 * Emits buttonHide on every hide event, before QPushButton's own handling.
 */
#include "MyMarkButton.h"

MyMarkButton::MyMarkButton(QWidget* parent)
    : QPushButton(parent)
{
}

MyMarkButton::~MyMarkButton() = default;

void MyMarkButton::hideEvent(QHideEvent* event)
{
    emit buttonHide();
    QPushButton::hideEvent(event);
}
