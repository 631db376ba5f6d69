#pragma once

#include <functional>

#include "ui/CycleChartView.h"

namespace pimvesk {

// The 体温 page's chart: painted by the program, reached by Tab, and ← → go to
// the previous and the next cycle. Its accessible description is the chart in
// words.
class TemperatureChartView : public CycleChartView {
public:
    explicit TemperatureChartView(QWidget* parent = nullptr);

    std::function<void(int step)> onMoveCycle;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace pimvesk
