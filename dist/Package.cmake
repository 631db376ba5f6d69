# The Debian package (scripts/package.sh runs cpack on a Release build). Its
# library dependencies come from dpkg-shlibdeps; the fonts are named because
# without them every Japanese glyph is a box, and Qt's translations because
# without them its standard dialogs speak English.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pimvesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The PimVesk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calendar for following a menstrual cycle")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The PimVesk developers <maintainers@pimvesk.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pimvesk.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The extended description (CPack puts the summary above it as the synopsis).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "PimVesk records the days her periods began, works out the average cycle
(or uses the length she fixes), projects the coming starts and paints every
day of a month as a period day, the ovulation day, a fertile day or an
ordinary day. It keeps a one-line memo for each day under five categories
and can remind her a few days before the next period.
.
Its files are the Shift-JIS settings and memo files of the Windows program
it descends from, so her records carry over unchanged. Texts are Japanese.")
include(CPack)
