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

std::optional<QString> FakeDialogs::AskSaveFileName(QWidget*, const QString&,
                                                    const QString& suggested, const QString&,
                                                    const QString&) {
    saveFileSuggestions << suggested;
    if (saveFileAnswers.empty()) {
        return std::nullopt;
    }
    const QString answer = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return answer;
}

bool FakeDialogs::PrintWithPreview(QWidget*, QPrinter& printer,
                                   const std::function<void(QPrinter&)>& paint) {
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
