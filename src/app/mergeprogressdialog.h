#pragma once

#include "filelist/mergefileitem.h"
#include "merge/mergecontrol.h"
#include "merge/mergejob.h"
#include "options/mergeoptions.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class MainView;
class MergeWorker;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class UserPrompts;

// The modal dialog a merge runs behind. Opening it starts the worker on a thread of its own; it shows the
// worker's progress, lets the person pause, resume and stop it, writes each entry's result into the list view,
// and closes when the worker has ended. Escape and the window's close button do nothing while the worker runs.
class MergeProgressDialog : public QDialog
{
    Q_OBJECT
public:
    // Results are shown in `listView`, which may be null.
    MergeProgressDialog(MergeJob job, MainView* listView, UserPrompts& prompts, QWidget* parent = nullptr);
    ~MergeProgressDialog() override;

    // The job as it runs: ".pdf" is appended to the output path as the worker starts.
    const MergeJob& job() const { return m_job; }

    // How the job ended; outcome Failed with no message when the worker could not start.
    const MergeResult& result() const { return m_result; }
    bool workerStarted() const { return m_workerStarted; }
    MergeControl& control() { return m_control; }

    QLabel* statusText() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* pauseButton() const { return m_pause; }
    QPushButton* stopButton() const { return m_stop; }

public slots:
    void reject() override;

signals:
    // Before the worker's thread starts, on the dialog's thread: the worker has not run yet, and what is connected
    // to it now hears of each of its signals before this dialog does.
    void workerCreated(MergeWorker* worker);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Starts the worker's thread; false when the system could not create it.
    virtual bool startWorkerThread(QThread& thread);

private:
    void startWorker();
    void pauseOrResume();
    void stop();
    void showEntryResult(int index, const QString& resultText, int rowImage);
    void onWorkerFinished(const MergeResult& result);
    // When nothing was written, the rows shown merged during the run say they were not.
    void withdrawMergedResults();
    void finish();
    // Waits, at most about a second, until the worker rests at a safe point or has ended.
    void waitForWorkerToRest();
    bool workerRunning() const;

    MergeJob m_job;
    MainView* m_listView = nullptr;
    UserPrompts& m_prompts;
    MergeControl m_control;
    std::unique_ptr<MergeWorker> m_worker;
    QThread* m_thread = nullptr;
    MergeResult m_result;
    QList<int> m_rowsShownMerged;
    bool m_running = true; // not paused
    bool m_stopFlag = false;
    bool m_opened = false;
    bool m_workerStarted = false;
    bool m_workerEnded = false;
    bool m_asking = false;
    bool m_finishWhenAnswered = false;

    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
};
