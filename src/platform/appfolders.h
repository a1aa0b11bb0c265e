#pragma once

#include <QString>

// Where the program keeps its per-user files and where it is installed. Both paths end in a separator.

// The per-user settings folder: the documents folder, then the maker's folder, then the product's. Missing
// levels are created; when that fails the path is still returned, and opening a file in it fails later.
QString SettingsFolder();
// The same below a given documents folder (tests use their own).
QString SettingsFolderIn(const QString& documentsFolder);

// The folder of the running executable, or "" when it cannot be told.
QString ProgramFolder();
// The folder part of an executable path, separator kept: "" when the path holds no separator after its first
// character. Blanks around the path are ignored.
QString ProgramFolderOf(const QString& executablePath);

// Where the options are read at start-up and written at quit.
QString StartupOptionsPath();

// The user guide: "help.pdf" beside the program, or where an installed copy keeps its data files.
QString HelpFilePath();
