/*
 * Registers a Qt accessibility factory that gives screen readers interfaces for three of the
 * program's widget classes: the cell grid becomes a table of cell interfaces, and the colour
 * shapes and click labels become buttons with a press action. GridAccessible makes each
 * CellAccessible on first request, registers it with QAccessible and keeps its id under the index
 * row * columns + col, deleting them all in its destructor. A cell holds a QPointer to the grid,
 * so once the grid is gone it reports itself invalid and answers with empty values. Grid row 0,
 * the weekday names, serves as the column headers, so the table interface counts only the rows
 * below it. A cell's actions go through CellGrid::SetCurrentCell and ActivateCurrent, the same
 * path the keys take.
 */
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "ui/CellGrid.h"
#include "ui/ClickLabel.h"
#include "ui/ColorShape.h"

namespace pimvesk {

namespace {

class GridAccessible;

// One cell of the grid. Cells have no widget of their own: the table makes
// them when a screen reader first asks and deletes them with itself.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
public:
    // `table` is a plain pointer: the table deletes its cells in its own destructor, so it
    // outlives every cell it made.
    CellAccessible(CellGrid* grid, GridAccessible* table, int col, int row)
        : grid_(grid), table_(table), col_(col), row_(row) {}

    // QPointer becomes null when the grid widget is destroyed, so a cell still held by a screen
    // reader turns invalid instead of reaching a dead widget.
    bool isValid() const override { return !grid_.isNull(); }
    // Cells are not QObjects; a screen reader reaches them only through the table's child, cellAt
    // and childAt.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Only the name is answered, and only through the grid's onCellName callback; without that
    // callback every cell has an empty name.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !grid_ || !grid_->onCellName) {
            return {};
        }
        return grid_->onCellName(col_, row_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!grid_) {
            return {};
        }
        // CellRect is in the grid's own coordinates; mapping its top-left corner gives the screen
        // position that accessibility APIs expect, with the size unchanged.
        const QRect cell = grid_->CellRect(col_, row_);
        return {grid_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override {
        return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    // Header cells are neither focusable nor selectable. Only the grid's current cell is selected,
    // and it counts as focused only while the grid itself holds the focus.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!grid_ || !grid_->isVisible()) {
            state.invisible = true;
            return state;
        }
        if (row_ > 0) {
            state.focusable = true;
            state.selectable = true;
            const bool current = col_ == grid_->CurrentCol() && row_ == grid_->CurrentRow();
            state.selected = current;
            state.focused = current && grid_->hasFocus();
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        // Header cells offer no actions. SetCurrentCell clamps row 0 to row 1, so pressing a
        // weekday would act on a day in the first week instead.
        if (type == QAccessible::ActionInterface && row_ > 0) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    // Table cell: the weekday row heads the columns; the weeks are rows 0 to 5.
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    // Shifts by one, so the header row gives -1 and the first week gives 0. For example, grid row
    // 3 reports row 2, and indexOfChild adds the one back.
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // Pressing a day does what Enter on it does: its memo opens.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    // Both actions first make this cell current. When the cell differs from the current one,
    // MoveTo calls onSelectCell and announces it.
    void doAction(const QString& name) override {
        if (!grid_) {
            return;
        }
        grid_->SetCurrentCell(col_, row_);
        if (name == setFocusAction()) {
            // As a screen reader asks: the window comes forward, the keys go to the grid.
            grid_->activateWindow();
            grid_->setFocus(Qt::OtherFocusReason);
        } else if (name == pressAction()) {
            grid_->ActivateCurrent();
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{"Return"} : QStringList{};
    }

private:
    // Tracks the grid's lifetime; every method checks it before touching the widget.
    QPointer<CellGrid> grid_;
    GridAccessible* table_;
    // Grid coordinates, counting the header row as row 0.
    int col_;
    int row_;
};

// The grid as a table. Its children are every cell in row-major order, header row included: with 7
// columns, child 9 is column 2, row 1. The table rows count only the weeks.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(CellGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Deletes every cell interface that Cell registered. Each was made by this table and is
    // referenced nowhere else as an owner.
    ~GridAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    CellGrid* Grid() const { return static_cast<CellGrid*>(widget()); }

    // Returns null outside the grid. Otherwise it returns the cached cell for index row *
    // Columns() + col, or makes and registers that cell once. The const_cast is needed because a
    // cell keeps a non-const table pointer while this lookup is const.
    QAccessibleInterface* Cell(int col, int row) const {
        CellGrid* grid = Grid();
        if (col < 0 || row < 0 || col >= grid->Columns() || row >= grid->Rows()) {
            return nullptr;
        }
        const int index = row * grid->Columns() + col;
        if (const auto found = cells_.constFind(index); found != cells_.cend()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* cell = new CellAccessible(grid, const_cast<GridAccessible*>(this), col, row);
        cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int childCount() const override { return Grid()->Columns() * Grid()->Rows(); }
    QAccessibleInterface* child(int index) const override {
        const int columns = Grid()->Columns();
        // A negative index gives null. An index past the end gives a row at or beyond Rows(),
        // which Cell rejects.
        return index < 0 ? nullptr : Cell(index % columns, index / columns);
    }
    // Accepts only cells of this table and reverses the shift in rowIndex. For example, rowIndex 2
    // and column 4 give child index 3 * Columns() + 4.
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* other = const_cast<QAccessibleInterface*>(child);
        if (const auto* cell = other ? other->tableCellInterface() : nullptr) {
            if (cell->table() == this) {
                return (cell->rowIndex() + 1) * Grid()->Columns() + cell->columnIndex();
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        int col = 0;
        int row = 0;
        // Qt gives screen coordinates. CellAt fails for points left of or above the grid and for
        // points past the last cell.
        if (!Grid()->CellAt(Grid()->mapFromGlobal(QPoint(x, y)), col, row)) {
            return nullptr;
        }
        return Cell(col, row);
    }
    // The focused child is the current cell, and only while the grid has the keyboard focus.
    QAccessibleInterface* focusChild() const override {
        return Grid()->hasFocus() ? Cell(Grid()->CurrentCol(), Grid()->CurrentRow()) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Table rows exclude the header, hence row + 1. A negative row is rejected here because row -1
    // would otherwise reach the header row.
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row < 0 ? nullptr : Cell(column, row + 1);
    }
    // The grid always has exactly one current cell, and that cell is the selection.
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return {Cell(Grid()->CurrentCol(), Grid()->CurrentRow())};
    }
    QString columnDescription(int column) const override {
        // The column's description is the name its header cell gives through onCellName(column,
        // 0).
        QAccessibleInterface* header = Cell(column, 0);
        return header ? header->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Grid()->Columns(); }
    // The header row is excluded, to match cellAt and rowIndex.
    int rowCount() const override { return Grid()->Rows() - 1; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Mutable so that the const lookups can create and cache cells; each entry maps a child index
    // to a registered interface id.
    mutable QHash<int, QAccessible::Id> cells_;
};

// Both parent and table are reported only while the grid is alive.
QAccessibleInterface* CellAccessible::parent() const {
    return grid_ ? table_ : nullptr;
}

QAccessibleInterface* CellAccessible::table() const {
    return grid_ ? table_ : nullptr;
}

// A week cell's header is the weekday cell in row 0 of the same column; header cells have no
// header of their own.
QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    if (!grid_ || row_ == 0) {
        return {};
    }
    return {table_->Cell(col_, 0)};
}

// A widget the program draws that acts as a button: pressed by a click, by
// Space or Enter, or by a screen reader's press action. Asked each time, as
// the shape may be given its press after Qt first asked for it.
template <typename Widget>
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(Widget* widget) : QAccessibleWidget(widget) {}

    Widget* Target() const { return static_cast<Widget*>(widget()); }

    // Decided on every call, so a widget that becomes pressable later is reported as a button from
    // then on.
    QAccessible::Role role() const override {
        return Target()->IsPressable() ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Press goes first in the list, ahead of the actions the base widget interface offers.
        if (Target()->IsPressable()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            Target()->Press();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{"Space"} : QStringList{};
    }
};

// Qt passes the object's meta-object class name, namespace included. The static_casts rely on that
// name matching the class. Returning null leaves the object to Qt's other factories and its
// default interfaces.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("pimvesk::CellGrid")) {
        return new GridAccessible(static_cast<CellGrid*>(object));
    }
    if (className == QLatin1String("pimvesk::ColorShape")) {
        return new PressableAccessible<ColorShape>(static_cast<ColorShape*>(object));
    }
    if (className == QLatin1String("pimvesk::ClickLabel")) {
        return new PressableAccessible<ClickLabel>(static_cast<ClickLabel*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // The initializer of a function-local static runs exactly once, even with concurrent callers,
    // so the factory is installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace pimvesk
