#pragma once

#include "app/options/optionbindings.h"
#include "filelist/passwordunlock.h"
#include "options/mergeoptions.h"

#include <QColor>
#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class OptionsPage;
class QTabWidget;
class QVBoxLayout;
class UserPrompts;

// Picks a colour: the desktop program shows the system's chooser, tests answer in advance.
class ColorChooser
{
public:
    virtual ~ColorChooser() = default;
    // The chosen colour, or nothing when the person cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
};

// The modal sheet in which every merge option is edited, on a copy of the options. Each page shows its part of
// the copy when it is first shown and writes it back when it is left or the sheet is confirmed.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    enum PageIndex {
        General,
        Properties,
        Security,
        Bookmark,
        PageNumber,
        Viewer,
        Page,
        Image,
        PageLayOut,
        StartUp,
        PageCount
    };

    // Opens at options.startPage (the first page when that is out of range).
    OptionsDialog(const MergeOptions& options, UserPrompts& prompts, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // The sheet's copy; after OK or Cancel its start page is the page that was active.
    const MergeOptions& options() const { return m_options; }

    OptionsPage* page(int index) const { return m_pages.value(index); }
    int activePageIndex() const { return m_current; }
    // Moves to another page as a click on its tab does; false when the page being left kept the focus.
    bool setActivePage(int index);
    QTabWidget* tabs() const { return m_tabs; }

    UserPrompts& prompts() const { return m_prompts; }
    PasswordPrompt& passwordPrompt() const;
    ColorChooser& colorChooser() const;
    // Replace the real dialogs (the sheet does not take ownership).
    void setPasswordPrompt(PasswordPrompt* prompt) { m_passwordPrompt = prompt; }
    void setColorChooser(ColorChooser* chooser) { m_colorChooser = chooser; }

public slots:
    void accept() override;
    void reject() override;

private:
    void onTabChanged(int index);
    void activate(int index);
    // As large as the pages want, but never larger than the screen.
    void fitToScreen(const QVBoxLayout& layout, const QWidget& buttons);

    MergeOptions m_options;
    UserPrompts& m_prompts;
    QTabWidget* m_tabs = nullptr;
    QList<OptionsPage*> m_pages;
    QList<bool> m_shown;
    int m_current = 0;
    bool m_switchingBack = false;
    PasswordPrompt* m_passwordPrompt = nullptr;
    ColorChooser* m_colorChooser = nullptr;
    std::unique_ptr<PasswordPrompt> m_ownPasswordPrompt;
    std::unique_ptr<ColorChooser> m_ownColorChooser;
};

// One page of the sheet.
class OptionsPage : public QWidget
{
    Q_OBJECT
public:
    OptionsPage(OptionsDialog& sheet, const QString& title);
    const QString& title() const { return m_title; }
    // Shows the page's part of options: what its bound controls show, and what a page adds to them.
    virtual void showOptions(const MergeOptions& options);
    // Writes the page's part back; false keeps the page active (nothing is then written).
    virtual bool storeOptions(MergeOptions& options);

protected:
    OptionsDialog& sheet() const { return m_sheet; }
    // The controls that show and store an option each.
    OptionBindings& bindings() { return m_bindings; }
    const OptionBindings& bindings() const { return m_bindings; }

private:
    OptionsDialog& m_sheet;
    QString m_title;
    OptionBindings m_bindings;
};
