#include "app/filelistmodel.h"
#include "app/translations.h"
#include "filelist/listfile.h"
#include "filelist/rowtexts.h"
#include "windowharness.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <QtTest>

namespace {

void removeTranslations()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

MergeFileItem rangeEntry()
{
    MergeFileItem item;
    item.FileName = QStringLiteral("report.pdf");
    item.FilePath = QStringLiteral("/data/report.pdf");
    item.FilePageCount = 7;
    item.Accessible = 1;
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
    void cleanup() { removeTranslations(); }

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
        QCOMPARE(QCoreApplication::translate("MainWindow", "&File"), fileMenu);
    }

    void qtDialogsFollowTheLanguage()
    {
        // Qt's own texts (the standard buttons of every dialog) come from Qt's translation of the same language.
        QVERIFY(!installTranslations({QStringLiteral("de-DE")}).isEmpty());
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
        QCOMPARE(titles, (QStringList{"&Datei", "&Bearbeiten", "&Aktion", "E&xtras", "&Hilfe"}));
        auto* file = frame.findChild<QMenu*>(QStringLiteral("menuFile"));
        QVERIFY(file);
        QVERIFY(file->actions().first()->text().contains(QStringLiteral("hinzufügen")));

        // The list shows the method in German; the list file keeps the words other programs and older lists use.
        FileListModel* model = h.view()->model();
        QCOMPARE(model->data(model->index(0, int(ListColumn::MergeMethod))).toString(), QStringLiteral("Bereich:1-3"));
        const QString path = h.dir.filePath(QStringLiteral("saved.lis"));
        QVERIFY(saveList(path, h.list));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY2(text.contains(QStringLiteral("Merge Method=Range:1-3")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Bereich")), qPrintable(text));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
