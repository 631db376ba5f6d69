#include <QApplication>
#include <cstdlib>
#include <exception>

#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#include "store/Paths.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/QtTranslation.h"

int main(int argc, char** argv) {
    // The subcommands need no display: they run before any window system is touched.
    if (const auto code = pimvesk::RunCommandLine(argc, argv)) {
        return *code;
    }
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    if (const auto code = pimvesk::RefuseLeftoverArguments(argc, argv)) {
        return *code;
    }
    QApplication::setApplicationName("PimVesk");
    pimvesk::InstallQtTranslation(app);
    pimvesk::PresentToDesktop();
    pimvesk::InstallFontSubstitutions();
    try {
        pimvesk::RunPimVesk(
            pimvesk::DataHomeFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    } catch (const std::exception& error) {
        pimvesk::ShowErrorBox(nullptr, QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
