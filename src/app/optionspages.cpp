/*
 * Implements the option pages General, Properties, Security, Bookmark, Page Number with its page
 * picture, Viewer, Page (padding), Image, Page LayOut and Start Up. Each page builds its controls
 * in its constructor, copies its part of the options into them in showOptions and back out in
 * storeOptions, which the sheet calls when the page is first shown and when it is left or
 * confirmed. Helpers in the anonymous namespace name widgets, tie labels to controls, build digit
 * boxes and lists, and convert colours and lengths. Pages with dependent controls recompute what
 * is enabled on toggled signals, and Page Number and Page LayOut rebuild a preview from their
 * controls after each change through readControls.
 */
#include "app/optionspages.h"

#include "app/layoutsketch.h"
#include "app/userprompts.h"
#include "filelist/fileprobe.h"
#include "merge/romannumerals.h"
#include "merge/standardfontindex.h"
#include "pdf/pdfcomponent.h"
#include "platform/productinfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The longest text a stored option reads back.
constexpr int kStoredTextLength = 259;
// A password is stored as two letters per character.
constexpr int kPasswordLength = kStoredTextLength / 2;

// The pattern drops each '&' not followed by another '&', so "Sub&ject" becomes "Subject" and a
// doubled "&&" keeps one '&'; a trailing colon and outer spaces are then removed, so "&Permissions
// Password:" gives "Permissions Password".
QString withoutAccessKey(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// Returns the same pointer it was given, so a widget can be created and named in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label naming the control beside it: its access key moves there and assistive tools read it as the name.
QLabel* labelFor(const QString& text, QWidget* control, QWidget* parent)
{
    // The label is owned by parent; setBuddy makes its access key move focus to the control.
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    control->setAccessibleName(withoutAccessKey(text));
    return label;
}

QLineEdit* digitsBox(const char* name, int maxLength, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    // Only ASCII digits are accepted, and an empty text is too, so neither signs nor spaces can be
    // typed.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setMaxLength(maxLength);
    return box;
}

// A box that never holds a count of zero: an empty text or "0" (with anyZero, any value of 0 or less) becomes "1"
// as soon as it appears.
void keepAtLeastOne(QLineEdit* box, bool anyZero)
{
    // The box is also the connection's context, so the connection ends with the box. Setting "1"
    // emits textChanged again, but "1" is never replaced, so it stops after one round. With
    // anyZero the trimmed text is read as a number, so "00" or an empty text become "1"; without
    // it only an empty text or exactly "0" do, and "00" stays.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, anyZero](const QString& text) {
        const bool replace = anyZero ? text.trimmed().toInt() <= 0 : (text.isEmpty() || text == QLatin1String("0"));
        if (replace)
            box->setText(QStringLiteral("1"));
    });
}

QComboBox* listOf(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* list = named(new QComboBox(parent), name);
    list->addItems(entries);
    return list;
}

void selectOrFirst(QComboBox* list, int index)
{
    // An index outside the list selects the first entry; for example a stored 7 in a three-entry
    // list selects entry 0.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

void setEnabledAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

QString lengthText(double inches)
{
    // Six characters wide with two decimals, padded with leading spaces: 0.5 becomes "  0.50",
    // which is why lengthBox allows leading spaces and six characters.
    return QString::asprintf("%6.2f", inches);
}

double lengthValue(const QLineEdit* box)
{
    // Leading and trailing spaces are dropped; a text that is not a number, such as "" or ".",
    // gives 0.
    return box->text().trimmed().toDouble();
}

// A 16-pixel rounded square whose colour and letter tell a standard font from a system family in
// the font list.
QIcon fontIcon(bool standard)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(standard ? QColor(176, 32, 32) : QColor(48, 96, 160));
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, standard ? QStringLiteral("a") : QStringLiteral("T"));
    return QIcon(pixmap);
}

// A 3x3 grid with the cell of one position filled.
QIcon positionIcon(int row, int column)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 19, 19);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRect(3 + column * 6, 3 + row * 6, 5, 5);
    return QIcon(pixmap);
}

// How a font choice looks on screen: a standard font by the family it stands for, in its weight and slant.
QFont screenFont(const QString& name, int pixelSize)
{
    QFont font(name);
    // A name that is not a standard font stays a plain family name. Standard indexes 0 to 11 fall
    // in groups of four per family, so index 5 maps to kFamilies[1], "Helvetica"; from 12 on, the
    // name itself is used. Bold and slant are then read from words in the name.
    const int standard = ::standardFontIndex(name);
    if (standard >= 0) {
        static const char* const kFamilies[] = {"Courier", "Helvetica", "Times"};
        font = QFont(standard < 12 ? QString::fromLatin1(kFamilies[standard / 4]) : name);
        font.setBold(name.contains(QLatin1String("Bold")));
        font.setItalic(name.contains(QLatin1String("Oblique")) || name.contains(QLatin1String("Italic")));
    }
    font.setPixelSize(pixelSize);
    return font;
}

QColor colorOf(int value)
{
    // Red is the lowest byte, green the next, blue the third; for example 0xff0000 gives blue 255.
    // Any higher bits are ignored, and valueOf packs the same layout back, dropping alpha.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int valueOf(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace

// General

GeneralOptionsPage::GeneralOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("General"))
{
    setObjectName(QStringLiteral("pageGeneral"));
    m_promptIfOutputExists =
        named(new QCheckBox(tr("Prompt me when the output file already exists"), this), "promptIfOutputExists");
    m_promptAfterMerge = named(new QCheckBox(tr("Prompt me after merging successfully"), this), "promptAfterMerge");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_promptIfOutputExists);
    layout->addWidget(m_promptAfterMerge);
    layout->addStretch();
}

// This page binds nothing, so it copies its two options in and out itself.
void GeneralOptionsPage::showOptions(const MergeOptions& options)
{
    m_promptIfOutputExists->setChecked(options.promptIfOutputExists);
    m_promptAfterMerge->setChecked(options.promptAfterMerge);
}

bool GeneralOptionsPage::storeOptions(MergeOptions& options)
{
    options.promptIfOutputExists = m_promptIfOutputExists->isChecked();
    options.promptAfterMerge = m_promptAfterMerge->isChecked();
    return true;
}

// Properties

const QStringList& PropertiesOptionsPage::macros()
{
    static const QStringList list = {QStringLiteral("%FirstFile_Title%"),
                                     QStringLiteral("%FirstFile_Subject%"),
                                     QStringLiteral("%FirstFile_Author%"),
                                     QStringLiteral("%FirstFile_Keywords%"),
                                     QStringLiteral("%FirstFile_FileName%"),
                                     QStringLiteral("%LastFile_Title%"),
                                     QStringLiteral("%LastFile_Subject%"),
                                     QStringLiteral("%LastFile_Author%"),
                                     QStringLiteral("%LastFile_Keywords%"),
                                     QStringLiteral("%LastFile_FileName%"),
                                     QStringLiteral("%Date%"),
                                     QStringLiteral("%Time%")};
    return list;
}

PropertiesOptionsPage::PropertiesOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Properties"))
{
    setObjectName(QStringLiteral("pageProperties"));
    static const char* const kNames[] = {"title", "subject", "author", "keywords"};
    const QString labels[] = {tr("&Title"), tr("Sub&ject"), tr("&Author"), tr("&Keywords")};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto* edit = named(new QLineEdit(this), kNames[i]);
        edit->setMaxLength(kStoredTextLength);
        auto* button = new QPushButton(tr("Macro"), this);
        button->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("Macro"));
        button->setAccessibleName(tr("Macro for %1").arg(withoutAccessKey(labels[i])));
        auto* menu = new QMenu(button);
        menu->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("MacroMenu"));
        const QStringList& list = macros();
        for (int m = 0; m < list.size(); ++m) {
            // Separators split the twelve macros into first-file (0 to 4), last-file (5 to 9) and
            // date and time.
            if (m == 5 || m == 10)
                menu->addSeparator();
            const QString macro = list[m];
            // Deselecting first makes insert add at the cursor rather than replace the selected
            // text.
            menu->addAction(macro, edit, [edit, macro] {
                edit->deselect();
                edit->insert(macro);
                edit->setFocus();
            });
        }
        connect(button, &QPushButton::clicked, menu,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(30, -5))); });
        // m_edits keeps the title, subject, author, keywords order that showOptions and
        // storeOptions rely on when indexing 0 to 3.
        m_edits.append(edit);
        m_menus.append(menu);
        grid->addWidget(labelFor(labels[i], edit, this), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(button, i, 2);
    }
    grid->setRowStretch(4, 1);
}

void PropertiesOptionsPage::showOptions(const MergeOptions& options)
{
    m_edits[0]->setText(options.title);
    m_edits[1]->setText(options.subject);
    m_edits[2]->setText(options.author);
    m_edits[3]->setText(options.keywords);
}

bool PropertiesOptionsPage::storeOptions(MergeOptions& options)
{
    options.title = m_edits[0]->text();
    options.subject = m_edits[1]->text();
    options.author = m_edits[2]->text();
    options.keywords = m_edits[3]->text();
    return true;
}

// Security

SecurityOptionsPage::SecurityOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Security"))
{
    setObjectName(QStringLiteral("pageSecurity"));
    m_addSecurity = named(new QCheckBox(tr("Adding &Security"), this), "addSecurity");
    m_requireOpen = named(new QCheckBox(tr("&Require a password to open the document"), this), "requireOpenPassword");
    m_openPassword = named(new QLineEdit(this), "openPassword");
    m_openLabel = labelFor(tr("&Document open password"), m_openPassword, this);
    m_restrict = named(new QCheckBox(tr("&Use a password to restrict permissions"), this), "restrictPermissions");
    m_permissionsPassword = named(new QLineEdit(this), "permissionsPassword");
    m_permissionsLabel = labelFor(tr("&Permissions Password:"), m_permissionsPassword, this);
    // A password typed wrongly once would lock the output for good: each is typed twice.
    m_openAgain = named(new QLineEdit(this), "openPasswordAgain");
    m_openAgainLabel = labelFor(tr("T&ype it again:"), m_openAgain, this);
    m_permissionsAgain = named(new QLineEdit(this), "permissionsPasswordAgain");
    m_permissionsAgainLabel = labelFor(tr("Type i&t again:"), m_permissionsAgain, this);
    for (QLineEdit* box : {m_openPassword, m_openAgain, m_permissionsPassword, m_permissionsAgain}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(kPasswordLength);
    }
    m_print = listOf("printAllowed", {tr("None"), tr("Low Resolution"), tr("High Resolution")}, this);
    m_printLabel = labelFor(tr("Print A&llowed:"), m_print, this);
    m_changes = listOf("changesAllowed",
                       {tr("None"), tr("Inserting,Deleting and rotating pages"),
                        tr("Filling in form fields and signing existing signature fields"),
                        tr("Commenting,filling form fields and signing existing signature"), tr("Any")},
                       this);
    m_changesLabel = labelFor(tr("Chan&ges Allowed:"), m_changes, this);
    m_copying = named(new QCheckBox(tr("&Enable copying of content"), this), "enableCopying");

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_addSecurity, 0, 0, 1, 2);
    grid->addWidget(m_requireOpen, 1, 0, 1, 2);
    grid->addWidget(m_openLabel, 2, 0);
    grid->addWidget(m_openPassword, 2, 1);
    grid->addWidget(m_openAgainLabel, 3, 0);
    grid->addWidget(m_openAgain, 3, 1);
    grid->addWidget(m_restrict, 4, 0, 1, 2);
    grid->addWidget(m_permissionsLabel, 5, 0);
    grid->addWidget(m_permissionsPassword, 5, 1);
    grid->addWidget(m_permissionsAgainLabel, 6, 0);
    grid->addWidget(m_permissionsAgain, 6, 1);
    grid->addWidget(m_printLabel, 7, 0);
    grid->addWidget(m_print, 7, 1);
    grid->addWidget(m_changesLabel, 8, 0);
    grid->addWidget(m_changes, 8, 1);
    grid->addWidget(m_copying, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);

    for (QCheckBox* box : {m_addSecurity, m_requireOpen, m_restrict})
        connect(box, &QCheckBox::toggled, this, &SecurityOptionsPage::updateEnabling);
    // Sets enabling for the unchecked starting state before any options are shown.
    updateEnabling();
}

void SecurityOptionsPage::updateEnabling()
{
    const bool on = m_addSecurity->isChecked();
    setEnabledAll({m_requireOpen, m_restrict}, on);
    setEnabledAll({m_openLabel, m_openPassword, m_openAgainLabel, m_openAgain}, on && m_requireOpen->isChecked());
    setEnabledAll({m_permissionsLabel, m_permissionsPassword, m_permissionsAgainLabel, m_permissionsAgain, m_printLabel,
                   m_print, m_changesLabel, m_changes, m_copying},
                  on && m_restrict->isChecked());
}

void SecurityOptionsPage::showOptions(const MergeOptions& options)
{
    m_addSecurity->setChecked(options.addSecurity);
    m_requireOpen->setChecked(options.requireOpenPassword);
    m_openPassword->setText(options.openPassword);
    // Each second typing is filled from the same stored password, so shown passwords already match
    // until one box is edited.
    m_openAgain->setText(options.openPassword);
    m_restrict->setChecked(options.restrictPermissions);
    m_permissionsPassword->setText(options.permissionsPassword);
    m_permissionsAgain->setText(options.permissionsPassword);
    selectOrFirst(m_print, options.printAllowed);
    selectOrFirst(m_changes, options.changesAllowed);
    m_copying->setChecked(options.enableCopying);
    // Called directly because setChecked emits toggled only when a state changes, and a box
    // already in its stored state would leave enabling unchanged.
    updateEnabling();
}

bool SecurityOptionsPage::storeOptions(MergeOptions& options)
{
    // Only a password the output will use must match its second typing; one whose box is off is kept as typed.
    const bool on = m_addSecurity->isChecked();
    QLineEdit* differing = nullptr;
    // The open pair is checked first; when both pairs differ, the permissions pair is reported on
    // the next attempt.
    if (on && m_requireOpen->isChecked() && m_openPassword->text() != m_openAgain->text())
        differing = m_openAgain;
    else if (on && m_restrict->isChecked() && m_permissionsPassword->text() != m_permissionsAgain->text())
        differing = m_permissionsAgain;
    if (differing) {
        sheet().prompts().warn(this, differing == m_openAgain
                                         ? tr("The two open passwords are not the same. Please type it again.")
                                         : tr("The two permissions passwords are not the same. Please type it again."));
        // Only the second typing is cleared and focused; the first box keeps its text.
        differing->clear();
        differing->setFocus(Qt::OtherFocusReason);
        // Returning here writes nothing, and the sheet keeps this page in front.
        return false;
    }
    // Every value is written, including passwords and permissions from disabled controls, so they
    // come back as typed when the boxes are switched on again.
    options.addSecurity = m_addSecurity->isChecked();
    options.requireOpenPassword = m_requireOpen->isChecked();
    options.openPassword = m_openPassword->text();
    options.restrictPermissions = m_restrict->isChecked();
    options.permissionsPassword = m_permissionsPassword->text();
    // The list's index is stored as the option value.
    options.printAllowed = m_print->currentIndex();
    options.changesAllowed = m_changes->currentIndex();
    options.enableCopying = m_copying->isChecked();
    return true;
}

// Bookmark

BookmarkOptionsPage::BookmarkOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Bookmark"))
{
    setObjectName(QStringLiteral("pageBookmark"));
    m_create = named(new QCheckBox(tr("Create bookmark to the output PDF file"), this), "createBookmarks");

    m_pdfGroup = named(new QGroupBox(tr("PDF file with &no bookmark"), this), "pdfGroup");
    m_pdfIgnore = named(new QRadioButton(tr("I&gnore"), m_pdfGroup), "pdfIgnore");
    m_pdfName = named(new QRadioButton(tr("&Use file name as bookmark"), m_pdfGroup), "pdfUseFileName");
    m_pdfStrip = named(new QCheckBox(tr("Rem&ove extension name"), m_pdfGroup), "pdfRemoveExtension");
    auto* pdfLayout = new QVBoxLayout(m_pdfGroup);
    pdfLayout->addWidget(m_pdfIgnore);
    pdfLayout->addWidget(m_pdfName);
    pdfLayout->addWidget(m_pdfStrip);

    m_imageGroup = named(new QGroupBox(tr("&Image file"), this), "imageGroup");
    m_imageIgnore = named(new QRadioButton(tr("Igno&re"), m_imageGroup), "imageIgnore");
    m_imageName = named(new QRadioButton(tr("U&se file name as bookmark"), m_imageGroup), "imageUseFileName");
    m_imageStrip = named(new QCheckBox(tr("Rem&ove extension name"), m_imageGroup), "imageRemoveExtension");
    auto* imageLayout = new QVBoxLayout(m_imageGroup);
    imageLayout->addWidget(m_imageIgnore);
    imageLayout->addWidget(m_imageName);
    imageLayout->addWidget(m_imageStrip);

    m_root = named(new QCheckBox(tr("Use &file name as root bookmark"), this), "fileNameAsRoot");
    m_collapse = named(new QCheckBox(tr("&Collapse top level bookmarks"), this), "collapseTopLevel");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_create);
    // The rule the merge follows, said where the option is chosen rather than found out from the output.
    m_ruleNote = named(new QLabel(tr("Bookmarks are not added when a file in the list has its pages mixed or "
                                     "repeated."),
                                  this),
                       "bookmarkRuleNote");
    m_ruleNote->setWordWrap(true);
    // The note is indented by four average character widths of this page's font.
    m_ruleNote->setIndent(fontMetrics().averageCharWidth() * 4);
    layout->addWidget(m_ruleNote);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_pdfGroup);
    groups->addWidget(m_imageGroup);
    layout->addLayout(groups);
    layout->addWidget(m_root);
    layout->addWidget(m_collapse);
    layout->addStretch();

    // Only these three affect enabling; a radio button emits toggled both when it is checked and
    // when it is unchecked, so the Ignore buttons need no connection of their own.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_create, m_pdfName, m_imageName})
        connect(button, &QAbstractButton::toggled, this, &BookmarkOptionsPage::updateEnabling);
    // Each group starts with Ignore checked, so one choice is set before any options are shown.
    m_pdfIgnore->setChecked(true);
    m_imageIgnore->setChecked(true);
    updateEnabling();
}

void BookmarkOptionsPage::updateEnabling()
{
    const bool on = m_create->isChecked();
    setEnabledAll({m_pdfGroup, m_imageGroup, m_root, m_collapse}, on);
    // Removing the extension applies only when the file name is used, so it stays disabled while
    // Ignore is chosen.
    m_pdfStrip->setEnabled(on && m_pdfName->isChecked());
    m_imageStrip->setEnabled(on && m_imageName->isChecked());
}

void BookmarkOptionsPage::showOptions(const MergeOptions& options)
{
    m_create->setChecked(options.createBookmarks);
    (options.namePdfWithoutBookmarks ? m_pdfName : m_pdfIgnore)->setChecked(true);
    m_pdfStrip->setChecked(options.stripPdfExtension);
    (options.nameImageFiles ? m_imageName : m_imageIgnore)->setChecked(true);
    m_imageStrip->setChecked(options.stripImageExtension);
    m_root->setChecked(options.fileNameAsRoot);
    m_collapse->setChecked(options.collapseTopLevel);
    updateEnabling();
}

bool BookmarkOptionsPage::storeOptions(MergeOptions& options)
{
    options.createBookmarks = m_create->isChecked();
    // Stored as whether the file-name button is checked; Ignore is the false case.
    options.namePdfWithoutBookmarks = m_pdfName->isChecked();
    options.stripPdfExtension = m_pdfStrip->isChecked();
    options.nameImageFiles = m_imageName->isChecked();
    options.stripImageExtension = m_imageStrip->isChecked();
    options.fileNameAsRoot = m_root->isChecked();
    options.collapseTopLevel = m_collapse->isChecked();
    return true;
}

// Page Number

QStringList PageNumberOptionsPage::fontChoices()
{
    // System families are sorted before duplicates are removed, and the standard names come first
    // in their own order, so an entry's index below standardFontNames().size() marks a standard
    // font; the constructor and readControls both rely on this.
    QStringList families = QFontDatabase::families();
    families.sort();
    families.removeDuplicates();
    return standardFontNames() + families;
}

PageNumberOptionsPage::PageNumberOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Page Number"))
{
    setObjectName(QStringLiteral("pageNumber"));
    m_add = named(new QCheckBox(tr("Add page number to the output file"), this), "addPageNumbers");
    m_begin = digitsBox("pageBegin", 6, this);
    m_end = digitsBox("pageEnd", 6, this);
    m_offset = digitsBox("pageOffset", 6, this);
    // An empty offset or exactly "0" becomes "1"; "00" is left as typed.
    keepAtLeastOne(m_offset, false);

    auto* typeBox = named(new QGroupBox(tr("Number type"), this), "numberTypeGroup");
    m_type = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    const QString types[] = {tr("Number"), tr("Roman number(IV)"), tr("Roman number(iv)")};
    static const char* const kTypeNames[] = {"numberArabic", "numberUpperRoman", "numberLowerRoman"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = named(new QRadioButton(types[i], typeBox), kTypeNames[i]);
        // Button ids 0 to 2 equal the stored numberType values, so button(numberType) and
        // checkedId() convert directly.
        m_type->addButton(radio, i);
        typeLayout->addWidget(radio);
    }

    m_position = listOf("numberPosition", {tr("Left bottom"), tr("Middle bottom"), tr("Right bottom")}, this);
    m_prefix = named(new QLineEdit(this), "numberPrefix");
    m_prefix->setMaxLength(20);

    m_font = named(new QComboBox(this), "numberFont");
    const QStringList fonts = fontChoices();
    const QIcon standardIcon = fontIcon(true);
    const QIcon systemIcon = fontIcon(false);
    for (int i = 0; i < fonts.size(); ++i)
        m_font->addItem(i < standardFontNames().size() ? standardIcon : systemIcon, fonts[i]);

    m_size = named(new QComboBox(this), "fontSize");
    m_size->setEditable(true);
    for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_size->addItem(QString::number(size));
    // At most three digits; together with the handler below, a typed size ranges from 1 to 999.
    m_size->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_size));
    m_size->lineEdit()->setMaxLength(3);
    connect(m_size, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // An empty or "0" size becomes "1" as it appears; setting "1" emits editTextChanged once
        // more, which leaves it unchanged.
        if (text.isEmpty() || text == QLatin1String("0"))
            m_size->setEditText(QStringLiteral("1"));
    });

    m_colorButton = named(new QPushButton(tr("Color"), this), "fontColor");
    m_colorButton->setAccessibleName(tr("Color"));
    m_sample = named(new QLabel(QStringLiteral("EXAMPLE"), this), "fontSample");
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(150, 60);
    m_sample->setAutoFillBackground(true);
    m_sample->setAccessibleName(tr("Font sample"));
    m_preview = new PageNumberSample(this);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(labelFor(tr("Page begin:"), m_begin, this), row, 0);
    grid->addWidget(m_begin, row++, 1);
    grid->addWidget(labelFor(tr("Page end:"), m_end, this), row, 0);
    grid->addWidget(m_end, row++, 1);
    grid->addWidget(labelFor(tr("Offset:"), m_offset, this), row, 0);
    grid->addWidget(m_offset, row++, 1);
    grid->addWidget(typeBox, row++, 0, 1, 2);
    grid->addWidget(labelFor(tr("Position:"), m_position, this), row, 0);
    grid->addWidget(m_position, row++, 1);
    grid->addWidget(labelFor(tr("Prefix:"), m_prefix, this), row, 0);
    grid->addWidget(m_prefix, row++, 1);
    grid->addWidget(labelFor(tr("Font:"), m_font, this), row, 0);
    grid->addWidget(m_font, row++, 1);
    grid->addWidget(labelFor(tr("Size:"), m_size, this), row, 0);
    grid->addWidget(m_size, row++, 1);
    grid->addWidget(m_colorButton, row++, 1);
    grid->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(m_preview, 0, Qt::AlignHCenter);
    right->addWidget(m_sample);
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(grid, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_add);
    layout->addLayout(columns);
    layout->addStretch();

    // Every control change rebuilds both previews from the controls; the colour, held in m_color,
    // refreshes through chooseColor instead.
    connect(m_add, &QCheckBox::toggled, this, &PageNumberOptionsPage::refreshPreview);
    for (QLineEdit* box : {m_begin, m_end, m_offset, m_prefix})
        connect(box, &QLineEdit::textChanged, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_type, &QButtonGroup::idToggled, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_position, &QComboBox::currentIndexChanged, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_font, &QComboBox::currentIndexChanged, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_size, &QComboBox::editTextChanged, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_colorButton, &QPushButton::clicked, this, &PageNumberOptionsPage::chooseColor);
}

void PageNumberOptionsPage::showOptions(const MergeOptions& options)
{
    m_add->setChecked(options.addPageNumbers);
    m_begin->setText(QString::number(options.pageBegin));
    m_end->setText(QString::number(options.pageEnd));
    m_offset->setText(QString::number(options.pageOffset));
    // A numberType with no button, such as 3 or -1, checks the first type.
    if (QAbstractButton* type = m_type->button(options.numberType))
        type->setChecked(true);
    else
        m_type->button(0)->setChecked(true);
    selectOrFirst(m_position, options.numberPosition);
    m_prefix->setText(options.numberPrefix);
    // Exact, case-sensitive search; an unknown font selects the first entry, and findText returns
    // the first match when a name is listed twice.
    const int font = m_font->findText(options.numberFont, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_font->setCurrentIndex(font >= 0 ? font : 0);
    m_size->setEditText(QString::number(options.fontSize));
    // The colour is kept as the packed value, since no control holds it.
    m_color = options.fontColor;
    // Setting the controls above already refreshed the previews for any value that changed; this
    // call covers the case where none did.
    refreshPreview();
}

void PageNumberOptionsPage::readControls(MergeOptions& options) const
{
    options.addPageNumbers = m_add->isChecked();
    options.pageBegin = m_begin->text().toInt();
    options.pageEnd = m_end->text().toInt();
    options.pageOffset = m_offset->text().toInt();
    // checkedId() is -1 when no button is checked, which is stored as type 0.
    options.numberType = std::max(0, m_type->checkedId());
    options.numberPosition = m_position->currentIndex();
    options.numberPrefix = m_prefix->text();
    // Only the first 31 characters of the font name are stored.
    options.numberFont = m_font->currentText().left(31);
    // Standard fonts are recognised by position in the list, not by name.
    options.isStandardFont = m_font->currentIndex() >= 0 && m_font->currentIndex() < standardFontNames().size();
    options.fontSize = m_size->currentText().toInt();
    options.fontColor = m_color;
}

bool PageNumberOptionsPage::storeOptions(MergeOptions& options)
{
    readControls(options);
    return true;
}

void PageNumberOptionsPage::chooseColor()
{
    // The chooser starts from the current colour; on cancel it returns nothing and m_color is left
    // unchanged.
    if (const std::optional<QColor> color = sheet().colorChooser().chooseColor(this, colorOf(m_color))) {
        m_color = valueOf(*color);
        refreshPreview();
    }
}

void PageNumberOptionsPage::refreshPreview()
{
    // A default MergeOptions filled by readControls: the previews use only the fields it sets.
    MergeOptions options;
    readControls(options);
    // The sample label's size is clamped to 1 to 48 pixels, so a size of 72 shows at 48.
    m_sample->setFont(screenFont(options.numberFont, std::clamp(options.fontSize, 1, 48)));
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, colorOf(options.fontColor));
    // A light colour must stay readable, the default white above all.
    palette.setColor(QPalette::Window,
                     colorOf(options.fontColor).lightness() > 160 ? QColor(96, 96, 96) : QColor(240, 240, 240));
    m_sample->setPalette(palette);
    m_preview->setNumbering(options);
}

PageNumberSample::PageNumberSample(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("numberPreview"));
    setAccessibleName(tr("Page number preview"));
    setFixedSize(120, 160);
}

void PageNumberSample::setNumbering(const MergeOptions& options)
{
    m_text.clear();
    if (options.addPageNumbers) {
        // The picture shows the first numbered page, which carries pageOffset. Type 1 uses
        // toRoman's result, type 2 that result in lower case, and any other type the plain number;
        // the prefix goes in front, so prefix "Page " with offset 3 and type 0 gives "Page 3".
        const int number = options.pageOffset;
        QString shown = QString::number(number);
        if (options.numberType == 1)
            shown = ::toRoman(number);
        else if (options.numberType == 2)
            shown = ::toRoman(number).toLower();
        m_text = options.numberPrefix + shown;
    }
    // Sizes are clamped to 1 to 400 pixels before drawing.
    m_font = screenFont(options.numberFont, std::clamp(options.fontSize, 1, 400));
    m_color = colorOf(options.fontColor);
    m_position = options.numberPosition;
    update();
}

void PageNumberSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The page: white, as most pages are, so that the number shows as it will on them; a light number is then as
    // hard to see here as on the output.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(215, 215, 215));
    // Grey lines every 9 pixels from y = 16 while y is below height - 30; at the fixed 160-pixel
    // height that is 13 lines, the last at y = 124.
    for (int y = 16; y < height() - 30; y += 9)
        painter.drawLine(14, y, width() - 14, y);
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(m_color);
    // Position 1 is centred and 2 right-aligned; every other value, including out-of-range ones,
    // is left-aligned.
    const Qt::Alignment across = m_position == 1 ? Qt::AlignHCenter : m_position == 2 ? Qt::AlignRight : Qt::AlignLeft;
    // The text sits on a single line, 12 pixels in from each side, with its bottom edge 120/13
    // (about 9.2) pixels above the widget's bottom.
    const QRectF line(12, 0, width() - 24, height() - 120.0 / 13);
    painter.drawText(line, across | Qt::AlignBottom | Qt::TextSingleLine, m_text);
}

// Viewer

ViewerOptionsPage::ViewerOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Viewer"))
{
    setObjectName(QStringLiteral("pageViewer"));
    m_show =
        listOf("viewerShow", {tr("Page only"), tr("Show the bookmark panel"), tr("Show the thumbnail panel")}, this);
    m_magnification =
        listOf("magnification",
               {tr("Default"), tr("Fit Page"), tr("Fit Width"), QStringLiteral("25%"), QStringLiteral("50%"),
                QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("175%"), QStringLiteral("300%"),
                QStringLiteral("400%"), QStringLiteral("800%"), QStringLiteral("1600%")},
               this);
    m_openToPage = digitsBox("openToPage", 5, this);
    // Any count of zero or less becomes "1", so a stored openToPage of 0 is shown as 1 as soon as
    // showOptions sets it.
    keepAtLeastOne(m_openToPage, true);
    // checks, kCheckNames, and the values arrays in showOptions and storeOptions all use the same
    // index order; one option added means an entry in all four.
    const QString checks[] = {tr("Hide Menu Bar"), tr("Hide Tool Bars"), tr("Hide Window Controls"),
                              tr("Fit Window"),    tr("Center Window"),  tr("Full Screen")};
    static const char* const kCheckNames[] = {"hideMenuBar", "hideToolBars", "hideWindowControls",
                                              "fitWindow",   "centerWindow", "fullScreen"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFor(tr("Show:"), m_show, this), 0, 0);
    grid->addWidget(m_show, 0, 1);
    grid->addWidget(labelFor(tr("Magnification:"), m_magnification, this), 1, 0);
    grid->addWidget(m_magnification, 1, 1);
    grid->addWidget(labelFor(tr("Open to page number:"), m_openToPage, this), 2, 0);
    grid->addWidget(m_openToPage, 2, 1);
    for (int i = 0; i < 6; ++i) {
        m_checks.append(named(new QCheckBox(checks[i], this), kCheckNames[i]));
        grid->addWidget(m_checks.last(), 3 + i, 0, 1, 2);
    }
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
}

void ViewerOptionsPage::showOptions(const MergeOptions& options)
{
    selectOrFirst(m_show, options.viewerShow);
    selectOrFirst(m_magnification, options.magnification);
    // Because of keepAtLeastOne, a stored value of 0 or less shows, and is later stored, as 1.
    m_openToPage->setText(QString::number(options.openToPage));
    const bool values[] = {options.hideMenuBar, options.hideToolBars, options.hideWindowControls,
                           options.fitWindow,   options.centerWindow, options.fullScreen};
    for (int i = 0; i < 6; ++i)
        m_checks[i]->setChecked(values[i]);
}

bool ViewerOptionsPage::storeOptions(MergeOptions& options)
{
    options.viewerShow = m_show->currentIndex();
    options.magnification = m_magnification->currentIndex();
    // Digits only, so toInt reads any text of up to five digits.
    options.openToPage = m_openToPage->text().toInt();
    bool* values[] = {&options.hideMenuBar, &options.hideToolBars, &options.hideWindowControls,
                      &options.fitWindow,   &options.centerWindow, &options.fullScreen};
    for (int i = 0; i < 6; ++i)
        *values[i] = m_checks[i]->isChecked();
    return true;
}

// Page

PaddingOptionsPage::PaddingOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Page"))
{
    setObjectName(QStringLiteral("pagePage"));
    m_pad =
        named(new QCheckBox(tr("Add a page for each document if the total page number for current PDF is ODD"), this),
              "padOddDocuments");
    m_blank = named(new QRadioButton(tr("Add a Blank Page"), this), "paddingBlank");
    m_existing = named(new QRadioButton(tr("Add an existent file (PDF file)"), this), "paddingExisting");
    m_file = named(new QLineEdit(this), "paddingFile");
    // The file box is read-only; it changes only through browse() and showOptions.
    m_file->setReadOnly(true);
    m_file->setAccessibleName(tr("Padding PDF file"));
    m_browse = named(new QPushButton(tr("Browse..."), this), "paddingBrowse");

    auto* fileRow = new QHBoxLayout;
    fileRow->addSpacing(20);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pad);
    layout->addWidget(m_blank);
    layout->addWidget(m_existing);
    layout->addLayout(fileRow);
    layout->addStretch();

    connect(m_pad, &QCheckBox::toggled, this, &PaddingOptionsPage::updateEnabling);
    connect(m_existing, &QRadioButton::toggled, this, &PaddingOptionsPage::updateEnabling);
    connect(m_browse, &QPushButton::clicked, this, &PaddingOptionsPage::browse);
    // Blank padding is the starting choice before any options are shown.
    m_blank->setChecked(true);
    updateEnabling();
}

void PaddingOptionsPage::updateEnabling()
{
    const bool on = m_pad->isChecked();
    setEnabledAll({m_blank, m_existing}, on);
    setEnabledAll({m_file, m_browse}, on && m_existing->isChecked());
}

void PaddingOptionsPage::showOptions(const MergeOptions& options)
{
    m_pad->setChecked(options.padOddDocuments);
    (options.paddingType == 1 ? m_existing : m_blank)->setChecked(true);
    m_file->setText(options.paddingFile);
    // The file's password is kept in the page, not in a control, and stored back with the file.
    m_password = options.paddingFilePassword;
    updateEnabling();
}

bool PaddingOptionsPage::storeOptions(MergeOptions& options)
{
    // Padding from a file needs the file; with padding off the choice only waits to be used again.
    if (m_pad->isChecked() && m_existing->isChecked() && m_file->text().isEmpty()) {
        sheet().prompts().warn(this, tr("Please select a PDF file."));
        // The file chooser opens at once, but the page stays even when a file is chosen; leaving
        // again then stores it.
        browse();
        return false;
    }
    options.padOddDocuments = m_pad->isChecked();
    // Stored as 1 for an existing file and 0 for blank, whatever value was read.
    options.paddingType = m_existing->isChecked() ? 1 : 0;
    options.paddingFile = m_file->text();
    options.paddingFilePassword = m_password;
    return true;
}

void PaddingOptionsPage::browse()
{
    // An empty path means the chooser was cancelled, and the previous file and password stay.
    const QString path = sheet().prompts().chooseFileToOpen(this, tr("Open"), QString(), tr("PDF File (*.pdf)"));
    if (path.isEmpty())
        return;
    QString password;
    // When no PDF component can be created, the file is accepted with an empty password.
    if (const std::unique_ptr<PdfComponent> pdf = PdfComponent::create()) {
        MergeFileItem item;
        probeFile(QString(), path, item, *pdf);
        // A password is asked for only when probing marks the file as not accessible and locked.
        if (item.Accessible == 0 && item.StateIcon == MergeFileItem::IconPdfLocked) {
            // Asks until a password passes testPassword; cancelling returns without changing the
            // stored file or password.
            for (;;) {
                const std::optional<QString> answer = sheet().passwordPrompt().askPassword(item);
                if (!answer)
                    return;
                if (::testPassword(*pdf, path, *answer)) {
                    password = *answer;
                    break;
                }
                sheet().passwordPrompt().passwordRefused(item);
            }
        }
    }
    // A file that needs no password clears any password kept for the previous file.
    m_password = password;
    m_file->setText(path);
}

// Image

ImageOptionsPage::ImageOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Image"))
{
    setObjectName(QStringLiteral("pageImage"));
    // Up to four digits, and keepAtLeastOne turns any value of 0 or less into 1, so the DPI ranges
    // from 1 to 9999.
    m_dpi = digitsBox("imageDpi", 4, this);
    keepAtLeastOne(m_dpi, true);
    m_firstTiffImageOnly =
        named(new QCheckBox(tr("&Take only the first image of a multi-page TIFF"), this), "firstTiffImageOnly");
    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFor(tr("&Default DPI"), m_dpi, this), 0, 0);
    grid->addWidget(m_dpi, 0, 1);
    grid->addWidget(m_firstTiffImageOnly, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

void ImageOptionsPage::showOptions(const MergeOptions& options)
{
    m_dpi->setText(QString::number(options.imageDpi));
    m_firstTiffImageOnly->setChecked(options.firstTiffImageOnly);
}

bool ImageOptionsPage::storeOptions(MergeOptions& options)
{
    options.imageDpi = m_dpi->text().toInt();
    options.firstTiffImageOnly = m_firstTiffImageOnly->isChecked();
    return true;
}

// Page LayOut

namespace {

// The list shows these counts in order; readControls and showOptions convert between list index
// and count through this table, so the stored value is the count.
const int kPagesPerSheet[] = {1, 2, 3, 4, 6, 9, 16};

QLineEdit* lengthBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setMaxLength(6);
    // Optional leading spaces, digits, an optional point and more digits, which accepts the "
    // 0.50" form lengthText writes; six characters match its width.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(" *[0-9]*\\.?[0-9]*")), box));
    return box;
}

} // namespace

LayoutOptionsPage::LayoutOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Page LayOut"))
{
    setObjectName(QStringLiteral("pageLayOut"));
    m_layout = named(new QCheckBox(tr("Page Layout"), this), "pageLayout");
    m_scale = named(new QCheckBox(tr("Page Scale"), this), "pageScale");
    QStringList perSheet;
    for (int n : kPagesPerSheet)
        perSheet.append(QString::number(n));
    m_perSheet = listOf("pagesPerSheet", perSheet, this);
    m_pageSize = listOf("pageSize", {tr("Enlarge the output page size"), tr("Reduce the source page size")}, this);
    m_gutterX = lengthBox("gutterX", this);
    m_gutterY = lengthBox("gutterY", this);
    m_top = lengthBox("topMargin", this);
    m_bottom = lengthBox("bottomMargin", this);
    m_left = lengthBox("leftMargin", this);
    m_right = lengthBox("rightMargin", this);
    m_reset = named(new QPushButton(tr("Reset"), this), "resetMargins");
    m_reset->setAccessibleName(tr("Reset margins"));
    auto* orderBox = named(new QGroupBox(tr("Order"), this), "orderGroup");
    m_horizontal = named(new QRadioButton(tr("Hori&zontal"), orderBox), "orderHorizontal");
    m_vertical = named(new QRadioButton(tr("Ve&rtical"), orderBox), "orderVertical");
    auto* orderLayout = new QHBoxLayout(orderBox);
    orderLayout->addWidget(m_horizontal);
    orderLayout->addWidget(m_vertical);
    m_scalePercent = digitsBox("scalePercent", 3, this);
    keepAtLeastOne(m_scalePercent, true);

    auto* positionBox = new QWidget(this);
    positionBox->setObjectName(QStringLiteral("scalePositions"));
    auto* positionGrid = new QGridLayout(positionBox);
    positionGrid->setSpacing(2);
    positionGrid->setContentsMargins(0, 0, 0, 0);
    m_positionGroup = new QButtonGroup(this);
    m_positionGroup->setExclusive(true);
    const QString rowNames[] = {tr("Top"), tr("Middle"), tr("Bottom")};
    const QString columnNames[] = {tr("left"), tr("centre"), tr("right")};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The bottom row counts 8, 7, 9 from the left, as stored options have always had it.
            const int position = row < 2 ? row * 3 + column + 1 : (column == 0 ? 8 : column == 1 ? 7 : 9);
            auto* button = new QToolButton(positionBox);
            button->setObjectName(QStringLiteral("scalePosition%1").arg(position));
            button->setCheckable(true);
            button->setAutoRaise(false);
            button->setIcon(positionIcon(row, column));
            button->setIconSize(QSize(22, 22));
            button->setFocusPolicy(Qt::StrongFocus);
            button->setAccessibleName(row == 1 && column == 1 ? tr("Centre")
                                                              : rowNames[row] + QLatin1Char(' ') + columnNames[column]);
            m_positionGroup->addButton(button, position);
            positionGrid->addWidget(button, row, column);
            m_positions.append(button);
        }
    }
    m_preview = new LayoutSketch(this);
    m_preview->setFixedSize(150, 190);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(m_layout, row++, 0, 1, 4);
    // Each pair's label is kept in m_labels; pairs take columns 0 to 1 or 2 to 3 of a row.
    auto addPair = [&](const QString& text, QWidget* control, int r, int c) {
        QLabel* label = labelFor(text, control, this);
        m_labels.append(label);
        grid->addWidget(label, r, c);
        grid->addWidget(control, r, c + 1);
    };
    addPair(tr("Num/Pre Pa&ge:"), m_perSheet, row, 0);
    addPair(tr("Page Size:"), m_pageSize, row++, 2);
    addPair(tr("Gutter X:"), m_gutterX, row, 0);
    addPair(tr("Gutter Y:"), m_gutterY, row++, 2);
    grid->addWidget(orderBox, row++, 0, 1, 4);
    grid->addWidget(m_scale, row++, 0, 1, 4);
    addPair(tr("Scale Page to"), m_scalePercent, row, 0);
    m_percent = new QLabel(QStringLiteral("%"), this);
    grid->addWidget(m_percent, row, 2);
    grid->addWidget(positionBox, row++, 3);
    auto* marginsBox = named(new QGroupBox(tr("Margins"), this), "marginsGroup");
    auto* marginsGrid = new QGridLayout(marginsBox);
    const std::pair<QString, QLineEdit*> margins[] = {
        {tr("Top:"), m_top}, {tr("Bottom:"), m_bottom}, {tr("Left:"), m_left}, {tr("Right:"), m_right}};
    for (int i = 0; i < 4; ++i) {
        QLabel* label = labelFor(margins[i].first, margins[i].second, marginsBox);
        m_labels.append(label);
        // Two margins per row: Top at (0, 0), Bottom at (0, 2), Left at (1, 0), Right at (1, 2),
        // and Reset below at (2, 3).
        marginsGrid->addWidget(label, i / 2, (i % 2) * 2);
        marginsGrid->addWidget(margins[i].second, i / 2, (i % 2) * 2 + 1);
    }
    marginsGrid->addWidget(m_reset, 2, 3);
    grid->addWidget(marginsBox, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(grid, 1);
    columns->addWidget(m_preview, 0, Qt::AlignTop);

    // Layout and scale exclude each other: checking one unchecks the other, whose own handler then
    // runs with on false and only calls changed().
    connect(m_layout, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_scale->setChecked(false);
        changed();
    });
    connect(m_scale, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_layout->setChecked(false);
        changed();
    });
    for (QComboBox* list : {m_perSheet, m_pageSize})
        connect(list, &QComboBox::currentIndexChanged, this, &LayoutOptionsPage::changed);
    for (QLineEdit* box : {m_gutterX, m_gutterY, m_top, m_bottom, m_left, m_right, m_scalePercent})
        connect(box, &QLineEdit::textChanged, this, &LayoutOptionsPage::changed);
    connect(m_horizontal, &QRadioButton::toggled, this, &LayoutOptionsPage::changed);
    connect(m_positionGroup, &QButtonGroup::idToggled, this, &LayoutOptionsPage::changed);
    // Each margin set to "0" emits textChanged, so the preview follows each of the four changes.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        for (QLineEdit* box : {m_top, m_bottom, m_left, m_right})
            box->setText(QStringLiteral("0"));
    });
    // Vertical is the starting order; the changed() call then sets enabling and the sketch for the
    // starting state.
    m_vertical->setChecked(true);
    changed();
}

void LayoutOptionsPage::showOptions(const MergeOptions& options)
{
    // While m_showing is set, changed() returns at once, so the many setters below do not each
    // rebuild the sketch from half-set controls; one changed() runs at the end.
    m_showing = true;
    m_layout->setChecked(options.layoutType == 1);
    m_scale->setChecked(options.layoutType == 2);
    const auto* found = std::find(std::begin(kPagesPerSheet), std::end(kPagesPerSheet), options.pagesPerSheet);
    // A pages-per-sheet count missing from the table selects the first entry, 1.
    m_perSheet->setCurrentIndex(found == std::end(kPagesPerSheet) ? 0 : int(found - std::begin(kPagesPerSheet)));
    // enlargeSheet true selects entry 0, false entry 1.
    m_pageSize->setCurrentIndex(options.enlargeSheet ? 0 : 1);
    m_gutterX->setText(lengthText(options.gutterX));
    m_gutterY->setText(lengthText(options.gutterY));
    m_top->setText(lengthText(options.topMargin));
    m_bottom->setText(lengthText(options.bottomMargin));
    m_left->setText(lengthText(options.leftMargin));
    m_right->setText(lengthText(options.rightMargin));
    (options.layoutOrder == 0 ? m_horizontal : m_vertical)->setChecked(true);
    m_scalePercent->setText(QString::number(options.scalePercent));
    // When no button matches the stored position, any checked one is unchecked; an exclusive group
    // does not let its checked button be unchecked, so exclusivity is turned off around it.
    if (QAbstractButton* button = m_positionGroup->button(options.scalePosition))
        button->setChecked(true);
    else if (QAbstractButton* checked = m_positionGroup->checkedButton()) {
        m_positionGroup->setExclusive(false);
        checked->setChecked(false);
        m_positionGroup->setExclusive(true);
    }
    m_showing = false;
    changed();
}

void LayoutOptionsPage::readControls(MergeOptions& options) const
{
    options.layoutType = m_layout->isChecked() ? 1 : m_scale->isChecked() ? 2 : 0;
    // std::max guards an index of -1, which would otherwise read before the table.
    options.pagesPerSheet = kPagesPerSheet[std::max(0, m_perSheet->currentIndex())];
    // Any index other than 1, including -1, means enlarging the sheet.
    options.enlargeSheet = m_pageSize->currentIndex() != 1;
    options.gutterX = lengthValue(m_gutterX);
    options.gutterY = lengthValue(m_gutterY);
    options.topMargin = lengthValue(m_top);
    options.bottomMargin = lengthValue(m_bottom);
    options.leftMargin = lengthValue(m_left);
    options.rightMargin = lengthValue(m_right);
    options.layoutOrder = m_horizontal->isChecked() ? 0 : 1;
    options.scalePercent = m_scalePercent->text().toInt();
    // A stored position that no button shows stays as it was.
    if (m_positionGroup->checkedId() > 0)
        options.scalePosition = m_positionGroup->checkedId();
}

bool LayoutOptionsPage::storeOptions(MergeOptions& options)
{
    readControls(options);
    return true;
}

void LayoutOptionsPage::changed()
{
    if (m_showing)
        return;
    updateEnabling();
    // Starts from the sheet's copy so the sketch gets every option, with this page's fields then
    // replaced by what the controls show.
    MergeOptions options = sheet().options();
    readControls(options);
    m_preview->setLayoutOptions(options);
}

void LayoutOptionsPage::updateEnabling()
{
    const bool layout = m_layout->isChecked();
    const bool scale = m_scale->isChecked();
    // Several pages per sheet: layout is on and the list shows more than its first entry, 1.
    const bool several = layout && m_perSheet->currentIndex() > 0;
    // Enables a control and any label among its parent's direct children whose buddy it is, so
    // labels follow the controls they name.
    auto enable = [](QWidget* control, bool on) {
        control->setEnabled(on);
        if (const auto* parent = control->parentWidget()) {
            for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                if (label->buddy() == control)
                    label->setEnabled(on);
            }
        }
    };
    enable(m_perSheet, layout);
    enable(m_pageSize, layout);
    for (QWidget* control : std::initializer_list<QWidget*>{m_gutterX, m_gutterY, m_horizontal, m_vertical})
        enable(control, several);
    for (QWidget* control : std::initializer_list<QWidget*>{m_top, m_bottom, m_left, m_right, m_reset})
        enable(control, several || scale);
    enable(m_scalePercent, scale);
    // The "%" label names no control, so it is switched here directly.
    m_percent->setEnabled(scale);
    for (QToolButton* button : std::as_const(m_positions))
        button->setEnabled(scale);
}

// Start Up

StartUpOptionsPage::StartUpOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Start Up"))
{
    setObjectName(QStringLiteral("pageStartUp"));
    m_autoRun = named(new QCheckBox(tr("Start %1 when I log in").arg(ProductInfo::name()), this), "autoRun");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_autoRun);
    // How the program opens is kept in the options but not offered here.
    for (const QString& text : {tr("Normal"), tr("Minimized"), tr("Maximized")}) {
        auto* choice = new QRadioButton(text, this);
        // The three buttons are hidden, so the open mode is shown but cannot be changed here.
        choice->hide();
        m_openModes.append(choice);
        layout->addWidget(choice);
    }
    layout->addStretch();
}

void StartUpOptionsPage::showOptions(const MergeOptions& options)
{
    m_autoRun->setChecked(options.autoRun);
    // Only openModes 0 to 2 check a button; any other value leaves all three unchecked.
    if (options.openMode >= 0 && options.openMode < m_openModes.size())
        m_openModes[options.openMode]->setChecked(true);
}

bool StartUpOptionsPage::storeOptions(MergeOptions& options)
{
    // Only autoRun is written; the stored open mode stays as it was.
    options.autoRun = m_autoRun->isChecked();
    return true;
}
