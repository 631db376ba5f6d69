// The statistics page: her cycle in numbers and a chart, and the sheet for her
// doctor.
#include "ui/veskForm.h"

namespace pimvesk {

void TForm1::BuildStatsTab() {}

}  // namespace pimvesk
