/*
 * Builds the Page Number tab. It holds the page range and offset, number type, position, prefix,
 * font, size and colour, with a sample label and a PageNumberSample preview beside them. Each
 * change to a control calls refreshPreview(). That method stores the controls into a scratch
 * MergeOptions through the same bindings used for saving, then redraws both previews from it. The
 * font list puts the standard font names first and the sorted system families after them, and the
 * code tells standard fonts apart only by their index in that list.
 */
#include "app/options/pagenumberoptionspage.h"

#include "app/options/optioncontrols.h"
#include "app/options/pagenumbersample.h"
#include "merge/standardfontindex.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

// Draws a 16-pixel rounded badge: red with "a" for a standard font, blue with "T" for a system
// family.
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

} // namespace

QStringList PageNumberOptionsPage::fontChoices()
{
    QStringList families = QFontDatabase::families();
    families.sort();
    families.removeDuplicates();
    // Standard names come first, so any index below standardFontNames().size() means a standard
    // font. Duplicates are removed only among the system families, not against the standard names.
    return standardFontNames() + families;
}

PageNumberOptionsPage::PageNumberOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Page Number"))
{
    setObjectName(QStringLiteral("pageNumber"));
    m_add = named(new QCheckBox(tr("Add page number to the output file"), this), "addPageNumbers");
    m_begin = digitsBox("pageBegin", 6, this);
    m_end = digitsBox("pageEnd", 6, this);
    m_offset = digitsBox("pageOffset", 6, this);
    // Only the offset is kept at one or more; the begin and end boxes may stay empty or hold zero.
    keepAtLeastOne(m_offset, false);

    auto* typeBox = named(new QGroupBox(tr("Number type"), this), "numberTypeGroup");
    m_type = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    const QString types[] = {tr("Number"), tr("Roman number(IV)"), tr("Roman number(iv)")};
    static const char* const kTypeNames[] = {"numberArabic", "numberUpperRoman", "numberLowerRoman"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = named(new QRadioButton(types[i], typeBox), kTypeNames[i]);
        // Each button's id matches its position in types, so 0 is arabic and 2 is lower-case
        // roman.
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
    // Typed sizes are limited to three digits, though the list itself goes no higher than 72.
    m_size->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_size));
    m_size->lineEdit()->setMaxLength(3);
    connect(m_size, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Only "" and "0" are replaced; "00" stays, stores as 0, and refreshPreview() clamps it to
        // 1 for display.
        if (text.isEmpty() || text == QLatin1String("0"))
            m_size->setEditText(QStringLiteral("1"));
    });

    m_colorButton = named(new QPushButton(tr("Color"), this), "fontColor");
    m_colorButton->setAccessibleName(tr("Color"));
    m_sample = named(new QLabel(tr("EXAMPLE"), this), "fontSample");
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(150, 60);
    // Autofill is needed so the Window colour set in refreshPreview() is painted as the sample's
    // background.
    m_sample->setAutoFillBackground(true);
    m_sample->setAccessibleName(tr("Font sample"));
    m_preview = new PageNumberSample(this);

    auto* grid = new QGridLayout;
    int row = 0;
    addLabelledRow(grid, row++, tr("Page begin:"), m_begin, this);
    addLabelledRow(grid, row++, tr("Page end:"), m_end, this);
    addLabelledRow(grid, row++, tr("Offset:"), m_offset, this);
    grid->addWidget(typeBox, row++, 0, 1, 2);
    addLabelledRow(grid, row++, tr("Position:"), m_position, this);
    addLabelledRow(grid, row++, tr("Prefix:"), m_prefix, this);
    addLabelledRow(grid, row++, tr("Font:"), m_font, this);
    addLabelledRow(grid, row++, tr("Size:"), m_size, this);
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

    connect(m_add, &QCheckBox::toggled, this, &PageNumberOptionsPage::refreshPreview);
    for (QLineEdit* box : {m_begin, m_end, m_offset, m_prefix})
        connect(box, &QLineEdit::textChanged, this, &PageNumberOptionsPage::refreshPreview);
    // idToggled fires for the button unchecked and again for the one checked, so a type change
    // redraws twice.
    connect(m_type, &QButtonGroup::idToggled, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_position, &QComboBox::currentIndexChanged, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_font, &QComboBox::currentIndexChanged, this, &PageNumberOptionsPage::refreshPreview);
    // The replacement of "" or "0" by "1" also comes through here, so the preview shows 1.
    connect(m_size, &QComboBox::editTextChanged, this, &PageNumberOptionsPage::refreshPreview);
    connect(m_colorButton, &QPushButton::clicked, this, &PageNumberOptionsPage::chooseColor);

    bindings().check(m_add, &MergeOptions::addPageNumbers);
    bindings().number(m_begin, &MergeOptions::pageBegin);
    bindings().number(m_end, &MergeOptions::pageEnd);
    bindings().number(m_offset, &MergeOptions::pageOffset);
    bindings().oneOf(m_type->buttons(), &MergeOptions::numberType);
    bindings().list(m_position, &MergeOptions::numberPosition);
    bindings().text(m_prefix, &MergeOptions::numberPrefix);
    bindings().add(
        [this](const MergeOptions& options) {
            // The match is exact and case-sensitive. A stored font that is not in the list selects
            // entry 0, the first standard name when there is one.
            const int font = m_font->findText(options.numberFont, Qt::MatchExactly | Qt::MatchCaseSensitive);
            m_font->setCurrentIndex(font >= 0 ? font : 0);
        },
        [this](MergeOptions& options) {
            // A name longer than 31 characters is cut to its first 31 when stored.
            options.numberFont = m_font->currentText().left(31);
            // The standard flag is derived from the list index rather than kept separately. An
            // index of -1, meaning an empty list, gives false.
            options.isStandardFont = m_font->currentIndex() >= 0 && m_font->currentIndex() < standardFontNames().size();
        });
    // The size is shown as edit text, so a value not in the list still appears. Unparsable text
    // stores 0.
    bindings().add([this](const MergeOptions& options) { m_size->setEditText(QString::number(options.fontSize)); },
                   [this](MergeOptions& options) { options.fontSize = m_size->currentText().toInt(); });
    // The colour has no control; it changes only through chooseColor() and lives in m_color.
    bindings().add([this](const MergeOptions& options) { m_color = options.fontColor; },
                   [this](MergeOptions& options) { options.fontColor = m_color; });
}

void PageNumberOptionsPage::showOptions(const MergeOptions& options)
{
    OptionsPage::showOptions(options);
    // Loading m_color emits no signal, so without this call the sample would keep the previous
    // colour.
    refreshPreview();
}

void PageNumberOptionsPage::chooseColor()
{
    // Cancelling the chooser leaves m_color and the preview as they were.
    if (const std::optional<QColor> color = sheet().colorChooser().chooseColor(this, colorOf(m_color))) {
        m_color = valueOf(*color);
        refreshPreview();
    }
}

void PageNumberOptionsPage::refreshPreview()
{
    // A default-constructed scratch copy receives every field this page binds, and only those; the
    // options being edited stay untouched.
    MergeOptions options;
    bindings().store(options);
    // The size is clamped to 1 to 48 pixels for display, so a stored 72 draws at 48 and a stored 0
    // draws at 1.
    m_sample->setFont(screenFont(options.numberFont, std::clamp(options.fontSize, 1, 48)));
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, colorOf(options.fontColor));
    // A light colour must stay readable, the default white above all.
    palette.setColor(QPalette::Window,
                     colorOf(options.fontColor).lightness() > 160 ? QColor(96, 96, 96) : QColor(240, 240, 240));
    m_sample->setPalette(palette);
    // The preview is given the same scratch options as the sample, so the two always agree.
    m_preview->setNumbering(options);
}
