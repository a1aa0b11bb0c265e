#pragma once

#include "mergecontrol.h"
#include "mergejob.h"

#include <QObject>
#include <QString>

// Builds the output of one job. run() is called on the worker's own thread and uses its own engine; it touches
// nothing outside the job and reports only through the signals below (connect them queued, or blocking-queued
// where the interface must have shown a text before the worker goes on). The worker never writes the
// application's list: whoever owns it puts each reported result text into that entry's FileNote, on its own
// thread.
//
// The output document is built in memory, the options are applied to it there, and it is saved once into an
// unnamed (or exclusively created, owner-only) file in the output's folder that gets the output's name only when
// complete: a stopped or failed merge leaves no output and no temporary file, an existing output stays untouched
// until then, a protected output is never on disk unencrypted, and the output may be one of the inputs. Pause,
// hold and stop take effect at the next safe point: before every visit of an entry, between the passes, every
// few hundred pages inside the long ones, and before saving.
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
    class Sweeper;
    friend class Sweeper;
    void runJob();

    MergeJob m_job;
    MergeControl& m_control;
    MergeResult m_result;
};
