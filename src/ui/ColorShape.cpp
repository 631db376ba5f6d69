#include "ui/ColorShape.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/Accessibility.h"

namespace pimvesk {

ColorShape::ColorShape(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
}

void ColorShape::SetColor(const QColor& color) {
    if (color != color_) {
        color_ = color;
        UpdateName();
        update();
    }
}

void ColorShape::SetPurpose(const QString& purpose) {
    purpose_ = purpose;
    UpdateName();
}

void ColorShape::UpdateName() {
    if (!purpose_.isEmpty()) {
        setAccessibleName(purpose_ + ' ' + color_.name(QColor::HexRgb).toUpper());
    }
}

void ColorShape::SetOnPress(std::function<void()> onPress) {
    onMouseDown = std::move(onPress);
    // Tab reaches it, a click does not take the focus: the page looks to a
    // mouse user as it always has.
    setFocusPolicy(onMouseDown ? Qt::TabFocus : Qt::NoFocus);
}

void ColorShape::Press() {
    if (onMouseDown) {
        onMouseDown();
    }
}

void ColorShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        // A dashed ring inside the frame, dark on a light colour and light on
        // a dark one.
        QPen pen(color_.lightness() > 127 ? Qt::black : Qt::white, 2);
        pen.setDashPattern({1, 1});
        pen.setCapStyle(Qt::FlatCap);  // square caps would close the gaps
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
    }
}

void ColorShape::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Press();
}

void ColorShape::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (IsPressable()) {
                event->accept();
                Press();
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pimvesk
