/*
 * Saves the settings at once; a thrown Error becomes an error box promising another save at close,
 * and the result is false.
 */
#include "ui/SaveAtOnce.h"

#include <QString>

#include "platform/Error.h"
#include "store/Settings.h"
#include "ui/Guard.h"

namespace pimvesk {

bool SaveSettingsAtOnce(QWidget* parent, VeskState& state) {
    try {
        SaveSettings(state);
        return true;
    } catch (const Error& error) {
        ShowErrorBox(parent, "変更を保存できませんでした（閉じるときにもう一度保存します）\n" +
                                 QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace pimvesk
