#include "app/mergeprogressdialog.h"

#include "app/filelistmodel.h"
#include "app/mainview.h"
#include "app/userprompts.h"
#include "controls/filetableview.h"
#include "merge/mergereport.h"
#include "merge/mergeworker.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <chrono>

MergeProgressDialog::MergeProgressDialog(MergeJob job, MainView* listView, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_job(std::move(job)), m_listView(listView), m_prompts(prompts)
{
    qRegisterMetaType<MergeResult>();
    setObjectName(QStringLiteral("mergeProgressDialog"));
    setWindowTitle(tr("Merging..."));
    // No close button: the dialog ends with the job.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_status = new QLabel(tr("Please wait..."), this);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setAccessibleName(tr("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_pause = new QPushButton(tr("Pause"), this);
    m_pause->setObjectName(QStringLiteral("pauseButton"));
    m_pause->setDefault(true);
    m_stop = new QPushButton(tr("&Stop"), this);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setAccessibleName(tr("Stop"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pause);
    buttons->addSpacing(fontMetrics().averageCharWidth() * 4);
    buttons->addWidget(m_stop);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    // The status line has room for the longest texts it shows.
    setMinimumWidth(365 * fontMetrics().averageCharWidth() / 4 * 3 / 4);
    setTabOrder(m_pause, m_stop);

    connect(m_pause, &QPushButton::clicked, this, &MergeProgressDialog::pauseOrResume);
    connect(m_stop, &QPushButton::clicked, this, &MergeProgressDialog::stop);
}

MergeProgressDialog::~MergeProgressDialog()
{
    // Never leaves a worker behind that still writes to what this dialog owns.
    if (m_thread && m_thread->isRunning()) {
        m_control.requestStop();
        m_thread->wait();
    }
}

bool MergeProgressDialog::workerRunning() const
{
    return m_workerStarted && !m_workerEnded;
}

void MergeProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        startWorker();
    }
}

bool MergeProgressDialog::startWorkerThread(QThread& thread)
{
    thread.start();
    // A thread that could not be created is neither running nor finished.
    return thread.isRunning() || thread.isFinished();
}

void MergeProgressDialog::startWorker()
{
    m_job.outputPath = ensurePdfExtension(m_job.outputPath);

    if (m_listView && m_listView->model()->rowCount() > 0) {
        // The results are shown from the first row on: it takes the selection from the current row.
        QList<int> rows = m_listView->selectedRows();
        rows.removeAll(m_listView->listView()->currentIndex().row());
        rows.removeAll(0);
        rows.append(0);
        m_listView->selectRows(rows);
        m_listView->listView()->scrollTo(m_listView->model()->index(0, 0));
    }

    m_worker = std::make_unique<MergeWorker>(m_job, m_control);
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("merge"));
    m_worker->moveToThread(m_thread);

    MergeWorker* worker = m_worker.get();
    emit workerCreated(worker);
    connect(m_thread, &QThread::started, worker, &MergeWorker::run);
    // The worker's last act: its thread may end.
    connect(worker, &MergeWorker::finished, m_thread, &QThread::quit, Qt::DirectConnection);
    connect(worker, &MergeWorker::finished, this, &MergeProgressDialog::onWorkerFinished, Qt::QueuedConnection);
    connect(
        worker, &MergeWorker::captionChanged, this,
        [this](const QString& caption) {
            if (!m_stopFlag)
                setWindowTitle(caption);
        },
        Qt::QueuedConnection);
    connect(
        worker, &MergeWorker::statusChanged, this,
        [this](const QString& status) {
            if (!m_stopFlag)
                m_status->setText(status);
        },
        Qt::QueuedConnection);
    connect(
        worker, &MergeWorker::progressRangeChanged, this,
        [this](int minimum, int maximum) {
            // An empty range would turn the bar into a busy indicator.
            m_progress->setRange(minimum, std::max(maximum, minimum + 1));
        },
        Qt::QueuedConnection);
    connect(worker, &MergeWorker::progressChanged, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(worker, &MergeWorker::entryReported, this, &MergeProgressDialog::showEntryResult, Qt::QueuedConnection);

    if (!startWorkerThread(*m_thread)) {
        m_worker.reset();
        delete m_thread;
        m_thread = nullptr;
        m_result = MergeResult{};
        m_result.outcome = MergeOutcome::Failed;
        // Shown once the dialog is up; only Escape ends it then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_prompts.message(this, QMessageBox::Critical, tr("Error NO. %1\n\nFailed to start work!").arg(1001),
                                  QMessageBox::Ok, QMessageBox::Ok);
            },
            Qt::QueuedConnection);
        return;
    }
    m_workerStarted = true;
}

void MergeProgressDialog::showEntryResult(int index, const QString& resultText, int rowImage)
{
    if (!m_listView || index < 0 || index >= m_listView->model()->rowCount())
        return;
    m_listView->model()->showMergeResult(index, resultText, rowImage);
    m_rowsShownMerged.removeAll(index);
    if (rowImage != MergeFileItem::IconMergeFailed)
        m_rowsShownMerged.append(index);
    // The reported row takes the selection from the row reported before it.
    QList<int> rows = m_listView->selectedRows();
    rows.removeAll(m_listView->listView()->currentIndex().row());
    rows.removeAll(index);
    rows.append(index);
    m_listView->selectRows(rows);
    m_listView->listView()->scrollTo(m_listView->model()->index(index, 0));
}

void MergeProgressDialog::waitForWorkerToRest()
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(1);
    while (steady_clock::now() < deadline) {
        if (!m_thread || m_thread->isFinished())
            return;
        if (m_control.waitUntilWorkerWaits(milliseconds(20)))
            return;
    }
}

void MergeProgressDialog::pauseOrResume()
{
    if (!workerRunning())
        return;
    if (m_running) {
        m_control.pause();
        m_pause->setEnabled(false);
        m_stop->setEnabled(false);
        waitForWorkerToRest();
        m_pause->setEnabled(true);
        // A paused merge can still be stopped: a stop ends the worker where it rests.
        m_stop->setEnabled(true);
        m_pause->setText(tr("Resume"));
        m_running = false;
    } else {
        // Nothing to wait for: the worker goes on from where it rested.
        m_control.resume();
        m_pause->setText(tr("Pause"));
        m_running = true;
    }
}

void MergeProgressDialog::stop()
{
    if (!workerRunning() || m_stopFlag)
        return;
    // The worker makes no progress while the question is open, so the answer takes effect before it takes any
    // further pages.
    m_control.hold();
    waitForWorkerToRest();
    if (m_thread && m_thread->isFinished()) {
        // The job ended meanwhile: there is nothing left to cancel, and its end is about to be shown.
        m_control.release();
        return;
    }
    m_asking = true;
    const bool yes = m_prompts.askYesNo(this, tr("Do you want to cancel the process?"));
    m_asking = false;
    if (yes) {
        m_stopFlag = true;
        m_control.requestStop();
        m_pause->setEnabled(false);
        m_stop->setEnabled(false);
        const QString stopping = tr("Stopping process, please wait...");
        setWindowTitle(stopping);
        m_status->setText(stopping);
    }
    m_control.release();
    if (m_finishWhenAnswered)
        finish();
}

void MergeProgressDialog::withdrawMergedResults()
{
    if (!m_listView || mergeWroteOutput(m_result.outcome))
        return;
    FileListModel* model = m_listView->model();
    for (const int row : std::as_const(m_rowsShownMerged)) {
        if (row < model->rowCount())
            model->showMergeResult(row, notMergedText(m_result.outcome), model->list().at(row).StateIcon);
    }
    m_rowsShownMerged.clear();
}

void MergeProgressDialog::onWorkerFinished(const MergeResult& result)
{
    m_result = result;
    withdrawMergedResults();
    if (m_thread)
        m_thread->wait();
    m_worker.reset();
    m_workerEnded = true;
    if (m_asking) {
        m_finishWhenAnswered = true;
        return;
    }
    finish();
}

void MergeProgressDialog::finish()
{
    m_finishWhenAnswered = false;
    QDialog::accept();
}

void MergeProgressDialog::reject()
{
    if (workerRunning())
        return;
    QDialog::reject();
}

void MergeProgressDialog::closeEvent(QCloseEvent* event)
{
    if (workerRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
