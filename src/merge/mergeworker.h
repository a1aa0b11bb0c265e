#pragma once

#include "mergecontrol.h"
#include "mergejob.h"

#include <QObject>
#include <QString>

// Builds the output of one job. run() is called on the worker's own thread and uses its own engine; it touches
// nothing outside the job and reports only through the signals below (connect them queued, or blocking-queued
// where the interface must have shown a text before the worker goes on).
class MergeWorker : public QObject
{
    Q_OBJECT
public:
    MergeWorker(MergeJob job, MergeControl& control, QObject* parent = nullptr);

    // The whole job; emits finished() as its last act.
    void run();

    const MergeResult& result() const { return m_result; }

signals:
    void captionChanged(const QString& caption);
    void statusChanged(const QString& status);
    void progressRangeChanged(int minimum, int maximum);
    void progressChanged(int value);
    // An entry's result: the text for its "Information" column and FileNote, and its row image.
    void entryReported(int index, const QString& resultText, int stateIcon);
    void finished(const MergeResult& result);

private:
    MergeJob m_job;
    MergeControl& m_control;
    MergeResult m_result;
};
