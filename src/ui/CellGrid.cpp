/*
 * Implements the calendar's grid widget: fixed-size cells separated by one-pixel lines, painted
 * through the onDrawCell callback, and a current cell held in col_ and row_ that never rests on
 * row 0. The mouse, the keys and the accessibility actions move the current cell through MoveTo.
 * MoveTo clamps the target, calls onSelectCell, repaints the old and new cells and tells a screen
 * reader. keyboardDriven_ records whether keys or the mouse acted last; together with the focus it
 * decides whether the dashed outline is drawn.
 */
#include "ui/CellGrid.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include "ui/Accessibility.h"

namespace pimvesk {

namespace {

constexpr int kLine = 1;  // grid line width

}  // namespace

CellGrid::CellGrid(int columns, int rows, int cellWidth, int cellHeight, QWidget* parent)
    : QWidget(parent),
      columns_(columns),
      rows_(rows),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight) {
    InstallAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect CellGrid::CellRect(int col, int row) const {
    // The stride includes the line after each cell. With a cell width of 60, column 2 starts at x
    // = 122, and the line sits on each cell's right and bottom edges.
    return {col * (cellWidth_ + kLine), row * (cellHeight_ + kLine), cellWidth_, cellHeight_};
}

bool CellGrid::CellAt(const QPoint& point, int& col, int& row) const {
    // Needed because integer division rounds toward zero: x = -5 would otherwise give column 0. A
    // point on a line belongs to the cell on its left or above.
    if (point.x() < 0 || point.y() < 0) {
        return false;
    }
    col = point.x() / (cellWidth_ + kLine);
    row = point.y() / (cellHeight_ + kLine);
    return col < columns_ && row < rows_;
}

void CellGrid::SetHint(const QString& hint) {
    if (hint == toolTip()) {
        return;
    }
    setToolTip(hint);
    // A tooltip already showing is replaced or hidden at once; otherwise the new hint appears on
    // the next hover.
    if (QToolTip::isVisible()) {
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(QCursor::pos(), hint, this);
        }
    }
}

bool CellGrid::ShowsFocusOutline() const {
    return keyboardDriven_ && hasFocus();
}

void CellGrid::SetFocusColor(const QColor& color) {
    if (color != focusColor_) {
        focusColor_ = color;
        // Only the current cell is repainted, since the outline is drawn nowhere else.
        update(CellRect(col_, row_));
    }
}

void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the white fill must cover
    // everything the cells leave.
    painter.fillRect(rect(), Qt::white);  // the grid lines and the space past the cells
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            const QRect cell = CellRect(col, row);
            // Cells outside the damaged area are skipped.
            if (!cell.intersects(event->rect()) || !onDrawCell) {
                continue;
            }
            painter.save();
            // The clip keeps a callback from painting over the neighbouring cells or the grid
            // lines.
            painter.setClipRect(cell);
            onDrawCell(painter, col, row, cell);
            painter.restore();
        }
    }
    if (ShowsFocusOutline()) {
        // Two pixels wide along the cell's edge and dashed, so that it never
        // reads as today's thin solid frame two pixels further in.
        const QRect cell = CellRect(col_, row_);
        QPen pen(focusColor_, 2);
        pen.setDashPattern({2, 1});
        pen.setCapStyle(Qt::FlatCap);  // square caps would close the gaps
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.setClipRect(cell);
        // A two-pixel pen centred on a rectangle inset by one pixel covers exactly the cell's
        // outer two pixels.
        painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
    }
}

void CellGrid::SetCurrentCell(int col, int row) {
    MoveTo(col, row);
}

void CellGrid::MoveTo(int col, int row) {
    // For example, Up from row 1 asks for row 0. That clamps back to row 1, matches the current
    // cell and returns without any callback.
    col = std::clamp(col, 0, columns_ - 1);
    row = std::clamp(row, 1, rows_ - 1);  // row 0 is fixed
    if (col == col_ && row == row_) {
        return;
    }
    if (onSelectCell) {
        // This runs before col_ and row_ change, so during the callback CurrentCol and CurrentRow
        // still give the old cell.
        onSelectCell(col, row);
    }
    update(CellRect(col_, row_));
    col_ = col;
    row_ = row;
    update(CellRect(col_, row_));
    AnnounceCurrent();
}

void CellGrid::ActivateCurrent() {
    // The callback runs even though the cell is unchanged, so the handler sees the cell again just
    // before the double-click action.
    if (onSelectCell) {
        onSelectCell(col_, row_);
    }
    if (onDoubleClick) {
        onDoubleClick();
    }
}

void CellGrid::AnnounceCurrent() {
    if (!QAccessible::isActive() || !hasFocus()) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::Focus);
    // The child index is row-major and includes the header row, matching GridAccessible::child.
    event.setChild(row_ * columns_ + col_);
    QAccessible::updateAccessibility(&event);
}

void CellGrid::SetKeyboardDriven(bool driven) {
    if (driven != keyboardDriven_) {
        keyboardDriven_ = driven;
        update(CellRect(col_, row_));
    }
}

void CellGrid::keyPressEvent(QKeyEvent* event) {
    SetKeyboardDriven(true);
    // The menu key and Shift+F10 open the current cell's menu and never reach onKeyDown.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        event->accept();
        CurrentCellMenu();
        return;
    }
    // onKeyDown sees every other key, and it sees it before an arrow moves the cell.
    if (onKeyDown) {
        onKeyDown(event->key());
    }
    switch (event->key()) {
        case Qt::Key_Left:
            MoveTo(col_ - 1, row_);
            break;
        case Qt::Key_Right:
            MoveTo(col_ + 1, row_);
            break;
        case Qt::Key_Up:
            MoveTo(col_, row_ - 1);
            break;
        case Qt::Key_Down:
            MoveTo(col_, row_ + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            ActivateCurrent();
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
            // These keys are accepted but do nothing here.
            break;  // the handler's; the page around must not take them too
        default:
            // The base class handles or ignores keys not listed above, and the event is not
            // accepted here.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
    SetKeyboardDriven(false);
    int col = 0;
    int row = 0;
    // A left click on the header row does not move the current cell; the base class still gets the
    // press.
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row) &&
        row > 0) {
        MoveTo(col, row);
    }
    QWidget::mousePressEvent(event);
}

void CellGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A menu request from the keyboard opens at the current cell rather than under the mouse.
    if (event->reason() != QContextMenuEvent::Mouse) {
        // The menu key, where the platform sends it as a menu request.
        CurrentCellMenu();
        return;
    }
    int col = 0;
    int row = 0;
    if (onContextMenu && CellAt(event->pos(), col, row)) {
        onContextMenu(col, row, event->globalPos());
    }
}

void CellGrid::CurrentCellMenu() {
    if (onContextMenu) {
        const QRect cell = CellRect(col_, row_);
        // The menu opens at the horizontal middle of the cell's bottom edge, in global
        // coordinates.
        onContextMenu(col_, row_, mapToGlobal(QPoint(cell.center().x(), cell.bottom())));
    }
}

void CellGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClick) {
        onDoubleClick();
    }
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) {
        const QPoint point = event->position().toPoint();
        onMouseMove(point.x(), point.y());
    }
    QWidget::mouseMoveEvent(event);
}

void CellGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Tab, Shift+Tab and shortcuts count as the keys; a mouse click does not. Other reasons keep
    // whichever the last input was.
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            if (onTabIn) {
                onTabIn();
            }
            SetKeyboardDriven(true);
            break;
        case Qt::ShortcutFocusReason:
            SetKeyboardDriven(true);
            break;
        case Qt::MouseFocusReason:
            SetKeyboardDriven(false);
            break;
        default:
            break;  // the window came back, or the program moved the focus here
    }
    // Repaints the current cell whatever the reason, since whether the outline shows depends on
    // the focus.
    update(CellRect(col_, row_));
    // After the focus event Qt sends for the whole grid, so that the cell is
    // what a screen reader reads last.
    if (QAccessible::isActive()) {
        // The zero-delay timer runs after Qt's focus event for the whole grid, so the cell is
        // announced second.
        QTimer::singleShot(0, this, [this] { AnnounceCurrent(); });
    }
}

void CellGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Losing the focus hides the outline, so the cell is repainted without it.
    update(CellRect(col_, row_));
}

}  // namespace pimvesk
