#pragma once

#include "store/LoadReport.h"

namespace pimvesk {

// What a page that works on her data beside the window's own pages tells the
// window, so that the other pages follow.
class PageHost {
public:
    // Her stored data changed under the pages (an import, a restore): every
    // page shows it anew; with `settingsTaken` the settings were replaced too.
    // Returns what could not be read back.
    virtual LoadReport ShowChangedData(bool settingsTaken) = 0;
    // An option that changes how the calendar looks.
    virtual void CalendarLookChanged() = 0;

protected:
    ~PageHost() = default;
};

}  // namespace pimvesk
