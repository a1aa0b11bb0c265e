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

// The one text form of a method, shown in the list and stored in list files. A locked entry (Accessible 0) is
// always "N/A".
QString formatMergeMethod(const MergeFileItem& item);
QString formatMergeMethod(const MergeMethod& method, std::int32_t accessible = 1);

// Reads a method text back. False when the text names no method; method is then left unchanged. On success the
// fields that the text does not give take the values of a fresh MergeMethod.
bool parseMergeMethod(const QString& text, MergeMethod& method);
