#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace pimvesk {

// Every modal window the program opens goes through here, so that a test can
// preset the answers and nothing blocks.
class Dialogs {
public:
    enum class SaveFailedChoice { kRetry, kCloseWithoutSaving, kKeepOpen };

    virtual ~Dialogs() = default;
    // The error box: critical icon, title "PimVesk", the text, one OK button.
    virtual void ShowError(QWidget* parent, const QString& text);
    // The plain box: no icon, title "PimVesk", one OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text);
    // The colour chooser preset with `initial`; false when she cancels.
    virtual bool PickColor(QWidget* parent, const QColor& initial, QColor& chosen);
    // Closing could not save: try again, close anyway, or keep the window open.
    virtual SaveFailedChoice AskSaveFailed(QWidget* parent, const QString& text);
    // A file to write, offered `suggested` and the `filters` ("CSV (*.csv)",
    // ...); a name typed without an extension gets the chosen filter's. Empty
    // when she cancels.
    virtual QString AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                const QStringList& filters);
    // A file or a folder to read; empty when she cancels.
    virtual QString AskOpenPath(QWidget* parent, const QString& title);
    // A question with two buttons, `acceptText` and 取り消し; true for the first.
    virtual bool AskConfirm(QWidget* parent, const QString& text, const QString& acceptText);
    // A question with はい and いいえ, いいえ the default; true for はい.
    virtual bool AskYesNo(QWidget* parent, const QString& text);
    // Opens a file she made in the desktop's default program for it (a PDF
    // viewer, say); false when none could be started.
    virtual bool OpenFile(const QString& path);
    // The print preview of what `paint` draws on `printer`; its print button
    // opens the system's print dialog. `paint` runs for the preview and for
    // the print, and must not throw. Whether she printed.
    virtual bool PrintWithPreview(QWidget* parent, QPrinter& printer,
                                  const std::function<void(QPrinter&)>& paint);
};

Dialogs& CurrentDialogs();
// Installs a replacement (tests); null puts the real dialogs back.
void SetDialogs(Dialogs* dialogs);

// While the desktop session is ending the real dialogs open nothing that
// would wait for her: each answers at once as if cancelled, and a box's text
// goes to stderr, so that the close runs to its end in time.
void SetSessionEnding(bool ending);

}  // namespace pimvesk
