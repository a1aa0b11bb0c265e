#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class MainWindow;

// Files the program is asked to open from outside the window (its command line, a later start) go into the list
// as Add Files puts them there. While a dialog is open they wait: a merge or the options sheet works on the list
// as it was when it began, and rows appearing under it would be confusing at best.
class OpenRequests : public QObject
{
    Q_OBJECT
public:
    explicit OpenRequests(MainWindow& window, QObject* parent = nullptr);

    // Files waiting for the window to be free.
    const QStringList& pending() const { return m_pending; }

public slots:
    // Adds `paths` now when the window is free, else as soon as it is; brings the window to the front.
    void open(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPending();

    QPointer<MainWindow> m_window;
    QStringList m_pending;
};
