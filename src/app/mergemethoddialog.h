#pragma once

#include "filelist/mergemethod.h"

#include <QDialog>

class PageRangeEdit;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UserPrompts;

// Chooses how pages are taken from one entry: one of the five methods with its parameters. The caller fills
// method() before running it and reads it back after OK; Cancel leaves it as it was.
class MergeMethodDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MergeMethodDialog(UserPrompts& prompts, QWidget* parent = nullptr);

    // The record the dialog opens with and, after OK, the edited one.
    MergeMethod& method() { return m_method; }
    const MergeMethod& method() const { return m_method; }
    void setMethod(const MergeMethod& method) { m_method = method; }
    // The entry's page count, or -1 when it is not known: a range is then checked against it as it is typed.
    void setPageCount(int pageCount) { m_pageCount = pageCount; }
    // The checked method: 0 Whole, 1 Part (a page range), 2 Mix, 3 Mix reversed, 4 Repeat.
    int selection() const { return m_selection; }

    QRadioButton* methodButton(int selection) const;
    PageRangeEdit* rangeEdit() const { return m_rangeEdit; }
    // Says what in the range the file cannot give; empty when all is well.
    QLabel* rangeNote() const { return m_rangeNote; }
    // One line on what Mix and Repeat do.
    QLabel* explanation() const { return m_explanation; }
    QLineEdit* mixEveryEdit() const { return m_mixEvery; }
    QLineEdit* reverseMixEveryEdit() const { return m_reverseMixEvery; }
    QCheckBox* reversePagesBox() const { return m_reversePages; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadFields();
    void applyEnablingRule();
    void onRangeInvalid(int start, int length);
    bool rangeAcceptable();
    void updateRangeNote();

    UserPrompts& m_prompts;
    MergeMethod m_method;
    int m_selection = 0;
    int m_pageCount = -1;
    bool m_reportingRange = false;

    QButtonGroup* m_methods = nullptr;
    QLabel* m_rangeLabel = nullptr;
    PageRangeEdit* m_rangeEdit = nullptr;
    QLabel* m_rangeNote = nullptr;
    QLabel* m_explanation = nullptr;
    QLabel* m_mixEveryLabel = nullptr;
    QLineEdit* m_mixEvery = nullptr;
    QLabel* m_reverseMixEveryLabel = nullptr;
    QLineEdit* m_reverseMixEvery = nullptr;
    QCheckBox* m_reversePages = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
