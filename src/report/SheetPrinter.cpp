/*
 * Gives a printer the sheet's title, creator and the same A4 layout the PDF uses.
 */
#include "report/SheetPrinter.h"

#include <QPrinter>

#include "report/DoctorSheet.h"
#include "report/SheetParts.h"

namespace pimvesk {

void PrepareSheetPrinter(QPrinter& printer) {
    printer.setDocName(sheet::kTitle);
    printer.setCreator("PimVesk");
    UseSheetPageLayout(printer);
}

}  // namespace pimvesk
