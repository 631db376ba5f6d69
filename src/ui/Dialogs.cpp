/*
 * Opens the program's modal windows with Qt's message, colour, file, folder and print-preview
 * dialogs, the message boxes titled PimVesk. Every method first looks at the file's session-ending
 * flag: once it is set, a box's text goes to stderr instead and the method answers at once as if
 * cancelled. CurrentDialogs hands out either an installed replacement or one real Dialogs made on
 * first use, so callers never hold a Dialogs of their own. SetSessionEnding and SetDialogs only
 * set the two file-level variables that these paths read.
 */
#include "ui/Dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

#include "platform/Error.h"

namespace pimvesk {

namespace {

// Null until SetDialogs installs a replacement; not owned here, so whoever installs it keeps it
// alive while it is installed.
Dialogs* installed = nullptr;
// Read at the top of every method, and read again after AskOpenPath's choice box returns.
bool sessionEnded = false;

// What a box would have said, once the session is ending and nobody is there to read it.
void Tell(const QString& text) {
    std::fprintf(stderr, "PimVesk: %s\n", ShownOnTerminal(text.toStdString()).c_str());
}

}  // namespace

void SetSessionEnding(bool ending) {
    sessionEnded = ending;
}

void Dialogs::ShowError(QWidget* parent, const QString& text) {
    if (sessionEnded) {
        // Returns the void result of Tell, so no box is built.
        return Tell(text);
    }
    QMessageBox box(QMessageBox::Critical, "PimVesk", text, QMessageBox::Ok, parent);
    box.exec();
}

void Dialogs::ShowMessage(QWidget* parent, const QString& text) {
    if (sessionEnded) {
        return Tell(text);
    }
    QMessageBox box(QMessageBox::NoIcon, "PimVesk", text, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::PickColor(QWidget* parent, const QColor& initial, QColor& chosen) {
    if (sessionEnded) {
        return false;
    }
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid()) {
        return false;
    }
    chosen = color;
    return true;
}

Dialogs::SaveFailedChoice Dialogs::AskSaveFailed(QWidget* parent, const QString& text) {
    if (sessionEnded) {
        Tell(text);
        return SaveFailedChoice::kKeepOpen;  // as cancelled: the session's close tries again
    }
    QMessageBox box(QMessageBox::Warning, "PimVesk", text, QMessageBox::NoButton, parent);
    QPushButton* retry = box.addButton("もう一度保存", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("保存せずに終了", QMessageBox::DestructiveRole);
    box.addButton("終了しない", QMessageBox::RejectRole);
    // Retry is the default, so Enter saves again; leaving the box any other way than the two named
    // buttons ends in kKeepOpen.
    box.setDefaultButton(retry);
    box.exec();
    if (box.clickedButton() == retry) {
        return SaveFailedChoice::kRetry;
    }
    if (box.clickedButton() == discard) {
        return SaveFailedChoice::kCloseWithoutSaving;
    }
    return SaveFailedChoice::kKeepOpen;
}

QString Dialogs::AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                             const QStringList& filters) {
    if (sessionEnded) {
        return {};
    }
    // Preset to the first filter so the dialog starts on it, then overwritten with the filter she
    // leaves selected; empty when filters is empty.
    QString chosenFilter = filters.value(0);
    QString path =
        QFileDialog::getSaveFileName(parent, title, suggested, filters.join(";;"), &chosenFilter);
    // Only a name with no suffix is extended: with "CSV (*.csv)" chosen, "report" becomes
    // "report.csv" while "report.txt" stays; a filter such as "(*)" has no match and adds nothing.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const auto match = QRegularExpression(R"(\*(\.\w+))").match(chosenFilter);
        if (match.hasMatch()) {
            path += match.captured(1);
        }
    }
    return path;
}

QString Dialogs::AskOpenPath(QWidget* parent, const QString& title) {
    if (sessionEnded) {
        return {};
    }
    QMessageBox box(
        QMessageBox::Question, "PimVesk",
        "読み込むのはファイルですか、フォルダー（Windows 版の PimVesk のフォルダー）ですか？",
        QMessageBox::NoButton, parent);
    QPushButton* file = box.addButton("ファイル…", QMessageBox::AcceptRole);
    QPushButton* folder = box.addButton("フォルダー…", QMessageBox::AcceptRole);
    box.addButton("取り消し", QMessageBox::RejectRole);
    box.setDefaultButton(file);
    box.exec();
    // She may have chosen just as the session ended.
    if (box.clickedButton() == file && !sessionEnded) {
        return QFileDialog::getOpenFileName(
            parent, title, QString(),
            "読み込めるファイル (*.json *.csv *.txt *.gz *.bak *.backup);;すべてのファイル (*)");
    }
    if (box.clickedButton() == folder && !sessionEnded) {
        return QFileDialog::getExistingDirectory(parent, title);
    }
    return {};
}

bool Dialogs::AskConfirm(QWidget* parent, const QString& text, const QString& acceptText) {
    if (sessionEnded) {
        return false;
    }
    QMessageBox box(QMessageBox::Question, "PimVesk", text, QMessageBox::NoButton, parent);
    QPushButton* accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton("取り消し", QMessageBox::RejectRole);
    // 取り消し is the default, so pressing Enter never accepts.
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == accept;
}

bool Dialogs::AskYesNo(QWidget* parent, const QString& text) {
    if (sessionEnded) {
        return false;  // いいえ, the answer that changes nothing
    }
    QMessageBox box(QMessageBox::Question, "PimVesk", text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton("はい", QMessageBox::YesRole);
    QPushButton* no = box.addButton("いいえ", QMessageBox::NoRole);
    box.setDefaultButton(no);
    // Escape, or closing the box, counts as いいえ.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool Dialogs::OpenFile(const QString& path) {
    if (sessionEnded) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Dialogs::PrintWithPreview(QWidget* parent, QPrinter& printer,
                               const std::function<void(QPrinter&)>& paint) {
    if (sessionEnded) {
        return false;
    }
    QPrintPreviewDialog dialog(&printer, parent);
    // The lambda holds paint by reference, which stays valid because the dialog lives only until
    // exec returns in this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    return dialog.exec() == QDialog::Accepted;
}

Dialogs& CurrentDialogs() {
    // Built on the first call and kept for the program's life; used whenever no replacement is
    // installed.
    static Dialogs real;
    return installed != nullptr ? *installed : real;
}

void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

}  // namespace pimvesk
