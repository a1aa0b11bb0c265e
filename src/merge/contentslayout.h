#pragma once

#include "options/mergeoptions.h"

#include <QList>
#include <QString>

#include <functional>

// Where the text and the links of the contents pages go. The merge draws the pages with it and the preview shows
// them with it, so both look alike. Positions are in points on a page of the output's default size, from its
// bottom-left corner.

// One row of the contents: a title and the page label shown right of it.
struct ContentsRow
{
    QString title;
    QString label;  // the number the page shows; "" when it shows none or the page was not found
    int target = 0; // the page the row leads to; 0 for none, and then the row is no link
};

struct ContentsText
{
    QString text;
    double x = 0;
    double baseline = 0;
    double size = 0;
    bool heading = false; // the heading's bold face, else the rows' regular one
};

struct ContentsLink
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    qsizetype row = 0; // the index of the row in the rows laid out
};

struct ContentsSheet
{
    QList<ContentsText> texts;
    QList<ContentsLink> links;
};

// The width in points of `text` at `size` points in the heading's face or the rows' one.
using ContentsTextWidth = std::function<double(const QString& text, double size, bool heading)>;

// Rows that fit on one contents page `pageHeight` points high.
int contentsRowsPerPage(double pageHeight);

// The label of a row leading to output page `outputPage` (contents pages included, `contentsPages` of them in
// front): the number the page-number options print on it, none when they print none there, or its position in
// the output when there are no page numbers.
QString contentsLabel(const MergeOptions& options, int outputPage, int contentsPages);

// The contents pages of `rows` on pages `width` by `height` points: the heading on the first page, then each row
// with its title (cut short with "..." to leave room for its label) on the left and its label on the right.
QList<ContentsSheet> layOutContents(const QList<ContentsRow>& rows, const QString& heading, double width, double height,
                                    const ContentsTextWidth& textWidth);
