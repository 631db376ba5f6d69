#include "ui/TextFit.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace pimvesk {

namespace {

QString WithoutMnemonics(QString text) {
    return text.replace("&&", QString(QChar(1))).remove('&').replace(QChar(1), '&');
}

// The ink of `text` as Qt lays it out in `area` with `alignment`, against
// `shown`, the part of the control that shows it.
QMargins InkOverflow(const QFont& font, const QRect& area, const QRect& shown,
                     Qt::Alignment alignment, const QString& text) {
    const QFontMetrics metrics(font);
    const QStringList lines = text.split('\n');
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int lineHeight = metrics.height();
    const QRect block =
        QStyle::alignedRect(Qt::LeftToRight, alignment,
                            QSize(widest, lineHeight * static_cast<int>(lines.size())), area);
    QRect ink;
    for (int k = 0; k < lines.size(); ++k) {
        if (lines[k].trimmed().isEmpty()) {
            continue;
        }
        const QRect line = QStyle::alignedRect(
            Qt::LeftToRight, alignment & Qt::AlignHorizontal_Mask,
            QSize(metrics.horizontalAdvance(lines[k]), lineHeight),
            QRect(block.left(), block.top() + k * lineHeight, widest, lineHeight));
        ink |= metrics.tightBoundingRect(lines[k]).translated(line.left(),
                                                              line.top() + metrics.ascent());
    }
    if (ink.isNull()) {
        return {};
    }
    return {std::max(0, shown.left() - ink.left()), std::max(0, shown.top() - ink.top()),
            std::max(0, ink.right() - shown.right()), std::max(0, ink.bottom() - shown.bottom())};
}

QMargins InkOverflow(const QFont& font, const QRect& area, Qt::Alignment alignment,
                     const QString& text) {
    return InkOverflow(font, area, area, alignment, text);
}

QMargins Widest(const QMargins& a, const QMargins& b) {
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()),
            std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())};
}

QMargins LabelOverflow(const QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
        return {};
    }
    if (label->wordWrap()) {
        return {0, 0, 0, std::max(0, label->heightForWidth(label->width()) - label->height())};
    }
    // Laid out in its contents less its indent on the side it is aligned to,
    // drawn anywhere in its own rectangle.
    const int margin = label->margin();
    QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0) {
        indent = QFontMetrics(label->font()).horizontalAdvance('x') / 2 - margin;
    }
    if (indent > 0) {
        const Qt::Alignment align = label->alignment();
        area.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                    align & Qt::AlignRight ? -indent : 0, align & Qt::AlignBottom ? -indent : 0);
    }
    const QString text =
        label->buddy() != nullptr ? WithoutMnemonics(label->text()) : label->text();
    return InkOverflow(label->font(), area, label->rect(), label->alignment(), text);
}

QMargins ButtonOverflow(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    const QRect area = button->style()->subElementRect(contents, &option, button);
    return InkOverflow(button->font(), area, alignment, WithoutMnemonics(button->text()));
}

QMargins GroupTitleOverflow(const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect area = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, group);
    return InkOverflow(group->font(), area, Qt::AlignLeft | Qt::AlignVCenter,
                       WithoutMnemonics(group->title()));
}

// A line edit lays its text out within the style's contents less its text
// margins and two pixels across, one down, and shows it within the contents
// less the text margins, inside its own `bounds`. Empty, it shows its
// placeholder there, cut short with "…" when its advance is wider: the field
// is fitted to both, so that it keeps its size as she types or clears it.
QMargins LineEditOverflow(const QLineEdit* edit, const QRect& contents, const QRect& bounds) {
    const QRect inner = contents.marginsRemoved(edit->textMargins());
    const QRect line = inner.adjusted(2, 1, -2, -1);
    QMargins overflow =
        InkOverflow(edit->font(), line, inner & bounds, edit->alignment(), edit->displayText());
    const QString placeholder = edit->placeholderText();
    if (!placeholder.isEmpty()) {
        overflow = Widest(overflow, InkOverflow(edit->font(), line, inner & bounds,
                                                edit->alignment(), placeholder));
        // Cut by its fractional advance, as Qt elides it. A field grows away
        // from the side its text is anchored to, a centred one on both: on
        // that side the line gains what it lacks.
        int lacking = static_cast<int>(
                          std::ceil(QFontMetricsF(edit->font()).horizontalAdvance(placeholder))) -
                      line.width();
        if (edit->alignment() & Qt::AlignHCenter) {
            lacking = (lacking + 1) / 2;
        }
        overflow.setLeft(std::max(overflow.left(), lacking));
        overflow.setRight(std::max(overflow.right(), lacking));
    }
    return overflow;
}

QMargins EditOverflow(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.state |= QStyle::State_Sunken;
    return LineEditOverflow(
        edit, edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit),
        edit->rect());
}

QMargins SpinOverflow(const QAbstractSpinBox* spin) {
    const auto* field = spin->findChild<const QLineEdit*>("qt_spinbox_lineedit");
    if (field == nullptr) {
        return {};
    }
    // Where the style puts the field for the spin box's size now (the field
    // itself follows only once the spin box is shown); it has no frame.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect place = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                      QStyle::SC_SpinBoxEditField, spin);
    return LineEditOverflow(field, place, place);
}

QMargins ComboOverflow(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    // The label is drawn within the edit field less the combo's frame on each
    // side (Adwaita insets it so; no style draws it wider).
    const int frame = combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, combo);
    const QRect area =
        combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .adjusted(frame, 0, -frame, 0);
    QMargins overflow;
    for (int k = 0; k < combo->count(); ++k) {
        overflow = Widest(
            overflow,
            InkOverflow(combo->font(), area, Qt::AlignLeft | Qt::AlignVCenter, combo->itemText(k)));
    }
    return overflow;
}

}  // namespace

QMargins TextOverflow(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return LabelOverflow(label);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return ButtonOverflow(button);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return GroupTitleOverflow(group);
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return SpinOverflow(spin);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return EditOverflow(edit);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return ComboOverflow(combo);
    }
    return {};
}

}  // namespace pimvesk
