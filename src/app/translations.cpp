#include "app/translations.h"

#include "platform/appfolders.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Where the build puts the compiled translations inside the program's resources.
const QString kBuiltInFolder = QStringLiteral(":/i18n");
const QString kProgramFile = QStringLiteral("vellumo");

bool isEnglish(const QString& language)
{
    return QLocale(language).language() == QLocale::English;
}

// Loads `file`_<language>.qm from the first folder holding one and installs it. QTranslator::load also tries the
// language without its country ("de" for "de-AT").
bool installFrom(const QLocale& locale, const QString& file, const QStringList& folders)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(locale, file, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.release());
            return true;
        }
    }
    return false;
}

} // namespace

QString installedTranslationsFolder()
{
    return programFolder() + QStringLiteral("../share/vellumo/translations");
}

QString installTranslations(const QStringList& uiLanguages)
{
    for (const QString& language : uiLanguages) {
        // QTranslator::load(QLocale) would walk the whole list itself and skip past an English entry, since no
        // English file exists; asked one language at a time, a person who puts English first keeps English.
        if (isEnglish(language))
            return QString();
        const QLocale locale(language);
        if (!installFrom(locale, kProgramFile, {installedTranslationsFolder(), kBuiltInFolder}))
            continue;
        // The standard dialogs (file, colour, message box buttons) are Qt's; without its file they stay English.
        installFrom(locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
        return locale.name();
    }
    return QString();
}
