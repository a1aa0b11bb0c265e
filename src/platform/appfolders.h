#pragma once

#include <QString>

// Where the program keeps its per-user files and where it is installed. Both paths end in a separator.

// The per-user settings folder: the platform's configuration folder for the program (~/.config/Vellumo/ on
// Linux). It is not created here: whoever first writes into it creates it, and can then report a failure.
QString settingsFolder();

// Where earlier versions kept the options file: below the documents folder, in the maker's folder, then the
// product's. Nothing is created.
QString legacyOptionsPathIn(const QString& documentsFolder);
QString legacyOptionsPath();

// Moves an options file left in the earlier place to `target`, creating target's folder, unless target exists
// already (the newer file wins, and the old one is left alone). False when there was something to move and it
// could not be moved; the old file is then still where it was.
bool adoptLegacyOptions(const QString& legacyPath, const QString& target);

// Creates the folder of `file` when it is missing. "" when it is there afterwards, else why not.
QString makeFolderFor(const QString& file);

// The folder of the running executable, or "" when it cannot be told.
QString programFolder();
// The folder part of an executable path, separator kept: "" when the path holds no separator after its first
// character. Blanks around the path are ignored.
QString programFolderOf(const QString& executablePath);

// Where the options are read at start-up and written at quit.
QString startupOptionsPath();

// The user guide: "help.pdf" beside the program, or where an installed copy keeps its data files.
QString helpFilePath();
