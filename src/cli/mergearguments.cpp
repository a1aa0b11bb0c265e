/*
 * Parses the argument lists of the merge and plan commands into a MergeArguments holding input
 * files, list files, the output and options paths, and warnings, and provides the helpers info
 * shares. Parsing is positional: --method and --password set state that each file named after them
 * takes on until the next one, and such an option with no input after it gives a warning, not an
 * error. Each name is compared with the raw bytes the system passed; a name that did not decode is
 * refused, and its absolute bytes go to refusedName. Paths are made absolute against the working
 * folder at parse time.
 */
#include "mergearguments.h"

#include "filelist/pagerange.h"
#include "merge/mergejob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Appended to both "unknown merge method" errors, so either way of failing names the accepted
// forms.
const QString methodForms = QStringLiteral(
    "use \"Whole\", \"Range:PAGES\" (for example \"Range:1-3,7,-1\"), \"Mix every:N\", \"Reverse mix every:N\", "
    "\"Reverse mix every:N-Reverse page\" or \"Repeat\"");

// Relative names are made absolute, since the merge runs from wherever the program was started. A working
// folder whose path is too long for the system to tell keeps them relative: the system still resolves them
// against it, where a guess would write somewhere else.
QString absolute(const QString& path)
{
    const QString current = QDir::currentPath();
    // From the folder /work, "a/../b.pdf" becomes "/work/b.pdf"; an absolute path is only cleaned.
    if (QDir::isAbsolutePath(path) || current.isEmpty())
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(current).absoluteFilePath(path));
}

} // namespace

bool jsonRequested(const QStringList& arguments, const QList<QStringView>& valueOptions)
{
    // Scans as the parsers do: it stops at "--", after which "--json" is a file name, and skips
    // the word after each option that takes a value, so in "--password --json" the second word is
    // a password.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--json"))
            return true;
        if (valueOptions.contains(QStringView(argument)))
            ++i;
    }
    return false;
}

QByteArray absoluteNameBytes(const QByteArray& name)
{
    // Latin-1 holds every byte as one character, so the path can be cleaned as text and give back the same bytes.
    const QString current = QString::fromLatin1(QFile::encodeName(QDir::currentPath()));
    const QString path = QString::fromLatin1(name);
    // An empty current folder leaves a relative name as given, as absolute() does for decoded
    // names.
    if (QDir::isAbsolutePath(path) || current.isEmpty())
        return QDir::cleanPath(path).toLatin1();
    return QDir::cleanPath(current + QLatin1Char('/') + path).toLatin1();
}

bool nameDecoded(const QString& name, const QByteArray& raw)
{
    // Empty raw bytes mean nothing to compare, so the name counts as decoded; otherwise
    // re-encoding the decoded name must give the exact bytes back, which fails wherever decoding
    // put replacement characters.
    return raw.isEmpty() || QFile::encodeName(name) == raw;
}

bool takeOptionValue(const QStringList& arguments, qsizetype& index, QStringView name, QStringView shortName,
                     QString& value, QString& error)
{
    // Returns true whenever the argument is this option, in "--name VALUE", "-s VALUE" or
    // "--name=VALUE" form; a missing value still returns true but sets error, so callers check
    // error before using value. False means some other argument.
    const QString& argument = arguments.at(index);
    const bool longForm = argument == name;
    const bool shortForm = !shortName.isEmpty() && argument == shortName;
    if (longForm || shortForm) {
        if (index + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(argument);
            return true;
        }
        // Moves index onto the value, so the caller's loop continues after it.
        value = arguments.at(++index);
        return true;
    }
    // The "=" check keeps "--passwordX" from matching "--password"; "--password=" gives an empty
    // value.
    if (argument.startsWith(name) && argument.size() > name.size() && argument.at(name.size()) == QLatin1Char('=')) {
        value = argument.mid(name.size() + 1);
        return true;
    }
    return false;
}

bool parseMethodArgument(const QString& text, MergeMethod& method, QString& error)
{
    const QString trimmed = text.trimmed();
    MergeMethod parsed;
    // A parse that yields NotAvailable is refused just like one that fails.
    if (!parseMergeMethod(trimmed, parsed) || parsed.Type == MergeMethodType::NotAvailable) {
        error = QStringLiteral("unknown merge method \"%1\": %2").arg(text, methodForms);
        return false;
    }
    // A count below one would take no pages per turn, so for example "Mix every:0" is refused.
    if ((parsed.Type == MergeMethodType::Mix && parsed.MixEvery < 1) ||
        (parsed.Type == MergeMethodType::ReverseMix && parsed.ReverseMixEvery < 1)) {
        error = QStringLiteral("merge method \"%1\": take at least one page per turn").arg(text);
        return false;
    }
    if (parsed.Type == MergeMethodType::Range) {
        const QString& range = parsed.RangeText;
        // Checked one character at a time first, so the error can name the first character that is
        // not a digit, "," or "-".
        for (qsizetype i = 0; i < range.size(); ++i) {
            const QChar c = range.at(i);
            if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('-')) {
                error = QStringLiteral("merge method \"%1\": page ranges hold only digits, \",\" and \"-\", not \"%2\"")
                            .arg(text, QString(c));
                return false;
            }
        }
        int start = 0;
        int length = 0;
        // validatePageRange reports where the bad part starts and how long it is, and the message
        // quotes exactly that part.
        if (!validatePageRange(range, &start, &length)) {
            error = QStringLiteral("merge method \"%1\": the page range is not valid at \"%2\"")
                        .arg(text, range.mid(start, length));
            return false;
        }
    }
    // The text must be the method's own text form: anything around or after it would be dropped silently.
    if (formatMergeMethod(parsed) != trimmed) {
        error = QStringLiteral("unknown merge method \"%1\": %2").arg(text, methodForms);
        return false;
    }
    // method changes only on success, so a failed parse leaves the caller's current method in
    // place.
    method = parsed;
    return true;
}

bool parseMergeArguments(const QStringList& arguments, bool takesOutput, MergeArguments& parsed, QString& error,
                         const QList<QByteArray>& rawArguments)
{
    MergeMethod method;
    QString methodText;
    QString password;
    bool passwordGiven = false;
    // Both flags start true so no warning fires for the first --method or --password; each of
    // those options sets its flag false, and each file sets it true again.
    bool inputsSinceMethod = true;
    bool inputsSincePassword = true;
    bool outputGiven = false;
    bool optionsGiven = false;
    bool onlyInputs = false;

    // A name the file system's encoding cannot hold was decoded with replacement characters: reading or writing
    // it would reach a file of another name.
    // valueInArgument: the name is the value of a "--name=VALUE" argument.
    auto refuseUndecoded = [&](qsizetype index, const QString& what, bool valueInArgument) {
        // Nothing is refused when no raw bytes were passed for this index or when they match the
        // decoded text.
        if (index >= rawArguments.size() || nameDecoded(arguments.at(index), rawArguments.at(index)))
            return false;
        error = QStringLiteral("%1 is not valid in the file system's encoding: give a name in that encoding "
                               "(UTF-8 on most systems)")
                    .arg(what);
        QByteArray raw = rawArguments.at(index);
        // For "--output=NAME" the raw bytes hold the option as well, so only what follows the
        // first "=" is kept.
        if (valueInArgument)
            raw = raw.mid(raw.indexOf('=') + 1);
        parsed.refusedName = absoluteNameBytes(raw);
        return true;
    };

    auto addFile = [&](const QString& path) {
        parsed.inputs.append({InputArgument::Kind::File, absolute(path), method, password});
        inputsSinceMethod = true;
        inputsSincePassword = true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const qsizetype at = i;
        const QString& argument = arguments.at(i);
        // Inputs are any word after "--", any word not starting with "-", and the empty word,
        // which is then refused. A lone "-" goes on to option parsing and ends as an unknown
        // option.
        if (onlyInputs || argument.isEmpty() || !argument.startsWith(QLatin1Char('-'))) {
            if (argument.isEmpty()) {
                error = QStringLiteral("an empty input name");
                return false;
            }
            if (refuseUndecoded(i, QStringLiteral("the input name \"%1\"").arg(argument), false))
                return false;
            addFile(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            onlyInputs = true;
            continue;
        }
        // Help is only noted: the rest is still parsed and an error in it still fails, but the
        // checks for a missing output and missing inputs are skipped.
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            parsed.help = true;
            continue;
        }
        if (argument == QLatin1String("--json")) {
            parsed.json = true;
            continue;
        }

        QString value;
        if (takeOptionValue(arguments, i, u"--output", u"-o", value, error)) {
            if (!error.isEmpty())
                return false;
            if (!takesOutput) {
                error = QStringLiteral("plan writes no output file: leave out %1").arg(argument);
                return false;
            }
            // i == at tells the two forms apart: after "-o NAME" takeOptionValue has moved i onto
            // the value, after "--output=NAME" it has not. Either way rawArguments.at(i) holds the
            // bytes of the name.
            if (refuseUndecoded(i, QStringLiteral("the output name \"%1\"").arg(value), i == at))
                return false;
            if (outputGiven) {
                error = QStringLiteral("the output is given twice");
                return false;
            }
            if (value.isEmpty()) {
                error = QStringLiteral("an empty output name");
                return false;
            }
            parsed.outputPath = ensurePdfExtension(absolute(value)); // as the desktop program does
            outputGiven = true;
        } else if (takeOptionValue(arguments, i, u"--options", u"", value, error)) {
            if (!error.isEmpty())
                return false;
            if (optionsGiven) {
                error = QStringLiteral("--options is given twice");
                return false;
            }
            if (value.isEmpty()) {
                error = QStringLiteral("an empty options file name");
                return false;
            }
            if (refuseUndecoded(i, QStringLiteral("the options file name \"%1\"").arg(value), i == at))
                return false;
            parsed.optionsPath = absolute(value);
            optionsGiven = true;
        } else if (takeOptionValue(arguments, i, u"--list", u"", value, error)) {
            if (!error.isEmpty())
                return false;
            if (value.isEmpty()) {
                error = QStringLiteral("an empty list file name");
                return false;
            }
            if (refuseUndecoded(i, QStringLiteral("the list file name \"%1\"").arg(value), i == at))
                return false;
            InputArgument list;
            list.kind = InputArgument::Kind::List;
            list.path = absolute(value);
            // A list file takes neither the current method nor the password and does not reset the
            // flags, so a --method followed only by --list still gets its warning.
            parsed.inputs.append(list);
        } else if (takeOptionValue(arguments, i, u"--method", u"", value, error)) {
            if (!error.isEmpty())
                return false;
            if (!parseMethodArgument(value, method, error))
                return false;
            // The warning names the method being replaced, still held in methodText, before that
            // text is overwritten.
            if (!inputsSinceMethod)
                parsed.warnings.append(
                    QStringLiteral("--method \"%1\" is followed by no input; it has no effect").arg(methodText));
            methodText = value;
            inputsSinceMethod = false;
        } else if (takeOptionValue(arguments, i, u"--password", u"", value, error)) {
            if (!error.isEmpty())
                return false;
            // As with --method, a --password that is replaced before any input follows it gets a
            // warning.
            if (passwordGiven && !inputsSincePassword)
                parsed.warnings.append(QStringLiteral("a --password is followed by no input; it has no effect"));
            password = value;
            passwordGiven = true;
            inputsSincePassword = false;
        } else {
            error = QStringLiteral("unknown option %1").arg(argument);
            return false;
        }
    }

    // The same checks after the last argument catch an option that comes after every input.
    if (!inputsSinceMethod)
        parsed.warnings.append(
            QStringLiteral("--method \"%1\" is followed by no input; it has no effect").arg(methodText));
    if (passwordGiven && !inputsSincePassword)
        parsed.warnings.append(QStringLiteral("a --password is followed by no input; it has no effect"));
    if (parsed.help)
        return true;
    // Checked before the inputs, so when neither is given the missing output is the error
    // reported.
    if (takesOutput && !outputGiven) {
        error = QStringLiteral("no output file: give it with -o OUTPUT");
        return false;
    }
    if (parsed.inputs.isEmpty()) {
        error = QStringLiteral("no inputs: name files, or a list file with --list");
        return false;
    }
    return true;
}
