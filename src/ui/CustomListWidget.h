#pragma once

#include <QListWidget>

class FileItem;
class FileItemWidget;

// The main window's list of file rows. Drops go to the window; a click on empty space leaves no
// current row; dragging with a button held does nothing.
class CustomListWidget : public QListWidget
{
    Q_OBJECT

public:
    // While one exists, appended rows are not laid out one by one: the view lays out all its rows
    // once, when the last batch ends. Each insertion would otherwise lay out every row already
    // there, which makes adding many files cost time in the square of their number.
    class Batch
    {
    public:
        explicit Batch(CustomListWidget* list);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CustomListWidget* m_list;
    };

    explicit CustomListWidget(QWidget* parent = nullptr);
    ~CustomListWidget() override;

    // Makes widget the item widget of row. Shown the way Qt shows it, every part of a row would
    // ask to be repainted later, wherever it lies; each such request costs time in proportion to
    // the rows already in the list, so a batch of rows would stall the window after it was added.
    // Here only the parts in the visible part of the list are repainted, which draws the same.
    void setRowWidget(QListWidgetItem* row, FileItemWidget* widget);

    // The file item shown in row (0..count() - 1).
    FileItem* getItemData(int row) const;
    FileItemWidget* rowWidget(int row) const;

    // Remove one row, or all, and delete their row widgets at once rather than later, so that no
    // row outlives the file item it shows. As the view hides a row widget before it lets it go,
    // a shown result mark still withdraws its result while the item exists.
    void removeFileRow(int row);
    void clearFileRows();

    void doItemsLayout() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_batches = 0;
    bool m_layoutDue = false;
};
