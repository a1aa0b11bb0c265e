/*
 * Checks the program's translations: which locale installTranslations picks from an ordered list
 * of interface languages, that Qt's own button texts follow it, and that a German main window
 * shows German menus and method names while a saved list keeps the English keywords.
 * clashingAccessKeys walks a shown dialog and reports access keys given to different texts; the
 * dialog test runs it on the options sheet, page by page, and on the method and password dialogs,
 * in English and German. rangeEntry supplies a list row whose method has a text to translate.
 * cleanup removes every translator after each test, so each test starts in English.
 */
#include "app/filelistmodel.h"
#include "app/mergemethoddialog.h"
#include "app/optionsdialog.h"
#include "app/passworddialog.h"
#include "app/translations.h"
#include "filelist/listfile.h"
#include "filelist/rowtexts.h"
#include "windowharness.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// The controls of a window in sight whose access keys clash: two different texts with the same key. The same
// text twice (one option in two groups) is one key that takes turns.
QStringList clashingAccessKeys(QWidget* root)
{
    // Each key gathers a set of texts, so one text seen twice counts once and only different texts
    // make a clash.
    QMap<QChar, QSet<QString>> textsByKey;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Pages behind other tabs are hidden, so only the controls of the page in sight are
        // counted.
        if (!widget->isVisibleTo(root))
            continue;
        QString text;
        // Only buttons, labels with a buddy and group box titles take a key here; any other widget
        // leaves the text empty and gives no key.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            text = label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        // Only the first '&' is looked at: "&Open" gives the key 'o', while "&&" is a drawn
        // ampersand and gives none. Keys are lower-cased, so "&Add" and "&apply" clash.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1) != QLatin1Char('&'))
            textsByKey[text.at(amp + 1).toLower()].insert(text);
    }
    QStringList clashes;
    for (auto it = textsByKey.cbegin(); it != textsByKey.cend(); ++it) {
        // A key with two or more texts is reported as those texts joined by " / ".
        if (it->size() > 1)
            clashes << QStringList(it->cbegin(), it->cend()).join(QStringLiteral(" / "));
    }
    return clashes;
}

// A ready seven-page PDF whose method is Range "1-3", so the method column has a word to
// translate.
MergeFileItem rangeEntry()
{
    MergeFileItem item;
    item.FileName = QStringLiteral("report.pdf");
    item.FilePath = QStringLiteral("/data/report.pdf");
    item.FilePageCount = 7;
    item.Accessible = true;
    item.StateIcon = MergeFileItem::IconPdfReady;
    item.Method.Type = MergeMethodType::Range;
    item.Method.RangeText = QStringLiteral("1-3");
    return item;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Some tests call installTranslations without a Language object, so their translators must be
    // removed here.
    void cleanup() { apptest::Language::removeAll(); }

    // The chosen column is what installTranslations returns, empty when the program stays in
    // English; the first language in the list that has a translation or is English decides.
    void languageChosen_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("German") << QStringList{"de-DE", "de"} << "de_DE" << "&Datei";
        QTest::newRow("Austrian German falls back to German") << QStringList{"de-AT"} << "de_AT" << "&Datei";
        QTest::newRow("untranslated language, then German") << QStringList{"xx-XX", "de-DE"} << "de_DE" << "&Datei";
        QTest::newRow("English before German stays English") << QStringList{"en-GB", "de-DE"} << "" << "&File";
        QTest::newRow("untranslated language only") << QStringList{"xx-XX"} << "" << "&File";
        QTest::newRow("no language") << QStringList{} << "" << "&File";
    }
    void languageChosen()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, chosen);
        QFETCH(QString, fileMenu);
        QCOMPARE(installTranslations(uiLanguages), chosen);
        // Context and source text must match what the main window asks for, or the English text
        // comes back.
        QCOMPARE(QCoreApplication::translate("MainWindow", "&File"), fileMenu);
    }

    void dialogsHaveDistinctAccessKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "";
        QTest::newRow("German") << "de";
    }
    void dialogsHaveDistinctAccessKeys()
    {
        QFETCH(QString, language);
        apptest::Language speaking(language);
        ScriptedPrompts prompts;
        OptionsDialog sheet(MergeOptions{}, prompts);
        sheet.show();
        // Each page is made active in turn, since clashingAccessKeys skips the hidden pages.
        for (int page = 0; page < sheet.tabs()->count(); ++page) {
            QVERIFY(sheet.setActivePage(page));
            const QStringList clashes = clashingAccessKeys(&sheet);
            QVERIFY2(clashes.isEmpty(), qPrintable(sheet.tabs()->tabText(page) + QStringLiteral(": ") +
                                                   clashes.join(QStringLiteral("; "))));
        }
        MergeMethodDialog method(prompts);
        method.show();
        QVERIFY2(clashingAccessKeys(&method).isEmpty(), qPrintable(clashingAccessKeys(&method).join(QLatin1Char(';'))));
        PasswordDialog password;
        password.show();
        QVERIFY2(clashingAccessKeys(&password).isEmpty(),
                 qPrintable(clashingAccessKeys(&password).join(QLatin1Char(';'))));
    }

    void qtDialogsFollowTheLanguage()
    {
        // Qt's own texts (the standard buttons of every dialog) come from Qt's translation of the same language.
        QVERIFY(!installTranslations({QStringLiteral("de-DE")}).isEmpty());
        // Passes only if Qt's own German translation was loaded alongside the program's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    void germanWindow()
    {
        QVERIFY(!installTranslations({QStringLiteral("de-DE")}).isEmpty());
        apptest::WindowHarness h;
        MainWindow& frame = h.openWith({rangeEntry()});

        QStringList titles;
        for (QAction* action : frame.menuBar()->actions())
            titles << action->text();
        // The menu titles in the order of the menu bar, keys included.
        QCOMPARE(titles, (QStringList{"&Datei", "&Bearbeiten", "&Aktion", "E&xtras", "&Hilfe"}));
        auto* file = frame.findChild<QMenu*>(QStringLiteral("menuFile"));
        QVERIFY(file);
        QVERIFY(file->actions().first()->text().contains(QStringLiteral("hinzufügen")));

        // The list shows the method in German; the list file keeps the words other programs and older lists use.
        FileListModel* model = h.view()->model();
        // The method column shows the translated word before the range text.
        QCOMPARE(model->data(model->index(0, int(ListColumn::MergeMethod))).toString(), QStringLiteral("Bereich:1-3"));
        const QString path = h.dir.filePath(QStringLiteral("saved.lis"));
        QVERIFY(saveList(path, h.list));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        // The file keeps "Range" whatever the language, so it can be read in any language.
        QVERIFY2(text.contains(QStringLiteral("Merge Method=Range:1-3")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Bereich")), qPrintable(text));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
