#include "app/AppIcon.h"

#include <QApplication>
#include <QDirIterator>

#include "desktop/AppId.h"

namespace pimvesk {

QIcon ApplicationIcon() {
    // One PNG per size, in a folder named by the size: ":/icons/48/ID.png".
    QIcon icon;
    QDirIterator sizes(":/icons", QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext()) {
        const QString folder = sizes.next();
        const int size = sizes.fileName().toInt();
        if (size > 0) {
            icon.addFile(QString("%1/%2.png").arg(folder, kAppId), QSize(size, size));
        }
    }
    return icon;
}

void PresentToDesktop() {
    // Wayland's application id and the menu entry's name: the task bar finds
    // the entry, and with it the icon, by this.
    QGuiApplication::setDesktopFileName(kAppId);
    QApplication::setWindowIcon(QIcon::fromTheme(kAppId, ApplicationIcon()));
}

}  // namespace pimvesk
