// The yardstick for start-up: a bare Qt window holding the same controls as
// the program's, with the same captions and fonts, Qt's translation of its
// dialogs and its hidden second window, but no data, no files and no
// handlers. bare_probe START_NS.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "FirstPaint.h"
#include "ui/QtTranslation.h"

namespace {

// These are the family names used by every Font call below; main maps each one to a substitute
// family before any widget is built.
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");

// The size is set in pixels rather than points, so it does not vary with the screen's DPI.
QFont Font(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Seven columns of week rows, painted cell by cell as the calendar is.
class Grid : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The whole widget is filled black first. Each 48x30 white cell sits on a 49x31 pitch, so
    // one-pixel black gaps remain as grid lines. Row 0 shows " M"; the other rows show row * 7 +
    // col, so row 2, column 3 shows 17.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                const QRect cell(col * 49, row * 31, 48, 30);
                painter.fillRect(cell, Qt::white);
                painter.setPen(Qt::black);
                painter.drawText(cell.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                 row == 0 ? QStringLiteral(" M") : QString::number(row * 7 + col));
            }
        }
    }
};

// Two coloured squares and their names, painted.
class Legend : public QLabel {
public:
    // The caption is handed to QLabel, but the paintEvent below draws the widget by itself.
    explicit Legend(QWidget* parent) : QLabel("色の説明: 生理日、危険日・排卵日", parent) {}

protected:
    // Each name gets a gray 17x15 square with a 16x14 outline, and its text starts 21 px to the
    // right. x then advances by 21, plus the text's width, plus a 14 px gap.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int x = 0;
        for (const char* name : {"生理日", "危険日・排卵日"}) {
            painter.fillRect(QRect(x, 2, 17, 15), Qt::gray);
            painter.drawRect(QRect(x, 2, 16, 14));
            painter.drawText(QRect(x + 21, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                             name);
            x += 21 + painter.fontMetrics().horizontalAdvance(name) + 14;
        }
    }
};

// Only a position is given; adjustSize then sizes the label to fit its text.
QLabel* Label(const QString& text, int x, int y, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// A boxed frame that fills its background, used for the colour squares on the options page and in
// the memo dialog.
QFrame* Shape(QRect place, QWidget* parent) {
    auto* shape = new QFrame(parent);
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    shape->setGeometry(place);
    return shape;
}

void BuildCalendar(QWidget* tab) {
    // The zero margins let the image widget fill the tab; everything inside image is placed by
    // absolute geometry.
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new QWidget;
    image->setAutoFillBackground(true);
    layout->addWidget(image);
    auto* title = new QLabel("2026/12", image);
    title->setGeometry(152, 40, 153, 23);
    title->setFont(Font(kPMincho, 23, true));
    auto* prev = new QLabel("←", image);
    prev->setGeometry(56, 40, 62, 15);
    prev->setFont(Font(kPGothic, 20));
    auto* next = new QLabel("→", image);
    next->setGeometry(336, 40, 63, 15);
    next->setFont(Font(kPGothic, 20, true));
    auto* grid = new Grid(image);
    // 342x216 holds seven 49-px columns and seven 31-px rows, the last cells ending one pixel
    // short of the edge.
    grid->setGeometry(56, 64, 342, 216);
    grid->setFont(Font(kGothic, 27, true));
    // The line under the grid and the legend of the colours.
    (new QLabel("周期 13 日目 ・ 次の生理予定日 12/30（水）まで あと 17 日", image))
        ->setGeometry(56, 283, 418, 20);
    (new Legend(image))->setGeometry(56, 304, 418, 20);
}

void BuildDetails(QWidget* tab) {
    Label("Y", 8, 20, tab);
    Label("M", 88, 20, tab);
    Label("D", 152, 20, tab);
    const QRect spins[] = {{24, 16, 57, 23}, {105, 16, 41, 23}, {168, 16, 41, 23}};
    for (const QRect& place : spins) {
        auto* spin = new QSpinBox(tab);
        spin->setGeometry(place);
        // The spin boxes for year, month and day each take 1 to 3000 and show 12.
        spin->setRange(1, 3000);
        spin->setValue(12);
    }
    (new QLineEdit("28", tab))->setGeometry(224, 16, 25, 23);
    Label("Ave.", 250, 20, tab);
    (new QPushButton("この日を追加", tab))->setGeometry(16, 48, 121, 25);
    (new QListWidget(tab))->setGeometry(16, 80, 121, 185);
    (new QPushButton("この日を削除", tab))->setGeometry(16, 272, 121, 25);
    (new QListWidget(tab))->setGeometry(152, 80, 121, 217);
    (new QListWidget(tab))->setGeometry(288, 8, 145, 289);
}

void BuildOptions(QWidget* tab) {
    auto* average = new QGroupBox("平均周期", tab);
    average->setGeometry(16, 24, 161, 89);
    (new QRadioButton("自動計算", average))->setGeometry(8, 22, 145, 24);
    (new QRadioButton("固定 : ", average))->setGeometry(8, 54, 72, 24);
    (new QLineEdit("28", tab))->setGeometry(96, 80, 49, 23);
    Label("排卵日：", 208, 56, tab);
    (new QLineEdit("14", tab))->setGeometry(304, 48, 49, 23);
    Label("生理日数：", 208, 96, tab);
    (new QLineEdit("6", tab))->setGeometry(304, 88, 49, 23);
    (new QPushButton("Save", tab))->setGeometry(384, 48, 75, 25);
    (new QPushButton("About", tab))->setGeometry(384, 88, 75, 25);
    auto* colours = new QGroupBox("色の設定", tab);
    colours->setGeometry(16, 136, 273, 185);
    const char* captions[] = {"背景色", "Period", "危険日", "日付の色", "土曜日", "日曜日"};
    for (int i = 0; i < 6; ++i) {
        // The six captions form two columns of three, at x 16 and x 168. y = 24 + 56 * (i % 3)
        // gives 24, 80 and 136, and each square sits 16 px below its caption.
        const int x = i < 3 ? 16 : 168;
        const int y = 24 + 56 * (i % 3);
        Label(captions[i], x, y, colours);
        Shape({x, y + 16, 65, 25}, colours);
    }
    Label("メモの種類：", 312, 144, tab);
    // The five memo kinds are spaced 32 px apart from y 168, each with its square at x 441.
    for (int k = 0; k < 5; ++k) {
        (new QLineEdit(QString("メモ%1").arg(k + 1), tab))->setGeometry(312, 168 + 32 * k, 121, 23);
        Shape({441, 168 + 32 * k, 25, 25}, tab);
    }
}

// The data page: export and import buttons, the backups list and its three
// buttons, and the options group with its three rows: marks and holidays, the
// reminder, and how it speaks.
void BuildData(QWidget* tab) {
    (new QPushButton("書き出し…", tab))->setGeometry(16, 16, 121, 25);
    (new QPushButton("読み込み…", tab))->setGeometry(152, 16, 121, 25);
    Label("自動バックアップ（閉じるとき・読み込む前・置き換える前）", 16, 52, tab);
    auto* backups = new QListWidget(tab);
    backups->setGeometry(16, 72, 448, 86);
    // The list gets one sample entry so that it paints a row.
    backups->addItem("2024/05/01 12:00:00（閉じたとき）");
    (new QPushButton("合わせて戻す…", tab))->setGeometry(16, 166, 121, 25);
    (new QPushButton("置き換えて戻す…", tab))->setGeometry(152, 166, 121, 25);
    (new QPushButton("削除…", tab))->setGeometry(288, 166, 121, 25);
    auto* group = new QGroupBox("オプション", tab);
    group->setGeometry(16, 204, 448, 112);
    (new QCheckBox("記号を表示", group))->setGeometry(16, 22, 200, 22);
    (new QCheckBox("祝日を表示", group))->setGeometry(224, 22, 200, 22);
    (new QCheckBox("生理予定日の前に知らせる", group))->setGeometry(16, 50, 200, 21);
    auto* days = new QSpinBox(group);
    days->setGeometry(220, 49, 41, 23);
    // The reminder can be set from 1 to 7 days ahead.
    days->setRange(1, 7);
    Label("日前", 268, 53, group);
    (new QCheckBox("通知に内容を出さない", group))->setGeometry(36, 78, 300, 22);
}

// A temperature chart's grid and a cycle of dots, painted when its page is shown.
class TemperatureChart : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Horizontal lines run every 5 px from y 20 to y 125. The 28 dots sit 15 px apart, and days 15
    // to 27 are drawn 30 px higher, giving two levels.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (int y = 20; y < 130; y += 5) {
            painter.drawLine(40, y, width() - 4, y);
        }
        for (int day = 0; day < 28; ++day) {
            painter.drawEllipse(QPoint(44 + day * 15, 90 - (day > 14 ? 30 : 0)), 3, 3);
        }
    }
};

// The 体温 page: the day and the temperature's row, the reason and the signs
// on two rows, what the last action did, the chart and its facts.
void BuildTemperature(QWidget* tab) {
    (new QToolButton(tab))->setGeometry(6, 4, 24, 24);
    (new QLabel("2026/12/13（日）", tab))->setGeometry(30, 4, 120, 24);
    (new QToolButton(tab))->setGeometry(150, 4, 24, 24);
    (new QLabel("体温", tab))->setGeometry(180, 4, 30, 24);
    (new QLineEdit(tab))->setGeometry(212, 4, 58, 24);
    (new QLabel("℃", tab))->setGeometry(272, 4, 16, 24);
    (new QLabel("時刻", tab))->setGeometry(304, 4, 30, 24);
    (new QLineEdit(tab))->setGeometry(336, 4, 50, 24);
    // Each combo gets `items` entries: 未記録 first, then 値1 upwards. For example, items = 3 gives
    // 未記録, 値1, 値2.
    const auto box = [tab](QRect place, int items) {
        auto* combo = new QComboBox(tab);
        combo->setGeometry(place);
        for (int i = 0; i < items; ++i) {
            combo->addItem(i == 0 ? QStringLiteral("未記録") : QString("値%1").arg(i));
        }
    };
    // This first combo, at the row's left, has no caption of its own; the four captions below
    // label the other four combos.
    box({6, 30, 134, 22}, 6);
    const char* captions[] = {"出血", "おりもの", "性交", "排卵検査薬"};
    const QRect places[] = {
        {150, 30, 30, 22}, {280, 30, 58, 22}, {6, 54, 30, 22}, {122, 54, 76, 22}};
    for (int i = 0; i < 4; ++i) {
        (new QLabel(captions[i], tab))->setGeometry(places[i]);
    }
    box({180, 30, 88, 22}, 6);
    box({338, 30, 76, 22}, 5);
    box({36, 54, 72, 22}, 3);
    box({198, 54, 72, 22}, 4);
    (new QCheckBox("服薬", tab))->setGeometry(280, 54, 56, 22);
    (new QCheckBox("通院", tab))->setGeometry(340, 54, 60, 22);
    (new QLabel(tab))->setGeometry(6, 78, 468, 26);
    (new TemperatureChart(tab))->setGeometry(6, 106, 468, 180);
    (new QToolButton(tab))->setGeometry(6, 290, 24, 32);
    auto* facts = new QLabel(tab);
    facts->setGeometry(34, 288, 412, 36);
    facts->setFont(Font(kPGothic, 11));
    (new QToolButton(tab))->setGeometry(450, 290, 24, 32);
}

// The bars of a chart, painted when the page is shown.
class Chart : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // 24 gray bars, each 12 px wide on a 17 px pitch, start at x 40.
        for (int i = 0; i < 24; ++i) {
            painter.fillRect(QRect(40 + i * 17, 40, 12, 80), Qt::gray);
        }
    }
};

void BuildStats(QWidget* tab) {
    const char* captions[] = {
        "周期の数", "平均", "中央値", "最短", "最長", "ばらつき（標準偏差）", "直近6周期の平均"};
    for (int i = 0; i < 7; ++i) {
        // The first five pairs stack in the left column from y 8 to y 88. The last two start again
        // at y 8 in the right column, at x 172, with wider captions; each value label follows its
        // caption.
        const bool left = i < 5;
        const int y = 8 + 20 * (left ? i : i - 5);
        const int x = left ? 12 : 172;
        const int width = left ? 68 : 158;
        (new QLabel(captions[i], tab))->setGeometry(x, y, width, 20);
        (new QLabel("28.4 日", tab))->setGeometry(x + width, y, left ? 78 : 130, 20);
    }
    (new QLabel("今日は周期の 12 日目", tab))->setGeometry(172, 48, 296, 20);
    (new QLabel("次の生理予定日 2026/12/30（あと 18 日）", tab))->setGeometry(172, 68, 296, 20);
    (new QLabel("基礎体温: 体温の上昇が見つかった周期 2 / 3", tab))->setGeometry(172, 88, 296, 20);
    (new QLabel("高温期の長さの平均 13.5 日・低温期と高温期の差の平均 0.40 ℃", tab))
        ->setGeometry(12, 264, 458, 24);
    (new Chart(tab))->setGeometry(8, 112, 462, 150);
    // This hidden, word-wrapping label covers exactly the chart's rectangle.
    auto* missing = new QLabel(tab);
    missing->setGeometry(8, 112, 462, 150);
    missing->setWordWrap(true);
    missing->hide();
    (new QLabel("カレンダー", tab))->setGeometry(12, 294, 72, 23);
    auto* months = new QSpinBox(tab);
    months->setGeometry(84, 294, 48, 23);
    months->setRange(1, 120);
    months->setValue(6);
    (new QLabel("か月分", tab))->setGeometry(136, 294, 60, 23);
    (new QPushButton("PDFに保存…", tab))->setGeometry(256, 293, 104, 25);
    (new QPushButton("印刷…", tab))->setGeometry(366, 293, 104, 25);
}

// The memo dialog, built hidden as the program builds its own.
void BuildMemoDialog(QWidget* dialog) {
    dialog->setWindowTitle("1行メモ");
    dialog->setFont(Font(kPGothic, 15));
    // The dialog gets its own font and place, although it is never shown.
    dialog->setGeometry(290, 275, 371, 248);
    auto* date = new QLabel(dialog);
    date->setGeometry(40, 8, 281, 25);
    date->setFont(Font(kPGothic, 23, true));
    (new QPlainTextEdit(dialog))->setGeometry(40, 40, 281, 97);
    auto* categories = new QComboBox(dialog);
    categories->setGeometry(40, 152, 249, 23);
    for (int k = 0; k < 5; ++k) {
        categories->addItem(QString("メモ%1").arg(k + 1));
    }
    Shape({296, 152, 25, 25}, dialog);
    (new QPushButton("登録", dialog))->setGeometry(40, 184, 75, 25);
    (new QPushButton("削除", dialog))->setGeometry(144, 184, 75, 25);
    (new QPushButton("取り消し", dialog))->setGeometry(248, 184, 75, 25);
}

}  // namespace

int main(int argc, char** argv) {
    // START_NS must be the only argument; otherwise the probe exits with 2 before any Qt set-up.
    if (argc != 2) {
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("PimVesk");
    // The translation is installed before any widget is built, so every text created afterwards
    // can use it.
    pimvesk::InstallQtTranslation(app);
    // The substitutions are registered before any widget exists, so the three families resolve to
    // their substitutes from the first layout on.
    QFont::insertSubstitution(kPGothic, "IPAPGothic");
    QFont::insertSubstitution(kGothic, "IPAGothic");
    QFont::insertSubstitution(kPMincho, "IPAPMincho");
    // FirstPaint receives the same title the window is given below, plus the start time parsed
    // from argv[1]; atoll yields 0 for text that does not parse.
    const pimvesk::bench::FirstPaint firstPaint("Pim * Vesk", std::atoll(argv[1]));

    QWidget window;
    window.setWindowTitle("Pim * Vesk");
    window.setFont(Font(kPGothic, 15));
    window.setFixedSize(482, 356);
    window.move(221, 183);
    // The tab widget is parented to the stack-held window, which owns it and every page.
    auto* pages = new QTabWidget(&window);
    pages->setGeometry(0, 0, 482, 356);
    auto* calendar = new QWidget;
    auto* details = new QWidget;
    auto* options = new QWidget;
    auto* temperature = new QWidget;
    auto* stats = new QWidget;
    // The pages are created without parents and adopted by addTab in a fixed order of six tabs;
    // each is filled only after it is attached.
    pages->addTab(calendar, "カレンダー");
    pages->addTab(details, "詳細");
    pages->addTab(options, "設定");
    pages->addTab(temperature, "体温");
    pages->addTab(stats, "統計");
    auto* data = new QWidget;
    pages->addTab(data, "データ");
    BuildCalendar(calendar);
    BuildDetails(details);
    BuildOptions(options);
    BuildTemperature(temperature);
    BuildStats(stats);
    BuildData(data);
    // A separate top-level window that is built but never shown; it lives until exec returns.
    QWidget memo(nullptr, Qt::Window);
    BuildMemoDialog(&memo);
    // Only the main window is shown; exec runs the event loop until the application quits.
    window.show();
    return QApplication::exec();
}
