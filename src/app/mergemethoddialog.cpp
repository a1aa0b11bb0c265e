/*
 * A dialog that edits one list entry's merge method: five radio buttons with ids 0 to 4, a
 * page-range field with a note about pages outside the file, pages-per-turn fields for mix and
 * reverse mix, and a reverse-pages box. The caller hands in the method and page count before
 * exec(); each non-spontaneous show loads the fields from m_method, and each choice of button
 * enables only that method's fields through applyEnablingRule. accept() checks the range when
 * Range is chosen, then writes every field back into m_method, casting the button id straight to
 * MergeMethodType, so the ids must keep the order the enum has.
 */
#include "app/mergemethoddialog.h"

#include "app/okcancelbuttons.h"
#include "app/userprompts.h"
#include "controls/pagerangeedit.h"
#include "filelist/pagerange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

// Sizes the label, name and button arrays, one slot per button id.
constexpr int kMethodCount = 5;

// The number a field starts with, as the merge reads it: "12ab" is 12, a text without leading digits 0.
std::int32_t leadingNumber(const QString& text)
{
    // Accumulated in 64 bits and clamped at each digit, so a long run of digits cannot overflow:
    // "99999999999" gives 2147483647.
    std::int64_t value = 0;
    for (QChar c : text) {
        // Stops at the first character that is not a digit, a sign included: "-5" gives 0.
        if (c < u'0' || c > u'9')
            break;
        value = std::min<std::int64_t>(value * 10 + (c.unicode() - u'0'), 0x7fffffff);
    }
    return std::int32_t(value);
}

// Pages per turn: up to five digits, and never empty or 0, which would take no pages at all.
QLineEdit* makeEveryPageEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // With the validator only digits are typed, at most five, so the largest value is 99999.
    edit->setMaxLength(5);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // Empty text, "0" and "00" all read as 0 and are replaced by "1"; the replacement fires
        // textChanged again, but "1" reads as 1 and the chain stops.
        if (leadingNumber(text) == 0)
            edit->setText(QStringLiteral("1"));
    });
    return edit;
}

} // namespace

MergeMethodDialog::MergeMethodDialog(UserPrompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("mergeMethodDialog"));
    setWindowTitle(tr("Merge Method"));

    // Only marked for translation here; tr() at the button's creation translates them.
    static const char* const kTexts[kMethodCount] = {
        QT_TR_NOOP("&Whole"),       QT_TR_NOOP("&Range"),  QT_TR_NOOP("&Mix"),
        QT_TR_NOOP("Reverse mi&x"), QT_TR_NOOP("Re&peat"),
    };
    // Object names for the buttons, in the same order as the texts.
    static const char* const kNames[kMethodCount] = {"methodWhole", "methodPart", "methodMix", "methodReverseMix",
                                                     "methodRepeat"};
    m_methods = new QButtonGroup(this);
    QRadioButton* buttons[kMethodCount] = {};
    for (int i = 0; i < kMethodCount; ++i) {
        buttons[i] = new QRadioButton(tr(kTexts[i]), this);
        buttons[i]->setObjectName(QString::fromLatin1(kNames[i]));
        // The id is the button's index, the value m_selection holds and accept() turns into the
        // method type.
        m_methods->addButton(buttons[i], i);
    }

    m_rangeLabel = new QLabel(tr("Pa&ges (for example 3,10,12-15; -1 is the last page):"), this);
    m_rangeEdit = new PageRangeEdit(this);
    m_rangeEdit->setObjectName(QStringLiteral("rangeEdit"));
    m_rangeEdit->setAccessibleName(tr("Page Range"));
    m_rangeLabel->setBuddy(m_rangeEdit);
    m_rangeNote = new QLabel(this);
    m_rangeNote->setObjectName(QStringLiteral("rangeNote"));
    m_rangeNote->setWordWrap(true);
    m_rangeNote->setTextFormat(Qt::PlainText);
    // Stays hidden until updateRangeNote has something to say.
    m_rangeNote->hide();

    m_mixEveryLabel = new QLabel(tr("Pages per &turn:"), this);
    m_mixEvery = makeEveryPageEdit(this, QStringLiteral("mixEvery"));
    m_mixEvery->setAccessibleName(tr("Pages per turn"));
    m_mixEveryLabel->setBuddy(m_mixEvery);

    m_reverseMixEveryLabel = new QLabel(tr("Pages per t&urn:"), this);
    m_reverseMixEvery = makeEveryPageEdit(this, QStringLiteral("reverseMixEvery"));
    m_reverseMixEvery->setAccessibleName(tr("Pages per turn, reverse mix"));
    m_reverseMixEveryLabel->setBuddy(m_reverseMixEvery);

    m_reversePages = new QCheckBox(tr("Pages in re&verse order"), this);
    m_reversePages->setObjectName(QStringLiteral("reversePages"));

    const OkCancelButtons okCancel = makeOkCancelButtons(this);
    auto* box = okCancel.box;
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;

    // Each method's fields sit indented under its button.
    const int indent = fontMetrics().averageCharWidth() * 4;
    // Wide enough for six nines in the dialog font, plus a margin.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("999999")) + 16;
    m_mixEvery->setFixedWidth(numberWidth);
    m_reverseMixEvery->setFixedWidth(numberWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons[0]);
    layout->addWidget(buttons[1]);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, indent);
    grid->addWidget(m_rangeLabel, 0, 1, 1, 3);
    grid->addWidget(m_rangeEdit, 1, 1, 1, 3);
    grid->addWidget(m_rangeNote, 2, 1, 1, 3);
    layout->addLayout(grid);
    layout->addWidget(buttons[2]);
    auto* mixRow = new QHBoxLayout;
    mixRow->addSpacing(indent);
    mixRow->addWidget(m_mixEveryLabel);
    mixRow->addWidget(m_mixEvery);
    mixRow->addStretch();
    layout->addLayout(mixRow);
    layout->addWidget(buttons[3]);
    auto* reverseRow = new QHBoxLayout;
    reverseRow->addSpacing(indent);
    reverseRow->addWidget(m_reverseMixEveryLabel);
    reverseRow->addWidget(m_reverseMixEvery);
    reverseRow->addSpacing(indent);
    reverseRow->addWidget(m_reversePages);
    reverseRow->addStretch();
    layout->addLayout(reverseRow);
    layout->addWidget(buttons[4]);
    m_explanation = new QLabel(tr("Mix takes pages from each mixed file in turn; Repeat puts the whole file again "
                                  "into every turn."),
                               this);
    m_explanation->setObjectName(QStringLiteral("methodExplanation"));
    m_explanation->setWordWrap(true);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(m_explanation);
    layout->addStretch();
    layout->addWidget(box);

    // Keyboard order follows the controls from top to bottom.
    setTabOrder(buttons[0], buttons[1]);
    setTabOrder(buttons[1], m_rangeEdit);
    setTabOrder(m_rangeEdit, buttons[2]);
    setTabOrder(buttons[2], m_mixEvery);
    setTabOrder(m_mixEvery, buttons[3]);
    setTabOrder(buttons[3], m_reverseMixEvery);
    setTabOrder(m_reverseMixEvery, m_reversePages);
    setTabOrder(m_reversePages, buttons[4]);
    setTabOrder(buttons[4], m_ok);
    setTabOrder(m_ok, m_cancel);

    // About the size the dialog was laid out for, in units of the dialog font.
    const QFontMetrics metrics = fontMetrics();
    // Never smaller than the size hint; with a character width of 8 and a line height of 16 the
    // floor is 480 by 405.
    resize(std::max(sizeHint().width(), 320 * metrics.averageCharWidth() / 4 * 3 / 4),
           std::max(sizeHint().height(), 270 * metrics.height() / 8 * 3 / 4));

    // Switching buttons toggles the old one off and the new one on; only the one switched on
    // updates the selection.
    connect(m_methods, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        m_selection = id;
        applyEnablingRule();
    });
    connect(m_rangeEdit, &PageRangeEdit::rangeInvalid, this, &MergeMethodDialog::onRangeInvalid);
    // The note is recomputed on every keystroke in the range field.
    connect(m_rangeEdit, &QLineEdit::textChanged, this, &MergeMethodDialog::updateRangeNote);
}

QRadioButton* MergeMethodDialog::methodButton(int selection) const
{
    // Returns null for an id outside 0 to 4.
    return qobject_cast<QRadioButton*>(m_methods->button(selection));
}

void MergeMethodDialog::showEvent(QShowEvent* event)
{
    // Fields are reloaded only on a show the program asks for, not on one from the window system
    // such as a restore, so edits not yet accepted survive that.
    if (!event->spontaneous())
        loadFields();
    QDialog::showEvent(event);
}

void MergeMethodDialog::loadFields()
{
    // Both turn fields are loaded whichever method is set; a stored 0 is turned into "1" by the
    // field's own rule.
    m_mixEvery->setText(QString::number(m_method.MixEvery));
    m_reverseMixEvery->setText(QString::number(m_method.ReverseMixEvery));
    // Range text and reverse box start cleared, so only the loaded method fills them.
    m_rangeEdit->clear();
    m_reversePages->setChecked(false);
    switch (m_method.Type) {
    case MergeMethodType::Range:
        m_selection = 1;
        m_rangeEdit->setText(m_method.RangeText);
        break;
    case MergeMethodType::Mix:
        m_selection = 2;
        break;
    case MergeMethodType::ReverseMix:
        m_selection = 3;
        m_reversePages->setChecked(m_method.ReversePages != 0);
        break;
    case MergeMethodType::Repeat:
        m_selection = 4;
        break;
    // Whole and every other type, NotAvailable included, show as the first button.
    default:
        m_selection = 0;
        break;
    }
    // Checking a button that is already checked emits no toggle, hence the explicit call that
    // follows.
    methodButton(m_selection)->setChecked(true);
    applyEnablingRule();
}

void MergeMethodDialog::applyEnablingRule()
{
    const bool range = m_selection == 1;
    const bool mix = m_selection == 2;
    const bool reverseMix = m_selection == 3;
    m_rangeLabel->setEnabled(range);
    m_rangeEdit->setEnabled(range);
    m_mixEveryLabel->setEnabled(mix);
    m_mixEvery->setEnabled(mix);
    m_reverseMixEveryLabel->setEnabled(reverseMix);
    m_reverseMixEvery->setEnabled(reverseMix);
    m_reversePages->setEnabled(reverseMix);
    updateRangeNote();
}

void MergeMethodDialog::updateRangeNote()
{
    QString note;
    const QString text = m_rangeEdit->text();
    // A note only when the page count is known, Range is chosen and the text is a valid range.
    if (m_pageCount > 0 && m_selection == 1 && !text.isEmpty() && validatePageRange(text)) {
        // The parsed pages are kept apart from those left after normalizing: with 10 pages, "8-12"
        // names 11 and 12 outside the file and gets the left-out note, while "20" leaves nothing
        // in the file and gets the other note.
        const QList<int> named = parsePageRange(text, m_pageCount);
        const QList<int> inFile = normalizePageList(named, m_pageCount);
        const bool beyond =
            std::any_of(named.cbegin(), named.cend(), [this](int page) { return page < 1 || page > m_pageCount; });
        const QString size =
            m_pageCount == 1 ? tr("this file has 1 page") : tr("this file has %1 pages").arg(m_pageCount);
        if (inFile.isEmpty())
            note = tr("No page of this range is in the file: %1.").arg(size);
        else if (beyond)
            note = tr("Pages beyond the file are left out: %1.").arg(size);
    }
    m_rangeNote->setText(note);
    // An empty note hides the label, so no blank line is left in the layout.
    m_rangeNote->setVisible(!note.isEmpty());
}

void MergeMethodDialog::onRangeInvalid(int start, int length)
{
    // One message at a time: OK may be reporting the same fault already.
    if (m_reportingRange || !isVisible())
        return;
    // Held only while the message is up; a fault reported again meanwhile is dropped.
    m_reportingRange = true;
    m_prompts.warn(this, tr("Please enter a valid page range."));
    m_reportingRange = false;
    // The faulty part is marked in the field once the message has closed.
    m_rangeEdit->showFault(start, length);
}

bool MergeMethodDialog::rangeAcceptable()
{
    int start = 0;
    int length = 0;
    // On failure the validator fills in where the fault starts and how long it is.
    if (validatePageRange(m_rangeEdit->text(), &start, &length))
        return true;
    onRangeInvalid(start, length);
    return false;
}

void MergeMethodDialog::accept()
{
    const int checked = m_methods->checkedId();
    // With no button checked the method falls back to id 0.
    m_selection = checked < 0 ? 0 : checked;
    m_method.Type = static_cast<MergeMethodType>(m_selection);
    if (m_selection == 1) {
        // An empty range keeps the dialog open with the field focused and selected.
        if (m_rangeEdit->text().isEmpty()) {
            m_prompts.inform(this, tr("Type the pages to take first, for example 3,10,12-15, or -1 for the last "
                                      "page."));
            m_rangeEdit->setFocus(Qt::OtherFocusReason);
            m_rangeEdit->selectAll();
            return;
        }
        // Enter confirms without the field ever losing the focus, so the range is checked here as well: a range
        // the merge cannot read is never stored.
        if (!rangeAcceptable())
            return;
    }
    // Every field is stored whatever method is chosen, the reverse box as it stands included.
    m_method.ReversePages = m_reversePages->isChecked() ? 1 : 0;
    // The field rule never leaves a turn field reading 0, so both counts are at least 1.
    m_method.MixEvery = leadingNumber(m_mixEvery->text());
    m_method.ReverseMixEvery = leadingNumber(m_reverseMixEvery->text());
    m_method.RangeText = m_rangeEdit->text();
    QDialog::accept();
}
