#include "CustomListWidget.h"

#include "fileItemWidget.h"

#include <QMouseEvent>

#include <memory>
#include <vector>

CustomListWidget::Batch::Batch(CustomListWidget* list)
    : m_list(list)
{
    ++m_list->m_batches;
}

CustomListWidget::Batch::~Batch()
{
    if (--m_list->m_batches == 0 && m_list->m_layoutDue) {
        m_list->m_layoutDue = false;
        m_list->doItemsLayout();
    }
}

CustomListWidget::CustomListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setAcceptDrops(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // The row widgets live on the viewport: their look, set there once, is shared by all of them.
    viewport()->setStyleSheet(FileItemWidget::sharedStyleSheet());
}

CustomListWidget::~CustomListWidget() = default;

void CustomListWidget::setRowWidget(QListWidgetItem* row, FileItemWidget* widget)
{
    // A widget marked as not shown on screen invalidates its visible area when shown, instead of
    // posting a repaint of all of itself.
    QList<QWidget*> parts = widget->findChildren<QWidget*>();
    parts.prepend(widget);
    for (QWidget* part : qAsConst(parts))
        part->setAttribute(Qt::WA_DontShowOnScreen, true);
    setItemWidget(row, widget);
    for (QWidget* part : qAsConst(parts))
        part->setAttribute(Qt::WA_DontShowOnScreen, false);
}

FileItem* CustomListWidget::getItemData(int row) const
{
    FileItemWidget* widget = rowWidget(row);
    return widget ? widget->fileItem() : nullptr;
}

FileItemWidget* CustomListWidget::rowWidget(int row) const
{
    return qobject_cast<FileItemWidget*>(itemWidget(item(row)));
}

void CustomListWidget::removeFileRow(int row)
{
    std::unique_ptr<QWidget> widget(itemWidget(item(row))); // the view only schedules its deletion
    model()->removeRow(row);
}

void CustomListWidget::clearFileRows()
{
    std::vector<std::unique_ptr<QWidget>> widgets;
    widgets.reserve(size_t(count()));
    for (int row = 0; row < count(); ++row)
        widgets.emplace_back(itemWidget(item(row)));
    clear();
}

void CustomListWidget::doItemsLayout()
{
    if (m_batches > 0) {
        m_layoutDue = true;
        return;
    }
    QListWidget::doItemsLayout();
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
