// The window that grows: the design scaled to the window's size, the least
// size that holds it and the whole tab bar with the style's metrics, the size
// she left it at, and its place wholly on the screen it opens on.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/Guard.h"
#include "ui/veskForm.h"

namespace pimvesk {

namespace {

constexpr QSize kDesignSize(kDesignWidth, kDesignHeight);

QRect AvailableFor(const QWidget* window) {
    const QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (screen == nullptr) {
        screen = window->screen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), kDesignSize);
}

// `place` moved (and cut down to size) so that it lies inside `within`.
QRect Inside(QRect place, const QRect& within) {
    place.setSize(place.size().boundedTo(within.size()));
    place.moveLeft(std::clamp(place.left(), within.left(), within.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), within.top(), within.bottom() + 1 - place.height()));
    return place;
}

}  // namespace

void TForm1::FitDesign() {
    // After a style change the tab bar asks its tab widget to lay it out
    // again by a posted request that may still be waiting: done now, so that
    // what is measured below is this style's bar and pages.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(PageControl1, &layoutRequest);
    // Laid out at the designed size, the pages show how much room this
    // style's tabs, frames and fonts leave them, and how much they need.
    scale_.Invalidate();
    scale_.Apply(1.0);
    const QSize chrome = size() - PageControl1->currentWidget()->size();
    const QSize page = kDesignSize - chrome;
    QSize extra(0, 0);
    for (int k = 0; k < PageControl1->count(); ++k) {
        extra = extra.expandedTo(scale_.ExtentOn(PageControl1->widget(k)) - page);
    }
    // Every tab shows whole, none behind the bar's scroll buttons: the bar
    // has what the tab widget leaves it, and the window grows by what it
    // lacks; the pages are centred in what it adds beyond their own needs.
    const QTabBar* tabs = PageControl1->tabBar();
    const int tabsLack = tabs->sizeHint().width() - tabs->width();
    tabsWidening_ = std::max(0, tabsLack - extra.width());
    extra.setWidth(std::max(extra.width(), tabsLack));
    designMinimum_ = kDesignSize + extra;
    ScaleToWindow();
}

void TForm1::ScaleToWindow() {
    if (!designFitted_) {
        return;
    }
    const double factor = std::min(static_cast<double>(width()) / designMinimum_.width(),
                                   static_cast<double>(height()) / designMinimum_.height());
    // What the proportions leave over goes evenly to both sides.
    const QPoint offset(
        static_cast<int>(
            std::lround((width() - (designMinimum_.width() - tabsWidening_) * factor) / 2)),
        static_cast<int>(std::lround((height() - designMinimum_.height() * factor) / 2)));
    scale_.Apply(factor, offset);
}

void TForm1::PlaceOnScreen() {
    const QRect available = AvailableFor(this);
    // Never smaller than the design, unless the screen itself is.
    setMinimumSize(designMinimum_.boundedTo(available.size()));
    const QSize wanted = QSize(S.Extra.WindowWidth, S.Extra.WindowHeight)
                             .expandedTo(designMinimum_)
                             .boundedTo(available.size());
    setGeometry(Inside(QRect(pos(), wanted), available));
    if (S.Extra.Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // The window manager's frame comes once the window is up.
    QTimer::singleShot(0, this, [this] { Guarded(this, [this] { KeepOnScreen(); }); });
}

void TForm1::KeepOnScreen() {
    if (isMaximized() || isFullScreen()) {
        return;
    }
    const QRect available = AvailableFor(this);
    const QRect frame = frameGeometry();
    if (available.contains(frame)) {
        return;
    }
    const QRect inside = Inside(frame, available);
    const QSize frameMargins = frame.size() - size();
    resize((inside.size() - frameMargins).expandedTo(minimumSize()));
    move(inside.topLeft());
}

void TForm1::RememberWindowSize() {
    S.Extra.Maximized = isMaximized();
    const QSize size = S.Extra.Maximized ? normalGeometry().size() : this->size();
    if (!designFitted_ || size.isEmpty()) {
        return;  // never shown, or never shown unmaximized: what was stored stays
    }
    // The size it opens with by itself is remembered as no size of hers.
    const QSize kept = size == designMinimum_ ? kDesignSize : size;
    S.Extra.WindowWidth = std::clamp(kept.width(), kDesignWidth, kMaxWindowSide);
    S.Extra.WindowHeight = std::clamp(kept.height(), kDesignHeight, kMaxWindowSide);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScaleToWindow();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange && designFitted_) {
        // Once every widget has taken the new style: the tab widget lays out
        // its bar and pages again on its own StyleChange, which may come later.
        QTimer::singleShot(0, this, [this] {
            Guarded(this, [this] {
                FitDesign();
                setMinimumSize(designMinimum_.boundedTo(AvailableFor(this).size()));
            });
        });
    }
}

}  // namespace pimvesk
