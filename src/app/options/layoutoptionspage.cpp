/*
 * Builds the Page Layout tab, where the output either puts several source pages on each sheet or
 * scales each page, or does neither. The two mode boxes exclude each other. Any change to a
 * control runs changed(), which updates what is enabled, stores the controls into a copy of the
 * sheet's options and hands that copy to the LayoutSketch preview. bindControls registers a show
 * and a store function per option. showOptions silences changed() while the controls are set, then
 * refreshes once.
 */
#include "app/options/layoutoptionspage.h"

#include "app/layoutsketch.h"
#include "app/options/optioncontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace OptionControls;

namespace {

QString lengthText(double inches)
{
    // Two decimals, right-aligned to six characters: 0.5 shows as "  0.50" and 3 as "  3.00". The
    // leading spaces are why the box's validator accepts spaces before the digits.
    return QString::asprintf("%6.2f", inches);
}

double lengthValue(const QLineEdit* box)
{
    return box->text().trimmed().toDouble();
}

void bindLength(OptionBindings& bindings, QLineEdit* box, double MergeOptions::* option)
{
    // The member pointer lets one helper serve all six lengths. A value of 0.25 is shown as "
    // 0.25" and stored back as 0.25.
    bindings.add([box, option](const MergeOptions& options) { box->setText(lengthText(options.*option)); },
                 [box, option](MergeOptions& options) { options.*option = lengthValue(box); });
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
    // Each 5-pixel cell sits at a step of 6 from 3, inside the frame that spans 1 to 20. Column 0
    // fills x 3 to 7 and column 2 fills x 15 to 19; rows work the same way down.
    painter.drawRect(3 + column * 6, 3 + row * 6, 5, 5);
    return QIcon(pixmap);
}

} // namespace

namespace {

// The per-sheet list shows these counts in this order, so a list index is an index into this
// array, in both directions.
const int kPagesPerSheet[] = {1, 2, 3, 4, 6, 9, 16};

QLineEdit* lengthBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    // Six characters fit the "%6.2f" form that lengthText writes.
    box->setMaxLength(6);
    // The pattern also accepts unfinished text such as "" or "12.", which lengthValue turns into 0
    // and 12.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(" *[0-9]*\\.?[0-9]*")), box));
    return box;
}

} // namespace

LayoutOptionsPage::LayoutOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Page Layout"))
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
            // Names join row and column, e.g. "Top left"; the middle cell is just "Centre".
            button->setAccessibleName(row == 1 && column == 1 ? tr("Centre")
                                                              : rowNames[row] + QLatin1Char(' ') + columnNames[column]);
            // The button id is the stored scalePosition value, so button(id) and checkedId convert
            // between options and buttons with no table.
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
    auto addPair = [&](const QString& text, QWidget* control, int r, int c) {
        QLabel* label = labelFor(text, control, this);
        m_labels.append(label);
        grid->addWidget(label, r, c);
        grid->addWidget(control, r, c + 1);
    };
    // row advances only after the second pair of a line, so two label-and-control pairs share a
    // grid row in columns 0-1 and 2-3.
    addPair(tr("Num/Pre Pa&ge:"), m_perSheet, row, 0);
    addPair(tr("Page Size:"), m_pageSize, row++, 2);
    addPair(tr("Gutter X:"), m_gutterX, row, 0);
    addPair(tr("Gutter Y:"), m_gutterY, row++, 2);
    grid->addWidget(orderBox, row++, 0, 1, 4);
    grid->addWidget(m_scale, row++, 0, 1, 4);
    // The scale line holds the label and box in columns 0 and 1, the "%" label in column 2 and the
    // 3x3 position grid in column 3.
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
        // For i from 0 to 3: Top takes (0, 0-1), Bottom (0, 2-3), Left (1, 0-1) and Right (1,
        // 2-3). Reset goes under Right, in row 2, column 3.
        marginsGrid->addWidget(label, i / 2, (i % 2) * 2);
        marginsGrid->addWidget(margins[i].second, i / 2, (i % 2) * 2 + 1);
    }
    marginsGrid->addWidget(m_reset, 2, 3);
    grid->addWidget(marginsBox, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(grid, 1);
    columns->addWidget(m_preview, 0, Qt::AlignTop);

    // Turning one mode on turns the other off, which fires that box's toggled(false) and runs
    // changed() a second time. Both off is allowed and means LayoutMode::None.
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
    // Within the exclusive pair, checking either button toggles m_horizontal, so this one
    // connection sees every change of order.
    connect(m_horizontal, &QRadioButton::toggled, this, &LayoutOptionsPage::changed);
    connect(m_positionGroup, &QButtonGroup::idToggled, this, &LayoutOptionsPage::changed);
    // Each setText emits textChanged, so the preview follows the reset; "0" is stored as 0.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        for (QLineEdit* box : {m_top, m_bottom, m_left, m_right})
            box->setText(QStringLiteral("0"));
    });
    // No button was checked before, so m_horizontal does not toggle here. The explicit changed()
    // call sets the first enabled state and preview.
    m_vertical->setChecked(true);
    bindControls();
    changed();
}

void LayoutOptionsPage::bindControls()
{
    OptionBindings& b = bindings();
    b.add(
        [this](const MergeOptions& options) {
            // While options are shown, checking one box still unchecks the other through the
            // toggled lambdas; only changed() is silenced.
            m_layout->setChecked(options.layoutType == LayoutMode::SeveralPerSheet);
            m_scale->setChecked(options.layoutType == LayoutMode::Scaling);
        },
        [this](MergeOptions& options) {
            // Should both boxes be checked, the page layout box takes precedence.
            options.layoutType = m_layout->isChecked()  ? LayoutMode::SeveralPerSheet
                                 : m_scale->isChecked() ? LayoutMode::Scaling
                                                        : LayoutMode::None;
        });
    b.add(
        [this](const MergeOptions& options) {
            // A count not in the table, such as 5, shows as index 0 (one per sheet), and storing
            // then writes 1 back.
            const auto* found = std::find(std::begin(kPagesPerSheet), std::end(kPagesPerSheet), options.pagesPerSheet);
            m_perSheet->setCurrentIndex(found == std::end(kPagesPerSheet) ? 0
                                                                          : int(found - std::begin(kPagesPerSheet)));
        },
        [this](MergeOptions& options) {
            // std::max turns an index of -1, meaning nothing chosen, into 0.
            options.pagesPerSheet = kPagesPerSheet[std::max(0, m_perSheet->currentIndex())];
        });
    // Index 0 is "Enlarge the output page size". Every index other than 1, including -1, stores
    // enlargeSheet as true.
    b.add([this](const MergeOptions& options) { m_pageSize->setCurrentIndex(options.enlargeSheet ? 0 : 1); },
          [this](MergeOptions& options) { options.enlargeSheet = m_pageSize->currentIndex() != 1; });
    bindLength(b, m_gutterX, &MergeOptions::gutterX);
    bindLength(b, m_gutterY, &MergeOptions::gutterY);
    bindLength(b, m_top, &MergeOptions::topMargin);
    bindLength(b, m_bottom, &MergeOptions::bottomMargin);
    bindLength(b, m_left, &MergeOptions::leftMargin);
    bindLength(b, m_right, &MergeOptions::rightMargin);
    b.add(
        [this](const MergeOptions& options) {
            (options.layoutOrder == LayoutOrder::Horizontal ? m_horizontal : m_vertical)->setChecked(true);
        },
        [this](MergeOptions& options) {
            // Anything but Horizontal, including neither button checked, stores Vertical.
            options.layoutOrder = m_horizontal->isChecked() ? LayoutOrder::Horizontal : LayoutOrder::Vertical;
        });
    b.number(m_scalePercent, &MergeOptions::scalePercent);
    b.add(
        [this](const MergeOptions& options) {
            // A position with no button, such as 0, clears the check instead. An exclusive group
            // refuses to uncheck its only checked button, so exclusivity is switched off for that
            // one step.
            if (QAbstractButton* button = m_positionGroup->button(options.scalePosition))
                button->setChecked(true);
            else if (QAbstractButton* checked = m_positionGroup->checkedButton()) {
                m_positionGroup->setExclusive(false);
                checked->setChecked(false);
                m_positionGroup->setExclusive(true);
            }
        },
        [this](MergeOptions& options) {
            // A stored position that no button shows stays as it was.
            if (m_positionGroup->checkedId() > 0)
                options.scalePosition = m_positionGroup->checkedId();
        });
}

void LayoutOptionsPage::showOptions(const MergeOptions& options)
{
    // Setting the controls emits many change signals. m_showing makes changed() ignore them, and
    // the one call afterwards works from the final state.
    m_showing = true;
    OptionsPage::showOptions(options);
    m_showing = false;
    changed();
}

void LayoutOptionsPage::changed()
{
    if (m_showing)
        return;
    updateEnabling();
    // A copy of the sheet's options is used, so fields from other pages come along while the
    // sheet's own options stay untouched until they are stored by the sheet.
    MergeOptions options = sheet().options();
    bindings().store(options);
    m_preview->setLayoutOptions(options);
}

void LayoutOptionsPage::updateEnabling()
{
    const bool layout = m_layout->isChecked();
    const bool scale = m_scale->isChecked();
    // "several" needs page layout on and an index above 0, i.e. more than one page per sheet. With
    // layout on and "1", the two lists are enabled, but the gutters, the order and the margins are
    // not.
    const bool several = layout && m_perSheet->currentIndex() > 0;
    auto enable = [](QWidget* control, bool on) {
        control->setEnabled(on);
        // A label follows its control only when it is a direct child of the control's parent and
        // has that control as buddy.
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
    // The "%" label is not a buddy of the box, so it is set directly.
    m_percent->setEnabled(scale);
    for (QToolButton* button : std::as_const(m_positions))
        button->setEnabled(scale);
}
