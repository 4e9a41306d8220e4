#pragma once

#include <QPushButton>

// The result mark of a file row; reports every hide, which withdraws the row's result.
class MyMarkButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MyMarkButton(QWidget* parent = nullptr);
    ~MyMarkButton() override;

signals:
    void buttonHide();

protected:
    void hideEvent(QHideEvent* event) override;
};
