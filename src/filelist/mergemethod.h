#pragma once

#include <QString>

#include <cstdint>

struct MergeFileItem;

// How pages are taken from one entry of the list. Stored as a plain integer in records, so a value outside the
// named ones can occur (it is shown and stored as "Whole").
enum class MergeMethodType : std::int32_t {
    NotAvailable = -1,
    Whole = 0,
    Range = 1,
    Mix = 2,
    ReverseMix = 3,
    Repeat = 4,
};

struct MergeMethod
{
    MergeMethodType Type = MergeMethodType::Whole;
    QString RangeText;                // kept whatever the type
    std::int32_t MixEvery = 1;        // pages per turn for Mix
    std::int32_t ReverseMixEvery = 1; // pages per turn for ReverseMix
    std::int32_t ReversePages = 0;    // ReverseMix: "-Reverse page"

    bool operator==(const MergeMethod&) const = default;
};

// The text form of a method stored in list files and read by the command line. A locked entry (not Accessible) is
// always "N/A". These words are never translated: files and scripts rely on them.
QString formatMergeMethod(const MergeFileItem& item);
QString formatMergeMethod(const MergeMethod& method, bool accessible = true);

// The same text in the words of the person's language, for the list to show. Without a translation installed (as
// in the command-line program) it is the stored text.
QString mergeMethodDisplayText(const MergeFileItem& item);

// Reads a method text back. False when the text names no method; method is then left unchanged. On success the
// fields that the text does not give take the values of a fresh MergeMethod.
bool parseMergeMethod(const QString& text, MergeMethod& method);
