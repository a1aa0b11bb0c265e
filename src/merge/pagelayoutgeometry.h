#pragma once

#include "options/mergeoptions.h"

#include <QList>
#include <QSizeF>

#include <optional>

// Where pages go on the sheets of a page layout. All lengths are points; positions are in the sheet's visible
// space as the engine draws in it: origin at the bottom-left corner, y up, so `top` is the y of an upper edge.

struct SheetGrid
{
    int columns = 1;
    int rows = 1;
};

// Columns and rows of a sheet holding `pagesPerSheet` pages: 2 and 3 side by side in horizontal order or stacked
// in vertical order; 4, 6, 9 and 16 in 2x2, 2x3, 3x3 and 4x4 either way; anything else 1x1.
SheetGrid sheetGridFor(int pagesPerSheet, LayoutOrder order);

struct Placement
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Placement&) const = default;
};

struct Margins
{
    double left = 0, top = 0, right = 0, bottom = 0; // points
};

struct SheetLayout
{
    QSizeF sheet;
    QList<Placement> cells; // in fill order: row by row for horizontal order, column by column for vertical
};

// The sheet and its cells for source pages `firstPage` in size. Enlarging makes every cell the size of the first
// page and the sheet as large as the grid, margins and gutters need; reducing keeps the sheet at the first
// page's size and shares out what the margins and gutters leave. Nothing when that leaves no room, or a margin
// or gutter is negative.
std::optional<SheetLayout> planSheet(const MergeOptions& options, QSizeF firstPage);

// A page `page` in size drawn as large as fits `cell` with its proportions kept, centred in it. Empty (zero
// width) for a page without area.
Placement fitInCell(QSizeF page, const Placement& cell);

// A page `page` in size scaled by `factor` and put at `position`, a cell of a 3x3 grid laid over the page inside
// its margins: 1 to 3 the top row and 4 to 6 the middle row, left to right; in the bottom row 8 is left, 7 centre
// and 9 right. Any other position is the centre.
Placement placeScaledPage(int position, QSizeF page, double factor, const Margins& margins);

// Whether the layout options change where pages are: several pages per sheet, or scaling that moves or resizes
// them (full size without margins leaves every page where it is).
bool pageLayoutRebuildsPages(const MergeOptions& options);

// How many pages go onto one page of the output: the cells of a sheet when pages are put several to a sheet,
// else 1.
int pagesPerOutputSheet(const MergeOptions& options);

// The layout options' margins and gutters, inches to points.
Margins marginsInPoints(const MergeOptions& options);
