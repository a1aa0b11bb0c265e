#pragma once

// Inputs that carry their own outline, for tests of keeping an input's bookmarks.

#include <QList>
#include <QString>
#include <QStringList>

class QPDF;

namespace testsupport {

struct OutlineSpec
{
    enum class Kind {
        Dest,       // /Dest [page /XYZ 0 700 null]
        GoTo,       // /A << /S /GoTo /D [page /Fit] >>
        NamedTree,  // /Dest (name) through the catalog's /Names /Dests tree
        NamedDests, // /Dest /name through the catalog's /Dests dictionary
        Uri,        // /A << /S /URI /URI (https://example.org/<title>) >>
        None        // no target at all
    };
    QString title;
    int depth = 0; // 0: top level; each item follows its parent, depth first
    int page = 1;  // target page for the kinds that go to a page
    Kind kind = Kind::Dest;
    bool closed = false;
    bool redBold = false; // /C [1 0 0] /F 2
};

// `count` pages showing "<label> <n>" with the given outline.
bool writeOutlinedPdf(const QString& path, int count, const QList<OutlineSpec>& outline,
                      const QString& label = QStringLiteral("Page"));

// The outline depth first as "<indent>title -> <target>[ closed][ red bold]", two blanks per level; the target is
// "page N" (by /Dest or a GoTo action), "page N at T" for /XYZ with a top, "uri <address>" or "none". Loops end.
QStringList outlineSummary(QPDF& pdf);

} // namespace testsupport
