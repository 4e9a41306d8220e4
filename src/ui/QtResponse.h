#pragma once

#include <QObject>

class WindowCreator;

// Lets Qt signals reach the native window: sets its title again after every language switch.
class QtResponse : public QObject
{
    Q_OBJECT

public:
    // creator is not owned.
    QtResponse(WindowCreator* creator, QObject* parent);
    ~QtResponse() override;

public slots:
    // The title is the product name, untranslated, in every language.
    void updateTitleText();

private:
    WindowCreator* m_creator;
};
