#pragma once

namespace pimvesk {

// The reverse-DNS name the desktop knows PimVesk by: the menu entry's file,
// the icon, the software centre's record, the window's application id.
inline constexpr char kAppId[] = PIMVESK_APP_ID;

}  // namespace pimvesk
