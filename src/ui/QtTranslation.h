#pragma once

class QCoreApplication;

namespace pimvesk {

// Qt's own translation of its standard dialogs and buttons (qtbase_XX.qm from
// Qt's translations folder) for the user's locale, installed in `app`: file,
// colour, print and message dialogs then speak her language. False when Qt
// has no translation for it (English stays).
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace pimvesk
