#pragma once

// What the pages of the sheet share. Drawing units are tenths of a millimetre
// on the printable part of an A4 page.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include "report/DoctorSheet.h"

namespace pimvesk::sheet {

constexpr qreal kWidth = 1800;   // 180 mm between 15 mm margins
constexpr qreal kHeight = 2670;  // 267 mm

// Text sizes, in the same units.
constexpr int kTitleSize = 66;
constexpr int kHeadingSize = 44;
constexpr int kTextSize = 38;
constexpr int kSmallSize = 30;

QFont Font(int size, bool bold = false);

QColor ColorOf(TColor color);  // 0x00BBGGRR
QString TextOf(const std::string& cp932);

// The title line shared by every page.
extern const QString kTitle;

// The first page: the statistics, the recorded starts and the chart.
void PaintSummaryPage(QPainter& painter, const SheetData& data);
// A page of the 基礎体温表: one or two cycles.
void PaintTemperaturePage(QPainter& painter, const SheetCycle& first, const SheetCycle* second);
// One month's calendar and its memos.
void PaintMonthPage(QPainter& painter, const SheetData& data, const SheetMonth& month);
// The page's foot: the title, the date made and the page number.
void PaintFooter(QPainter& painter, const SheetData& data, int page, int pages);

}  // namespace pimvesk::sheet
