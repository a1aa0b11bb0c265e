#pragma once

#include "app/optionsdialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// The Bookmark tab: which entries get an outline item, named how, and how the outline opens.
class BookmarkOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit BookmarkOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    void updateEnabling();

    QCheckBox* m_create;
    QLabel* m_ruleNote;
    QGroupBox* m_pdfGroup;
    QRadioButton* m_pdfIgnore;
    QRadioButton* m_pdfName;
    QCheckBox* m_pdfStrip;
    QGroupBox* m_imageGroup;
    QRadioButton* m_imageIgnore;
    QRadioButton* m_imageName;
    QCheckBox* m_imageStrip;
    QCheckBox* m_root;
    QCheckBox* m_collapse;
    QCheckBox* m_keepOwn;
    QCheckBox* m_contents;
};
