/*
 * Reads, writes and checks the options profile file. visitKeys is the one list of section, key and
 * field, and a visitor lambda walks it. load fills a fresh MergeOptions from the list, save writes
 * every field, and reviewFile compares a file's names against it. Each lambda picks the text form
 * from the field's type at compile time: bools as 0 or 1, ints and enums as numbers, doubles with
 * two decimals, and strings as they are. Password fields are scrambled with their own start value,
 * plus a Utf8 key when a Unicode form is produced.
 */
#include "mergeoptions.h"

#include "filelist/passwordscramble.h"
#include "platform/profilefile.h"

#include <QSet>

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

// A password field and the start value it is scrambled with in the file.
template <class Text> struct Scrambled
{
    // A reference, so load writes the unscrambled password straight into the options being filled.
    Text& text;
    std::uint16_t startValue;
};

// Every key of the file, in the order it is written. Keys are matched without regard to case, so "KeyWords" is
// also the key the keywords are read from.
template <class Options, class Visitor> void visitKeys(Options& o, Visitor&& v)
{
    using Text = std::conditional_t<std::is_const_v<Options>, const QString, QString>;
    // Text is const when Options is, so the same list serves const save and reviewFile as well as
    // non-const load.
    auto scrambled = [](Text& text, std::uint16_t start) { return Scrambled<Text>{text, start}; };

    // A field left out of this list is neither loaded, saved nor known to reviewFile.
    v("OptionSheet", "StartPageNum", o.startPage);

    v("General", "Prompt me when the output file existing already", o.promptIfOutputExists);
    v("General", "Prompt me after merging successfully", o.promptAfterMerge);

    v("Properties", "Title", o.title);
    v("Properties", "Subject", o.subject);
    v("Properties", "Author", o.author);
    v("Properties", "KeyWords", o.keywords);

    v("Security", "Adding Security", o.addSecurity);
    // Key texts must match existing files letter for letter apart from case; changing one,
    // spelling included, loses that value on the next load.
    v("Security", "Require a password to open the doucumnet", o.requireOpenPassword);
    v("Security", "Document open password", scrambled(o.openPassword, kOpenPasswordKey));
    v("Security", "Use a password to restrict permissions", o.restrictPermissions);
    v("Security", "Permissions Password", scrambled(o.permissionsPassword, kPermissionsPasswordKey));
    v("Security", "Print Allowed", o.printAllowed);
    v("Security", "Changes Allowed", o.changesAllowed);
    v("Security", "Enable copying of content", o.enableCopying);

    v("Viewer", "Show", o.viewerShow);
    v("Viewer", "Magnification", o.magnification);
    v("Viewer", "Open to page number", o.openToPage);
    v("Viewer", "Hide Menu Bar", o.hideMenuBar);
    v("Viewer", "Hide Tool Bars", o.hideToolBars);
    v("Viewer", "Hide Window Controls", o.hideWindowControls);
    v("Viewer", "Fit Window", o.fitWindow);
    v("Viewer", "Center Window", o.centerWindow);
    v("Viewer", "Full Screen", o.fullScreen);

    v("Page Number", "Add page number to output file", o.addPageNumbers);
    v("Page Number", "Page begin", o.pageBegin);
    v("Page Number", "Page end", o.pageEnd);
    v("Page Number", "Offset", o.pageOffset);
    v("Page Number", "Number type", o.numberType);
    v("Page Number", "Position", o.numberPosition);
    v("Page Number", "Prefix", o.numberPrefix);
    v("Page Number", "Font", o.numberFont);
    v("Page Number", "IsStanderFont", o.isStandardFont);
    v("Page Number", "Size", o.fontSize);
    v("Page Number", "Color", o.fontColor);

    v("BookMark", "Bookmark", o.createBookmarks);
    v("BookMark", "PDF file with no bookmark", o.namePdfWithoutBookmarks);
    v("BookMark", "Remove PDF Extension Name", o.stripPdfExtension);
    v("BookMark", "Image File", o.nameImageFiles);
    v("BookMark", "Remove Image Extension Name", o.stripImageExtension);
    v("BookMark", "Use file name as root bookmark", o.fileNameAsRoot);
    v("BookMark", "Collapse top level bookmarks", o.collapseTopLevel);
    v("BookMark", "Keep bookmarks of the files", o.keepFileBookmarks);
    v("BookMark", "Add a contents page", o.addContentsPage);

    v("Page", "Add a page for each doucument if the total page number for current PDF is ODD", o.padOddDocuments);
    v("Page", "PageType", o.paddingType);
    v("Page", "PDF File Path", o.paddingFile);
    // Kept in plain text: it opens a file of the user's own, not the output.
    v("Page", "PDF File Password", o.paddingFilePassword);

    v("Image", "ImageDPI", o.imageDpi);
    v("Image", "Take only the first image of a multi-page TIFF", o.firstTiffImageOnly);

    v("PageLayout", "PageLayoutType", o.layoutType);
    v("PageLayout", "IsPageSizeChange", o.enlargeSheet);
    v("PageLayout", "PageScalePercent", o.scalePercent);
    v("PageLayout", "PageScalePosition", o.scalePosition);
    v("PageLayout", "Num/Pre Page", o.pagesPerSheet);
    v("PageLayout", "Gutter size X", o.gutterX);
    v("PageLayout", "Gutter size Y", o.gutterY);
    v("PageLayout", "Order", o.layoutOrder);
    v("PageLayout", "Top", o.topMargin);
    v("PageLayout", "Left", o.leftMargin);
    v("PageLayout", "Right", o.rightMargin);
    v("PageLayout", "Bottom", o.bottomMargin);

    v("StartUp", "Auto run Tessaro when I login on to Windows", o.autoRun);
    v("StartUp", "OpenSoftMode", o.openMode);
}

// Where a password beyond Latin-1 is kept whole beside its scrambled form (as list files do).
QString unicodeKeyOf(const QString& passwordKey)
{
    // "Document open password" gives the key "Document open passwordUtf8".
    return passwordKey + QStringLiteral("Utf8");
}

// Decimal text as the C library reads it: the longest leading number, 0 when there is none. A value that does
// not fit a double also reads as 0, so no length turns infinite.
double parseDecimal(const QString& text)
{
    qsizetype i = 0;
    // Only spaces and tabs are skipped; any other leading character gives 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype mantissa = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // No digit on either side of the point, as in "-", "." or "abc", gives 0.
    if (mantissa == 0)
        return 0;
    // The exponent counts only when it has digits, so "2.5e" reads as 2.5 and "2.5e-3x" as 0.0025.
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        if (digits() > 0)
            end = i;
    }
    bool ok = false;
    // The slice starts before the sign, so "-4" reads as -4.
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// "%.2f" of the C library, without its dependence on the user's locale for the decimal point.
QString twoDecimals(double value)
{
    char buffer[400];
    // Room for the longest double in fixed notation; 2.5 gives "2.50" with a point whatever the
    // locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return QStringLiteral("0.00");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

bool MergeOptions::load(const QString& path)
{
    // Fills a default MergeOptions and assigns it only at the end, so a file that does not load
    // leaves *this unchanged and a key absent from the file takes its default, not the current
    // value.
    ProfileFile file(path);
    if (!file.load())
        return false;

    MergeOptions loaded;
    visitKeys(loaded, [&file](const char* section, const char* key, auto&& field) {
        const QString sectionName = QString::fromLatin1(section);
        const QString keyName = QString::fromLatin1(key);
        if (!file.contains(sectionName, keyName))
            return;
        const QString text = file.value(sectionName, keyName);
        using Field = std::remove_cvref_t<decltype(field)>;
        // Any number other than 0, such as 2, reads as true.
        if constexpr (std::is_same_v<Field, bool>)
            field = ProfileFile::parseInt(text) != 0;
        else if constexpr (std::is_same_v<Field, int>)
            field = ProfileFile::parseInt(text);
        else if constexpr (std::is_enum_v<Field>)
            field = static_cast<Field>(ProfileFile::parseInt(text));
        else if constexpr (std::is_same_v<Field, double>)
            field = parseDecimal(text);
        else if constexpr (std::is_same_v<Field, QString>)
            field = text;
        else
            field.text = unscrambleUnicodePassword(file.value(sectionName, unicodeKeyOf(keyName)),
                                                   unscramblePassword(text, field.startValue), field.startValue);
    });
    *this = loaded;
    return true;
}

bool MergeOptions::save(const QString& path) const
{
    // A fresh file rather than the old one with keys overwritten: keys this program no longer writes go away.
    ProfileFile file(path);
    bool ok = true;
    // Every key is tried even after a failed write; ok ends false if any write or the final save
    // failed.
    visitKeys(*this, [&file, &ok](const char* section, const char* key, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        QString text;
        if constexpr (std::is_same_v<Field, bool>)
            text = field ? QStringLiteral("1") : QStringLiteral("0");
        else if constexpr (std::is_same_v<Field, int>)
            text = QString::number(field);
        else if constexpr (std::is_enum_v<Field>)
            text = QString::number(static_cast<int>(field));
        else if constexpr (std::is_same_v<Field, double>)
            text = twoDecimals(field);
        else if constexpr (std::is_same_v<Field, QString>)
            text = field;
        else
            text = scramblePassword(field.text, field.startValue);
        // setValue comes before && ok so it runs even when an earlier write failed.
        ok = file.setValue(QString::fromLatin1(section), QString::fromLatin1(key), text) && ok;
        if constexpr (std::is_same_v<Field, Scrambled<const QString>>) {
            const QString unicode = scrambleUnicodePassword(field.text, field.startValue);
            // An empty Unicode form writes no Utf8 key, and since the file starts fresh none
            // remains from before.
            if (!unicode.isEmpty())
                ok = file.setValue(QString::fromLatin1(section), unicodeKeyOf(QString::fromLatin1(key)), unicode) && ok;
        }
    });
    return file.save() && ok;
}

MergeOptions::FileReview MergeOptions::reviewFile(const QString& path)
{
    // Reports whether the file loads, whether it has any known section, and the sections and keys
    // this program does not know.
    FileReview review;
    ProfileFile file(path);
    review.readable = file.load();
    if (!review.readable)
        return review;

    // Names are matched without regard to case, as reading does.
    QSet<QString> sections;
    QSet<QString> keys;
    const MergeOptions defaults;
    visitKeys(defaults, [&](const char* section, const char* key, const auto& field) {
        const QString sectionName = QString::fromLatin1(section).toLower();
        const QString keyName = QString::fromLatin1(key).toLower();
        sections.insert(sectionName);
        // Section and key are joined with a newline into one lower-case lookup string.
        keys.insert(sectionName + QLatin1Char('\n') + keyName);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, Scrambled<const QString>>)
            keys.insert(sectionName + QLatin1Char('\n') + unicodeKeyOf(keyName).toLower());
    });
    for (const QString& section : file.sections()) {
        // Keys of an unknown section are not listed: the section alone is reported.
        if (!sections.contains(section.toLower())) {
            review.unknownSections.append(section);
            continue;
        }
        review.hasKnownSection = true;
        for (const QString& key : file.keys(section)) {
            if (!keys.contains(section.toLower() + QLatin1Char('\n') + key.toLower()))
                review.unknownKeys.append(section + QLatin1Char('/') + key);
        }
    }
    return review;
}
