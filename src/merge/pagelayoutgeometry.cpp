/*
 * Turns the layout options into geometry in points: a grid of columns and rows for a page count,
 * the sheet and the cells it splits into, and where a scaled page lands among nine positions.
 * pageLayoutRebuildsPages and pagesPerOutputSheet decide whether the layout pass runs and how many
 * pages share an output page. planSheet builds the cells once from the first page's size, and
 * fitInCell then centres each page in its cell. Inches are multiplied by 72 before any use, and y
 * counts up from the bottom edge, so a cell's top is its largest y.
 */
#include "pagelayoutgeometry.h"

#include "options/mergeoptions.h"

#include <algorithm>
#include <cmath>

SheetGrid sheetGridFor(int pagesPerSheet, LayoutOrder order)
{
    // Order matters only for 2 and 3 pages; the larger counts give the same grid either way.
    const bool horizontal = order == LayoutOrder::Horizontal;
    switch (pagesPerSheet) {
    case 2:
        return horizontal ? SheetGrid{2, 1} : SheetGrid{1, 2};
    case 3:
        return horizontal ? SheetGrid{3, 1} : SheetGrid{1, 3};
    case 4:
        return {2, 2};
    case 6:
        return {2, 3};
    case 9:
        return {3, 3};
    case 16:
        return {4, 4};
    default:
        return {1, 1};
    }
}

bool pageLayoutRebuildsPages(const MergeOptions& options)
{
    if (options.layoutType == LayoutMode::None)
        return false;
    // Several to a sheet changes nothing at a count of 1 or less.
    if (options.layoutType != LayoutMode::Scaling)
        return options.pagesPerSheet > 1;
    // Scaling at 100% with all four margins zero would redraw each page exactly where it was, so
    // only that case is skipped.
    const bool margins =
        options.leftMargin != 0 || options.topMargin != 0 || options.rightMargin != 0 || options.bottomMargin != 0;
    return options.scalePercent != 100 || margins;
}

int pagesPerOutputSheet(const MergeOptions& options)
{
    // Scaling keeps one page per output page, whatever pagesPerSheet holds.
    if (!pageLayoutRebuildsPages(options) || options.layoutType == LayoutMode::Scaling)
        return 1;
    const SheetGrid grid = sheetGridFor(options.pagesPerSheet, options.layoutOrder);
    return std::max(grid.columns * grid.rows, 1);
}

Margins marginsInPoints(const MergeOptions& options)
{
    // 72 points to the inch: a margin of 0.5 becomes 36 points.
    return {options.leftMargin * 72, options.topMargin * 72, options.rightMargin * 72, options.bottomMargin * 72};
}

std::optional<SheetLayout> planSheet(const MergeOptions& options, QSizeF firstPage)
{
    const SheetGrid grid = sheetGridFor(options.pagesPerSheet, options.layoutOrder);
    const Margins m = marginsInPoints(options);
    const double gutterX = options.gutterX * 72;
    const double gutterY = options.gutterY * 72;
    // Every length is checked before any size is worked out; !isfinite also rejects NaN and
    // infinity, which a plain "< 0" test would let through.
    const double lengths[] = {m.left, m.top, m.right, m.bottom, gutterX, gutterY};
    for (double length : lengths) {
        if (!std::isfinite(length) || length < 0)
            return std::nullopt;
    }
    // Written as a negated "greater than" so that NaN sizes fail too.
    if (!(firstPage.width() > 0 && firstPage.height() > 0))
        return std::nullopt;

    // Gutters lie only between cells: 3 columns with an 18-point gutter take 2 x 18 = 36 points.
    const double gutterWidth = gutterX * (grid.columns - 1);
    const double gutterHeight = gutterY * (grid.rows - 1);
    SheetLayout layout;
    QSizeF cell;
    if (options.enlargeSheet) {
        cell = firstPage;
        // Two 612x792 pages side by side, 36-point margins, 18-point gutter: 2 x 612 + 72 + 18 =
        // 1314 wide, 792 + 72 = 864 high.
        layout.sheet = QSizeF(grid.columns * cell.width() + m.left + m.right + gutterWidth,
                              grid.rows * cell.height() + m.top + m.bottom + gutterHeight);
    } else {
        layout.sheet = firstPage;
        // Same numbers when reducing: (612 - 72 - 18) / 2 = 261 points per column.
        cell = QSizeF((firstPage.width() - m.left - m.right - gutterWidth) / grid.columns,
                      (firstPage.height() - m.top - m.bottom - gutterHeight) / grid.rows);
        // Margins and gutters wider than the page give a zero or negative cell, so no plan.
        if (!(cell.width() > 0 && cell.height() > 0))
            return std::nullopt;
    }

    // The first column starts at the left margin and the first row's top sits at the top margin
    // below the sheet's upper edge; each further column or row moves by a cell plus a gutter, rows
    // downwards because y grows up.
    const auto cellAt = [&](int column, int row) {
        return Placement{m.left + column * (cell.width() + gutterX),
                         layout.sheet.height() - m.top - row * (cell.height() + gutterY), cell.width(), cell.height()};
    };
    // The cells' index is the fill order, so the i-th page of a sheet goes into cells[i].
    if (options.layoutOrder == LayoutOrder::Horizontal) {
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column)
                layout.cells.append(cellAt(column, row));
        }
    } else {
        for (int column = 0; column < grid.columns; ++column) {
            for (int row = 0; row < grid.rows; ++row)
                layout.cells.append(cellAt(column, row));
        }
    }
    return layout;
}

Placement fitInCell(QSizeF page, const Placement& cell)
{
    // A page without area gets a zero-sized placement, which the layout pass leaves undrawn.
    if (!(page.width() > 0 && page.height() > 0))
        return {cell.left, cell.top, 0, 0};
    // The smaller ratio keeps the whole page inside: 612x792 into 261x338 gives min(0.4265,
    // 0.4268) = 0.4265.
    const double scale = std::min(cell.width / page.width(), cell.height / page.height());
    const double width = page.width() * scale;
    const double height = page.height() * scale;
    // Half the spare room goes on each side; the top moves down because y grows up.
    return {cell.left + (cell.width - width) / 2, cell.top - (cell.height - height) / 2, width, height};
}

Placement placeScaledPage(int position, QSizeF page, double factor, const Margins& margins)
{
    const double width = page.width() * factor;
    const double height = page.height() * factor;
    // Column 0 against the left margin, 1 centred between the margins, 2 against the right margin; rows alike
    // from the top.
    int column = 1;
    int row = 1;
    switch (position) {
    case 1:
    case 2:
    case 3:
        row = 0;
        column = position - 1;
        break;
    // 4 and 6 keep the middle row, taking columns 0 and 2.
    case 4:
    case 6:
        column = position - 4;
        break;
    // 7 keeps column 1, the bottom centre.
    case 7:
        row = 2;
        break;
    case 8:
        row = 2;
        column = 0;
        break;
    case 9:
        row = 2;
        column = 2;
        break;
    default:
        break;
    }
    // The centred left is the middle of the space between the margins less half the width: page
    // 612 wide, margins 0, factor 0.5 gives (612 - 306) / 2 = 153.
    const double lefts[] = {margins.left, (page.width() + margins.left - margins.right - width) / 2,
                            page.width() - margins.right - width};
    // Top-aligned pages start at the top margin; bottom-aligned ones have their top one height
    // above the bottom margin, so the lower edge rests on it; the middle value is halfway between
    // those.
    const double tops[] = {page.height() - margins.top, (page.height() - margins.top + margins.bottom + height) / 2,
                           margins.bottom + height};
    return {lefts[column], tops[row], width, height};
}
