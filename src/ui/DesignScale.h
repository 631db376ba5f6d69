#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace pimvesk {

// A design laid out in pixels, shown at any size. Every widget placed by hand
// (with setGeometry, not by a layout) under a root keeps the geometry and
// font it had when the root was added, and is shown at `factor` times them:
// a page built with designed absolute geometry and fonts set on its widgets
// scales with no code of its own. Fonts made at paint time do not: a widget
// that paints text takes it from its own font() so that it scales too.
//
// Then, on a root that is shown, each control whose text the current style
// and font cannot show whole in its place grows until it can (its text keeps
// its place), and whatever it would now overlap on its row, or below it in
// its column, moves along; a group box grows to hold what it holds. A root
// shown later is fitted by laying out again (Invalidate, Apply).
class DesignScale {
public:
    // Records `root`'s font, if set, and everything placed by hand under it
    // (not the parts of Qt's composite widgets). The root itself stays where
    // its parent or layout puts it.
    void AddRoot(QWidget* root);
    // Lays everything out at `factor`; what lies directly on a root (or on a
    // widget a layout places there) is moved by `offset` too.
    // Laying out again at the factor and offset already applied does nothing,
    // until Invalidate (the style or the fonts changed).
    void Apply(double factor, QPoint offset = {});
    void Invalidate() { applied_ = false; }
    double Factor() const { return factor_; }
    // How far the laid-out widgets on `root` reach (its bottom-right corner's
    // size), after Apply.
    QSize ExtentOn(const QWidget* root) const;
    // The same for the design itself.
    QSize DesignedExtentOn(const QWidget* root) const;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QWidget* container;  // the parent it is placed on
        QWidget* root;
        QRect design;
        QRect laidOut;  // the design at the factor applied, before any fitting
        int indent;     // a label's designed indent
        bool onRoot;    // not inside another placed widget
    };
    struct Font {
        QPointer<QWidget> widget;
        QFont design;
    };
    void Record(QWidget* root, QWidget* parent, bool onRoot);
    void Fit();
    void FitChildrenOf(QWidget* container);

    std::vector<QPointer<QWidget>> roots_;
    std::vector<Placed> placed_;  // in the order of a walk from each root
    std::vector<Font> fonts_;
    double factor_ = 1;
    QPoint offset_;
    bool applied_ = false;
};

}  // namespace pimvesk
