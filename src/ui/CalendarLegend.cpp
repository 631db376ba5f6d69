/*
 * Paints the legend row. Show stores the entries and colours, lays out one square per entry from
 * left to right, and sets the label text a screen reader reads. paintEvent then draws from those
 * stored rectangles. Show must have run before painting, because paintEvent indexes swatches_ in
 * step with entries_.
 */
#include "ui/CalendarLegend.h"

#include <QPainter>

namespace pimvesk {

namespace {

constexpr int kSwatchWidth = 17;
constexpr int kSwatchHeight = 15;
constexpr int kNameGap = 4;    // between a square and its name
constexpr int kEntryGap = 14;  // between one name and the next square

// Compares field by field, since Entry defines no equality of its own.
bool SameEntries(const std::vector<CalendarLegend::Entry>& a,
                 const std::vector<CalendarLegend::Entry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].background != b[i].background || a[i].symbol != b[i].symbol ||
            a[i].memoFlag != b[i].memoFlag || a[i].name != b[i].name) {
            return false;
        }
    }
    return true;
}

}  // namespace

CalendarLegend::CalendarLegend(QWidget* parent) : QLabel(parent) {}

void CalendarLegend::Show(const std::vector<Entry>& entries, const QColor& ink,
                          const QColor& flagColor) {
    // Unchanged input keeps the old layout, the old text and the old squares, and causes no
    // repaint.
    if (SameEntries(entries, entries_) && ink == ink_ && flagColor == flagColor_) {
        return;
    }
    entries_ = entries;
    ink_ = ink;
    flagColor_ = flagColor;
    QStringList names;
    swatches_.clear();
    const QFontMetrics metrics(font());
    int x = 0;
    for (const Entry& entry : entries_) {
        names << entry.name;
        // Each square is centred on the label's height as it is when Show runs; paintEvent does
        // not place it again.
        swatches_.emplace_back(x, (height() - kSwatchHeight) / 2, kSwatchWidth, kSwatchHeight);
        // The next square starts after this square, the gap, the name's width and the gap between
        // entries. For a name 30 pixels wide, that is 17 + 4 + 30 + 14 = 65 pixels further right.
        x += kSwatchWidth + kNameGap + metrics.horizontalAdvance(entry.name) + kEntryGap;
    }
    setText("色の説明: " + names.join("、"));  // what a screen reader reads
    update();
}

QRect CalendarLegend::SwatchRect(size_t index) const {
    return index < swatches_.size() ? swatches_[index] : QRect();
}

void CalendarLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const QRect swatch = swatches_[i];
        painter.fillRect(swatch, entry.background);
        painter.setPen(ink_);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen on drawRect covers one extra pixel on the right and bottom, so shrinking
        // by one keeps the frame on the square.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        if (entry.memoFlag) {
            const QPoint corner(swatch.right() - 2, swatch.top() + 2);
            // A right triangle in the top-right corner, inset by 2 pixels, with legs of 8 pixels
            // along the top and the right side.
            const QPoint flag[] = {corner, corner - QPoint(8, 0), corner + QPoint(0, 8)};
            painter.setBrush(flagColor_);
            painter.drawPolygon(flag, 3);
        } else if (!entry.symbol.isEmpty()) {
            painter.save();
            painter.setFont(symbolFont);
            painter.setClipRect(swatch.adjusted(1, 1, -1, -1));
            // Placing the tight ink box's centre on the square's centre centres the visible glyph
            // rather than its full line height. The clip keeps it off the frame.
            const QRect ink = QFontMetrics(symbolFont).tightBoundingRect(entry.symbol);
            painter.drawText(swatch.center() - ink.center(), entry.symbol);
            painter.restore();
        }
        // The name starts one pixel past the square's right edge, plus the gap, and is centred
        // vertically in the label.
        const QRect name(swatch.right() + 1 + kNameGap, 0, width(), height());
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, entry.name);
    }
}

}  // namespace pimvesk
