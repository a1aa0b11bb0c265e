#pragma once

#include "bookmarkoutline.h"
#include "contentslayout.h"
#include "outputplan.h"

#include <QList>
#include <QString>

// The contents at the front of the output: one line per entry that put pages into it, with the entry's bookmark
// title (its file name when its kind gets no bookmark) and the number its first page shows, each line a link to
// that page. The pages have the output's default page size and are put in front after any page layout, so they
// are never several to a sheet; the page numbers count the pages after them.

struct ContentsLine
{
    QString title;
    int page = 0; // first page the entry gave, in the merged file before any layout
};

// The lines for these entries; firstOutputPage[i] is the first page entry i gave (0: none).
QList<ContentsLine> contentsLines(const MergeFileList& items, const MergeOptions& options,
                                  const QList<int>& firstOutputPage);

// Pages that `lines` lines take on pages `pageHeight` points high; 0 for no line.
int contentsPageCount(qsizetype lines, double pageHeight);

// The contents pages a merge of `items` adds in front of the planned pages `plan` (0 when the option is off).
int plannedContentsPages(const MergeFileList& items, const MergeOptions& options, const OutputPlan& plan);

// The rows of the contents a merge of `items` by `plan` puts in front, with the page each leads to in the output
// and the number that page will show: what the preview shows before anything is merged.
QList<ContentsRow> plannedContentsRows(const MergeFileList& items, const MergeOptions& options, const OutputPlan& plan);

// The heading of the contents, on its first page.
QString contentsHeading();

// Whether the options ask for contents and some entry gave pages.
bool contentsAsked(const PassContext& context);

// Puts the contents pages in front of the selected document; `spot` says where a page of the merged file is now.
// Sets context.contentsPages. "" on success, else why not.
QString addContents(const PassContext& context, const std::function<PageSpot(int page)>& spot);

// Adds the bookmarks and then the contents pages the options ask for (see addBookmarks and addContents).
QString addBookmarksAndContents(const PassContext& context, const std::function<PageSpot(int page)>& spot);

// "Bookmarks were not added" and the like, for what was asked.
QString bookmarksAndContentsWhat(bool bookmarks, bool contents);
