#pragma once

#include "outputpasses.h"

#include <functional>

// Where a bookmark opens a page of the merged file: the page it is now on, and the height (in that page's
// visible space) to show at the top of the window.
struct PageSpot
{
    int page = 0;
    double top = 0;
};

// Whether the entries may get bookmarks at all: not when one of them mixes or repeats its pages, since its pages
// then do not follow one another.
bool bookmarksAllowedFor(const MergeFileList& items);

// Why a merge that asked for bookmarks has none.
QString bookmarksNotAllowedText();

// Whether the options ask for any bookmark for these entries: a root, or an entry of a kind that gets one and
// that put pages into the output.
bool bookmarksAsked(const PassContext& context);

// Adds the bookmarks to the selected document: the root named after the output, then one per entry at the page
// where `spot` says its first page now is. "" on success, else why not.
QString addBookmarks(const PassContext& context, const std::function<PageSpot(int page)>& spot);

// Page `page` of the selected document, from its top edge; page 0 when there is no such page.
PageSpot pageTop(PdfComponent& pdf, int page);
