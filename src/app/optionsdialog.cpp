/*
 * Runs the options sheet: the dialog keeps its own copy of the options, builds ten pages as tabs
 * and lets each page read from and write into that copy. A page shows the copy the first time it
 * becomes active (activate, tracked in m_shown) and writes its part back when its tab is left or
 * OK is pressed; a page that refuses to store is put back in front. The password prompt and colour
 * chooser default to dialogs owned by the sheet unless others are set. OK and Cancel both record
 * the active page as the next start page.
 */
#include "app/optionsdialog.h"

#include "app/options/bookmarkoptionspage.h"
#include "app/options/generaloptionspage.h"
#include "app/options/imageoptionspage.h"
#include "app/options/layoutoptionspage.h"
#include "app/options/paddingoptionspage.h"
#include "app/options/pagenumberoptionspage.h"
#include "app/options/propertiesoptionspage.h"
#include "app/options/securityoptionspage.h"
#include "app/options/startupoptionspage.h"
#include "app/options/vieweroptionspage.h"
#include "app/passworddialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wraps the standard colour dialog: QColorDialog::getColor returns an invalid colour when the
// dialog is cancelled, and that becomes nullopt.
class DialogColorChooser : public ColorChooser
{
public:
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override
    {
        const QColor color = QColorDialog::getColor(initial, parent);
        if (!color.isValid())
            return std::nullopt;
        return color;
    }
};

} // namespace

OptionsPage::OptionsPage(OptionsDialog& sheet, const QString& title) : m_sheet(sheet), m_title(title) {}

void OptionsPage::showOptions(const MergeOptions& options)
{
    m_bindings.show(options);
}

bool OptionsPage::storeOptions(MergeOptions& options)
{
    m_bindings.store(options);
    return true;
}

OptionsDialog::OptionsDialog(const MergeOptions& options, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_options(options), m_prompts(prompts)
{
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(tr("Options"));
    m_ownPasswordPrompt = std::make_unique<DialogPasswordPrompt>(this);
    // The sheet's own prompt and chooser always exist; passwordPrompt() and colorChooser() use
    // them whenever no replacement has been set.
    m_ownColorChooser = std::make_unique<DialogColorChooser>();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("optionsTabs"));
    m_tabs->setAccessibleName(tr("Option pages"));
    // Every page title whole; on a narrow screen the bar scrolls rather than cutting them.
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideNone);
    // The order must match the PageIndex enum, since indexes from it, from startPage and from the
    // tab bar are all used to index m_pages.
    m_pages = {new GeneralOptionsPage(*this),  new PropertiesOptionsPage(*this), new SecurityOptionsPage(*this),
               new BookmarkOptionsPage(*this), new PageNumberOptionsPage(*this), new ViewerOptionsPage(*this),
               new PaddingOptionsPage(*this),  new ImageOptionsPage(*this),      new LayoutOptionsPage(*this),
               new StartUpOptionsPage(*this)};
    for (OptionsPage* page : std::as_const(m_pages))
        m_tabs->addTab(page, page->title());
    // One flag per page, all false: no page has been shown the options yet.
    m_shown = QList<bool>(m_pages.size(), false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("optionsButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);

    // On a small screen or with a large font the pages scroll, and OK and Cancel stay in reach.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("optionsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_tabs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // Sized after all pages are added, so the tab widget's size hint covers the largest page.
    fitToScreen(*layout, *buttons);

    // A start page outside 0 to PageCount - 1 opens the first page; for example a stored 10 or -1
    // opens General.
    const int start = m_options.startPage >= 0 && m_options.startPage < PageCount ? m_options.startPage : 0;
    m_current = start;
    m_tabs->setCurrentIndex(start);
    // The start page is shown here directly and currentChanged is connected only afterwards, so
    // setCurrentIndex above does not run onTabChanged and store a page that was never shown.
    activate(start);
    connect(m_tabs, &QTabWidget::currentChanged, this, &OptionsDialog::onTabChanged);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::fitToScreen(const QVBoxLayout& layout, const QWidget& buttons)
{
    const QMargins margins = layout.contentsMargins();
    const QSize pages = m_tabs->sizeHint();
    QSize wanted(std::max(pages.width(), buttons.sizeHint().width()) + margins.left() + margins.right(),
                 pages.height() + layout.spacing() + buttons.sizeHint().height() + margins.top() + margins.bottom());
    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (shownOn) {
        // Room for the window's frame and title bar, which are not known before it is shown.
        const QSize room = shownOn->availableGeometry().size() - QSize(16, 48);
        wanted = wanted.boundedTo(room);
    }
    resize(wanted);
}

PasswordPrompt& OptionsDialog::passwordPrompt() const
{
    // A replacement prompt, when set, takes precedence; the sheet does not own it, so it must
    // outlive its use here.
    return m_passwordPrompt ? *m_passwordPrompt : *m_ownPasswordPrompt;
}

ColorChooser& OptionsDialog::colorChooser() const
{
    return m_colorChooser ? *m_colorChooser : *m_ownColorChooser;
}

bool OptionsDialog::setActivePage(int index)
{
    m_tabs->setCurrentIndex(index);
    // setCurrentIndex runs onTabChanged before returning; if the page being left refused to store,
    // m_current still holds the old index and this returns false. Asking for the page already
    // active returns true.
    return m_current == index;
}

void OptionsDialog::activate(int index)
{
    // A page is given the options once; on later visits its controls keep what was typed, rather
    // than being reloaded from the copy.
    if (!m_shown[index]) {
        m_shown[index] = true;
        m_pages[index]->showOptions(m_options);
    }
}

void OptionsDialog::onTabChanged(int index)
{
    // m_switchingBack stops the move back below from storing again; an index of -1 comes when the
    // tab widget has no current page.
    if (m_switchingBack || index == m_current || index < 0)
        return;
    const int leaving = m_current;
    // The page being left stores into the copy before m_current moves on, so the next page is
    // shown options that include those changes.
    if (!m_pages[leaving]->storeOptions(m_options)) {
        // The page needs something before it can be left: it stays in front.
        m_switchingBack = true;
        // Putting the old tab back emits currentChanged again; the flag makes that call return at
        // once.
        m_tabs->setCurrentIndex(leaving);
        m_switchingBack = false;
        return;
    }
    m_current = index;
    activate(index);
}

void OptionsDialog::accept()
{
    // Only the active page stores here; each page left earlier stored when it was left, and pages
    // never shown are not asked.
    if (!m_pages[m_current]->storeOptions(m_options))
        return;
    m_options.startPage = m_current;
    QDialog::accept();
}

void OptionsDialog::reject()
{
    // The active page's controls are not stored, but pages left earlier have already written into
    // the copy.
    m_options.startPage = m_current;
    QDialog::reject();
}
