/*
 * Each call logs its inputs into public lists and takes its answer from the front of a preset
 * deque, so answers come back in the order the test queued them. An empty deque gives the
 * cancelling answer: false, an empty string, or kKeepOpen. While the object lives, its header's
 * constructor has passed it to SetDialogs, so dialog calls are routed here.
 */
#include "support/FakeDialogs.h"

#include <QPrinter>

namespace pimvesk::test {

void FakeDialogs::ShowError(QWidget*, const QString& text) {
    errors << text;
}

void FakeDialogs::ShowMessage(QWidget*, const QString& text) {
    messages << text;
}

bool FakeDialogs::PickColor(QWidget*, const QColor& initial, QColor& chosen) {
    // The preset is recorded before the queue is checked, so colorPresets grows even when the call
    // ends up cancelled.
    colorPresets << initial;
    if (colorAnswers.empty()) {
        return false;
    }
    const QColor answer = colorAnswers.front();
    colorAnswers.pop_front();
    if (!answer.isValid()) {
        return false;  // an invalid colour in the queue stands for a cancel
    }
    chosen = answer;
    return true;
}

Dialogs::SaveFailedChoice FakeDialogs::AskSaveFailed(QWidget*, const QString& text) {
    saveFailed << text;
    if (saveFailedAnswers.empty()) {
        return SaveFailedChoice::kKeepOpen;
    }
    const SaveFailedChoice answer = saveFailedAnswers.front();
    saveFailedAnswers.pop_front();
    return answer;
}

QString FakeDialogs::AskSaveFile(QWidget*, const QString&, const QString& suggested,
                                 const QStringList& filters) {
    saveFileSuggestions << suggested;
    // Joining keeps one entry per dialog, e.g. {"JSON (*.json)", "All (*)"} is stored as "JSON
    // (*.json);;All (*)".
    saveFileFilters << filters.join(";;");
    if (saveFileAnswers.empty()) {
        return {};
    }
    const QString answer = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return answer;
}

// Nothing is recorded here; only the queued path, or an empty one, is returned.
QString FakeDialogs::AskOpenPath(QWidget*, const QString&) {
    if (openPathAnswers.empty()) {
        return {};
    }
    const QString answer = openPathAnswers.front();
    openPathAnswers.pop_front();
    return answer;
}

bool FakeDialogs::AskConfirm(QWidget*, const QString& text, const QString& acceptText) {
    confirmations << text;
    confirmButtons << acceptText;
    if (confirmAnswers.empty()) {
        return false;
    }
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

bool FakeDialogs::AskYesNo(QWidget*, const QString& text) {
    questions << text;
    if (yesAnswers.empty()) {
        return false;
    }
    const bool answer = yesAnswers.front();
    yesAnswers.pop_front();
    return answer;
}

bool FakeDialogs::OpenFile(const QString& path) {
    // The path is only recorded and success is always reported, so tests can check which files
    // were opened.
    openedFiles << path;
    return true;
}

bool FakeDialogs::PrintWithPreview(QWidget*, QPrinter& printer,
                                   const std::function<void(QPrinter&)>& paint) {
    // Every call is counted, even one that returns false because printTo is empty.
    ++printPreviews;
    if (printTo.isEmpty()) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    paint(printer);
    return true;
}

}  // namespace pimvesk::test
