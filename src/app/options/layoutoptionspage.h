#pragma once

#include "app/optionsdialog.h"

#include <QList>

class LayoutSketch;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The Page Layout tab: several pages per sheet, or page scaling, with a sketch of the result.
class LayoutOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit LayoutOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    LayoutSketch* preview() const { return m_preview; }
    // The position button in row and column (both 1 to 3).
    QToolButton* positionButton(int row, int column) const { return m_positions.value((row - 1) * 3 + column - 1); }

private:
    void bindControls();
    void changed();
    void updateEnabling();

    QCheckBox* m_layout;
    QCheckBox* m_scale;
    QComboBox* m_perSheet;
    QComboBox* m_pageSize;
    QLineEdit* m_gutterX;
    QLineEdit* m_gutterY;
    QLineEdit* m_top;
    QLineEdit* m_bottom;
    QLineEdit* m_left;
    QLineEdit* m_right;
    QPushButton* m_reset;
    QRadioButton* m_horizontal;
    QRadioButton* m_vertical;
    QLineEdit* m_scalePercent;
    QButtonGroup* m_positionGroup;
    QList<QToolButton*> m_positions;
    QList<QWidget*> m_labels;
    QLabel* m_percent;
    LayoutSketch* m_preview;
    bool m_showing = false;
};
