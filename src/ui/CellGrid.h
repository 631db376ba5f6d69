#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace pimvesk {

// A grid of cells that the program paints, standing in for a string grid with
// its own cell drawing switched off: a current cell moved by the mouse and the
// arrow keys (never onto the fixed first row), one-pixel grid lines, and the
// events the calendar needs. Enter and Space on the current cell act as a
// double-click on it. While the keys drive it, the current cell carries a
// dashed outline; screen readers see a table of cells.
class CellGrid : public QWidget {
    Q_OBJECT

public:
    CellGrid(int columns, int rows, int cellWidth, int cellHeight, QWidget* parent = nullptr);

    std::function<void(QPainter& painter, int col, int row, const QRect& rect)> onDrawCell;
    std::function<void(int col, int row)> onSelectCell;
    std::function<void(int key)> onKeyDown;
    std::function<void()> onDoubleClick;
    std::function<void(int x, int y)> onMouseMove;
    // What a screen reader says for a cell; empty for a cell that holds nothing.
    std::function<QString(int col, int row)> onCellName;
    // The context menu of a cell: the one under the mouse's right button, or
    // the current one for the menu key and Shift+F10. `at` is where the menu
    // opens, in global coordinates.
    std::function<void(int col, int row, const QPoint& at)> onContextMenu;
    // The focus came in by Tab or Shift+Tab, before the current cell is shown.
    std::function<void()> onTabIn;

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The cell under a point of the widget, or false when there is none.
    bool CellAt(const QPoint& point, int& col, int& row) const;
    QRect CellRect(int col, int row) const;
    int CurrentCol() const { return col_; }
    int CurrentRow() const { return row_; }
    // Moves the current cell as the keys do (selecting it).
    void SetCurrentCell(int col, int row);
    // The current cell selected again and double-clicked: what Enter does.
    void ActivateCurrent();
    // Whether the current cell's outline shows: the grid has the focus and
    // was last driven by the keys.
    bool ShowsFocusOutline() const;
    void SetFocusColor(const QColor& color);
    // Tells a screen reader which cell is current (after a move, or when the
    // cells' contents changed under it).
    void AnnounceCurrent();
    // The hint of the grid: its tooltip, updated at once if one is showing.
    void SetHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void MoveTo(int col, int row);
    void SetKeyboardDriven(bool driven);
    // The context menu of the current cell, below its middle.
    void CurrentCellMenu();

    int columns_;
    int rows_;
    int cellWidth_;
    int cellHeight_;
    int col_ = 0;
    int row_ = 1;
    bool keyboardDriven_ = false;
    QColor focusColor_ = Qt::black;
};

}  // namespace pimvesk
