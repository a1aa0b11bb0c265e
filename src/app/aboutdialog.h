#pragma once

#include <QDialog>

class DesktopActions;
class LinkLabel;

// The About box: the program's name and version, its icon, and its web address and support e-mail address as
// links.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(DesktopActions& desktop, QWidget* parent = nullptr);

    LinkLabel* webLink() const { return m_web; }
    LinkLabel* mailLink() const { return m_mail; }

private:
    DesktopActions& m_desktop;
    LinkLabel* m_web = nullptr;
    LinkLabel* m_mail = nullptr;
};
