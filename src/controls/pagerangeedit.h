#pragma once

#include <QLineEdit>

// One correction of a page-range text as it is being typed, or false when the text is left as it is: the first
// character that is not a digit, "," or "-", or that no further typing could turn into a valid range (a second
// ",", a third "-", "--" at the start or after ","), is taken out and the caret goes where it stood. Every text
// the range syntax accepts can be typed one character after another ("-1", "2--1", "3,-2"); what is still
// unfinished ("5-") is left to the check when the field is left. The field applies it again after every
// correction, until the text stays as it is.
bool applyRangeTypingRule(QString& text, int& caret);

// A page-range field: only digits, "," and "-" can be typed, every edit is corrected as it happens, and when the
// focus moves on inside its window, a text that is not a valid range is reported through rangeInvalid().
//
// The text given to it by setText() is shown as it is, so that merely opening a dialog on a stored range never
// changes it.
class PageRangeEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PageRangeEdit(QWidget* parent = nullptr);

    // Selects the characters at fault, scrolls them into view and takes the focus back.
    void showFault(int start, int length);

signals:
    // The field lost the focus to another control of its window with a text that is not a valid range; start and
    // length are the characters at fault.
    void rangeInvalid(int start, int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void correctEdit();
    void checkAfterFocusLeft();
};
