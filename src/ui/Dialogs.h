#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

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
    // The file chooser for a file to write, preset with `suggested`; a name
    // typed without a suffix gets `suffix`, and an existing file is only
    // replaced once she confirms. Nothing when she cancels.
    virtual std::optional<QString> AskSaveFileName(QWidget* parent, const QString& title,
                                                   const QString& suggested, const QString& filter,
                                                   const QString& suffix);
    // The print preview of what `paint` draws on `printer`; its print button
    // opens the system's print dialog. `paint` runs for the preview and for
    // the print, and must not throw. Whether she printed.
    virtual bool PrintWithPreview(QWidget* parent, QPrinter& printer,
                                  const std::function<void(QPrinter&)>& paint);
};

Dialogs& CurrentDialogs();
// Installs a replacement (tests); null puts the real dialogs back.
void SetDialogs(Dialogs* dialogs);

}  // namespace pimvesk
