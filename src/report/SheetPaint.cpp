/*
 * Turns a SheetData into the printed sheet. PaintSheet opens a painter on any paged device, scales
 * it to the sheet's units, and paints pages in order: the summary page, then one page per pair of
 * temperature cycles, then one per month, each with a footer numbered out of a total worked out
 * beforehand. SheetPdf runs the same painting into an in-memory PDF with the A4 layout that
 * printers also get. SaveSheetPdf writes those bytes to a path unless the path lies inside the
 * folder of the ini file.
 */
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <filesystem>

#include "exchange/Files.h"
#include "platform/Cp932.h"
#include "platform/Error.h"
#include "report/Fonts.h"
#include "report/SheetParts.h"
#include "report/StatsText.h"

namespace pimvesk {

namespace sheet {

const QString kTitle = QStringLiteral("月経周期の記録");

QFont Font(int size, bool bold) {
    return DesignFont(kPGothic, size, bold);
}

QColor ColorOf(TColor color) {
    // TColor keeps red in its low byte, then green, then blue: 0x00336699 gives red 0x99, green
    // 0x66 and blue 0x33.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString TextOf(const std::string& cp932) {
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

void PaintFooter(QPainter& painter, const SheetData& data, int page, int pages) {
    painter.setFont(Font(kSmallSize));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    const QRectF foot(0, kHeight - kSmallSize * 1.5, kWidth, kSmallSize * 1.5);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom,
                     kTitle + "　作成日 " + DateText(data.today));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                     QString("%1 / %2").arg(page).arg(pages));
}

}  // namespace sheet

namespace {

// Scales the painter so that the printable part of the page is kWidth wide.
bool InsideDataHome(const std::string& path, const std::string& iniPath) {
    namespace fs = std::filesystem;
    // Only the folder part of the ini path counts; a bare file name has an empty parent, and then
    // no path is refused.
    const fs::path folder = fs::path(iniPath).parent_path();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // Both paths are made absolute and canonical as far as they exist, so relative or dotted
    // spellings of the same folder compare equal; the error_code overload does not throw.
    const fs::path home = fs::weakly_canonical(fs::absolute(folder), error);
    const fs::path target = fs::weakly_canonical(fs::absolute(path), error);
    // Walks the home folder's components alongside the target's: the target is inside when each
    // component of home matches its counterpart in order, so the folder itself also counts.
    auto part = target.begin();
    for (const fs::path& element : home) {
        if (part == target.end() || *part != element) {
            return false;
        }
        ++part;
    }
    return true;
}

void UseSheetUnits(QPainter& painter, const QPagedPaintDevice& device) {
    // The smaller ratio keeps the whole 1800 by 2670 sheet on the page undistorted; at 300 dpi,
    // 180 mm is about 2126 pixels, a scale near 1.18.
    const qreal scale = std::min(device.width() / sheet::kWidth, device.height() / sheet::kHeight);
    // Resetting first keeps the call, made once per page, from multiplying the scale.
    painter.resetTransform();
    painter.scale(scale, scale);
}

}  // namespace

void UseSheetPageLayout(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

void PaintSheet(QPagedPaintDevice& device, const SheetData& data) {
    QPainter painter;
    if (!painter.begin(&device)) {
        throw Error("印刷の準備ができませんでした");
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const size_t cycles = data.temperatureCycles.size();
    // One summary page, the cycles two to a page rounded up, and one page per month: 5 cycles and
    // 3 months give 1 + 3 + 3 = 7.
    const int pages = 1 + static_cast<int>((cycles + 1) / 2 + data.months.size());
    UseSheetUnits(painter, device);
    sheet::PaintSummaryPage(painter, data);
    sheet::PaintFooter(painter, data, 1, pages);
    int page = 1;
    // If the device refuses a new page, the painter is ended before the error is thrown, so the
    // device is not left mid-paint.
    const auto nextPage = [&] {
        if (!device.newPage()) {
            painter.end();
            throw Error("印刷の途中でページを増やせませんでした");
        }
        UseSheetUnits(painter, device);
    };
    for (size_t i = 0; i < cycles; i += 2) {
        nextPage();
        sheet::PaintTemperaturePage(painter, data.temperatureCycles[i],
                                    i + 1 < cycles ? &data.temperatureCycles[i + 1] : nullptr);
        sheet::PaintFooter(painter, data, ++page, pages);
    }
    for (const SheetMonth& month : data.months) {
        nextPage();
        sheet::PaintMonthPage(painter, data, month);
        sheet::PaintFooter(painter, data, ++page, pages);
    }
    painter.end();
}

// The writer lives in its own block so that it is destroyed, finishing the PDF in the buffer,
// before the bytes are returned.
QByteArray SheetPdf(const SheetData& data) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(sheet::kTitle);
        writer.setCreator("PimVesk");
        UseSheetPageLayout(writer);
        PaintSheet(writer, data);
    }
    return bytes;
}

void SaveSheetPdf(const SheetData& data, const std::string& path, const std::string& iniPath) {
    if (InsideDataHome(path, iniPath)) {
        throw Error(path +
                    " には保存できません（PimVesk のデータのフォルダーです。ほかの場所を選んで"
                    "ください）");
    }
    const QByteArray bytes = SheetPdf(data);
    // As the exports: a new file of hers in the place of whatever was there,
    // never written through a link, never keeping a looser mode.
    WritePrivateFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace pimvesk
