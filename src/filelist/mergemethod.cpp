/*
 * Converts an entry's merge method to text and back. composeMethodText builds the text from one
 * set of words, so the stored form and the shown form differ only in wording: the stored form uses
 * fixed words for list files and the command line, the shown form uses translated words.
 * parseMergeMethod looks only for the stored words, in a fixed order, and the first one found
 * anywhere in the text decides the type.
 */
#include "mergemethod.h"

#include "mergefileitem.h"

#include <QCoreApplication>

#include <limits>

namespace {

const QString kWhole = QStringLiteral("Whole");
const QString kRange = QStringLiteral("Range:");
const QString kMixEvery = QStringLiteral("Mix every:");
const QString kReverseMixEvery = QStringLiteral("Reverse mix every:");
const QString kReversePage = QStringLiteral("-Reverse page");
const QString kRepeat = QStringLiteral("Repeat");
const QString kNotAvailable = QStringLiteral("N/A");

// The count after "Mix every:": blanks skipped, digits read up to the first other character, none gives 0. A
// sign is not a digit, so a count is never negative; a count too large for the field is held at its maximum.
std::int32_t leadingCount(const QString& text)
{
    qsizetype i = 0;
    // Only spaces and tabs count as blanks; any other whitespace ends the count at 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Because value is clamped at every digit, it stays at most 2147483647, so the next value
        // * 10 + 9 fits in 64 bits however many digits follow.
        if (value > std::numeric_limits<std::int32_t>::max())
            value = std::numeric_limits<std::int32_t>::max();
    }
    // "12abc" gives 12 and "-3" gives 0.
    return std::int32_t(value);
}

// The words a method text is made of: the stored ones above, or those of the person's language.
struct MethodWords
{
    QString whole;
    QString range;
    QString mixEvery;
    QString reverseMixEvery;
    QString reversePage;
    QString repeat;
    QString notAvailable;
};

const MethodWords& storedWords()
{
    static const MethodWords words{kWhole, kRange, kMixEvery, kReverseMixEvery, kReversePage, kRepeat, kNotAvailable};
    return words;
}

MethodWords shownWords()
{
    // Rebuilt on each call, so it follows whichever translator is installed at that moment.
    return {QCoreApplication::translate("MergeMethod", "Whole"),
            QCoreApplication::translate("MergeMethod", "Range:"),
            QCoreApplication::translate("MergeMethod", "Mix every:"),
            QCoreApplication::translate("MergeMethod", "Reverse mix every:"),
            QCoreApplication::translate("MergeMethod", "-Reverse page"),
            QCoreApplication::translate("MergeMethod", "Repeat"),
            QCoreApplication::translate("MergeMethod", "N/A")};
}

QString composeMethodText(const MergeMethod& method, bool available, const MethodWords& words)
{
    // A locked entry reads N/A whatever its type.
    if (!available)
        return words.notAvailable;
    switch (method.Type) {
    case MergeMethodType::Range:
        return words.range + method.RangeText;
    case MergeMethodType::Mix:
        return words.mixEvery + QString::number(method.MixEvery);
    case MergeMethodType::ReverseMix: {
        QString text = words.reverseMixEvery + QString::number(method.ReverseMixEvery);
        // Any nonzero value adds the suffix: ReverseMixEvery 2 with ReversePages 1 gives "Reverse
        // mix every:2-Reverse page".
        if (method.ReversePages != 0)
            text += words.reversePage;
        return text;
    }
    case MergeMethodType::Repeat:
        return words.repeat;
    case MergeMethodType::NotAvailable:
        return words.notAvailable;
    case MergeMethodType::Whole:
        break;
    }
    // A type value outside the named ones also ends up here, so it reads "Whole".
    return words.whole;
}

} // namespace

QString formatMergeMethod(const MergeFileItem& item)
{
    return formatMergeMethod(item.Method, item.Accessible);
}

QString formatMergeMethod(const MergeMethod& method, bool accessible)
{
    return composeMethodText(method, accessible, storedWords());
}

QString mergeMethodDisplayText(const MergeFileItem& item)
{
    return composeMethodText(item.Method, item.Accessible, shownWords());
}

bool parseMergeMethod(const QString& text, MergeMethod& method)
{
    // The tests are case-sensitive, which is what keeps "Mix every:" from matching inside "Reverse mix every:".
    MergeMethod parsed;
    // Whole is tested first, so a text holding both words, such as "Range:Whole", parses as Whole.
    if (text.contains(kWhole)) {
        parsed.Type = MergeMethodType::Whole;
    } else if (text.contains(kRange)) {
        parsed.Type = MergeMethodType::Range;
        // Every occurrence is removed and the rest kept as it stands: "Range:1-3,5" gives "1-3,5".
        parsed.RangeText = QString(text).remove(kRange);
    } else if (text.contains(kMixEvery)) {
        parsed.Type = MergeMethodType::Mix;
        parsed.MixEvery = leadingCount(QString(text).remove(kMixEvery));
    } else if (text.contains(kReverseMixEvery)) {
        parsed.Type = MergeMethodType::ReverseMix;
        QString rest = QString(text).remove(kReverseMixEvery);
        if (rest.contains(kReversePage)) {
            // "Reverse mix every:2-Reverse page" leaves "2-Reverse page", then "2", giving
            // ReversePages 1 and ReverseMixEvery 2.
            rest.remove(kReversePage);
            parsed.ReversePages = 1;
        }
        parsed.ReverseMixEvery = leadingCount(rest);
    } else if (text.contains(kRepeat)) {
        parsed.Type = MergeMethodType::Repeat;
    } else if (text.contains(kNotAvailable)) {
        parsed.Type = MergeMethodType::NotAvailable;
    } else {
        return false;
    }
    method = parsed;
    return true;
}
