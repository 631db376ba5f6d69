#include "ui/DesignScale.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "ui/TextFit.h"

namespace pimvesk {

namespace {

// Qt's own parts of a composite widget are laid out by the composite.
bool IsQtPart(const QWidget* widget) {
    return widget->objectName().startsWith("qt_");
}

bool IsComposite(const QWidget* widget) {
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           qobject_cast<const QTabWidget*>(widget) != nullptr;
}

int Scaled(int value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}

// Edges scaled, so that neighbours that touched still touch.
QRect Scaled(const QRect& rect, double factor) {
    const int left = Scaled(rect.left(), factor);
    const int top = Scaled(rect.top(), factor);
    return {left, top, Scaled(rect.left() + rect.width(), factor) - left,
            Scaled(rect.top() + rect.height(), factor) - top};
}

// Where the text of a control is anchored, so that growing it keeps the text
// in its place: a centred text grows the control on both sides.
Qt::Alignment TextAlignment(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->alignment();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->alignment();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return spin->alignment();
    }
    if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
        return Qt::AlignLeft | Qt::AlignTop;
    }
    if (qobject_cast<const QCheckBox*>(widget) != nullptr ||
        qobject_cast<const QRadioButton*>(widget) != nullptr ||
        qobject_cast<const QComboBox*>(widget) != nullptr) {
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    return Qt::AlignCenter;  // push buttons
}

// The control's rectangle grown so that its text shows whole, its text where
// it was: a centred text grows it on both sides; a glyph that reaches past
// the edge a label's text is anchored to grows the label that way, its text
// indented back to its place.
QRect GrownToShowItsText(QWidget* widget) {
    const QMargins over = TextOverflow(widget);
    if (over.isNull()) {
        return widget->geometry();
    }
    const Qt::Alignment alignment = TextAlignment(widget);
    // An indent moves a label's text down too when it is aligned to the top or
    // bottom: such a label only grows.
    auto* label =
        (alignment & (Qt::AlignTop | Qt::AlignBottom)) ? nullptr : qobject_cast<QLabel*>(widget);
    QRect rect = widget->geometry();
    int indent = 0;
    if (alignment & Qt::AlignHCenter) {
        const int side = std::max(over.left(), over.right());
        rect.adjust(-side, 0, side, 0);
    } else if (alignment & Qt::AlignRight) {
        rect.adjust(-over.left(), 0, label != nullptr ? over.right() : 0, 0);
        indent = over.right();
    } else {
        rect.adjust(label != nullptr ? -over.left() : 0, 0, over.right(), 0);
        indent = over.left();
    }
    if (label != nullptr && indent > 0) {
        label->setIndent(std::max(0, label->indent()) + indent);
    }
    if (alignment & Qt::AlignVCenter) {
        const int side = std::max(over.top(), over.bottom());
        rect.adjust(0, -side, 0, side);
    } else if (alignment & Qt::AlignBottom) {
        rect.adjust(0, -over.top() - over.bottom(), 0, 0);
    } else {
        rect.adjust(0, 0, 0, over.top() + over.bottom());
    }
    return rect;
}

struct Sibling {
    QWidget* widget;
    QRect before;  // where the design put it at this size
};

int Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

// `moved` went from `before` to where it is: whatever it now overlaps more
// than it did (designed neighbours may touch by a pixel or two), on its row to
// its right or in its column below it, moves as far as it grew that way, and
// so on along.
void MakeRoom(std::vector<Sibling>& siblings, const Sibling& moved, int depth = 0) {
    if (depth > static_cast<int>(siblings.size())) {
        return;
    }
    const QRect now = moved.widget->geometry();
    for (Sibling& other : siblings) {
        if (other.widget == moved.widget || other.widget->isHidden()) {
            continue;
        }
        const QRect place = other.widget->geometry();
        if (Area(now & place) <= Area(moved.before & place) || moved.before.contains(place)) {
            continue;
        }
        const bool sameRow =
            place.top() <= moved.before.bottom() && moved.before.top() <= place.bottom();
        QPoint step;
        if (sameRow && place.left() > moved.before.center().x()) {
            step.setX(now.right() - moved.before.right());
        } else if (!sameRow && place.top() > moved.before.center().y()) {
            step.setY(now.bottom() - moved.before.bottom());
        }
        if (step.x() <= 0 && step.y() <= 0) {
            continue;  // above or to the left: it was there first
        }
        const Sibling pushed{other.widget, place};
        other.widget->move(place.topLeft() + step);
        MakeRoom(siblings, pushed, depth + 1);
    }
}

}  // namespace

void DesignScale::AddRoot(QWidget* root) {
    roots_.emplace_back(root);
    if (root->testAttribute(Qt::WA_SetFont)) {
        fonts_.push_back({root, root->font()});
    }
    Record(root, root, true);
}

void DesignScale::Record(QWidget* root, QWidget* parent, bool onRoot) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || IsQtPart(widget)) {
            continue;
        }
        if (widget->testAttribute(Qt::WA_SetFont)) {
            fonts_.push_back({widget, widget->font()});
        }
        const bool byLayout = parent->layout() != nullptr && parent->layout()->indexOf(widget) >= 0;
        if (!byLayout) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            placed_.push_back({widget, parent, root, widget->geometry(), widget->geometry(),
                               label != nullptr ? label->indent() : -1, onRoot});
        }
        if (!IsComposite(widget)) {
            Record(root, widget, onRoot && byLayout);
        }
    }
}

void DesignScale::Apply(double factor, QPoint offset) {
    if (applied_ && factor == factor_ && offset == offset_) {
        return;
    }
    applied_ = true;
    factor_ = factor;
    offset_ = offset;
    for (const Font& font : fonts_) {
        if (!font.widget) {
            continue;
        }
        QFont scaled = font.design;
        if (scaled.pixelSize() > 0) {
            scaled.setPixelSize(std::max(1, Scaled(scaled.pixelSize(), factor)));
        } else if (scaled.pointSizeF() > 0) {
            scaled.setPointSizeF(scaled.pointSizeF() * factor);
        }
        font.widget->setFont(scaled);
    }
    for (Placed& placed : placed_) {
        if (!placed.widget) {
            continue;
        }
        placed.laidOut =
            Scaled(placed.design, factor).translated(placed.onRoot ? offset : QPoint());
        placed.widget->setGeometry(placed.laidOut);
        if (auto* label = qobject_cast<QLabel*>(placed.widget.data())) {
            label->setIndent(placed.indent);  // as designed, until the fitting
        }
    }
    Fit();
}

void DesignScale::Fit() {
    // Inner containers first: a group box that grew is then made room for.
    std::vector<QWidget*> containers;
    for (const Placed& placed : placed_) {
        if (std::find(containers.begin(), containers.end(), placed.container) == containers.end()) {
            containers.push_back(placed.container);
        }
    }
    for (auto container = containers.rbegin(); container != containers.rend(); ++container) {
        FitChildrenOf(*container);
    }
}

void DesignScale::FitChildrenOf(QWidget* container) {
    std::vector<Sibling> siblings;
    std::vector<Placed*> children;
    for (Placed& placed : placed_) {
        if (placed.container == container && placed.widget) {
            siblings.push_back({placed.widget, placed.laidOut});
            children.push_back(&placed);
        }
    }
    // A page not shown is fitted when it is shown: measuring its texts would
    // load its glyphs at start-up for nothing.
    if (children.empty() || !children.front()->root->isVisible()) {
        return;
    }
    for (Placed* child : children) {
        QWidget* widget = child->widget;
        if (widget->isHidden()) {
            continue;
        }
        const QRect start = widget->geometry();
        // Grown, then measured again: a text centred by its advance may need
        // a second step for a glyph whose ink is wider.
        QRect grown = start;
        for (int step = 0; step < 3; ++step) {
            const QRect next = GrownToShowItsText(widget);
            if (next == widget->geometry()) {
                break;
            }
            grown = next;
            widget->setGeometry(grown);
        }
        // Grown into what lies to its left or above it: it moves away instead.
        for (const Sibling& other : siblings) {
            const QRect place = other.widget->geometry();
            if (other.widget == widget || other.widget->isHidden() || !grown.intersects(place) ||
                start.intersects(place)) {
                continue;
            }
            if (place.right() < start.left()) {
                grown.translate(place.right() + 1 - grown.left(), 0);
            } else if (place.bottom() < start.top()) {
                grown.translate(0, place.bottom() + 1 - grown.top());
            }
        }
        if (grown != start) {
            widget->setGeometry(grown);
        }
        // Against its designed size where it stands now: what grew here, or
        // as a container of its own, makes room.
        MakeRoom(siblings, {widget, QRect(start.topLeft(), child->laidOut.size())});
    }
    // A placed container holds what it holds, with the margin it was designed with.
    const auto self = std::find_if(placed_.begin(), placed_.end(),
                                   [container](const Placed& p) { return p.widget == container; });
    if (self == placed_.end()) {
        return;
    }
    QRect designed;
    QRect held;
    for (const Placed* child : children) {
        if (!child->widget->isHidden()) {
            designed |= child->laidOut;
            held |= child->widget->geometry();
        }
    }
    const QSize margin(std::max(0, self->laidOut.width() - 1 - designed.right()),
                       std::max(0, self->laidOut.height() - 1 - designed.bottom()));
    const QSize needed(held.right() + 1 + margin.width(), held.bottom() + 1 + margin.height());
    if (needed.width() > container->width() || needed.height() > container->height()) {
        container->resize(container->size().expandedTo(needed));
    }
}

QSize DesignScale::DesignedExtentOn(const QWidget* root) const {
    QRect reach;
    for (const Placed& placed : placed_) {
        if (placed.root == root && placed.onRoot && placed.widget && !placed.widget->isHidden()) {
            reach |= placed.design;
        }
    }
    return {reach.right() + 1, reach.bottom() + 1};
}

QSize DesignScale::ExtentOn(const QWidget* root) const {
    QRect reach;
    for (const Placed& placed : placed_) {
        if (placed.root == root && placed.onRoot && placed.widget && !placed.widget->isHidden()) {
            reach |= QRect(placed.widget->mapTo(root, QPoint(0, 0)), placed.widget->size());
        }
    }
    return {reach.right() + 1, reach.bottom() + 1};
}

}  // namespace pimvesk
