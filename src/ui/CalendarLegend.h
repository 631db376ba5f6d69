#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <vector>

namespace pimvesk {

// What the calendar's colours and marks mean, in one row under the grid: a
// small square of each kind's colour (with its mark while 記号を表示 is on)
// and its name. A screen reader reads the names as the label's text.
class CalendarLegend : public QLabel {
public:
    struct Entry {
        QColor background;
        QString symbol;         // drawn in the square; empty for none
        bool memoFlag = false;  // the memo's corner flag instead of a symbol
        QString name;
    };

    explicit CalendarLegend(QWidget* parent = nullptr);

    // Repaints only when something differs from what is shown.
    void Show(const std::vector<Entry>& entries, const QColor& ink, const QColor& flagColor);
    const std::vector<Entry>& Entries() const { return entries_; }
    // Where the square of entry `index` is painted.
    QRect SwatchRect(size_t index) const;

    // The squares' marks: the calendar's own font for them.
    QFont symbolFont;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Entry> entries_;
    std::vector<QRect> swatches_;
    QColor ink_;
    QColor flagColor_;
};

}  // namespace pimvesk
