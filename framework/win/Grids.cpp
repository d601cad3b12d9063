/*
 * Keeps a grid of cells whose column widths and row heights live in two vectors, with leading
 * fixed columns and rows that cannot hold the current cell (FCol, FRow). Cell geometry comes from
 * summing sizes plus one grid line after each cell, so CellRect, MouseToCell and Paint agree on
 * where each cell lies. A mouse press or an arrow key goes through FocusCell, which checks the
 * range and asks SelectCell (OnSelectCell) before moving. Paint fills and draws every cell through
 * DrawCell (OnDrawCell), then draws the lines.
 */
#include "framework/win/Grids.h"

#include <algorithm>

TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    // Starts as a 5 by 5 grid with the default sizes.
    SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse});   // the mouse stays from press to release
    SetColor(clWindow);
    FTabStop = true;
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
    TControl::SetBounds(0, 0, 320, 120);
}

// Existing widths are kept and new columns get the default width. The fixed count is capped so one
// selectable column stays, which also keeps clamp's low bound at or below its high bound. Example:
// 10 columns, 3 fixed, FCol 8, then SetColCount(2) gives 1 fixed column and FCol 1.
void TDrawGrid::SetColCount(int value) {
    if (value < 1) throw EInvalidOperation("A grid needs at least one column");
    FColWidths.resize(value, FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, value - 1);
    FCol = std::clamp(FCol, FFixedCols, value - 1);
    Invalidate();
}

void TDrawGrid::SetRowCount(int value) {
    if (value < 1) throw EInvalidOperation("A grid needs at least one row");
    FRowHeights.resize(value, FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, value - 1);
    FRow = std::clamp(FRow, FFixedRows, value - 1);
    Invalidate();
}

void TDrawGrid::SetFixedCols(int value) {
    // The current column is raised to the first non-fixed one directly, with no OnSelectCell.
    if (value < 0 || value >= ColCount()) throw EInvalidOperation("Fixed columns must leave a column to select");
    FFixedCols = value;
    FCol = std::max(FCol, value);
    Invalidate();
}

void TDrawGrid::SetFixedRows(int value) {
    if (value < 0 || value >= RowCount()) throw EInvalidOperation("Fixed rows must leave a row to select");
    FFixedRows = value;
    FRow = std::max(FRow, value);
    Invalidate();
}

// Overwrites every existing column width, not only those of columns added later.
void TDrawGrid::SetDefaultColWidth(int value) {
    FDefaultColWidth = value;
    std::fill(FColWidths.begin(), FColWidths.end(), value);
    Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int value) {
    FDefaultRowHeight = value;
    std::fill(FRowHeights.begin(), FRowHeights.end(), value);
    Invalidate();
}

void TDrawGrid::SetColWidths(int index, int value) {
    FColWidths.at(index) = value;
    Invalidate();
}

void TDrawGrid::SetRowHeights(int index, int value) {
    FRowHeights.at(index) = value;
    Invalidate();
}

void TDrawGrid::SetGridLineWidth(int value) {
    FGridLineWidth = value;
    Invalidate();
}

void TDrawGrid::SetOptions(TGridOptions value) {
    FOptions = value;
    Invalidate();
}

void TDrawGrid::SetFixedColor(TColor value) {
    FFixedColor = value;
    Invalidate();
}

// Sum of the sizes before index, each followed by one grid line. Example: widths 64, 64 with a
// line of 1 give Offset(sizes, 2) = 130. index must not exceed sizes.size().
int TDrawGrid::Offset(const std::vector<int>& sizes, int index) const {
    int x = 0;
    for (int i = 0; i < index; ++i) x += sizes[i] + FGridLineWidth;
    return x;
}

TRect TDrawGrid::CellRect(int ACol, int ARow) const {
    // A cell outside the grid gives an empty rectangle.
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return TRect{};
    const int x = Offset(FColWidths, ACol), y = Offset(FRowHeights, ARow);
    return Bounds(x, y, FColWidths[ACol], FRowHeights[ARow]);
}

void TDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    // Each cell's band includes the grid line after it. With width 64 and a line of 1, X = 64 is
    // still column 0 and X = 65 is column 1.
    auto find = [&](const std::vector<int>& sizes, int v) {
        int start = 0;
        for (int i = 0; i < int(sizes.size()); ++i) {
            if (v >= start && v < start + sizes[i] + FGridLineWidth) return i;
            start += sizes[i] + FGridLineWidth;
        }
        return -1;
    };
    ACol = X < 0 ? -1 : find(FColWidths, X);
    ARow = Y < 0 ? -1 : find(FRowHeights, Y);
    // A point outside the grid on either axis gives -1 for both, so callers need test only one of
    // them.
    if (ACol < 0 || ARow < 0) ACol = ARow = -1;
}

void TDrawGrid::InvalidateCell(int ACol, int ARow) {
    if (!HandleAllocated()) return;
    RECT r = CellRect(ACol, ARow).ToRECT();
    InvalidateRect(FHandle, &r, FALSE);
}

bool TDrawGrid::SelectCell(int ACol, int ARow) {
    bool canSelect = true;
    if (TSelectCellEvent h = OnSelectCell) h(this, ACol, ARow, canSelect);
    return canSelect;
}

bool TDrawGrid::FocusCell(int ACol, int ARow) {
    // Fixed or out-of-range cells are refused. Reselecting the current cell succeeds without
    // asking OnSelectCell.
    if (ACol < FFixedCols || ACol >= ColCount() || ARow < FFixedRows || ARow >= RowCount()) return false;
    if (ACol == FCol && ARow == FRow) return true;
    if (!SelectCell(ACol, ARow)) return false;
    FCol = ACol;
    FRow = ARow;
    Invalidate();
    return true;
}

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
    if (TDrawCellEvent h = OnDrawCell) h(this, ACol, ARow, Rect, State);
}

// Default drawing fills each cell (fixed colour, highlight for the current cell or row,
// the control's colour) before DrawCell; the lines between cells come last.
void TDrawGrid::Paint() {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    const bool focused = Focused();
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) {
            TGridDrawState state;
            const bool fixed = c < FFixedCols || r < FFixedRows;
            if (fixed) state.Include(gdFixed);
            else if (r == FRow && (c == FCol || FOptions.Contains(goRowSelect))) {
                state.Include(gdSelected);
                if (focused) state.Include(gdFocused);
            }
            TRect rect = CellRect(c, r);
            // The brush and font colours are set before DrawCell, so an OnDrawCell handler that
            // only draws text gets the default look.
            if (FDefaultDrawing) {
                canvas.Brush().SetColor(fixed ? FFixedColor : state.Contains(gdSelected) ? clHighlight : Color());
                canvas.FillRect(rect);
                canvas.Font().SetColor(state.Contains(gdSelected) ? clHighlightText : Font().Color());
            }
            DrawCell(c, r, rect, state);
        }
    if (FGridLineWidth <= 0) return;
    canvas.Brush().SetColor(clBtnShadow);
    for (int c = 0; c < ColCount(); ++c) {
        const bool wanted = FOptions.Contains(c < FFixedCols ? goFixedVertLine : goVertLine);
        if (!wanted) continue;
        // A vertical line sits at the right edge of column c and spans the full grid height. The
        // column's fixed state picks which option turns it on.
        const int x = Offset(FColWidths, c + 1) - FGridLineWidth;
        canvas.FillRect(Rect(x, 0, x + FGridLineWidth, Offset(FRowHeights, RowCount())));
    }
    for (int r = 0; r < RowCount(); ++r) {
        const bool wanted = FOptions.Contains(r < FFixedRows ? goFixedHorzLine : goHorzLine);
        if (!wanted) continue;
        const int y = Offset(FRowHeights, r + 1) - FGridLineWidth;
        canvas.FillRect(Rect(0, y, Offset(FColWidths, ColCount()), y + FGridLineWidth));
    }
}

void TDrawGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The focus is taken before the cell moves. Because MouseToCell sets both indices to -1
        // together, a non-negative column means the row is valid too.
        if (CanFocus() && HandleAllocated()) SetFocus();
        int c, r;
        MouseToCell(X, Y, c, r);
        if (c >= 0) FocusCell(c, r);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDrawGrid::KeyDown(WORD& Key, TShiftState Shift) {
    // The base handler runs first, so it sees the key before the grid acts on it.
    TCustomControl::KeyDown(Key, Shift);
    int c = FCol, r = FRow;
    switch (Key) {
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    default: return;
    }
    // At an edge FocusCell refuses the move. The arrow key is still consumed.
    FocusCell(c, r);
    Key = 0;
}
