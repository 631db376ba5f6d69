#pragma once

#include <QColor>
#include <QStringList>
#include <deque>

#include "ui/Dialogs.h"

namespace pimvesk::test {

// Stands in for every modal window while installed: records what would have
// been shown and answers with what the test preset.
class FakeDialogs : public Dialogs {
public:
    FakeDialogs() { SetDialogs(this); }
    ~FakeDialogs() override { SetDialogs(nullptr); }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void ShowError(QWidget* parent, const QString& text) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    bool PickColor(QWidget* parent, const QColor& initial, QColor& chosen) override;
    SaveFailedChoice AskSaveFailed(QWidget* parent, const QString& text) override;
    QString AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                        const QStringList& filters) override;
    QString AskOpenPath(QWidget* parent, const QString& title) override;
    bool AskConfirm(QWidget* parent, const QString& text, const QString& acceptText) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    bool OpenFile(const QString& path) override;
    // Prints into `printTo` as a PDF when set, else only records the call.
    bool PrintWithPreview(QWidget* parent, QPrinter& printer,
                          const std::function<void(QPrinter&)>& paint) override;

    QStringList errors;          // texts of the error boxes, in order
    QStringList messages;        // texts of the plain boxes
    QStringList saveFailed;      // texts of the close-time question
    QList<QColor> colorPresets;  // what each colour dialog was preset with
    // Answers, taken in order; an empty queue cancels the colour dialog and
    // keeps the window open.
    std::deque<QColor> colorAnswers;
    std::deque<SaveFailedChoice> saveFailedAnswers;
    // File dialogs and questions: what each offered or asked, and the answers
    // taken in order; an empty queue cancels.
    QStringList saveFileSuggestions;  // what each save dialog was preset with
    QStringList saveFileFilters;      // the filters of each save dialog, joined by ";;"
    QStringList confirmations;        // each question's text
    QStringList confirmButtons;       // each question's accepting button
    std::deque<QString> saveFileAnswers;
    std::deque<QString> openPathAnswers;
    std::deque<bool> confirmAnswers;
    QStringList questions;        // each はい/いいえ question's text
    std::deque<bool> yesAnswers;  // true for はい; an empty queue answers いいえ
    QStringList openedFiles;      // what would have been opened in the desktop's viewer
    int printPreviews = 0;        // how many print previews were opened
    QString printTo;              // where the fake printer writes its PDF
};

}  // namespace pimvesk::test
