// The window that grows: at its designed size nothing moves, larger every
// page scales in proportion (controls, fonts, the grid's cells, the lists'
// lines) and so does the memo dialog, it is never smaller than the design, its
// size is kept, and it opens wholly on the screen it opens on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <iostream>
#include <map>

#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "support/StoredSettings.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

void Settle() {
    for (int k = 0; k < 3; ++k) {
        QApplication::processEvents();
    }
}

// Every widget placed by hand on the pages, with its geometry and its font's
// pixel size as built, before the window is first shown.
struct Built {
    QRect geometry;
    int pixels;
};

std::map<QWidget*, Built> AsBuilt(TForm1& form) {
    std::map<QWidget*, Built> built;
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        QWidget* root = form.PageControl1->widget(page);
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            QWidget* parent = widget->parentWidget();
            bool qtPart = false;  // a part of a composite widget, laid out by it
            for (QWidget* up = widget; up != root; up = up->parentWidget()) {
                qtPart = qtPart || up->objectName().startsWith("qt_");
            }
            if (qtPart || widget->isWindow() ||
                (parent->layout() != nullptr && parent->layout()->indexOf(widget) >= 0)) {
                continue;
            }
            built[widget] = {widget->geometry(), widget->font().pixelSize()};
        }
    }
    return built;
}

std::string Name(QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (const auto* label = qobject_cast<QLabel*>(widget)) {
        name += " " + label->text().toStdString();
    }
    return name + " " + widget->accessibleName().toStdString();
}

QRect Times(const QRect& rect, double factor) {
    return {static_cast<int>(rect.x() * factor), static_cast<int>(rect.y() * factor),
            static_cast<int>(rect.width() * factor), static_cast<int>(rect.height() * factor)};
}

class WindowSize : public ::testing::Test {
protected:
    void SetUp() override { test::WriteBytes(fixture.SettingsPath(), settings); }

    test::FormFixture fixture;
    std::string settings = "[date]\r\ncount=2\r\n0=46300\r\n1=46328\r\n";
};

TEST_F(WindowSize, AtTheDesignedSizeNothingMoves) {
    fixture.form = std::make_unique<TForm1>(fixture.ProgramPath());
    TForm1& form = *fixture.form;
    const std::map<QWidget*, Built> built = AsBuilt(form);
    ASSERT_GT(built.size(), 60u);
    form.show();
    Settle();
    EXPECT_EQ(form.size(), QSize(482, 356));
    EXPECT_EQ(form.DesignFactor(), 1.0);
    QStringList grown;
    for (const auto& [widget, as] : built) {
        SCOPED_TRACE(Name(widget));
        const QRect now = widget->geometry();
        EXPECT_EQ(widget->font().pixelSize(), as.pixels);
        // In its place; at most a pixel or two larger where a glyph was cut.
        EXPECT_TRUE(now.contains(as.geometry));
        EXPECT_LE(as.geometry.left() - now.left(), 1);
        EXPECT_LE(as.geometry.top() - now.top(), 1);
        EXPECT_LE(now.right() - as.geometry.right(), 2);
        EXPECT_LE(now.bottom() - as.geometry.bottom(), 2);
        if (now != as.geometry) {
            grown << QString::fromStdString(Name(widget));
        }
    }
    // What a glyph outgrew by a pixel or two (its ink was cut before).
    std::cout << "grown at the designed size: " << grown.join(", ").toStdString() << "\n";
}

TEST_F(WindowSize, LargerEveryPageScalesInProportion) {
    fixture.form = std::make_unique<TForm1>(fixture.ProgramPath());
    TForm1& form = *fixture.form;
    const std::map<QWidget*, Built> built = AsBuilt(form);
    fixture.memo = std::make_unique<TMemoForm>(&form);
    form.AttachMemoForm(fixture.memo.get());
    form.show();
    Settle();
    const QRect cell = form.CalendarGrid->CellRect(3, 2);
    const int line = form.PastBox->visualItemRect(form.PastBox->item(0)).height();
    form.resize(964, 712);  // twice the design
    Settle();
    EXPECT_DOUBLE_EQ(form.DesignFactor(), 2.0);
    for (const auto& [widget, as] : built) {
        SCOPED_TRACE(Name(widget));
        const QRect now = widget->geometry();
        const QRect twice = Times(as.geometry, 2);
        EXPECT_NEAR(now.left(), twice.left(), 2);
        EXPECT_NEAR(now.top(), twice.top(), 2);
        EXPECT_GE(now.width(), twice.width() - 1);
        EXPECT_GE(now.height(), twice.height() - 1);
        EXPECT_LE(now.width(), twice.width() + 4);
        EXPECT_LE(now.height(), twice.height() + 4);
        if (as.pixels > 0) {
            EXPECT_EQ(widget->font().pixelSize(), as.pixels * 2);
        }
    }
    EXPECT_EQ(form.font().pixelSize(), 30);  // the tabs' and every inheriting control's
    EXPECT_NEAR(form.CalendarGrid->CellRect(3, 2).width(), cell.width() * 2, 2);
    EXPECT_NEAR(form.CalendarGrid->CellRect(3, 2).height(), cell.height() * 2, 2);
    EXPECT_NEAR(form.PastBox->visualItemRect(form.PastBox->item(0)).height(), line * 2, 1);

    // The memo dialog opens as large as the window shows the design.
    form.PageControl1->setCurrentWidget(form.CalendarTab);
    Settle();
    test::DoubleClickDay(form, 10);
    Settle();
    ASSERT_TRUE(fixture.memo->isVisible());
    EXPECT_EQ(fixture.memo->size(), QSize(742, 496));
    fixture.memo->CancelButtonClick();

    // Wider than the design's proportions: the pages centred, as large as the
    // height allows.
    form.resize(1400, 712);
    Settle();
    EXPECT_DOUBLE_EQ(form.DesignFactor(), 2.0);
    const QRect grid(form.CalendarGrid->mapTo(&form, QPoint()), form.CalendarGrid->size());
    const int page = form.CalendarTab->mapTo(&form, QPoint()).x();
    EXPECT_NEAR(grid.center().x(), page + (1400 - 964) / 2 + (56 + 171) * 2, 2);
}

TEST_F(WindowSize, NeverSmallerThanTheDesign) {
    TForm1& form = fixture.Start();
    Settle();
    EXPECT_EQ(form.minimumSize(), QSize(482, 356));
    form.resize(300, 200);
    Settle();
    EXPECT_EQ(form.size(), QSize(482, 356));
}

// A style changed while the window is up (her desktop's theme switched)
// gives the least size a window started under it has: every tab whole.
TEST_F(WindowSize, AStyleChangedWhileItIsUpGivesTheLeastSizeOfThatStyle) {
    if (!QStyleFactory::keys().contains("Adwaita", Qt::CaseInsensitive)) {
        GTEST_SKIP() << "no Qt 6 style Adwaita is installed (adwaita-qt6)";
    }
    const QString design = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create("Adwaita"));
    fixture.Start();
    Settle();
    const QSize started = fixture.form->DesignMinimum();
    ASSERT_TRUE(fixture.Close());
    QApplication::setStyle(QStyleFactory::create(design));

    TForm1& form = fixture.Start();
    Settle();
    EXPECT_EQ(form.minimumSize(), QSize(482, 356));
    QApplication::setStyle(QStyleFactory::create("Adwaita"));
    Settle();
    EXPECT_EQ(form.DesignMinimum(), started);
    EXPECT_EQ(form.minimumSize(), started);
    const QTabBar* tabs = form.PageControl1->tabBar();
    EXPECT_GE(tabs->width(), tabs->sizeHint().width());
    QApplication::setStyle(QStyleFactory::create(design));
    Settle();
    EXPECT_EQ(form.minimumSize(), QSize(482, 356));
}

TEST_F(WindowSize, TheSizeSheLeftItAtIsKept) {
    TForm1& form = fixture.Start();
    form.resize(800, 600);
    Settle();
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "width"), "800");
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "height"), "600");
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "maximized"), "0");

    TForm1& again = fixture.Start();
    Settle();
    EXPECT_EQ(again.size(), QSize(800, 600));
    again.showMaximized();
    Settle();
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "maximized"), "1");
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "width"), "800");

    TForm1& third = fixture.Start();
    Settle();
    EXPECT_TRUE(third.isMaximized());
}

// Run by ctest on a screen of 1280 × 800 at each scale factor: the window,
// at its remembered size and its designed place, opens wholly on it.
TEST_F(WindowSize, OpensWhollyOnItsScreen) {
    for (const char* stored : {"", "[extra]\r\nwidth=1500\r\nheight=1000\r\n"}) {
        SCOPED_TRACE(stored);
        test::WriteBytes(fixture.SettingsPath(), settings + stored);
        TForm1& form = fixture.Start();
        Settle();
        const QRect screen = form.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
            << form.frameGeometry().width() << "×" << form.frameGeometry().height() << " on "
            << screen.width() << "×" << screen.height();
        EXPECT_GE(form.width(), std::min(482, screen.width()));
        ASSERT_TRUE(fixture.Close());
    }
}

}  // namespace
}  // namespace pimvesk
