// The windows fit a small screen and a large font, in English and in the longer words of German: nothing is cut,
// the status panes shorten their texts and say them whole in a tooltip, the options sheet scrolls.

#include "windowharness.h"

#include "app/optionsdialog.h"
#include "controls/filetableview.h"
#include "controls/iconbutton.h"
#include "controls/optionstatusbar.h"
#include "controls/pagepicture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace apptest;

namespace {

// The application font scaled for the life of the object, as a person's larger system font would do.
struct ScaledFont
{
    // Members are set before the constructor body runs, so this holds the font as it was; the
    // destructor puts it back.
    QFont original = QApplication::font();
    explicit ScaledFont(double scale)
    {
        QFont font = original;
        // A scale of 1.5 turns a 9 point font into 13.5 points.
        font.setPointSizeF(original.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~ScaledFont() { QApplication::setFont(original); }
};

// The text is a copy, so the caller's text is untouched. Each '&' not followed by another '&'
// goes: "&File" becomes "File", "Save && Exit" becomes "Save & Exit".
QString shownText(QString text)
{
    // A mnemonic's marker is not drawn.
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Widgets under root, shown now, whose text does not fit their width. A status pane may shorten its text when its
// tooltip gives it whole.
QStringList cutTexts(QWidget* root)
{
    QStringList cut;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Popups and other top-level windows under root are skipped; only the window itself is
        // measured.
        if (!widget->isVisibleTo(root) || widget->window() != root->window())
            continue;
        QString text;
        int room = 0;
        if (auto* pane = qobject_cast<StatusPane*>(widget)) {
            text = pane->info().text.trimmed();
            // A pane whose tooltip gives its whole text may shorten it, so it is not checked.
            if (pane->toolTip() == text)
                continue;
            // Ten pixels of the pane's width are not counted as room for text.
            room = pane->contentsRect().width() - 10;
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Wrapping and rich text labels are not measured as one plain line, so they are left
            // out.
            if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            text = label->text();
            // Margin and indent are taken from both sides; a negative indent counts as none.
            room = label->contentsRect().width() - 2 * label->margin() - 2 * std::max(label->indent(), 0);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            auto* tool = qobject_cast<QToolButton*>(button);
            // Icon-only tool buttons draw no text.
            if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            text = button->text();
            // A borderless IconButton is measured in demi-bold against its whole width, with the
            // icon and a 4 pixel gap added: a 16 pixel icon adds 20 pixels.
            if (auto* flat = qobject_cast<IconButton*>(button); flat && !flat->hasBorder()) {
                QFont bold = button->font();
                bold.setWeight(QFont::DemiBold);
                const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                if (QFontMetrics(bold).horizontalAdvance(shownText(text)) + picture > button->width())
                    cut.append(button->objectName() + QStringLiteral(": ") + text);
                continue;
            }
            // The room the style leaves for the label inside the button's frame, beside its box or circle.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(button))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(button))
                contents = QStyle::SE_RadioButtonContents;
            // The style's contents rectangle for this kind of button, so the box or circle of a
            // check or radio button is not counted as room.
            room = button->style()->subElementRect(contents, &option, button).width();
            // An icon beside the text takes its width plus a 4 pixel gap.
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // An editable combo box has a line edit of its own, and an empty one has nothing to
            // cut.
            if (list->isEditable() || list->currentText().isEmpty())
                continue;
            // The room the style leaves for the chosen entry beside the arrow.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.currentText = list->currentText();
            text = list->currentText();
            // The edit field rectangle leaves out the arrow.
            room =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
            if (!list->itemIcon(list->currentIndex()).isNull())
                room -= list->iconSize().width() + 4;
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            // Each tab is measured against its own rectangle; the continue skips the common check
            // below.
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->fontMetrics().horizontalAdvance(shownText(bar->tabText(i))) > bar->tabRect(i).width())
                    cut.append(QStringLiteral("tab: ") + bar->tabText(i));
            }
            continue;
        } else {
            continue;
        }
        // Widgets use their own font metrics, so a scaled or bold font is measured as drawn.
        if (widget->fontMetrics().horizontalAdvance(shownText(text)) > room)
            cut.append(widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName() +
                       QStringLiteral(": ") + text);
    }
    return cut;
}

bool inside(const QRect& outer, const QRect& inner)
{
    // Both corners inside means the whole rectangle is, as rectangles here are never rotated.
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowFits_data()
    {
        QTest::addColumn<double>("fontScale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        QTest::newRow("small screen") << 1.0 << QSize(700, 500) << "";
        // With the large font the small window is a little larger, 780x560.
        QTest::newRow("small screen, large font") << 1.5 << QSize(780, 560) << "";
        QTest::newRow("large screen") << 1.0 << QSize(1280, 760) << "";
        QTest::newRow("large screen, large font") << 1.5 << QSize(1280, 760) << "";
        QTest::newRow("small screen, German") << 1.0 << QSize(700, 500) << "de";
        QTest::newRow("small screen, large font, German") << 1.5 << QSize(780, 560) << "de";
    }
    void mainWindowFits()
    {
        QFETCH(double, fontScale);
        QFETCH(QSize, size);
        QFETCH(QString, language);
        Language speaking(language);
        ScaledFont font(fontScale);
        WindowHarness h;
        QList<MergeFileItem> items;
        // Three long names and 12 pages each, to fill the list columns and the page count.
        for (int i = 0; i < 3; ++i) {
            MergeFileItem item;
            item.FileName = QStringLiteral("a rather long file name number %1.pdf").arg(i);
            item.FilePath = QStringLiteral("/data/") + item.FileName;
            item.FilePageCount = 12;
            item.Accessible = true;
            items.append(item);
        }
        h.openWith(items);
        // Selecting and previewing the first row shows the page in the side panel.
        h.view()->selectRows({0});
        h.view()->showItemPreview(0);
        // The window can be as small as an 800x600 screen leaves room for.
        QVERIFY2(h.frame->minimumSizeHint().width() <= 800 && h.frame->minimumSizeHint().height() <= 560,
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(h.frame->minimumSizeHint().width())
                                .arg(h.frame->minimumSizeHint().height())));
        h.frame->resize(size);
        // The resize may take effect later; the wait and the event round let the layout settle
        // before measuring.
        QTRY_COMPARE(h.frame->size(), size);
        QCoreApplication::processEvents();

        const QStringList cut = cutTexts(h.frame.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

        // The side panel holds its controls one above the other, the switch always in sight.
        MainView* view = h.view();
        const QRect panel = view->sidePanel()->geometry();
        QVERIFY(view->listView()->geometry().right() < panel.left());
        QVERIFY(view->outputPreviewButton()->isVisible());
        // Maps each control's top-left corner into the view, so all four are compared in the same
        // coordinates.
        const auto inView = [view](QWidget* w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
        const QRect toggle = inView(view->outputPreviewButton());
        const QRect picture = inView(view->picture());
        const QRect page = inView(view->pageEdit());
        const QRect merge = inView(view->mergeButton());
        for (const QRect& r : {toggle, picture, page, merge})
            QVERIFY(inside(panel, r));
        // Strict order top to bottom: switch, picture, page box, merge button, none overlapping.
        QVERIFY(toggle.bottom() < picture.top());
        QVERIFY(picture.bottom() < page.top());
        QVERIFY(page.bottom() < merge.top());
        // The page keeps its proportions.
        QVERIFY(qAbs(double(picture.height()) / picture.width() - 1.4257) < 0.02);
    }

    void statusPanesShortenWithATooltip()
    {
        ScaledFont font(1.5);
        WindowHarness h;
        h.openWith({});
        h.frame->resize(700, 500);
        QTRY_COMPARE(h.frame->width(), 700);
        OptionStatusBar* bar = h.frame->statusPanes();
        int shortened = 0;
        for (int i = 0; i < bar->paneCount(); ++i) {
            StatusPane* pane = bar->pane(i);
            const QString text = pane->info().text.trimmed();
            // No pane runs past the right edge of the bar.
            QVERIFY(pane->geometry().right() <= bar->width());
            // The same room as cutTexts gives a pane; each pane too narrow must carry its whole
            // text as tooltip.
            if (pane->fontMetrics().horizontalAdvance(text) > pane->contentsRect().width() - 10) {
                ++shortened;
                QCOMPARE(pane->toolTip(), text);
            }
        }
        // Ten option panes do not fit a small window in a large font: some are shortened, none is lost.
        QVERIFY(shortened > 0);
    }

    void optionsSheetFitsTheScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("fontScale");
        QTest::newRow("English, large font") << "" << 1.5;
        QTest::newRow("German") << "de" << 1.0;
        QTest::newRow("German, large font") << "de" << 1.5;
    }
    void optionsSheetFitsTheScreen()
    {
        QFETCH(QString, language);
        QFETCH(double, fontScale);
        Language speaking(language);
        ScaledFont font(fontScale);
        ScriptedPrompts prompts;
        MergeOptions options;
        OptionsDialog sheet(options, prompts);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // The available geometry leaves out the parts of the screen that panels take.
        const QRect screen = sheet.screen()->availableGeometry();
        QVERIFY2(sheet.width() <= screen.width() && sheet.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(sheet.width()).arg(sheet.height())));
        for (int page = 0; page < sheet.tabs()->count(); ++page) {
            QVERIFY(sheet.setActivePage(page));
            QCoreApplication::processEvents();
            // Only the current page is measured, since the others are hidden.
            const QStringList cut = cutTexts(sheet.tabs()->currentWidget());
            QVERIFY2(cut.isEmpty(),
                     qPrintable(sheet.tabs()->tabText(page) + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
        }
        // The tab titles are measured last, on the tab widget itself.
        const QStringList tabs = cutTexts(sheet.tabs());
        QVERIFY2(tabs.isEmpty(), qPrintable(tabs.join(QStringLiteral("; "))));
    }

    void pageButtonsShowTheKeyboardFocus()
    {
        WindowHarness h;
        h.openWith({});
        h.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.frame.get()));
        auto* first = h.view()->findChild<QPushButton*>(QStringLiteral("pageButton-2"));
        QVERIFY(first);
        // Enabled so it can take the focus that Tab moves from.
        h.view()->outputPreviewButton()->setEnabled(true);
        h.view()->outputPreviewButton()->setFocus(Qt::TabFocusReason);
        const QImage unfocused = first->grab().toImage();
        // Tab from the switch must land on the page button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        const QImage focused = first->grab().toImage();
        // A mark in the highlight colour that was not there before.
        const QColor mark = first->palette().color(QPalette::Highlight);
        // Counts pixels near the highlight hue and saturated; grey pixels have saturation 0 and
        // never count.
        const auto marked = [&mark](const QImage& image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += qAbs(c.hue() - mark.hue()) < 12 && c.saturation() > 60;
                }
            return count;
        };
        QCOMPARE(marked(unfocused), 0);
        // More marked pixels than the button is wide: a button 80 wide needs at least 81.
        QVERIFY(marked(focused) > first->width());
    }

    void changingLabelsAreRead()
    {
        WindowHarness h;
        MergeFileItem item;
        item.FileName = QStringLiteral("three.pdf");
        item.FilePath = QStringLiteral("/data/three.pdf");
        item.FilePageCount = 3;
        item.Accessible = true;
        h.openWith({item});
        h.view()->selectRows({0});
        h.view()->showItemPreview(0);
        QAccessibleInterface* count = QAccessible::queryAccessibleInterface(h.view()->pageLabel());
        QVERIFY(count);
        // With three pages the count label reads "/3".
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("/3"));
        QAccessibleInterface* items =
            QAccessible::queryAccessibleInterface(h.frame->statusPanes()->pane(MainWindow::PaneItemCount));
        // The accessible name of a pane joins its caption and its current text.
        QCOMPARE(items->text(QAccessible::Name), QStringLiteral("Item count: Total 1 Items"));
        QAccessibleInterface* selected =
            QAccessible::queryAccessibleInterface(h.frame->statusPanes()->pane(MainWindow::PaneSelected));
        QCOMPARE(selected->text(QAccessible::Name), QStringLiteral("Selected file: three.pdf"));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
