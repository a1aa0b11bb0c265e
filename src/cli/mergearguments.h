#pragma once

#include "filelist/mergemethod.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One input of `merge` or `plan`, in command-line order.
struct InputArgument
{
    enum class Kind { File, List };
    Kind kind = Kind::File;
    QString path;
    MergeMethod method; // File: the --method in force where the input was named
    QString password;   // File: the --password in force where the input was named
};

// The arguments of `merge` and `plan`.
struct MergeArguments
{
    QString outputPath;  // -o; only `merge` takes it
    QString optionsPath; // --options; empty for the defaults
    QList<InputArgument> inputs;
    bool help = false;
    bool json = false;    // --json: one JSON document on standard output instead of the text
    QStringList warnings; // harmless mistakes worth telling, such as a --method that no input follows
    // On a usage error about a name the file system's encoding cannot hold: that name, as given, made absolute.
    QByteArray refusedName;
};

// Reads the arguments after the command's name. False with a message for the person on a usage error.
// rawArguments, when given, are the same arguments as the system passed them, to tell names that did not decode.
bool parseMergeArguments(const QStringList& arguments, bool takesOutput, MergeArguments& parsed, QString& error,
                         const QList<QByteArray>& rawArguments = {});

// Reads a --method text. Only the texts the list itself shows are accepted ("Whole", "Range:1-3,7",
// "Mix every:2", "Reverse mix every:1", "Reverse mix every:1-Reverse page", "Repeat"), so that a typing mistake
// is reported instead of silently becoming another method. False with a message for the person otherwise.
bool parseMethodArgument(const QString& text, MergeMethod& method, QString& error);

// Reads `--name VALUE` and `--name=VALUE` (and `-o VALUE`) forms. On a match, index is advanced past the value.
// Returns false when arguments[index] is not that option; sets error when the value is missing.
bool takeOptionValue(const QStringList& arguments, qsizetype& index, QStringView name, QStringView shortName,
                     QString& value, QString& error);

// Whether --json is among the arguments, looking past the values of the options that take one (valueOptions, such
// as "--password"), up to "--". Decided before the arguments are read, so that a usage error too is reported as
// a JSON document.
bool jsonRequested(const QStringList& arguments, const QList<QStringView>& valueOptions);

// The name a relative argument stands for, made absolute from the working folder, as the bytes the system gave.
QByteArray absoluteNameBytes(const QByteArray& name);

// Whether the name reached this program intact: the system's bytes decoded into text that gives them back. When
// raw is empty (no raw arguments known), the name is taken as intact.
bool nameDecoded(const QString& name, const QByteArray& raw);
