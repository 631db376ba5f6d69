// Qt's own dialogs in her language: run under LANG=ja_JP.UTF-8 (ctest sets
// it), the program's real dialogs are opened, read while they are up, and
// closed: before Qt's translation is installed they speak English, after it
// Japanese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <clocale>
#include <iostream>

#include "support/ModalWatch.h"
#include "ui/Dialogs.h"
#include "ui/QtTranslation.h"

namespace pimvesk {
namespace {

using test::WhenAModalOpens;

// The texts of a box's buttons, in order, without their & marks.
QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    if (const auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : buttons->buttons()) {
            texts << button->text().remove('&');
        }
    }
    return texts;
}

// What the program's own dialogs show, each read while it is up.
struct Seen {
    QStringList messageBox;  // a message box with standard buttons
    QString saveButton;      // the accept button of 書き出し…'s file dialog
    QString openButton;      // the accept button of 読み込み…'s file dialog
    QString colorTitle;      // the colour dialog's title
    QStringList colorButtons;
};

Seen OpenTheDialogs() {
    Seen seen;
    WhenAModalOpens([&seen](QWidget* box) {
        seen.messageBox = ButtonTexts(box);
        box->close();
    });
    QMessageBox box(QMessageBox::Question, "PimVesk", "?", QMessageBox::Ok | QMessageBox::Cancel);
    box.exec();

    Dialogs real;
    WhenAModalOpens([&seen](QWidget* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            seen.saveButton = ButtonTexts(files).value(0);
        }
        dialog->close();
    });
    real.AskSaveFile(nullptr, "書き出し", "pimvesk.json", {"JSON (*.json)"});

    // 読み込み… first asks file or folder; the file's dialog comes next.
    WhenAModalOpens([&seen](QWidget* question) {
        for (QAbstractButton* button : question->findChildren<QAbstractButton*>()) {
            if (button->text() == "ファイル…") {
                WhenAModalOpens([&seen](QWidget* dialog) {
                    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                        seen.openButton = ButtonTexts(files).value(0);
                    }
                    dialog->close();
                });
                button->click();
                return;
            }
        }
        question->close();
    });
    real.AskOpenPath(nullptr, "読み込み");

    WhenAModalOpens([&seen](QWidget* dialog) {
        seen.colorTitle = dialog->windowTitle();
        seen.colorButtons = ButtonTexts(dialog);
        dialog->close();
    });
    QColor chosen;
    real.PickColor(nullptr, Qt::red, chosen);
    return seen;
}

TEST(QtTranslation, TheStandardDialogsSpeakJapaneseUnderAJapaneseLocale) {
    ASSERT_EQ(qgetenv("LANG"), "ja_JP.UTF-8") << "ctest runs this test under LANG=ja_JP.UTF-8";
    ASSERT_EQ(QLocale().name(), "ja_JP");
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + "/qtbase_ja.qm")) {
        GTEST_SKIP() << folder.toStdString()
                     << "/qtbase_ja.qm is missing: qt6-translations-l10n is not installed "
                        "(scripts/test.sh installs it)";
    }
    const char* glibc = std::setlocale(LC_MESSAGES, nullptr);
    std::cout << "C library locale for messages: " << (glibc ? glibc : "?")
              << " (Qt reads LANG itself)\n";

    const Seen english = OpenTheDialogs();
    EXPECT_EQ(english.messageBox, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(english.saveButton, "Save");
    EXPECT_EQ(english.openButton, "Open");
    EXPECT_EQ(english.colorTitle, "Select Color");

    ASSERT_TRUE(InstallQtTranslation(*qApp));
    const Seen japanese = OpenTheDialogs();
    EXPECT_EQ(japanese.messageBox, (QStringList{"OK", "キャンセル"}));
    EXPECT_EQ(japanese.saveButton, "保存(S)");
    EXPECT_EQ(japanese.openButton, "開く(O)");
    EXPECT_NE(japanese.colorTitle, english.colorTitle);
    EXPECT_TRUE(japanese.colorButtons.contains("キャンセル"))
        << japanese.colorButtons.join(" ").toStdString();
    std::cout << "message box: " << japanese.messageBox.join(" | ").toStdString()
              << "\nfile dialogs: " << japanese.saveButton.toStdString() << ", "
              << japanese.openButton.toStdString()
              << "\ncolour dialog: " << japanese.colorTitle.toStdString() << " ("
              << japanese.colorButtons.join(" | ").toStdString() << ")\n";
}

TEST(QtTranslation, NoneForALocaleQtHasNoTranslationFor) {
    QLocale::setDefault(QLocale(QLocale::Swahili, QLocale::Kenya));  // no qtbase_sw.qm
    EXPECT_FALSE(InstallQtTranslation(*qApp));
    QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace pimvesk
