#pragma once

#include "pdf/pdfoutlineitem.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// What PdfComponent::MarkDocument remembers of the pages. Work that changes no page already in the document
// (it adds pages, outline items, links on its own pages, catalog or information entries) can mark the page list
// alone, which saves copying every page's dictionaries: a tenth of a plain merge's time on a long document.
enum class MarkScope {
    EveryPage,    // the page list, and each page's entries and resources
    PageListOnly, // the page list; the pages that are there must not be changed until the mark goes
};

// Vellumo's PDF engine: one instance per task (a probe, a preview, a merge job), used by the thread
// that made it. Every method catches whatever the libraries below it throw: integer methods give 0,
// double methods 0.0 and string methods "" on failure, and LastErrorCode() tells why (see
// PdfErrorCode). Handles of documents, analyses, direct-access files, images, fonts, captured pages
// and outline items are positive, unique within the instance and never reused.
//
// Coordinates are points on the selected page as a reader sees it: origin at the bottom-left corner
// of the visible area (crop box, else media box), x right, y up, after the page's rotation.
class PdfComponent
{
public:
    PdfComponent();
    ~PdfComponent();
    PdfComponent(const PdfComponent&) = delete;
    PdfComponent& operator=(const PdfComponent&) = delete;

    // Makes an instance; nullptr stands for "the component cannot be created" (error code 100 of
    // the callers). Tests make creation fail with setCreationFailsForTesting().
    static std::unique_ptr<PdfComponent> create();
    static void setCreationFailsForTesting(bool fails);

    // The size of the page NewDocument makes and NewPage adds when there is none to copy: A4 portrait, in points.
    static constexpr double DefaultPageWidth = 595.28;
    static constexpr double DefaultPageHeight = 841.89;

    // Analysis and direct access (rendering)
    int AnalyseFile(const QString& path, const QString& password);
    // With `keep` on, AnalyseFile keeps what it parsed, and the next LoadFromFile of the same path
    // (as given) takes it instead of parsing the file again, provided the file is still the one
    // analysed and the advance password is the one the analysis used (for an encrypted file).
    // For a caller that analyses its inputs and then loads them: each file is parsed once. Off by
    // default; turning it off lets go of whatever is kept.
    void keepParsesForLoading(bool keep);
    // Items 1..9 as the callers know them; item 10 says in words what had to be repaired for the
    // file to give its pages ("" when nothing), as when its page tree was lost and the pages were
    // gathered from the file in their order.
    QString GetAnalysisInfo(int analysis, int item);
    int DeleteAnalysis(int analysis);
    // A file opened for rendering accepts the same passwords as LoadFromFile (404 otherwise). The
    // page reference is the page number. Rendering writes JPEG (options 0, quality 85) or PNG (1) of
    // the page as a reader shows it; a page that would exceed 2^25 pixels or 30000 pixels on a side at
    // `dpi` is rendered at the largest resolution that fits, keeping its proportions, rather than
    // failing or taking unbounded memory. A page whose content streams carry image filters or decode
    // to more than 64 MB fails with code 2 instead of keeping the renderer busy for minutes.
    int DAOpenFileReadOnly(const QString& path, const QString& password);
    int DAFindPage(int file, int page);
    int DARenderPageToFile(int file, int pageRef, int options, int dpi, const QString& path);
    int DACloseFile(int file);

    // Documents and pages
    int NewDocument();
    int LoadFromFile(const QString& path);
    int SelectDocument(int document);
    int SelectedDocument();
    int RemoveDocument(int document);
    int PageCount();
    int SelectPage(int page);
    double PageWidth();
    double PageHeight();
    int NewPage();
    int SetPageDimensions(double width, double height);
    int DeletePages(int first, int count);
    // Moves page `from` of the selected document so that it becomes page `to` (both 1..PageCount) and selects
    // it. Bookmarks and links to it follow it.
    int MovePage(int from, int to);
    int CopyPageRanges(int document, const QString& ranges);
    // As CopyPageRanges, for a caller that has the page numbers (1-based, in order) rather than a text.
    int copyPages(int document, const QList<int>& pages);
    int MergeDocument(int document);
    int ClonePages(int first, int last, int count);
    int SaveToFile(const QString& path);
    // While set, SaveToFile tells `report` how far it has written, 0 to 100 percent. When `report` returns false
    // the save ends there and fails with code 4; nothing is written. An empty function reports nothing.
    void setSaveProgress(std::function<bool(int percent)> report);
    // Remembers the selected document as it is now: its pages and their order, each page's entries and
    // resources (unless `scope` says they stay), the catalog with its outline items, the document information
    // and how it will be encrypted.
    // RevertToMark() puts all of that back, so that work that failed half-way leaves nothing behind (objects
    // made meanwhile stay in memory, unreferenced, and are not written). One mark per document; marking again
    // replaces it. RevertToMark fails with code 3 when the document has no mark.
    int MarkDocument(MarkScope scope = MarkScope::EveryPage);
    int RevertToMark();

    // Drawing
    // The page leaves the document as an upright form of its visible area; the appearances of its
    // visible annotations are painted in, their interactive part (links, fields) is lost. A capture
    // can be drawn, also into other documents, while its own document is loaded.
    int CapturePage(int page);
    // As CapturePage for pages first..last in one step, much cheaper than page by page for many pages. `captures`
    // gets the handles in page order; on failure it is empty and the document keeps all its pages.
    int capturePages(int first, int last, QList<int>& captures);
    int DrawCapturedPage(int capture, double left, double top, double width, double height);
    int CombineLayers();
    int AddStandardFont(int index);
    // The installed font of that family (code 6 for none, or when its licence forbids embedding) is
    // embedded per document as a subset holding `characters` and, growing as needed, whatever
    // DrawText draws; `options` is not used. Characters the font lacks show as its missing-glyph box.
    int AddSubsettedFont(const QString& family, int options, const QString& characters);
    int SelectFont(int font);
    int SetTextSize(double size);
    int SetTextColor(double red, double green, double blue);
    QString GetSubsetString(const QString& text);
    int DrawText(double x, double y, const QString& text);
    // Width in points of `text` in the current font and size, so callers can centre or right-align.
    double GetTextWidth(const QString& text);
    // A link on the selected page over the area whose top-left corner is (left, top), to `page` of the same
    // document with visible height `position` at the top of the window. No border is drawn.
    int AddPageLink(double left, double top, double width, double height, int page, double position);
    int CompressImages(int flag);
    int CompressFonts(int flag);
    // JPEG, PNG, GIF, BMP or TIFF, told apart by content; `options` is the page of a multi-page TIFF
    // to load, from 0 (every other picture has page 0 only, an animated GIF its first frame; another
    // page is code 3). More than 2^28 pixels is code 5, found from the header before any decoding;
    // damaged data is code 2.
    int AddImageFromFile(const QString& path, int options);
    // The pages an image file gives: the pages of a multi-page TIFF (not the reduced-size previews
    // some carry), 1 for any other picture. Reads the header and a TIFF's directories only. 0 with
    // code 1 when the file cannot be read, 2 when it is no picture the engine reads.
    int ImagePageCount(const QString& path);
    // Reads the image as AddImageFromFile does, with the same limits, and keeps nothing: 1 when it would be
    // added (its first page); 2 when the content is no picture format at all (AddImageFromFile would fail with code 2);
    // else 0 with the code and reason AddImageFromFile gives (too large, damaged, unreadable).
    int CheckImageFile(const QString& path);
    int SelectImage(int image);
    int ImageWidth();
    int ImageHeight();
    int DrawImage(double left, double top, double width, double height);

    // Information, view and security
    int SetInformation(int key, const QString& value);
    // An outline item opens `page` with visible height `position` at the top of the window: /XYZ
    // with left and zoom null, or, on a page turned by 90 or 270 degrees (where the window's vertical
    // runs along user-space x), with both coordinates. Damaged outline trees (loops, broken links,
    // wrong counts) are repaired when the first item is added to them.
    int NewOutline(int parent, const QString& title, int page, double position);
    int CloseOutline(int outline);
    // The outline of a loaded document (it need not be selected), depth first; empty with code 0 when it has
    // none. Loops end their chain, items deeper than 64 levels are left out; see PdfOutlineItem.
    PdfOutline GetOutlines(int document);
    // Adds `item` (its depth is not used) as the last child of `parent` (0: top level) in the selected document,
    // with its title, colour, style and open state: to item.page of this document when it is not 0 (with its
    // view, or its top when the view is empty), else with its action, else with no target. Returns its handle;
    // code 3 for a page out of range or a view or action that is not valid PDF.
    int NewOutlineItem(int parent, const PdfOutlineItem& item);
    int SetPageMode(int mode);
    int SetViewerPreferences(int option, int value);
    // Fit width opens at the top of the visible area; a zoom of 0 or less keeps the reader's zoom.
    int SetOpenActionDestinationFull(int page, int zoom, int mode, double left, double top, double right,
                                     double bottom);
    // Flags other than 0 and 1 fail with code 3.
    int EncodePermissions(int print, int copy, int assemble, int annotate, int fillForms, int accessibility, int modify,
                          int printHigh);
    // High-quality printing without printing means no printing. Accessibility stays allowed whatever
    // the value says: PDF 2.0 requires its bit set and qpdf always sets it. AES-256 passwords are
    // stored after SASLprep (as typed when SASLprep rejects them), AES-128 ones in PDFDocEncoding.
    int Encrypt(const QString& ownerPassword, const QString& userPassword, int strength, int permissions);
    // A password that is both the user and the owner password gives 2. Answered from the loaded
    // document's encryption, so the file may have changed or gone since.
    int SetPassword(const QString& password);
    int Decrypt();
    int SetAdvancePassword(const QString& password);
    int LastErrorCode();
    // Why the last call failed, in words for a person: the library's message or the system's error
    // ("No such file or directory", "damaged cross-reference table (offset 1289)"); empty after a
    // success. Callers show it after their own text.
    QString LastErrorText();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Values of LastErrorCode().
namespace PdfErrorCode {
inline constexpr int None = 0;
inline constexpr int CannotRead = 1;      // missing or unreadable file
inline constexpr int NotPdf = 2;          // not a PDF or supported image, or damaged beyond repair
inline constexpr int BadArgument = 3;     // nothing selected, unknown handle, argument out of range
inline constexpr int CannotWrite = 4;     // the file cannot be written
inline constexpr int ImageTooLarge = 5;   // more pixels than the engine accepts
inline constexpr int FontUnavailable = 6; // no such installed font, or it may not be embedded
inline constexpr int OutOfMemory = 7;     // memory ran out while reading or writing
inline constexpr int Certificate = 8;     // protected with a certificate (public-key security)
inline constexpr int NeedPassword = 404;  // encrypted, and the password does not open it
} // namespace PdfErrorCode

// Items of GetAnalysisInfo().
namespace PdfAnalysisItem {
inline constexpr int Version = 1; // "1.7"
inline constexpr int Author = 2;
inline constexpr int Title = 3;
inline constexpr int Subject = 4;
inline constexpr int Keywords = 5;
inline constexpr int Creator = 6;
inline constexpr int Producer = 7;
inline constexpr int Encryption = 8;  // the encryption in words, "" when none
inline constexpr int PageCount = 9;   // in decimal
inline constexpr int RepairNote = 10; // why the pages were found another way, "" when the page tree was usable
} // namespace PdfAnalysisItem

// The `options` of DARenderPageToFile(): the image format written.
namespace PdfRenderFormat {
inline constexpr int Jpeg = 0; // quality 85
inline constexpr int Png = 1;
} // namespace PdfRenderFormat

// The flag of CompressImages() and CompressFonts().
namespace PdfCompression {
inline constexpr int Off = 0;
inline constexpr int On = 1;
} // namespace PdfCompression

// Keys of SetInformation().
namespace PdfInformation {
inline constexpr int Author = 1;
inline constexpr int Title = 2;
inline constexpr int Subject = 3;
inline constexpr int Keywords = 4;
inline constexpr int Creator = 5;
inline constexpr int Producer = 6;
} // namespace PdfInformation

// Modes of SetPageMode(): what a reader shows beside the page when it opens the document.
namespace PdfPageMode {
inline constexpr int PageOnly = 0;
inline constexpr int Bookmarks = 1;
inline constexpr int Thumbnails = 2;
inline constexpr int FullScreen = 3;
} // namespace PdfPageMode

// Options of SetViewerPreferences(); the value is 0 or 1, except for NonFullScreenPageMode, which takes a page mode
// from PageOnly to Thumbnails.
namespace PdfViewerPreference {
inline constexpr int HideToolBars = 1;
inline constexpr int HideMenuBar = 2;
inline constexpr int HideWindowControls = 3;
inline constexpr int CenterWindow = 5;
inline constexpr int NonFullScreenPageMode = 7; // the page mode on leaving full screen
inline constexpr int FitWindow = 9;
} // namespace PdfViewerPreference

// The `mode` of SetOpenActionDestinationFull().
namespace PdfOpenZoom {
inline constexpr int Percent = 1;    // at `zoom` percent
inline constexpr int ReaderZoom = 2; // keeping the reader's zoom
inline constexpr int FitWidth = 3;
inline constexpr int FitPage = 4;
} // namespace PdfOpenZoom

// The `strength` of Encrypt().
namespace PdfEncryption {
inline constexpr int Aes128 = 0;
inline constexpr int Aes256 = 1;
} // namespace PdfEncryption

// Answers of SetPassword().
namespace PdfPasswordMatch {
inline constexpr int None = 0; // the password opens nothing
inline constexpr int UserPassword = 1;
inline constexpr int OwnerPassword = 2;
inline constexpr int NotEncrypted = 3;
} // namespace PdfPasswordMatch
