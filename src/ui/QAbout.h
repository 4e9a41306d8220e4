#pragma once

#include <QDialog>

namespace Ui {
class QAbout;
}

// The About box: logo, product name, version and a button to the product's web page in the
// interface language. Modal over the main window; deletes itself when closed.
class QAbout : public QDialog
{
    Q_OBJECT

public:
    // Runs a new About box over the main window; returns when it has closed.
    static int showAboutWindow();

    explicit QAbout(QWidget* parent);
    ~QAbout() override;

    // More Info: opens the product page with the language's path segment.
    void on_pushButton_clicked();

private:
    Ui::QAbout* ui;
};
