#pragma once

#include <QWidget>
#include <functional>

namespace pimvesk {

// A white area that the program paints: the statistics page's chart.
class CycleChartView : public QWidget {
public:
    explicit CycleChartView(QWidget* parent = nullptr);

    std::function<void(QPainter& painter, const QRect& rect)> onPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pimvesk
