#pragma once

#include "filelist/foldersearch.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class UserPrompts;

// Runs a folder search on its own thread while showing what it examines, until it ends or the person cancels.
// Ends with Accepted when the search is over, with Rejected after Cancel; the list is then as it was before.
// Enter, Escape and closing the window do nothing here: only the Cancel button stops the search.
class FolderSearchDialog : public QDialog
{
    Q_OBJECT
public:
    FolderSearchDialog(FolderSearchRequest request, MergeFileList& list, UserPrompts& prompts,
                       QWidget* parent = nullptr);
    ~FolderSearchDialog() override;

    QLabel* waitLabel() const { return m_wait; }
    QLabel* searchingLabel() const { return m_searching; }
    QPushButton* cancelButton() const { return m_cancel; }

    // "Please wait" with one to three dots for the n-th progress message of the program's run.
    static QString waitText(int n);

    // Closing before the search has ended stops it; the dialog then closes with Rejected once it has.
    void done(int result) override;

signals:
    // After a progress text has been shown, while the search waits for it: the list holds what the search
    // appended before this text.
    void progressShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onProgress(const QString& text);
    void onEngineUnavailable();
    void onSearchFinished();
    void stopSearch();

    FolderSearchRequest m_request;
    MergeFileList& m_list;
    UserPrompts& m_prompts;
    std::unique_ptr<FolderSearchThread> m_thread;
    QLabel* m_animation = nullptr;
    QLabel* m_wait = nullptr;
    QLabel* m_searching = nullptr;
    QPushButton* m_cancel = nullptr;
    std::array<QPixmap, 3> m_frames;
    int m_frame = 0;
    bool m_searchOver = false;
    bool m_stopping = false;
};
