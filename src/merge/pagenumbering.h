#pragma once

#include "options/mergeoptions.h"

#include <QString>

#include <optional>

// Which pages get a page number and what each shows. The merge prints them, the contents lists them and the
// preview shows them from this one place, so all three agree. Pages are counted among the merged pages: contents
// pages in front of them are neither numbered nor counted.
class PageNumbering
{
public:
    explicit PageNumbering(const MergeOptions& options);

    // Whether any page gets a number.
    bool on() const { return m_on; }
    // The first merged page that gets a number (1-based), and the last of `pageCount` merged pages that does;
    // first > last when none does.
    int firstPage() const { return m_first; }
    int lastPage(int pageCount) const;
    // The number merged page `page` shows, or none.
    std::optional<qint64> numberOf(int page) const;
    // The text printed for `number`: the prefix, then the number in the chosen style.
    QString textOf(qint64 number) const;
    // The text merged page `page` shows, or a null string when it gets none.
    QString textOfPage(int page) const;

private:
    const MergeOptions& m_options;
    bool m_on = false;
    int m_first = 1;
};

// How the numbers are drawn: the page-number pass writes them so, and the preview and the options page's
// sample show them so.

// The text size in points. The size list counts points at 96 per inch, so 20 sets 26. Zero or less is too small
// to write.
qint64 pageNumberTextSize(const MergeOptions& options);

// Where the text starts on a page `pageWidth` wide: Left a thirteenth of the width in from the left edge, Right
// ending as far in from the right edge, Middle (and any unknown position) centred.
double pageNumberLeft(NumberPosition position, double pageWidth, double textWidth);

// The height of the text's baseline above the bottom edge of a page `pageHeight` high.
double pageNumberBaseline(double pageHeight);

// A colour as options.ini stores it: red in the low byte, then green, then blue.
struct RgbColour
{
    int red = 0;
    int green = 0;
    int blue = 0;
};
RgbColour unpackColour(int value);
int packColour(const RgbColour& colour);
