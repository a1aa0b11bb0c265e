#pragma once

#include "outputpasses.h"

#include <functional>

// Where a bookmark opens a page of the merged file: the page it is now on, and the height (in that page's
// visible space) to show at the top of the window.
struct PageSpot
{
    int page = 0;
    double top = 0;
    // The page was drawn into another (a cell of a sheet, or scaled): coordinates of the page it came from no
    // longer hold there.
    bool redrawn = false;
};

// The title of the bookmark named after the entry's file, or "" when its kind gets none.
QString entryBookmarkTitle(const MergeFileItem& item, const MergeOptions& options);

// Whether the entries may get bookmarks named after the output and the files: not when one of them mixes or
// repeats its pages, since its pages then do not follow one another. The files' own bookmarks are not bound by
// this: each of them follows its page wherever it went.
bool bookmarksAllowedFor(const MergeFileList& items);

// Why a merge that asked for bookmarks has none.
QString bookmarksNotAllowedText();

// Whether the options ask for any bookmark for these entries: a root, an entry of a kind that gets one and that
// put pages into the output, or a bookmark of an input's own that goes into the output.
bool bookmarksAsked(const PassContext& context);

// Why bookmarks the options ask for are missing from the output, or "" when none is: those named after the output
// and the files are never added when a file's pages are mixed or repeated.
QString droppedBookmarksText(const PassContext& context);

// Adds the bookmarks to the selected document: the root named after the output, then per entry its bookmark at
// the page where `spot` says its first page now is, with the file's own bookmarks under it (under the root, or at
// the top level, when the entry gets no bookmark of its own). "" on success, else why not.
QString addBookmarks(const PassContext& context, const std::function<PageSpot(int page)>& spot);

// Page `page` of the selected document, from its top edge; page 0 when there is no such page.
PageSpot pageTop(PdfComponent& pdf, int page);
