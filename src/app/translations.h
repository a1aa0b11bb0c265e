#pragma once

#include <QStringList>

// The window speaks the first language of the person's list that it has a translation for, with Qt's own
// translation for the standard dialogs beside it. The command-line program never calls this: scripts read its
// output, so it stays in English.

// Installs into the running application the program's translation for the first language in `uiLanguages`
// (as QLocale::uiLanguages() gives them, most preferred first) that has one, and Qt's translation for the same
// language when it is installed. English is the program's own language: an English entry before any translated
// one keeps the program in English. Returns the language chosen, or "" when the program stays in English.
QString installTranslations(const QStringList& uiLanguages);

// The folder an installed program keeps its translation files in (share/vellumo/translations beside its bin
// folder). Files there take precedence over those built into the program.
QString installedTranslationsFolder();
