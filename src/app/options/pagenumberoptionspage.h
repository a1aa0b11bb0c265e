#pragma once

#include "app/optionsdialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PageNumberSample;

// The Page Number tab: which pages are numbered, in what style, where, and in which font, size and colour.
class PageNumberOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit PageNumberOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    // The font choices: the fourteen standard fonts, then the system's families.
    static QStringList fontChoices();

private:
    void refreshPreview();
    void chooseColor();

    QCheckBox* m_add;
    QLineEdit* m_begin;
    QLineEdit* m_end;
    QLineEdit* m_offset;
    QButtonGroup* m_type;
    QComboBox* m_position;
    QLineEdit* m_prefix;
    QComboBox* m_font;
    QComboBox* m_size;
    QPushButton* m_colorButton;
    QLabel* m_sample;
    PageNumberSample* m_preview;
    int m_color = 0;
};
