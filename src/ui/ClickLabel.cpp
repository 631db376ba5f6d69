/*
 * A QLabel that runs its onClick callback when the left button is released over it, or when Space,
 * Return or Enter is pressed while it holds the Tab focus; both routes go through Press, which
 * does nothing while onClick is empty. With the focus it draws a dotted frame in the text colour
 * over the label's painting.
 */
#include "ui/ClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/Accessibility.h"

namespace pimvesk {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    InstallAccessibility();
    // Tab only: a click leaves the focus where it was, as it always has.
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::Press() {
    if (onClick) {
        onClick();
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the label, so dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Press();
    }
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            Press();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace pimvesk
