// The data page: export, import, backups, and the options PimVesk adds to the
// Windows program's.
#include <QGroupBox>

#include "ui/veskForm.h"

namespace pimvesk {

void TForm1::BuildDataTab() {
    DataOptionsGroup = new QGroupBox("オプション", DataTab);
    DataOptionsGroup->setGeometry(16, 232, 448, 84);
}

void TForm1::ShowExtraSettings() {}

}  // namespace pimvesk
