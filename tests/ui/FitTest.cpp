// Never clipped: under each style Debian ships for Qt 6, with the system font
// as it is and 1.5 times larger, and at the scale factor ctest runs this under
// (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2), every page of the window (walked
// through the tab widget, so pages added later are covered), the memo dialog
// and the program's own boxes show every text whole and keep every control
// inside its page, at the size the window opens with and larger; and the 体温
// page shows its longest message whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <tuple>

#include "PageDrive.h"
#include "store/Memos.h"
#include "support/CalendarDriver.h"
#include "support/FitCheck.h"
#include "support/FormFixture.h"
#include "support/ModalWatch.h"
#include "ui/Dialogs.h"
#include "ui/TemperaturePage.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

using Look = std::tuple<const char*, bool>;  // style, system font 1.5 times larger

// Two years of starts up to this month, so that every list is full.
std::string Settings() {
    const auto today = WholeDay(Today());
    std::string text = "[date]\r\ncount=26\r\n";
    for (int k = 0; k < 26; ++k) {
        text += std::to_string(k) + "=" + std::to_string(today - 28 * (25 - k) + 3) + "\r\n";
    }
    return text;
}

// The style and the system font for one test, put back after it.
class LookFor {
public:
    LookFor(const char* style, bool largerFont)
        : style_(QApplication::style()->name()), font_(QApplication::font()) {
        QApplication::setStyle(QStyleFactory::create(style));
        if (largerFont) {
            QFont larger = font_;
            if (larger.pixelSize() > 0) {
                larger.setPixelSize(larger.pixelSize() * 3 / 2);
            } else {
                larger.setPointSizeF(larger.pointSizeF() * 1.5);
            }
            QApplication::setFont(larger);
        }
    }
    ~LookFor() {
        QApplication::setFont(font_);
        QApplication::setStyle(QStyleFactory::create(style_));
    }

private:
    QString style_;
    QFont font_;
};

void Settle() {
    for (int k = 0; k < 3; ++k) {
        QApplication::processEvents();
    }
}

QStringList Named(const QString& where, const QStringList& faults) {
    QStringList named;
    for (const QString& fault : faults) {
        named << where + ": " + fault;
    }
    return named;
}

// The program's own boxes, each read while it is up.
QStringList BoxMisfits() {
    QStringList faults;
    const auto check = [&faults](const char* which) {
        test::WhenAModalOpens([&faults, which](QWidget* box) {
            faults << Named(which, test::Misfits(box));
            box->close();
        });
    };
    Dialogs real;
    check("the error box");
    real.ShowError(nullptr, "ファイル /home/her/.local/share/pimvesk/PIMVESK.ini に書き込めません");
    check("the message box");
    real.ShowMessage(nullptr, "PimVesk はすでに起動しています");
    check("the close-time question");
    real.AskSaveFailed(nullptr, "設定を保存できませんでした。\nディスクがいっぱいです");
    check("the confirmation");
    real.AskConfirm(nullptr, "今のデータをバックアップの内容に置き換えますか？", "置き換える");
    check("the import question");
    real.AskOpenPath(nullptr, "読み込み");
    return faults;
}

class Fit : public ::testing::TestWithParam<Look> {};

TEST_P(Fit, EveryPageTheMemoDialogAndTheBoxesShowTheirTextsWhole) {
    const auto [style, largerFont] = GetParam();
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
        GTEST_SKIP() << "no Qt 6 style " << style << " is installed: Debian 12 ships Breeze for "
                     << "Qt 5 only (kde-style-breeze), none for Qt 6";
    }
    const LookFor look(style, largerFont);
    test::FormFixture fixture;
    test::WriteBytes(fixture.SettingsPath(), Settings());
    TForm1& form = fixture.Start();
    Settle();
    const QSize opening = form.size();
    QStringList faults;
    for (const double enlarged : {1.0, 1.6, 2.3}) {
        form.resize(opening * enlarged);
        Settle();
        const QString size = QString("%1×%2").arg(form.width()).arg(form.height());
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.PageControl1->setCurrentIndex(page);
            Settle();
            faults << Named(size + " " + form.PageControl1->tabText(page),
                            test::Misfits(form.PageControl1->widget(page)));
        }
        faults << Named(size + " the window", test::Misfits(&form));
        form.PageControl1->setCurrentWidget(form.CalendarTab);
        Settle();
        test::DoubleClickDay(form, 10);
        Settle();
        EXPECT_TRUE(fixture.memo->isVisible());
        faults << Named(size + " the memo dialog", test::Misfits(fixture.memo.get()));
        fixture.memo->CancelButtonClick();
    }
    faults << BoxMisfits();
    EXPECT_TRUE(faults.isEmpty()) << style << (largerFont ? ", system font ×1.5" : "") << ", "
                                  << faults.size() << " faults:\n"
                                  << faults.join('\n').toStdString();
}

// The longest thing the 体温 page says of what she did: a reading corrected
// and put out of the evaluation, with the disturbance's longest reason.
TEST_P(Fit, TheTemperaturePagesLongestMessageShowsWhole) {
    const auto [style, largerFont] = GetParam();
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
        GTEST_SKIP() << "no Qt 6 style " << style << " is installed";
    }
    const LookFor look(style, largerFont);
    test::FormFixture fixture;
    test::WriteBytes(fixture.SettingsPath(), Settings());
    TForm1& form = fixture.Start();
    form.PageControl1->setCurrentWidget(form.TemperatureTab);
    Settle();
    TemperaturePage& page = *form.TemperatureTab;
    const auto enter = [&page](const char* typed) {
        test::Retype(page.TemperatureEdit, typed);
        QTest::keyClick(page.TemperatureEdit, Qt::Key_Return);
    };
    enter("36.42");
    page.DisturbedBox->setFocus();
    while (page.DisturbedBox->currentText() != QString::fromUtf8("測定時刻のずれ")) {
        ASSERT_LT(page.DisturbedBox->currentIndex(), page.DisturbedBox->count() - 1);
        QTest::keyClick(page.DisturbedBox, Qt::Key_Down);
    }
    enter("36.50");
    ASSERT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    ASSERT_TRUE(page.StatusLabel->text().endsWith(QString::fromUtf8(
        "を 36.42 ℃ から 36.50 ℃ に直しました（測定時刻のずれのため判定に使いません）")))
        << page.StatusLabel->text().toStdString();
    const QSize opening = form.size();
    QStringList faults;
    for (const double enlarged : {1.0, 1.6, 2.3}) {
        form.resize(opening * enlarged);
        Settle();
        faults << Named(QString("%1×%2").arg(form.width()).arg(form.height()),
                        test::Misfits(&page));
    }
    EXPECT_TRUE(faults.isEmpty()) << style << (largerFont ? ", system font ×1.5" : "") << ", "
                                  << faults.size() << " faults:\n"
                                  << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, Fit,
                         ::testing::Combine(::testing::Values("Fusion", "Adwaita", "Adwaita-Dark",
                                                              "Breeze"),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name = std::get<0>(info.param);
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name + (std::get<1>(info.param) ? "LargerFont" : "");
                         });

}  // namespace
}  // namespace pimvesk
