/*
 * A chart view that Tab can reach: ← and → call onMoveCycle with -1 or 1, and each change of focus
 * repaints it so the painter can draw or drop its focus frame.
 */
#include "ui/TemperatureChartView.h"

#include <QKeyEvent>

namespace pimvesk {

TemperatureChartView::TemperatureChartView(QWidget* parent) : CycleChartView(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("基礎体温のグラフ");
}

void TemperatureChartView::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    // Other keys, and arrows while no handler is set, go to the base view as usual.
    if (step == 0 || !onMoveCycle) {
        CycleChartView::keyPressEvent(event);
        return;
    }
    onMoveCycle(step);
}

// The focus shows as the frame of the chart.
void TemperatureChartView::focusInEvent(QFocusEvent* event) {
    CycleChartView::focusInEvent(event);
    update();
}

void TemperatureChartView::focusOutEvent(QFocusEvent* event) {
    CycleChartView::focusOutEvent(event);
    update();
}

}  // namespace pimvesk
