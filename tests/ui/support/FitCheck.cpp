#include "support/FitCheck.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace pimvesk::test {

namespace {

QString NameOf(const QWidget* widget, const QString& text) {
    QString name = widget->metaObject()->className();
    if (!text.isEmpty()) {
        name += QString("「%1」").arg(text);
    } else if (!widget->accessibleName().isEmpty()) {
        name += QString("（%1）").arg(widget->accessibleName());
    }
    return name;
}

QString Plain(QString text) {
    return text.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

QString Rect(const QRect& r) {
    return QString("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether `text`, laid out in `font` within `area` as Qt aligns it, keeps its
// ink (each glyph's outline, not its advance) inside `shown`. Empty when it
// fits, else why not.
QString TextFault(const QFont& font, const QRect& area, const QRect& shown, Qt::Alignment alignment,
                  const QString& text) {
    const QFontMetrics metrics(font);
    const QStringList lines = text.split('\n');
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int height = metrics.height() * static_cast<int>(lines.size());
    const QRect placed =
        QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(widest, height), area);
    QRect ink;
    for (int k = 0; k < lines.size(); ++k) {
        if (lines[k].trimmed().isEmpty()) {
            continue;
        }
        // Each line aligned within the block as the block is within the area.
        const int advance = metrics.horizontalAdvance(lines[k]);
        const QRect line = QStyle::alignedRect(
            Qt::LeftToRight, alignment & Qt::AlignHorizontal_Mask, QSize(advance, metrics.height()),
            QRect(placed.left(), placed.top() + k * metrics.height(), widest, metrics.height()));
        ink |= metrics.tightBoundingRect(lines[k]).translated(line.left(),
                                                              line.top() + metrics.ascent());
    }
    if (ink.isNull() || shown.contains(ink)) {
        return {};
    }
    return QString("its text's ink %1 leaves the area that shows it, %2")
        .arg(Rect(ink), Rect(shown));
}

QString TextFault(const QFont& font, const QRect& area, Qt::Alignment alignment,
                  const QString& text) {
    return TextFault(font, area, area, alignment, text);
}

// A line edit draws within the style's contents less its text margins (and
// its own rectangle), placing the text two pixels across and one down inside;
// an empty field shows its placeholder there, cut short with "…" when its
// advance is wider than that line.
QString FieldFault(const QLineEdit* edit, const QRect& contents, const QRect& bounds) {
    const QRect inner = contents.marginsRemoved(edit->textMargins());
    const QRect line = inner.adjusted(2, 1, -2, -1);
    if (!edit->displayText().isEmpty()) {
        return TextFault(edit->font(), line, inner & bounds, edit->alignment(),
                         edit->displayText());
    }
    const QString placeholder = edit->placeholderText();
    // Cut by its fractional advance, as Qt elides it.
    const int advance =
        static_cast<int>(std::ceil(QFontMetricsF(edit->font()).horizontalAdvance(placeholder)));
    if (advance > line.width()) {
        return QString("its placeholder needs %1 px across, the field shows %2 (cut with …)")
            .arg(advance)
            .arg(line.width());
    }
    const QString fault =
        TextFault(edit->font(), line, inner & bounds, edit->alignment(), placeholder);
    return fault.isEmpty() ? fault : "its placeholder: " + fault;
}

QRect LineEditContents(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
}

QString ButtonFault(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        element = QStyle::SE_CheckBoxContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        element = QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault()) {
            option.features |= QStyleOptionButton::DefaultButton;
        }
        if (push->isFlat()) {
            option.features |= QStyleOptionButton::Flat;
        }
    }
    const QRect area = button->style()->subElementRect(element, &option, button);
    return TextFault(button->font(), area, alignment, Plain(button->text()));
}

QString GroupBoxFault(const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    const QRect area = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, group);
    return TextFault(group->font(), area, Qt::AlignLeft | Qt::AlignVCenter, Plain(group->title()));
}

QString ComboFault(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    // The label is drawn within the edit field less the combo's frame on each
    // side (Adwaita insets it so; no style draws it wider).
    const int frame = combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, combo);
    const QRect area =
        combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .adjusted(frame, 0, -frame, 0);
    // Every choice is shown there once chosen.
    for (int k = 0; k < combo->count(); ++k) {
        const QString fault =
            TextFault(combo->font(), area, Qt::AlignLeft | Qt::AlignVCenter, combo->itemText(k));
        if (!fault.isEmpty()) {
            return combo->itemText(k) + ": " + fault;
        }
    }
    return {};
}

// Every tab lies whole in the bar, none behind its scroll buttons: a tab she
// must scroll to is cut until she does.
QString TabsFault(const QTabBar* tabs) {
    QRect shown = tabs->rect();
    for (const QWidget* button : tabs->findChildren<const QWidget*>()) {
        if (button->isVisibleTo(tabs)) {
            return QString(
                       "its tabs scroll (a scroll button shows): they need %1 px across, the "
                       "bar has %2")
                .arg(tabs->sizeHint().width())
                .arg(tabs->width());
        }
    }
    for (int k = 0; k < tabs->count(); ++k) {
        if (!shown.contains(tabs->tabRect(k))) {
            return QString("%1: the tab %2 leaves the bar %3")
                .arg(tabs->tabText(k), Rect(tabs->tabRect(k)), Rect(shown));
        }
    }
    for (int k = 0; k < tabs->count(); ++k) {
        QStyleOptionTab option;
        option.initFrom(tabs);
        option.rect = tabs->tabRect(k);
        option.text = tabs->tabText(k);
        option.shape = tabs->shape();
        const QRect area = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
        const QString fault =
            TextFault(tabs->font(), area, Qt::AlignCenter, Plain(tabs->tabText(k)));
        if (!fault.isEmpty()) {
            return tabs->tabText(k) + ": " + fault;
        }
    }
    return {};
}

QString ListFault(const QListWidget* list) {
    const int viewport = list->viewport()->width();
    for (int k = 0; k < list->count(); ++k) {
        const int needed = list->sizeHintForRow(k) >= 0
                               ? QFontMetrics(list->font()).horizontalAdvance(list->item(k)->text())
                               : 0;
        // The item's text and the margins a list keeps on each side of it.
        const int margin =
            list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        if (needed + 2 * margin > viewport) {
            return QString("line 「%1」 needs %2 px across, the list shows %3")
                .arg(list->item(k)->text())
                .arg(needed + 2 * margin)
                .arg(viewport);
        }
    }
    return {};
}

// The fault of the text of one control, and the text that names it.
QString TextFaultOf(QWidget* widget, QString& text) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
        if (text.isEmpty() || label->textFormat() == Qt::RichText) {
            return {};
        }
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            return needed > label->height()
                       ? QString("its wrapped text needs %1 px down, it has %2")
                             .arg(needed)
                             .arg(label->height())
                       : QString();
        }
        // Laid out in its contents less its indent on the side it is aligned
        // to (as QLabel lays it out), drawn anywhere in its own rectangle.
        const int margin = label->margin();
        QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0) {
            indent = QFontMetrics(label->font()).horizontalAdvance('x') / 2 - margin;
        }
        const Qt::Alignment align = label->alignment();
        if (indent > 0) {
            area.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                        align & Qt::AlignRight ? -indent : 0,
                        align & Qt::AlignBottom ? -indent : 0);
        }
        return TextFault(label->font(), area, label->rect(), align, Plain(text));
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
        return ButtonFault(button);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
        return GroupBoxFault(group);
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        const auto* field = spin->findChild<const QLineEdit*>("qt_spinbox_lineedit");
        if (field == nullptr) {
            return {};
        }
        text = field->displayText();
        // The field has no frame: its contents are its own rectangle.
        return FieldFault(field, field->rect(), field->rect());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        text = edit->displayText().isEmpty() ? edit->placeholderText() : edit->displayText();
        return FieldFault(edit, LineEditContents(edit), edit->rect());
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        text = combo->currentText();
        return ComboFault(combo);
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        return TabsFault(tabs->tabBar());
    }
    if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
        return ListFault(list);
    }
    return {};
}

// Qt's own parts of a composite control: checked as the composite.
bool IsQtPart(const QWidget* widget) {
    return widget->objectName().startsWith("qt_");
}

bool IsComposite(const QWidget* widget) {
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           qobject_cast<const QTabWidget*>(widget) != nullptr;
}

// Whether two controls of one parent cover each other: one that grew to hold
// its text must have moved what follows. A control lying wholly on another (a
// field on a group box beside it) is placed there, and an overlap thinner than
// a tenth of the two across it is where designed neighbours touch.
bool Cover(const QRect& a, const QRect& b) {
    const QRect shared = a & b;
    if (shared.isEmpty() || a.contains(b) || b.contains(a)) {
        return false;
    }
    return shared.width() > std::min(a.width(), b.width()) / 10 &&
           shared.height() > std::min(a.height(), b.height()) / 10;
}

void OverlapFaults(QWidget* root, QWidget* parent, QStringList& faults) {
    QList<QWidget*> shown;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && !IsQtPart(widget) &&
            widget->isVisibleTo(root)) {
            shown << widget;
        }
    }
    for (qsizetype a = 0; a < shown.size(); ++a) {
        for (qsizetype b = a + 1; b < shown.size(); ++b) {
            if (Cover(shown[a]->geometry(), shown[b]->geometry())) {
                faults << QString("%1 at %2 and %3 at %4 overlap")
                              .arg(NameOf(shown[a], {}), Rect(shown[a]->geometry()),
                                   NameOf(shown[b], {}), Rect(shown[b]->geometry()));
            }
        }
    }
}

void Walk(QWidget* root, QWidget* parent, QStringList& faults) {
    OverlapFaults(root, parent, faults);
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || IsQtPart(widget) ||
            !widget->isVisibleTo(root)) {
            continue;
        }
        QString text;
        const QString fault = TextFaultOf(widget, text);
        const QString name = NameOf(widget, Plain(text));
        if (!fault.isEmpty()) {
            faults << name + ": " + fault;
        }
        const QRect inParent = widget->geometry();
        if (!parent->rect().contains(inParent)) {
            faults << QString("%1 at %2 leaves its parent (%3)")
                          .arg(name, Rect(inParent), Rect(parent->rect()));
        } else {
            const QRect inRoot(widget->mapTo(root, QPoint(0, 0)), widget->size());
            if (!root->rect().contains(inRoot)) {
                faults << QString("%1 at %2 leaves the page (%3)")
                              .arg(name, Rect(inRoot), Rect(root->rect()));
            }
        }
        if (!IsComposite(widget)) {
            Walk(root, widget, faults);
        }
    }
}

}  // namespace

QStringList Misfits(QWidget* root) {
    QStringList faults;
    Walk(root, root, faults);
    return faults;
}

}  // namespace pimvesk::test
