/*
 * Declares the pages of the options sheet, each an OptionsPage built with a reference to the
 * OptionsDialog that holds it. Every page has the same two-way contract: showOptions copies a
 * MergeOptions into the page's controls, and storeOptions writes the controls back into a
 * MergeOptions and returns a bool to the caller. Several pages keep a private updateEnabling, and
 * the Page Number and Layout pages also have a const readControls that fills a MergeOptions from
 * the controls without changing the page. PageNumberSample is the drawn preview that the Page
 * Number page keeps a pointer to.
 */
#pragma once

#include "app/optionsdialog.h"

#include <QColor>
#include <QList>

// The pages hold these types only through pointers, so forward declarations are enough and their
// headers stay out of this one.
class LayoutSketch;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// The pages of the options sheet, in tab order. Their controls carry object names for tests and accessible
// names for assistive tools.

class GeneralOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    // The sheet is taken by reference, so each page is built for one existing OptionsDialog.
    explicit GeneralOptionsPage(OptionsDialog& sheet);
    // showOptions loads the given options into the controls, and storeOptions copies the controls
    // back into the options passed in.
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QCheckBox* m_promptIfOutputExists;
    QCheckBox* m_promptAfterMerge;
};

class PropertiesOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit PropertiesOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;
    // The macros offered by each Macro button, in menu order.
    static const QStringList& macros();
    // The pop-up menu of the Macro button beside box 0 (title) ... 3 (keywords).
    QMenu* macroMenu(int box) const { return m_menus.value(box); }

private:
    // The four line edits hold the title, subject, author and keywords boxes, indexed 0 to 3 in
    // the same order as the boxes macroMenu names.
    QList<QLineEdit*> m_edits;
    // This list runs parallel to m_edits, one menu per box. Because macroMenu reads it with
    // QList::value, an index outside 0 to 3 returns nullptr rather than failing.
    QList<QMenu*> m_menus;
};

class SecurityOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit SecurityOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    void updateEnabling();

    QCheckBox* m_addSecurity;
    QCheckBox* m_requireOpen;
    QLabel* m_openLabel;
    QLineEdit* m_openPassword;
    QLabel* m_openAgainLabel;
    QLineEdit* m_openAgain;
    QCheckBox* m_restrict;
    QLabel* m_permissionsLabel;
    QLineEdit* m_permissionsPassword;
    QLabel* m_permissionsAgainLabel;
    QLineEdit* m_permissionsAgain;
    QLabel* m_printLabel;
    QComboBox* m_print;
    QLabel* m_changesLabel;
    QComboBox* m_changes;
    // Each password field is paired with its own label member, and the print and changes combo
    // boxes are paired with labels in the same way.
    QCheckBox* m_copying;
};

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
};

// This is forward-declared because PageNumberOptionsPage keeps a pointer to it, and its full
// declaration comes at the end of the file.
class PageNumberSample;

class PageNumberOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit PageNumberOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;
    // The font choices: the fourteen standard fonts, then the system's families.
    static QStringList fontChoices();

private:
    // Being const, readControls changes only the options passed in and never the page itself.
    void readControls(MergeOptions& options) const;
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
    // The chosen colour is held as an int, with 0 as the starting value, rather than as a QColor.
    int m_color = 0;
};

class ViewerOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit ViewerOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QComboBox* m_show;
    QComboBox* m_magnification;
    QLineEdit* m_openToPage;
    QList<QCheckBox*> m_checks;
};

class PaddingOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit PaddingOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;
    // Asks for the padding file, and for its password while it is locked.
    void browse();

private:
    void updateEnabling();

    QCheckBox* m_pad;
    QRadioButton* m_blank;
    QRadioButton* m_existing;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QString m_password;
};

class ImageOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit ImageOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QLineEdit* m_dpi;
    QCheckBox* m_firstTiffImageOnly;
};

class LayoutOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit LayoutOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;
    LayoutSketch* preview() const { return m_preview; }
    // The position button in row and column (both 1 to 3).
    QToolButton* positionButton(int row, int column) const { return m_positions.value((row - 1) * 3 + column - 1); }

private:
    void readControls(MergeOptions& options) const;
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
    // Nine position buttons, in the row-major order that positionButton indexes.
    QList<QToolButton*> m_positions;
    QList<QWidget*> m_labels;
    QLabel* m_percent;
    LayoutSketch* m_preview;
    // Starts false. It is a flag the page keeps alongside changed() and showOptions.
    bool m_showing = false;
};

class StartUpOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit StartUpOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QCheckBox* m_autoRun;
    // The open-mode radio buttons are held as a list rather than as named members.
    QList<QRadioButton*> m_openModes;
};

// The page picture of the Page Number page with the first number written where the output puts it.
class PageNumberSample : public QWidget
{
    Q_OBJECT
public:
    explicit PageNumberSample(QWidget* parent = nullptr);
    // Takes the whole MergeOptions, from which the picture sets its text, font, colour and
    // position.
    void setNumbering(const MergeOptions& options);
    // The text written on the picture (empty while numbering is off).
    QString shownText() const { return m_text; }
    // Asks for 120 by 160 pixels, a portrait 3:4 shape.
    QSize sizeHint() const override { return {120, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    // The number's place on the picture is kept as a plain int, starting at 0.
    int m_position = 0;
};
