# The Debian packages the build, the program and the tests use.
# JSON and gzip for data in and out: every build of the core compiles them.
EXCHANGE_PACKAGES=(nlohmann-json3-dev zlib1g-dev)
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev
                fonts-ipafont-gothic fonts-ipafont-mincho librsvg2-bin
                "${EXCHANGE_PACKAGES[@]}")
# What the installed program runs with besides its libraries: native Wayland,
# and Qt's own translations, so that its standard dialogs speak Japanese.
RUN_PACKAGES=(qt6-wayland qt6-translations-l10n)
# strace kills the crash test's saver at chosen system calls.
# xvfb: a display that the process test can take away from the running program.
# poppler-utils: the doctor's sheet is read back from its PDF (pdftotext, pdffonts).
# libical-dev: a real parser checks the calendar export.
# dbus-daemon, at-spi2-core, python3-pyatspi: a private session bus with the accessibility bus,
# and the screen-reader client that reads the window through it.
# adwaita-qt6: the Adwaita styles every page must fit in; qt6-translations-l10n:
# the Japanese standard dialogs.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev strace xvfb
               dbus-daemon at-spi2-core python3-pyatspi libical-dev poppler-utils
               adwaita-qt6 qt6-translations-l10n)
# The installed files' validators, the package and its checks, a headless
# Wayland compositor, a private session bus, and xwininfo/xprop to see which
# window is in front on the test's X server.
DESKTOP_TEST_PACKAGES=(desktop-file-utils appstream dpkg-dev file lintian weston dbus-daemon
                       qt6-wayland x11-utils)
# What scripts/package.sh needs besides the build.
PACKAGE_PACKAGES=(dpkg-dev file lintian)
# What scripts/bench.sh needs: the core alone, without Qt.
BENCH_PACKAGES=(cmake ninja-build g++ libbenchmark-dev "${EXCHANGE_PACKAGES[@]}")
# What scripts/crash.sh needs: the core, its tests and strace, without Qt.
CRASH_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev strace "${EXCHANGE_PACKAGES[@]}")
# What scripts/fuzz.sh needs: clang with libFuzzer (in Debian 12's compiler-rt).
FUZZ_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev "${EXCHANGE_PACKAGES[@]}")
