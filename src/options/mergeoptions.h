#pragma once

#include <QString>
#include <QStringList>

// The coded choices of the options, each with the integer options.ini stores for it. Values outside the named
// ones can come from a hand-edited file; they are kept as they are and read like the code's default case.
enum class PrintPermission { None = 0, LowResolution = 1, HighResolution = 2 };
enum class ChangePermission { None = 0, PageAssembly = 1, FormFilling = 2, Commenting = 3, Any = 4 };
enum class NumberStyle { Arabic = 0, UpperRoman = 1, LowerRoman = 2 };
// Where the page number stands; always at the bottom of the page.
enum class NumberPosition { Left = 0, Middle = 1, Right = 2 };
// The panel a reader shows beside the page when it opens the output.
enum class ViewerPanel { PageOnly = 0, Bookmarks = 1, Thumbnails = 2 };
// What is added after a document with an odd number of pages.
enum class PaddingKind { BlankPage = 0, PdfFile = 1 };
// The order pages take on a sheet: along rows first, or down columns first.
enum class LayoutOrder { Horizontal = 0, Vertical = 1 };
enum class LayoutMode { None = 0, SeveralPerSheet = 1, Scaling = 2 };
// How the program's window opens.
enum class WindowOpenMode { Normal = 0, Minimized = 1, Maximized = 2 };

// Every output option of a merge, with its default. A plain value: the options sheet and every merge job work
// on their own copy. Lengths are in inches; colours hold red in the low byte, then green, then blue.
struct MergeOptions
{
    // OptionSheet
    int startPage = 0; // options sheet page shown first

    // General
    bool promptIfOutputExists = true;
    bool promptAfterMerge = true;

    // Properties (placeholders allowed)
    QString title;
    QString subject;
    QString author;
    QString keywords;

    // Security
    bool addSecurity = false;
    bool requireOpenPassword = false;
    QString openPassword;
    bool restrictPermissions = false;
    QString permissionsPassword;
    PrintPermission printAllowed = PrintPermission::None;
    ChangePermission changesAllowed = ChangePermission::None;
    bool enableCopying = false;

    // BookMark
    bool createBookmarks = false;
    bool namePdfWithoutBookmarks = false; // a PDF input gets an outline entry named after its file
    bool stripPdfExtension = false;
    bool nameImageFiles = false;
    bool stripImageExtension = false;
    bool fileNameAsRoot = false;
    bool collapseTopLevel = false;
    // Each input's own outline goes into the output, under the input's bookmark when it gets one. On unless a file
    // says otherwise: files written before the option existed keep the inputs' bookmarks too.
    bool keepFileBookmarks = true;
    // One or more pages at the front listing each input's bookmark title and the page it starts on.
    bool addContentsPage = false;

    // Page Number
    bool addPageNumbers = false;
    int pageBegin = 1;
    int pageEnd = 99999;
    int pageOffset = 1; // number printed on the first numbered page
    NumberStyle numberType = NumberStyle::Arabic;
    NumberPosition numberPosition = NumberPosition::Left;
    QString numberPrefix;
    QString numberFont;
    bool isStandardFont = false; // the font is one of the 14 standard PDF fonts
    int fontSize = 20;
    int fontColor = 0; // black: shows on the white pages most documents have

    // Viewer
    ViewerPanel viewerShow = ViewerPanel::PageOnly;
    int magnification = 0;
    int openToPage = 1;
    bool hideMenuBar = false;
    bool hideToolBars = false;
    bool hideWindowControls = false;
    bool fitWindow = false;
    bool centerWindow = false;
    bool fullScreen = false;

    // Page
    bool padOddDocuments = false;
    PaddingKind paddingType = PaddingKind::BlankPage; // PdfFile: the pages of paddingFile
    QString paddingFile;
    QString paddingFilePassword;

    // Image
    int imageDpi = 300;
    bool firstTiffImageOnly = false; // a multi-page TIFF gives its first image only

    // PageLayout
    int pagesPerSheet = 1; // 1, 2, 3, 4, 6, 9 or 16
    double gutterX = 0;
    double gutterY = 0;
    LayoutOrder layoutOrder = LayoutOrder::Vertical;
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    LayoutMode layoutType = LayoutMode::None;
    bool enlargeSheet = true; // enlarge the output page rather than reduce the source page
    int scalePercent = 100;   // 0..999
    int scalePosition = 5;    // cell of a 3 by 3 grid, 5 the centre

    // StartUp
    bool autoRun = false;
    WindowOpenMode openMode = WindowOpenMode::Normal;

    // Fills the record from an options file. A key that is missing takes its default, whatever the record held.
    // When the file cannot be read, the record is left as it was and false is returned.
    bool load(const QString& path);
    // Replaces the file with the record's values. False when it could not be written (the old file then stays).
    bool save(const QString& path) const;

    // What an options file holds beside the keys this program reads, so that a mistyped key or a wrong file can
    // be named instead of silently leaving an option at its default.
    struct FileReview
    {
        bool readable = false;
        bool hasKnownSection = false; // false: nothing in the file is an option (not an options file)
        QStringList unknownSections;
        QStringList unknownKeys; // "Section/Key", for keys of known sections
    };
    static FileReview reviewFile(const QString& path);

    bool operator==(const MergeOptions&) const = default;
};
