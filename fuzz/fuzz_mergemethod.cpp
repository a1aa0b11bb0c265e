// Method texts are read back from list files: any text must parse without a crash, leave the record alone when
// it names no method, and every method the program can show must read back as itself.
#include "filelist/mergemethod.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A method built from the input, with only what the method dialog can produce: counts of at least 1 and range
// texts of digits, commas and dashes.
MergeMethod methodFrom(const std::uint8_t* data, std::size_t size)
{
    MergeMethod method;
    if (size < 4)
        return method;
    method.Type = static_cast<MergeMethodType>(int(data[0] % 6) - 1);
    method.MixEvery = 1 + data[1];
    method.ReverseMixEvery = 1 + data[2] * 1000;
    method.ReversePages = data[3] & 1;
    static const char kRangeChars[] = "0123456789,-";
    for (std::size_t i = 4; i < size; ++i)
        method.RangeText.append(QLatin1Char(kRangeChars[data[i] % 12]));
    return method;
}

// What the text of a method gives back: the fields the type does not show return to their defaults.
MergeMethod shown(const MergeMethod& method)
{
    MergeMethod expected;
    expected.Type = method.Type;
    switch (method.Type) {
    case MergeMethodType::Range:
        expected.RangeText = method.RangeText;
        break;
    case MergeMethodType::Mix:
        expected.MixEvery = method.MixEvery;
        break;
    case MergeMethodType::ReverseMix:
        expected.ReverseMixEvery = method.ReverseMixEvery;
        expected.ReversePages = method.ReversePages;
        break;
    default:
        break;
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    MergeMethod sentinel;
    sentinel.Type = MergeMethodType::Repeat;
    sentinel.RangeText = QStringLiteral("sentinel");
    sentinel.MixEvery = 77;
    MergeMethod parsed = sentinel;
    if (!parseMergeMethod(text, parsed)) {
        if (!(parsed == sentinel))
            std::abort();
    } else {
        if (parsed.MixEvery < 0 || parsed.ReverseMixEvery < 0 || formatMergeMethod(parsed).isEmpty())
            std::abort();
        // The shown text of a parsed method names the same kind of method.
        MergeMethod again;
        if (!parseMergeMethod(formatMergeMethod(parsed), again))
            std::abort();
        if (parsed.Type != MergeMethodType::Range && again.Type != parsed.Type)
            std::abort();
    }

    const MergeMethod method = methodFrom(data, size);
    const QString formatted = formatMergeMethod(method);
    MergeMethod back;
    if (!parseMergeMethod(formatted, back) || !(back == shown(method)) || formatMergeMethod(back) != formatted)
        std::abort();
    if (formatMergeMethod(method, 0) != QLatin1String("N/A"))
        std::abort();
    return 0;
}
