#pragma once

#include "mergefileitem.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <mutex>

// The entries of the folder dialog's filter list, in their order (the last is selected when it opens), and the
// filters the second and third stand for. "*.pdf", like a typed text, is its own filter.
inline constexpr QLatin1String kFolderFilterPdfEntry("*.pdf");
inline constexpr QLatin1String kFolderFilterImagesEntry(QT_TRANSLATE_NOOP("FolderSearch", "(All Image Files)"));
inline constexpr QLatin1String kFolderFilterSupportedEntry(QT_TRANSLATE_NOOP("FolderSearch", "(All Supported Files)"));
inline constexpr QLatin1String kFolderFilterImages("*.bmp,*.jpg,*.gif,*.png,*.tiff,*.jpeg,*.jpe,*.tif");
inline constexpr QLatin1String kFolderFilterSupported("*.bmp,*.jpg,*.gif,*.png,*.tiff,*.jpeg,*.jpe,*.tif,*.pdf");

// The entries as the dialog shows them, in the person's language; the choice is told by its place in the list.
QStringList folderFilterEntries();

// The filter a choice in the folder dialog stands for: the pattern list of the second and third list entries
// (listIndex 1 and 2), else the text of the box as it stands.
QString folderFilterForChoice(int listIndex, const QString& comboText);

// The question asked before a search starts, with the box's text as typed (not what it stands for).
QString folderSearchQuestion(const QString& comboText, const QString& folder);

// Whether a whole file name matches a pattern in which "*" stands for any run of characters and "?" for any one
// character, without regard to case. Every other character stands for itself.
bool matchesFilePattern(const QString& name, const QString& pattern);

// What a folder search works on. The filter is an optional name pattern and ";" in front of comma-separated
// file patterns; every "*" of a file pattern stands for the name pattern ("report*;*.pdf" looks for
// "report*.pdf").
struct FolderSearchRequest
{
    QString Folder;
    QString Filter;
    bool IncludeSubfolders = true;
};

// Whoever shows a search: called on the search's thread, and the search goes on only when a call has returned.
class FolderSearchObserver
{
public:
    virtual ~FolderSearchObserver() = default;
    // The folder or file being examined.
    virtual void searchProgress(const QString& text) = 0;
    // The engine could not be created for the folder (code 100): its search ends there, without subfolders.
    virtual void searchEngineUnavailable(const QString& folder) = 0;
};

enum class FolderSearchResult { Finished, Stopped };

// Searches the folder (and its subfolders, depth first, after the folder's own files) for the filter's
// patterns in their order, probes each match and appends it to the list when its extension is supported.
// Within a folder, names come in alphabetical order regardless of case. A folder reached again through a
// link inside itself is not searched again.
//
// stop is looked at between two entries; once it is set, the search removes every entry it appended and
// returns Stopped, so the list is exactly as it was before. observer may be null.
FolderSearchResult searchFolder(const FolderSearchRequest& request, MergeFileList& list, FolderSearchObserver* observer,
                                const std::atomic<bool>& stop);

// A folder search on its own thread, appending to a list that nobody else touches until finished() has been
// emitted.
//
// Connect progress() and engineUnavailable() with Qt::BlockingQueuedConnection, so that the search waits until
// each text has been shown. While it waits, the receiving thread must not block on wait(): after
// requestStop(), let its event loop run until finished(), or call stopAndWait(), which does that. Neither
// stopAndWait() nor deleting the thread may happen inside a slot of progress() or engineUnavailable(): the
// search waits for that slot to return. requestStop() may.
class FolderSearchThread : public QThread, private FolderSearchObserver
{
    Q_OBJECT

public:
    FolderSearchThread(FolderSearchRequest request, MergeFileList& list, QObject* parent = nullptr);
    // A search still running is stopped (its entries taken out) and waited for, serving this thread's events
    // meanwhile; a search that has ended keeps what it found.
    ~FolderSearchThread() override;

    // Asks the search to stop; from any thread, at any time. The list ends as it was before start(), also when
    // the request comes after the search has found everything.
    void requestStop();
    // requestStop(), then waits for the end of the search while serving this thread's events.
    void stopAndWait();
    // Whether a stop was requested, and so the search's entries were taken out again.
    bool wasStopped() const { return m_stop.load(); }

signals:
    void progress(const QString& text);
    void engineUnavailable(const QString& folder);

protected:
    void run() override;

private:
    void searchProgress(const QString& text) override;
    void searchEngineUnavailable(const QString& folder) override;
    void takeOutEntries();
    void waitServingEvents();

    FolderSearchRequest m_request;
    MergeFileList& m_list;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;        // orders the end of the search against a stop request
    qsizetype m_startSize = 0; // the list's size when the search started
    bool m_done = false;       // the search no longer touches the list
};
