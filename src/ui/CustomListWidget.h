#pragma once

#include <QListWidget>

class FileItem;

// The main window's list of file rows. Drops go to the window; a click on empty space leaves no
// current row; dragging with a button held does nothing.
class CustomListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit CustomListWidget(QWidget* parent = nullptr);
    ~CustomListWidget() override;

    // The file item shown in row (0..count() - 1).
    FileItem* getItemData(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
