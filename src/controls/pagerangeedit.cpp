#include "controls/pagerangeedit.h"

#include "filelist/pagerange.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace {

bool isRangeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'-';
}

} // namespace

bool applyRangeTypingRule(QString& text, int& caret)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A start that a page number can complete is a start of a valid range: the faults the check finds are
        // runs of separators, which a digit typed after them does not mend.
        if (!isRangeCharacter(text.at(i)) || !validatePageRange(text.left(i + 1) + QLatin1Char('1'))) {
            text.remove(i, 1);
            caret = int(i);
            return true;
        }
    }
    return false;
}

PageRangeEdit::PageRangeEdit(QWidget* parent) : QLineEdit(parent)
{
    // Only the person's edits are corrected (typing, pasting, dropping, undoing); the corrections themselves and
    // the text the field is opened with do not come through here.
    connect(this, &QLineEdit::textEdited, this, &PageRangeEdit::correctEdit);
}

void PageRangeEdit::correctEdit()
{
    QString corrected = text();
    int caret = cursorPosition();
    bool changed = false;
    while (applyRangeTypingRule(corrected, caret))
        changed = true;
    if (!changed)
        return;
    setText(corrected);
    setCursorPosition(caret);
}

void PageRangeEdit::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts (copy, paste, undo) keep working: what they bring in is corrected like anything typed.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString typed = event->text();
    if (!shortcut && !typed.isEmpty() && typed.at(0).isPrint()) {
        for (QChar c : typed) {
            if (!isRangeCharacter(c)) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void PageRangeEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window coming to the front, or the field's own context menu, is not leaving the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Checked once the event that moved the focus has been handled: a click on a control that disables this field
    // (another merge method) or closes the window (Cancel) has then taken effect, and the field is no longer in use.
    QTimer::singleShot(0, this, &PageRangeEdit::checkAfterFocusLeft);
}

void PageRangeEdit::checkAfterFocusLeft()
{
    if (hasFocus() || !isEnabled() || !isVisible() || !window()->isVisible())
        return;
    int start = 0;
    int length = 0;
    if (!validatePageRange(text(), &start, &length))
        emit rangeInvalid(start, length);
}

void PageRangeEdit::showFault(int start, int length)
{
    setFocus(Qt::OtherFocusReason);
    // Placing the caret at the end of the fault first scrolls it into view; the selection then covers it.
    setCursorPosition(start + length);
    setSelection(start, length);
}
