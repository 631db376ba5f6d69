/*
 * A widget that fills itself white on every paint, then lets the onPaint callback, when set, draw
 * over its whole rect.
 */
#include "ui/CycleChartView.h"

#include <QPainter>

namespace pimvesk {

CycleChartView::CycleChartView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CycleChartView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (onPaint) {
        onPaint(painter, rect());
    }
}

}  // namespace pimvesk
