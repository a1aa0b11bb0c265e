// Writes an options file with every output option on, as a person would set them: bookmarks with a root,
// document properties, four pages to a sheet, viewer settings, page numbers and AES-256 protection with both
// passwords. Used by run-options-bench.sh.
//
// usage: write_options OPTIONS.ini

#include "options/mergeoptions.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: write_options OPTIONS.ini\n");
        return 2;
    }
    MergeOptions o;
    o.createBookmarks = true;
    o.namePdfWithoutBookmarks = true;
    o.stripPdfExtension = true;
    o.fileNameAsRoot = true;
    o.title = QStringLiteral("%FirstFile_FileName% to %LastFile_FileName%");
    o.author = QStringLiteral("Bench");
    o.subject = QStringLiteral("%Date%");
    o.keywords = QStringLiteral("merged");
    o.layoutType = LayoutMode::SeveralPerSheet;
    o.pagesPerSheet = 4;
    o.enlargeSheet = true;
    o.viewerShow = ViewerPanel::Bookmarks;
    o.magnification = 2;
    o.openToPage = 2;
    o.hideMenuBar = true;
    o.centerWindow = true;
    o.addPageNumbers = true;
    o.isStandardFont = true;
    o.numberFont = QStringLiteral("Helvetica");
    o.fontColor = 0;
    o.addSecurity = true;
    o.requireOpenPassword = true;
    o.openPassword = QStringLiteral("open");
    o.restrictPermissions = true;
    o.permissionsPassword = QStringLiteral("owner");
    o.printAllowed = PrintPermission::HighResolution;
    return o.save(app.arguments().at(1)) ? 0 : 1;
}
