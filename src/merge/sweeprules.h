#pragma once

#include "filelist/mergefileitem.h"

#include <QList>
#include <QString>

// The one place that decides which pages each entry gives and in which order. The planner and the merge worker
// both drive their work from runSweeps(), so the preview always shows what a merge writes.
//
// The list is visited in sweeps from entry 0 upward. Mixing entries give one turn per sweep, a Repeat entry gives
// all its pages in every sweep, and a Whole, Range or single-image entry waits (the sweep starts again from entry 0 at
// once) until the nearest entry before it that is not an unfinished Repeat entry is finished. Looking past Repeat
// entries matters: a Repeat entry never finishes, so an entry waiting on one would wait for ever. The sweeps end
// when every entry is finished or repeats.
//
// An entry that cannot give pages (locked, missing, unreadable, without a page, a range naming no page of the
// file, an image without a usable resolution) is finished at its first visit and the sweep goes on with the next
// entry, whether the planner knew it in advance or the worker found out by loading it, so that one bad file does
// not change the order of the others' pages. Every such entry is reported failed, with its reason.

// Result codes shown as "Merged failed! Error code :<code>", followed by the reason.
namespace MergeFailure {
inline constexpr int CannotLoad = 101;  // the file is missing, cannot be read, or its pages cannot be copied
inline constexpr int Locked = 102;      // no password opens it
inline constexpr int NoImageSize = 103; // an image cannot be given a page size (image resolution below 1)
inline constexpr int NoPages = 104;     // the file has no page, or its range names none of its pages
} // namespace MergeFailure

// A multi-page TIFF gives its pages as a PDF does (its merge method and padding apply to them) unless only its
// first image is wanted; every other image gives one page.
struct SweepSettings
{
    int imageDpi = 300;
    bool padOddDocuments = false;
    bool firstTiffImageOnly = false;
};

// What the planner or the worker does when the rules have decided. Every call concerns the entry at `index` of
// the working list given to runSweeps().
class SweepHandler
{
public:
    virtual ~SweepHandler() = default;

    // A safe point before each visit. False ends the sweeps at once (the merge was stopped).
    virtual bool proceed() { return true; }
    // The first visit of an entry that may give pages: load what it needs. False: it cannot be read; it is
    // finished and reported failed (CannotLoad).
    virtual bool open(int index, MergeFileItem& item) = 0;
    // Appends these pages of the entry's PDF, in this order. False: nothing could be added; the entry is finished
    // and reported failed (CannotLoad).
    virtual bool addPdfPages(int index, MergeFileItem& item, const QList<int>& pages) = 0;
    // Appends one page for each of these pages (1-based) of the entry's image file, in this order: page 1 for a
    // picture of one page. False: nothing was added; the entry is finished and reported failed.
    virtual bool addImagePages(int index, MergeFileItem& item, const QList<int>& pages) = 0;
    // Follows the pages of an odd-length PDF entry.
    virtual void addPadding(int index) = 0;
    // One visit ended: merged, or failed with a code and, when the rules know it, the reason in words (empty when
    // the handler's own last call knows it better, as for a file that did not load).
    virtual void merged(int index, bool isImage) = 0;
    virtual void failed(int index, int code, const QString& reason) = 0;
};

// Runs the sweeps over `working` (a copy: its MixCursor and Finished change). False when proceed() stopped them.
bool runSweeps(MergeFileList& working, const SweepSettings& settings, SweepHandler& handler);

// Whether an entry is taken as a PDF: the text after the last "." of its path is "pdf" in any letter case.
// Everything else is an image.
bool isPdfEntry(const MergeFileItem& item);

// A page-range text naming exactly `pages` in their order: runs of consecutive pages, rising or falling, become
// "a-b" ("5-4" walks down).
QString rangeTextOf(const QList<int>& pages);
