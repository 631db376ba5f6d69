/*
 * Gives list widgets a fixed line height that follows their font, and gives CycleListBox items
 * drawn by its onDrawItem callback. FixedHeightDelegate notes the list's font size in pixels when
 * made and scales the designed height by each item's font against it; DrawnDelegate adds the
 * painting. SetLineHeight applies only the sizing to any QListWidget.
 */
#include "ui/CycleListBox.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace pimvesk {

namespace {

// Lines of the designed height for the list's designed font; a list whose
// font is scaled has its lines scaled alike.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int lineHeight, QWidget* list)
        : QStyledItemDelegate(list),
          lineHeight_(lineHeight),
          designPixels_(std::max(1, QFontInfo(list->font()).pixelSize())) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int pixels = QFontInfo(option.font).pixelSize();
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                pixels == designPixels_ ? lineHeight_
                                        : std::max(1, lineHeight_ * pixels / designPixels_)};
    }

private:
    int lineHeight_;
    int designPixels_;
};

class DrawnDelegate : public FixedHeightDelegate {
public:
    DrawnDelegate(int lineHeight, CycleListBox* list)
        : FixedHeightDelegate(lineHeight, list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // The list's own colours first, as the platform leaves them for the handler.
        painter->fillRect(option.rect, list_->palette().base());
        if (list_->onDrawItem) {
            list_->onDrawItem(*painter, index.row(), option.rect,
                              index.data(Qt::DisplayRole).toString());
        }
        // Restored before the focus frame, so pen or brush changes the callback left behind do not
        // reach the frame.
        painter->restore();
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            QPen pen(Qt::black, 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    CycleListBox* list_;
};

}  // namespace

CycleListBox::CycleListBox(int lineHeight, QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new DrawnDelegate(lineHeight, this));
    // Every line has the same height, which lets the view skip measuring each item.
    setUniformItemSizes(true);
}

void SetLineHeight(QListWidget* list, int lineHeight) {
    list->setItemDelegate(new FixedHeightDelegate(lineHeight, list));
    list->setUniformItemSizes(true);
}

}  // namespace pimvesk
