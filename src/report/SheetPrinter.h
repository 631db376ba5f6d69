#pragma once

class QPrinter;

namespace pimvesk {

// A printer set up for the sheet: A4 portrait, the sheet's title as the
// document's name. She may still change the paper in the print dialog.
void PrepareSheetPrinter(QPrinter& printer);

}  // namespace pimvesk
