/*
 * Tests the merge-method dialog and the window command that opens it. The typing rule for page
 * ranges is driven both directly and through keystrokes. Other tests check how a stored
 * MergeMethod is shown on opening, which fields each choice enables, the checks on leaving the
 * range field or pressing OK or Enter, and what OK stores. Names, accessibility and keyboard order
 * are checked too. Each dialog gets a ScriptedPrompts that records every message it would show, so
 * tests read those messages instead of clicking real boxes. Window tests open list records in a
 * WindowHarness and use whenModal or ModalWatch to act inside, or detect, modal dialogs before the
 * command returns.
 */
#include "app/filelistmodel.h"
#include "app/mergemethoddialog.h"
#include "app/passworddialog.h"
#include "controls/pagerangeedit.h"
#include "filelist/fileprobe.h"
#include "filelist/rowtexts.h"
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"
#include "windowharness.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace apptest;

// Registering both types lets whole MergeMethod and MergeFileItem records travel through QTest
// data columns and come back out with QFETCH and QTEST.
Q_DECLARE_METATYPE(MergeMethod)
Q_DECLARE_METATYPE(MergeFileItem)

namespace {

// Builds a fixture page that sets only its text and leaves every other PageSpec field at its
// default.
testsupport::PageSpec page(const QString& text)
{
    testsupport::PageSpec spec;
    spec.text = text;
    return spec;
}

// Builds a list record that looks like a readable PDF: accessible, with the ready icon and the
// given page count. The path is only composed from "/data/" and the name, and the record is handed
// straight to the harness. The default method is a default-constructed MergeMethod, which is what
// an untouched entry is later compared against.
MergeFileItem pdfEntry(const QString& name, int pages, const MergeMethod& method = MergeMethod())
{
    MergeFileItem item;
    item.FileName = name;
    item.FilePath = QStringLiteral("/data/") + name;
    item.FileSize = 4096;
    item.FilePageCount = pages;
    item.Accessible = true;
    item.StateIcon = MergeFileItem::IconPdfReady;
    item.Method = method;
    return item;
}

// Builds a method record whose counts default to 1, 1 and 0. The tests compare dialog.method()
// with such records, so each field the dialog stores must match these defaults wherever a row
// leaves them out.
MergeMethod method(MergeMethodType type, const QString& range = QString(), int mix = 1, int reverseMix = 1,
                   int reversePages = 0)
{
    MergeMethod m;
    m.Type = type;
    m.RangeText = range;
    m.MixEvery = mix;
    m.ReverseMixEvery = reverseMix;
    m.ReversePages = reversePages;
    return m;
}

// A dialog opened on a record, shown and active so that focus and typing behave as for a person.
struct OpenDialog
{
    // The prompts member is declared before the dialog, so it is constructed first and already
    // exists when the dialog receives a reference to it. Swapping the two members would hand the
    // dialog an object that is not yet built.
    ScriptedPrompts prompts;
    MergeMethodDialog dialog{prompts};

    explicit OpenDialog(const MergeMethod& m)
    {
        // The record is set before show(), so the widgets already hold its values when the window
        // appears.
        dialog.setMethod(m);
        dialog.show();
        dialog.activateWindow();
        // A window that does not become active only produces a warning here; any later focus or
        // typing check in the test then fails instead.
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("dialog not active");
    }
};

// Clicks a method's round button itself: the button stretches across the dialog, beyond its text.
void clickMethod(MergeMethodDialog& dialog, int selection)
{
    QRadioButton* button = dialog.methodButton(selection);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Packs the enabled state of the four entry controls into one string, in the order range, mix
// count, reverse-mix count, reverse-pages box, with '-' for a disabled control. For example,
// "--VP" means only the reverse-mix count and its check box are usable.
QString enabledFields(const MergeMethodDialog& d)
{
    QString s;
    s += d.rangeEdit()->isEnabled() ? u'R' : u'-';
    s += d.mixEveryEdit()->isEnabled() ? u'M' : u'-';
    s += d.reverseMixEveryEdit()->isEnabled() ? u'V' : u'-';
    s += d.reversePagesBox()->isEnabled() ? u'P' : u'-';
    return s;
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that its same-named test
// runs once per row.
class TestMergeMethodDialog : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the typed text and a caret position, then the text and caret expected once
    // the rule has settled. A leading minus ("-1") and a double minus between numbers ("2--1") are
    // kept, because they count pages from the end. A third minus, a second comma and any other
    // character are removed. An open end such as "5-" is not touched while typing.
    void typingRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::newRow("leading comma") << "," << 1 << "" << 0;
        QTest::newRow("last page") << "-1" << 2 << "-1" << 2;
        QTest::newRow("to the second page from the end") << "2--1" << 4 << "2--1" << 4;
        QTest::newRow("leading double minus") << "--" << 2 << "-" << 1;
        QTest::newRow("second comma") << "3,," << 3 << "3," << 2;
        QTest::newRow("third minus") << "1---" << 4 << "1--" << 3;
        QTest::newRow("doubled comma: the second goes") << "3,,5" << 3 << "3,5" << 2;
        QTest::newRow("double minus after a comma") << "1,--2" << 4 << "1,-2" << 3;
        QTest::newRow("letter taken out") << "12a-3" << 3 << "12-3" << 2;
        QTest::newRow("every stray character") << "1 , 2" << 5 << "1,2" << 2;
        QTest::newRow("stray then leading comma") << "x,5" << 1 << "5" << 0;
        QTest::newRow("valid text untouched") << "3,10,12-15" << 10 << "3,10,12-15" << 10;
        QTest::newRow("comma minus") << "3,-5" << 4 << "3,-5" << 4;
        QTest::newRow("open end left to the check") << "5-" << 2 << "5-" << 2;
    }
    void typingRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QString text = typed;
        // The rule is applied until it reports no change, because one call need not finish the
        // job. Rows such as "1 , 2" or "x,5" need more than one correction before they settle.
        while (applyRangeTypingRule(text, caret)) {
        }
        QTEST(text, "expected");
        QTEST(caret, "expectedCaret");
    }

    void typingInTheField_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma into empty field") << "," << "";
        QTest::newRow("second comma after 3,") << "3,," << "3,";
        QTest::newRow("letters and blanks ignored") << "1a 2-b3" << "12-3";
        QTest::newRow("from the end") << "2--1" << "2--1";
        QTest::newRow("last page") << "-1" << "-1";
        QTest::newRow("three minus") << "2---5" << "2--5";
        QTest::newRow("example of the label") << "3,10,12-15" << "3,10,12-15";
    }
    void typingInTheField()
    {
        QFETCH(QString, keys);
        // Here the same rule runs through real key clicks, so every keystroke passes through the
        // dialog's edit handling rather than a direct call.
        OpenDialog o(method(MergeMethodType::Range, QString()));
        // An empty range opens as "Part" with an empty field.
        QVERIFY(o.dialog.methodButton(1)->isChecked());
        o.dialog.rangeEdit()->setFocus();
        QTest::keyClicks(o.dialog.rangeEdit(), keys);
        QTEST(o.dialog.rangeEdit()->text(), "expected");
    }

    void pastedTextIsCorrected()
    {
        OpenDialog o(method(MergeMethodType::Range, QStringLiteral("1")));
        o.dialog.rangeEdit()->setFocus();
        o.dialog.rangeEdit()->end(false);
        // After "1", the inserted ", 4-6;7" contains a blank and a ';'. The correction removes
        // both, which gives the "1,4-67" checked below.
        o.dialog.rangeEdit()->insert(QStringLiteral(", 4-6;7"));
        // insert() is not a person's edit; what a paste brings goes through the same correction as typing.
        emit o.dialog.rangeEdit()->textEdited(o.dialog.rangeEdit()->text());
        QCOMPARE(o.dialog.rangeEdit()->text(), QStringLiteral("1,4-67"));
    }

    // The selection column indexes the five method buttons in order: Whole, Part, Mix, Mix
    // reversed, Repeat. The rows show that a range is displayed only for Part and that counts are
    // displayed even while their fields are disabled. The reverse-pages box shows checked only for
    // a reversed mix. Type 9 falls back to Whole, and a count of 0 is shown as 1.
    void opening_data()
    {
        QTest::addColumn<MergeMethod>("record");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("rangeShown");
        QTest::addColumn<bool>("reverseChecked");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("mixShown");
        QTest::addColumn<QString>("reverseMixShown");
        QTest::newRow("whole keeps its old range hidden")
            << method(MergeMethodType::Whole, QStringLiteral("1-3"), 2, 3, 1) << 0 << "" << false << "----" << "2"
            << "3";
        QTest::newRow("range") << method(MergeMethodType::Range, QStringLiteral("1-3")) << 1 << "1-3" << false << "R---"
                               << "1" << "1";
        QTest::newRow("range from a list file shown as stored")
            << method(MergeMethodType::Range, QStringLiteral("-3,2--1")) << 1 << "-3,2--1" << false << "R---" << "1"
            << "1";
        QTest::newRow("mix") << method(MergeMethodType::Mix, QStringLiteral("5"), 4, 1, 1) << 2 << "" << false << "-M--"
                             << "4" << "1";
        QTest::newRow("reverse mix") << method(MergeMethodType::ReverseMix, QString(), 1, 12345, 1) << 3 << "" << true
                                     << "--VP" << "1" << "12345";
        QTest::newRow("repeat") << method(MergeMethodType::Repeat) << 4 << "" << false << "----" << "1" << "1";
        QTest::newRow("unknown type shows as whole")
            << method(static_cast<MergeMethodType>(9)) << 0 << "" << false << "----" << "1" << "1";
        QTest::newRow("zero pages per turn shows 1")
            << method(MergeMethodType::Mix, QString(), 0, 0) << 2 << "" << false << "-M--" << "1" << "1";
    }
    void opening()
    {
        QFETCH(MergeMethod, record);
        QFETCH(int, selection);
        OpenDialog o(record);
        QCOMPARE(o.dialog.selection(), selection);
        // Exactly one button is checked: the one at the expected index. Every other button must be
        // unchecked.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(o.dialog.methodButton(i)->isChecked(), i == selection);
        QTEST(o.dialog.rangeEdit()->text(), "rangeShown");
        QTEST(o.dialog.reversePagesBox()->isChecked(), "reverseChecked");
        QTEST(enabledFields(o.dialog), "enabled");
        QTEST(o.dialog.mixEveryEdit()->text(), "mixShown");
        QTEST(o.dialog.reverseMixEveryEdit()->text(), "reverseMixShown");
    }

    void enablingRuleFollowsTheChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("whole") << 0 << "----";
        QTest::newRow("part") << 1 << "R---";
        QTest::newRow("mix") << 2 << "-M--";
        QTest::newRow("mix reversed") << 3 << "--VP";
        QTest::newRow("repeat") << 4 << "----";
    }
    void enablingRuleFollowsTheChoice()
    {
        QFETCH(int, choice);
        // Opening on a reversed mix starts every test row from the same field states before the
        // click changes the choice.
        OpenDialog o(method(MergeMethodType::ReverseMix));
        clickMethod(o.dialog, choice);
        QCOMPARE(o.dialog.selection(), choice);
        QTEST(enabledFields(o.dialog), "enabled");
        // The labels follow their fields.
        for (QLabel* label : o.dialog.findChildren<QLabel*>()) {
            // Only labels with a buddy are compared; a label without one has no field to follow.
            if (label->buddy())
                QCOMPARE(label->isEnabled(), label->buddy()->isEnabled());
        }
    }

    // Both count fields keep at least 1 and at most five digits. Clearing or typing "0" gives "1",
    // and letters are refused. A first '0' becomes 1 at once, so "07" ends as "17".
    void numberFieldsNeverEmptyOrZero_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cleared") << "" << "1";
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("letters refused") << "4x2" << "42";
        QTest::newRow("five digits at most") << "1234567" << "12345";
        QTest::newRow("a first zero turns into 1 at once") << "07" << "17";
    }
    void numberFieldsNeverEmptyOrZero()
    {
        QFETCH(QString, keys);
        OpenDialog o(method(MergeMethodType::Mix, QString(), 8, 9));
        for (QLineEdit* edit : {o.dialog.mixEveryEdit(), o.dialog.reverseMixEveryEdit()}) {
            // The field is enabled by hand because a plain mix leaves the reverse-mix count
            // disabled. The field's own rule is tested apart from the choice.
            edit->setEnabled(true);
            edit->setFocus();
            edit->selectAll();
            // Backspace over the whole selection empties the field, and the field must refill
            // itself with "1" at once.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCOMPARE(edit->text(), QStringLiteral("1"));
            // Selecting all again makes the typed keys replace that "1" rather than append to it.
            edit->selectAll();
            QTest::keyClicks(edit, keys);
            QTEST(edit->text(), "expected");
        }
    }

    // The atFault column is the text the dialog selects after refusing the range. For example, in
    // "3-,4" the selection is the "-," where a number is missing.
    void leavingAnInvalidRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("atFault");
        QTest::newRow("open end") << "5-" << "-";
        QTest::newRow("trailing comma") << "1,2," << ",";
        QTest::newRow("minus before comma") << "3-,4" << "-,";
        QTest::newRow("three minus") << "2---1" << "---";
    }
    void leavingAnInvalidRange()
    {
        QFETCH(QString, text);
        OpenDialog o(method(MergeMethodType::Range, text));
        o.dialog.rangeEdit()->setFocus();
        QVERIFY(o.dialog.rangeEdit()->hasFocus());
        // Tab takes the focus away from the field, which is what triggers the range check here.
        QTest::keyClick(o.dialog.rangeEdit(), Qt::Key_Tab);
        // QTRY_COMPARE keeps processing events while it waits, so a message raised from the event
        // loop after the Tab is still counted.
        QTRY_COMPARE(o.prompts.asked().size(), 1);
        const ScriptedPrompts::Asked asked = o.prompts.asked().first();
        QCOMPARE(asked.text, QStringLiteral("Please enter a valid page range."));
        QCOMPARE(asked.icon, QMessageBox::Warning);
        // The fault is selected and the field has the focus again.
        QVERIFY(o.dialog.rangeEdit()->hasFocus());
        QTEST(o.dialog.rangeEdit()->selectedText(), "atFault");
        // The refused text stays in the field unchanged, and the dialog stays open.
        QCOMPARE(o.dialog.rangeEdit()->text(), text);
        QVERIFY(o.dialog.isVisible());
    }

    void leavingAValidRangeOrClosingSaysNothing()
    {
        // The stored range "1-3,-2" is valid, so Tab must move the focus on with no message.
        OpenDialog o(method(MergeMethodType::Range, QStringLiteral("1-3,-2")));
        o.dialog.rangeEdit()->setFocus();
        QTest::keyClick(o.dialog.rangeEdit(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(!o.dialog.rangeEdit()->hasFocus());

        // Choosing another method with the mouse leaves an unusable range unused: no message.
        o.dialog.rangeEdit()->setFocus();
        // setText() sets an open end directly, without going through the typing rule.
        o.dialog.rangeEdit()->setText(QStringLiteral("5-"));
        clickMethod(o.dialog, 0);
        QCoreApplication::processEvents();
        QCOMPARE(o.dialog.selection(), 0);

        // Cancel with the mouse while the field holds an invalid range closes without a message.
        clickMethod(o.dialog, 1);
        o.dialog.rangeEdit()->setFocus();
        QTest::mouseClick(o.dialog.cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!o.dialog.isVisible());
        QCOMPARE(o.dialog.result(), int(QDialog::Rejected));
        // If a message was shown anyway, its text becomes the failure message. value(0) yields an
        // empty entry when the list is empty, so building the message cannot fail.
        QVERIFY2(o.prompts.asked().isEmpty(), qPrintable(o.prompts.asked().value(0).text));
    }

    void okWithPartAndNoRangeStays()
    {
        OpenDialog o(method(MergeMethodType::Whole));
        clickMethod(o.dialog, 1);
        // The scripted answer closes the notice that OK with Part and an empty range is expected
        // to raise.
        o.prompts.answerButton(QMessageBox::Ok);
        QTest::mouseClick(o.dialog.okButton(), Qt::LeftButton);
        QVERIFY(o.dialog.isVisible());
        QVERIFY(o.dialog.rangeEdit()->hasFocus());
        // Why nothing happened is said.
        QCOMPARE(o.prompts.asked().size(), 1);
        QCOMPARE(o.prompts.asked().first().text,
                 QStringLiteral("Type the pages to take first, for example 3,10,12-15, or -1 for the last page."));
        o.prompts.clear();
        // With a range it closes.
        QTest::keyClicks(o.dialog.rangeEdit(), QStringLiteral("2-4"));
        QTest::mouseClick(o.dialog.okButton(), Qt::LeftButton);
        QVERIFY(!o.dialog.isVisible());
        // The stored record carries the typed range with the default counts, because nothing else
        // was touched.
        QCOMPARE(o.dialog.method(), method(MergeMethodType::Range, QStringLiteral("2-4")));
    }

    // A range may name pages the file does not have: the dialog says how many it has, as the range is typed.
    void rangeBeyondTheFileIsPointedOut_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("note");
        // The note counts pages against setPageCount. It uses "page" for 1 and "pages" otherwise.
        // With a count of -1, even page 9 draws no note.
        QTest::newRow("inside") << 8 << "2--1" << "";
        QTest::newRow("last page") << 8 << "-1" << "";
        QTest::newRow("partly beyond") << 8 << "7-10" << "Pages beyond the file are left out: this file has 8 pages.";
        QTest::newRow("wholly beyond") << 8 << "9,12" << "No page of this range is in the file: this file has 8 pages.";
        QTest::newRow("before the first page") << 1 << "-2"
                                               << "No page of this range is in the file: this file has "
                                                  "1 page.";
        QTest::newRow("page count unknown") << -1 << "9" << "";
    }
    void rangeBeyondTheFileIsPointedOut()
    {
        QFETCH(int, pageCount);
        QFETCH(QString, keys);
        QFETCH(QString, note);
        ScriptedPrompts prompts;
        MergeMethodDialog dialog(prompts);
        dialog.setMethod(method(MergeMethodType::Range, QString()));
        dialog.setPageCount(pageCount);
        dialog.show();
        // Here waiting for exposure is enough. The note's visibility only needs the window shown,
        // and the field gets focus explicitly.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.rangeEdit()->setFocus();
        QTest::keyClicks(dialog.rangeEdit(), keys);
        QCOMPARE(dialog.rangeEdit()->text(), keys);
        QCOMPARE(dialog.rangeNote()->text(), note);
        QCOMPARE(dialog.rangeNote()->isVisible(), !note.isEmpty());
        // Only a note: OK still takes the range.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.method().RangeText, keys);
        QVERIFY(prompts.asked().isEmpty());
    }

    void enterWithAnInvalidRangeStays()
    {
        OpenDialog o(method(MergeMethodType::Range, QStringLiteral("5")));
        o.dialog.rangeEdit()->setFocus();
        o.dialog.rangeEdit()->end(false);
        // A minus after "5" gives the open end "5-", which the typing rule keeps, so Return meets
        // an invalid range.
        QTest::keyClick(o.dialog.rangeEdit(), Qt::Key_Minus);
        QTest::keyClick(o.dialog.rangeEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(o.dialog.isVisible());
        QCOMPARE(o.prompts.asked().size(), 1);
        QCOMPARE(o.prompts.asked().first().text, QStringLiteral("Please enter a valid page range."));
        QCOMPARE(o.dialog.rangeEdit()->selectedText(), QStringLiteral("-"));
        QVERIFY(o.dialog.rangeEdit()->hasFocus());
        // method() still reports "5", not the "5-" left in the field. A refused Return leaves the
        // stored range as it was.
        QCOMPARE(o.dialog.method().RangeText, QStringLiteral("5"));
    }

    void okStoresEveryField_data()
    {
        QTest::addColumn<MergeMethod>("opened");
        QTest::addColumn<int>("choice");
        QTest::addColumn<MergeMethod>("stored");
        // The range field is read whatever the choice, also while it is disabled.
        QTest::newRow("part to whole keeps the range")
            << method(MergeMethodType::Range, QStringLiteral("1-3"), 2, 3) << 0
            << method(MergeMethodType::Whole, QStringLiteral("1-3"), 2, 3);
        // A record opened as Whole shows an empty range field, so even though it carries "1-3", OK
        // stores an empty range.
        QTest::newRow("whole again stores an empty range")
            << method(MergeMethodType::Whole, QStringLiteral("1-3"), 2, 3) << 0
            << method(MergeMethodType::Whole, QString(), 2, 3);
        QTest::newRow("reverse mix keeps its check box") << method(MergeMethodType::ReverseMix, QString(), 1, 4, 1) << 3
                                                         << method(MergeMethodType::ReverseMix, QString(), 1, 4, 1);
        // The reverse-pages flag and the reverse-mix count are stored from their disabled
        // controls, so a plain mix keeps 4 and the check.
        QTest::newRow("mix keeps the disabled check box") << method(MergeMethodType::ReverseMix, QString(), 6, 4, 1)
                                                          << 2 << method(MergeMethodType::Mix, QString(), 6, 4, 1);
        QTest::newRow("repeat") << method(MergeMethodType::Range, QStringLiteral("7")) << 4
                                << method(MergeMethodType::Repeat, QStringLiteral("7"));
    }
    void okStoresEveryField()
    {
        QFETCH(MergeMethod, opened);
        QFETCH(int, choice);
        OpenDialog o(opened);
        clickMethod(o.dialog, choice);
        QTest::mouseClick(o.dialog.okButton(), Qt::LeftButton);
        QCOMPARE(o.dialog.result(), int(QDialog::Accepted));
        QTEST(o.dialog.method(), "stored");
    }

    // A method has one name: the dialog's buttons, the list's texts and the user guide use the same words, and the
    // dialog says in one line what Mix and Repeat do.
    void methodNamesAgree()
    {
        OpenDialog o(method(MergeMethodType::Whole));
        const MergeMethod shownInList[] = {
            method(MergeMethodType::Whole), method(MergeMethodType::Range, QStringLiteral("1")),
            method(MergeMethodType::Mix), method(MergeMethodType::ReverseMix), method(MergeMethodType::Repeat)};
        QFile guideFile(QStringLiteral(VELLUMO_SOURCE_DIR "/res/help/guide.md"));
        QVERIFY(guideFile.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(guideFile.readAll());
        for (int i = 0; i < 5; ++i) {
            // The '&' only marks the keyboard mnemonic, so it is removed before the names are
            // compared.
            const QString name = o.dialog.methodButton(i)->text().remove(QLatin1Char('&'));
            const QString listed = formatMergeMethod(shownInList[i]);
            // The list text may be the bare name, or the name followed by ':' or " every:" and its
            // details. For example, a Part entry may list as its name, a colon and the range.
            QVERIFY2(listed == name || listed.startsWith(name + QLatin1Char(':')) ||
                         listed.startsWith(name + QStringLiteral(" every:")),
                     qPrintable(name + QStringLiteral(" / ") + listed));
            // The name must appear as the first cell of a Markdown table row in the guide, that
            // is, right after a line break and "| ".
            QVERIFY2(guide.contains(QStringLiteral("\n| ") + name + QLatin1Char(' ')), qPrintable(name));
        }
        QCOMPARE(o.dialog.explanation()->text(), QStringLiteral("Mix takes pages from each mixed file in turn; Repeat "
                                                                "puts the whole file again into every turn."));
        QVERIFY(o.dialog.explanation()->isVisible());
    }

    void keyboardAndNames()
    {
        OpenDialog o(method(MergeMethodType::Range, QStringLiteral("1")));
        // Every control has a name a screen reader can speak.
        const QList<QWidget*> controls = {o.dialog.methodButton(0),       o.dialog.methodButton(1),
                                          o.dialog.rangeEdit(),           o.dialog.methodButton(2),
                                          o.dialog.mixEveryEdit(),        o.dialog.methodButton(3),
                                          o.dialog.reverseMixEveryEdit(), o.dialog.reversePagesBox(),
                                          o.dialog.methodButton(4),       o.dialog.okButton(),
                                          o.dialog.cancelButton()};
        // The object name goes into the failure message, so a control with no spoken name can be
        // found.
        for (QWidget* w : controls) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            QVERIFY(accessible);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(o.dialog.windowTitle(), QStringLiteral("Merge Method"));
        // QDialog presses its default button on Enter, which is how Return in the range field
        // reaches OK's checks.
        QVERIFY(o.dialog.okButton()->isDefault());

        // Tab enters the methods at the checked one; the arrow keys choose among them.
        o.dialog.methodButton(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(o.dialog.methodButton(1), Qt::Key_Tab);
        QVERIFY(o.dialog.rangeEdit()->hasFocus());
        QTest::keyClick(o.dialog.rangeEdit(), Qt::Key_Tab);
        // Only three destinations are accepted after the range field; the test does not fix which
        // of them comes next.
        QVERIFY(o.dialog.methodButton(1)->hasFocus() || o.dialog.okButton()->hasFocus() ||
                o.dialog.mixEveryEdit()->hasFocus());
        o.dialog.methodButton(1)->setFocus(Qt::TabFocusReason);
        // In an exclusive group of radio buttons, Down moves the check to the next button, so the
        // choice and the enabled fields change with it.
        QTest::keyClick(o.dialog.methodButton(1), Qt::Key_Down);
        QVERIFY(o.dialog.methodButton(2)->isChecked());
        QCOMPARE(o.dialog.selection(), 2);
        QVERIFY(o.dialog.mixEveryEdit()->isEnabled());
        QTest::keyClick(o.dialog.methodButton(2), Qt::Key_Tab);
        QVERIFY(o.dialog.mixEveryEdit()->hasFocus());
    }

    // The command, from the window.
    void commandWritesTheFirstSelectedEntry()
    {
        WindowHarness h;
        // Both rows are selected, but only the first is meant to be written; the second keeps its
        // default method.
        h.openWith({pdfEntry(QStringLiteral("a.pdf"), 7), pdfEntry(QStringLiteral("b.pdf"), 5)});
        h.view()->selectRows({0, 1});
        // whenModal arms a callback that runs once the dialog is shown modally. The returned
        // object's called flag shows whether it ran.
        auto shown = whenModal<MergeMethodDialog>([](MergeMethodDialog* d) {
            clickMethod(*d, 3);
            d->reverseMixEveryEdit()->setText(QStringLiteral("2"));
            d->reversePagesBox()->setChecked(true);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        // The command is reached once through its named action here, and later directly through
        // chooseMergeMethod().
        h.frame->commandAction(QStringLiteral("menuMergeMethod"))->trigger();
        QVERIFY(shown->called);
        QCOMPARE(h.list.at(0).Method, method(MergeMethodType::ReverseMix, QString(), 1, 2, 1));
        // A reversed mix starts from the last page.
        QCOMPARE(h.list.at(0).MixCursor, 7);
        QCOMPARE(h.list.at(1).Method, MergeMethod());
        const QModelIndex cell = h.view()->model()->index(0, int(ListColumn::MergeMethod));
        // The list cell shows the same text that formatMergeMethod gives for the written record.
        QCOMPARE(cell.data().toString(), formatMergeMethod(h.list.at(0)));

        // Back to a plain mix: the cursor goes back to the first page.
        shown = whenModal<MergeMethodDialog>([](MergeMethodDialog* d) {
            clickMethod(*d, 2);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        h.frame->chooseMergeMethod();
        QVERIFY(shown->called);
        QCOMPARE(h.list.at(0).Method.Type, MergeMethodType::Mix);
        QCOMPARE(h.list.at(0).MixCursor, 1);
    }

    void commandCancelChangesNothing()
    {
        WindowHarness h;
        const MergeMethod before = method(MergeMethodType::Range, QStringLiteral("2-3"));
        h.openWith({pdfEntry(QStringLiteral("a.pdf"), 7, before)});
        h.view()->selectRows({0});
        auto shown = whenModal<MergeMethodDialog>([](MergeMethodDialog* d) {
            // Repeat is chosen before Cancel, so a dialog that stored its choice early would
            // change the record and fail the check below.
            clickMethod(*d, 4);
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        h.frame->chooseMergeMethod();
        QVERIFY(shown->called);
        QCOMPARE(h.list.at(0).Method, before);
    }

    void commandShowsNoDialog_data()
    {
        QTest::addColumn<MergeFileItem>("item");
        QTest::addColumn<bool>("select");
        // A record that cannot be read carries the unreadable icon and the NotAvailable type. The
        // second row has a record the command could edit but leaves it unselected.
        MergeFileItem unreadable = pdfEntry(QStringLiteral("broken.pdf"), 0);
        unreadable.StateIcon = MergeFileItem::IconPdfUnreadable;
        unreadable.Method.Type = MergeMethodType::NotAvailable;
        QTest::newRow("unreadable entry") << unreadable << true;
        QTest::newRow("no selection") << pdfEntry(QStringLiteral("a.pdf"), 3) << false;
    }
    void commandShowsNoDialog()
    {
        QFETCH(MergeFileItem, item);
        QFETCH(bool, select);
        WindowHarness h;
        h.openWith({item});
        if (select)
            h.view()->selectRows({0});
        // The watch records whether any modal dialog appeared while the command ran.
        ModalWatch watch;
        h.frame->chooseMergeMethod();
        QVERIFY(!*watch.seen);
        QVERIFY(h.script().asked().isEmpty());
        // With no dialog and no prompt, the record's method must be exactly what it held before.
        QCOMPARE(h.list.at(0).Method, item.Method);
    }

    void lockedEntryAsksFirst()
    {
        WindowHarness h;
        MergeFileItem locked = pdfEntry(QStringLiteral("secret.pdf"), -1);
        locked.Accessible = false;
        locked.FilePassword = QStringLiteral("Locked");
        locked.StateIcon = MergeFileItem::IconPdfLocked;
        locked.Method.Type = MergeMethodType::NotAvailable;
        h.openWith({locked});
        h.view()->selectRows({0});
        // The command stays enabled for a locked entry, so that it can offer to unlock it.
        QVERIFY(h.frame->commandAction(QStringLiteral("menuMergeMethod"))->isEnabled());
        // Answering No must end the command before any password or method dialog opens.
        h.script().answerButton(QMessageBox::No);
        ModalWatch watch;
        h.frame->chooseMergeMethod();
        QVERIFY(!*watch.seen);
        QCOMPARE(h.script().asked().size(), 1);
        QCOMPARE(h.script().asked().first().text,
                 QStringLiteral("This file is locked. Do you want to enter its password now?"));
        QCOMPARE(h.script().asked().first().icon, QMessageBox::Question);
        QCOMPARE(h.script().asked().first().buttons, QMessageBox::Yes | QMessageBox::No);
        // The entry stays locked after the refused offer.
        QCOMPARE(h.list.at(0).Accessible, false);
    }

    void unlockingLeadsOnToTheDialog()
    {
        WindowHarness h;
        const QString path = h.dir.filePath(QStringLiteral("secret.pdf"));
        testsupport::PdfSpec spec;
        // Two pages with a user password produce a locked file on disk. Probing it fills the
        // record as the application would.
        spec.pages = {page(QStringLiteral("One")), page(QStringLiteral("Two"))};
        spec.userPassword = QStringLiteral("open sesame");
        spec.ownerPassword = QStringLiteral("owner");
        QVERIFY(testsupport::writePdf(path, spec));
        MergeFileItem locked;
        {
            auto pdf = PdfComponent::create();
            QVERIFY(pdf);
            probeFile(QString(), path, locked, *pdf);
        }
        QCOMPARE(locked.Accessible, false);
        h.openWith({locked});
        h.view()->selectRows({0});

        h.script().answerButton(QMessageBox::Yes);
        std::shared_ptr<ModalAction> methodShown;
        // The method-dialog watch is armed inside the password dialog's callback, before its OK is
        // clicked. The method dialog opens only after the password is accepted. methodShown is
        // captured by reference so the test can read it afterwards.
        auto passwordShown = whenModal<PasswordDialog>([&methodShown](PasswordDialog* d) {
            methodShown = whenModal<MergeMethodDialog>([](MergeMethodDialog* m) {
                clickMethod(*m, 4);
                QTest::mouseClick(m->okButton(), Qt::LeftButton);
            });
            d->passwordEdit()->setText(QStringLiteral("open sesame"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        h.frame->chooseMergeMethod();
        QVERIFY(passwordShown->called);
        QVERIFY(methodShown && methodShown->called);
        QCOMPARE(h.list.at(0).Accessible, true);
        // The page count of 2 comes from the spec. It becomes known only once the file has been
        // opened with the password.
        QCOMPARE(h.list.at(0).FilePageCount, 2);
        QCOMPARE(h.list.at(0).Method.Type, MergeMethodType::Repeat);
    }

    void passwordCancelledShowsNoDialog()
    {
        WindowHarness h;
        const QString path = h.dir.filePath(QStringLiteral("secret.pdf"));
        testsupport::PdfSpec spec;
        spec.pages = {page(QStringLiteral("One"))};
        spec.userPassword = QStringLiteral("pw");
        spec.ownerPassword = QStringLiteral("owner");
        QVERIFY(testsupport::writePdf(path, spec));
        MergeFileItem locked;
        {
            auto pdf = PdfComponent::create();
            QVERIFY(pdf);
            probeFile(QString(), path, locked, *pdf);
        }
        QCOMPARE(locked.Accessible, false);
        h.openWith({locked});
        h.view()->selectRows({0});
        h.script().answerButton(QMessageBox::Yes);
        // This watch is armed first and would reject the method dialog if it appeared. Its called
        // flag staying false is what the test checks.
        auto methodShown = whenModal<MergeMethodDialog>([](MergeMethodDialog* m) { m->reject(); });
        auto passwordShown =
            whenModal<PasswordDialog>([](PasswordDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
        h.frame->chooseMergeMethod();
        QVERIFY(passwordShown->called);
        QVERIFY(!methodShown->called);
        QCOMPARE(h.list.at(0).Accessible, false);
    }
};

// QTEST_MAIN builds the application object and runs each slot in order. The moc include is needed
// because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMergeMethodDialog)
#include "tst_mergemethoddialog.moc"
