#!/usr/bin/env bash
# Installs what is missing, builds PimVesk for release (Debian's hardening
# flags, no sanitizers) into build-package/, makes the Debian package with
# CPack and puts it into packages/, then checks it with lintian: an error
# fails the script, warnings are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Only the program and its installed files are built: the package needs
# nothing else, and the test run waits for this.
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMVESK_TESTS=OFF \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-package --target pimvesk pimvesk_desktop_files

rm -rf build-package/cpack
cpack --config build-package/CPackConfig.cmake -B build-package/cpack >/dev/null
mkdir -p packages
deb=$(ls build-package/cpack/pimvesk_*.deb)
rm -f packages/pimvesk_*.deb
cp "$deb" packages/
deb="packages/$(basename "$deb")"
echo "$deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb" Depends Recommends Section Installed-Size

lintian --fail-on error --info "$deb"
