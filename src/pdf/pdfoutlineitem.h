#pragma once

#include <QList>
#include <QString>

// One bookmark of a document's outline as PdfComponent::GetOutlines reads it and NewOutlineItem writes it. Plain
// data: it outlives the document it was read from, so the bookmarks of an input can be put into an output
// after the input is gone.
struct PdfOutlineItem
{
    QString title;
    int depth = 0; // 0 for a top-level bookmark, 1 for its children, and so on
    // The page the bookmark goes to, 1-based in its document, or 0 when it goes to no page of it. A go-to action
    // and a named destination are read as the page they lead to.
    int page = 0;
    // The rest of the destination after its page in PDF syntax ("/XYZ 36 720 null", "/Fit"), in the user space of
    // that page. Empty: the bookmark opens the page with visible height `top` at the top of the window.
    QString view;
    double top = 0;
    // Any other action (a web address, another file, a script) in PDF syntax, kept as it is; empty when none.
    QString action;
    bool hasColor = false;
    double red = 0, green = 0, blue = 0; // 0..1
    int style = 0;                       // 1 italic, 2 bold, 3 both
    bool open = true;                    // its children show

    bool operator==(const PdfOutlineItem&) const = default;
};

// A whole outline, depth first: every item is followed by its descendants.
using PdfOutline = QList<PdfOutlineItem>;
