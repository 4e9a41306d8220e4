#pragma once

#include <QDialog>

class PDFFileItem;
namespace Ui {
class EnterPassword;
}

// The modal dialog in which the open password of a locked file is typed.
class EnterPassword : public QDialog
{
    Q_OBJECT

public:
    // Runs the dialog for item with the main window as parent; returns when it has closed.
    static void showWidget(PDFFileItem* item);

    EnterPassword(PDFFileItem* item, QWidget* parent = nullptr);
    ~EnterPassword() override;

public slots:
    void btn_ok_clicked();
    void btn_cencel_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::EnterPassword* ui;
    PDFFileItem* m_fileItem;
};
