#include "CustomListWidget.h"

#include "fileItemWidget.h"

#include <QMouseEvent>

CustomListWidget::CustomListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setAcceptDrops(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
}

CustomListWidget::~CustomListWidget() = default;

FileItem* CustomListWidget::getItemData(int row) const
{
    auto* rowWidget = qobject_cast<FileItemWidget*>(itemWidget(item(row)));
    return rowWidget ? rowWidget->fileItem() : nullptr;
}

void CustomListWidget::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (!indexAt(event->pos()).isValid())
        setCurrentIndex(QModelIndex());
}

void CustomListWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
