#include "ui/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

namespace pimvesk {

namespace {

Dialogs* installed = nullptr;

}  // namespace

void Dialogs::ShowError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, "PimVesk", text, QMessageBox::Ok, parent);
    box.exec();
}

void Dialogs::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "PimVesk", text, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::PickColor(QWidget* parent, const QColor& initial, QColor& chosen) {
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid()) {
        return false;
    }
    chosen = color;
    return true;
}

Dialogs::SaveFailedChoice Dialogs::AskSaveFailed(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, "PimVesk", text, QMessageBox::NoButton, parent);
    QPushButton* retry = box.addButton("もう一度保存", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("保存せずに終了", QMessageBox::DestructiveRole);
    box.addButton("終了しない", QMessageBox::RejectRole);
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

std::optional<QString> Dialogs::AskSaveFileName(QWidget* parent, const QString& title,
                                                const QString& suggested, const QString& filter,
                                                const QString& suffix) {
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

bool Dialogs::PrintWithPreview(QWidget* parent, QPrinter& printer,
                               const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    return dialog.exec() == QDialog::Accepted;
}

Dialogs& CurrentDialogs() {
    static Dialogs real;
    return installed != nullptr ? *installed : real;
}

void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

}  // namespace pimvesk
