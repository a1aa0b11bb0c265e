#include "foldersearch.h"

#include "fileprobe.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <set>

QStringList folderFilterEntries()
{
    return {kFolderFilterPdfEntry, QCoreApplication::translate("FolderSearch", kFolderFilterImagesEntry.data()),
            QCoreApplication::translate("FolderSearch", kFolderFilterSupportedEntry.data())};
}

QString folderFilterForChoice(int listIndex, const QString& comboText)
{
    if (listIndex == 1)
        return kFolderFilterImages;
    if (listIndex == 2)
        return kFolderFilterSupported;
    return comboText;
}

QString folderSearchQuestion(const QString& comboText, const QString& folder)
{
    return QCoreApplication::translate("FolderSearch", "Are you sure you want to search \"%1\" in \"%2\" now?")
        .arg(comboText, folder);
}

bool matchesFilePattern(const QString& name, const QString& pattern)
{
    // Whole code points, so that "?" takes a character outside the basic plane as one.
    const QList<uint> text = name.toCaseFolded().toUcs4();
    const QList<uint> wild = pattern.toCaseFolded().toUcs4();
    qsizetype t = 0;
    qsizetype w = 0;
    qsizetype starW = -1; // the last "*" seen, and where in the text it began to match
    qsizetype starT = 0;
    while (t < text.size()) {
        if (w < wild.size() && (wild[w] == '?' || (wild[w] != '*' && wild[w] == text[t]))) {
            ++t;
            ++w;
        } else if (w < wild.size() && wild[w] == '*') {
            starW = w++;
            starT = t;
        } else if (starW >= 0) {
            // Let the last "*" take one more character and try again from there.
            w = starW + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (w < wild.size() && wild[w] == '*')
        ++w;
    return w == wild.size();
}

namespace {

class Search
{
public:
    Search(const FolderSearchRequest& request, MergeFileList& list, FolderSearchObserver* observer,
           const std::atomic<bool>& stop)
        : m_list(list), m_observer(observer), m_stop(stop), m_subfolders(request.IncludeSubfolders)
    {
        const qsizetype semicolon = request.Filter.indexOf(QLatin1Char(';'));
        m_namePattern = semicolon < 0 ? QString() : request.Filter.left(semicolon).trimmed();
        m_patterns = semicolon < 0 ? request.Filter : request.Filter.mid(semicolon + 1);
        if (m_namePattern.isEmpty())
            m_namePattern = QStringLiteral("*");
    }

    // False once a stop has been seen.
    bool searchFolder(const QString& folder)
    {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // A link back to a folder being searched would lead round for ever.
        if (!canonical.isEmpty() && !m_open.insert(canonical).second)
            return true;
        const bool goOn = searchFolderOnce(folder);
        if (!canonical.isEmpty())
            m_open.erase(canonical);
        return goOn;
    }

private:
    bool stopped() const { return m_stop.load(); }

    void report(const QString& text)
    {
        if (m_observer)
            m_observer->searchProgress(text);
    }

    // The folder's entries whose names match, files and folders alike, in alphabetical order.
    static QStringList matchingNames(const QDir& dir, const QString& pattern)
    {
        QStringList names;
        const QStringList all =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& name : all) {
            if (matchesFilePattern(name, pattern))
                names << name;
        }
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        return names;
    }

    bool searchFolderOnce(const QString& folder)
    {
        const QDir dir(folder);
        QString patterns = m_patterns;
        while (!patterns.isEmpty()) {
            if (stopped())
                return false;
            report(folder);
            QString pattern;
            const qsizetype comma = patterns.indexOf(QLatin1Char(','));
            if (comma < 0) {
                pattern = patterns;
                patterns.clear();
            } else {
                pattern = patterns.left(comma);
                patterns = patterns.mid(comma + 1);
            }
            // "*.pdf, *.png" means two patterns, not one that wants a name starting with a blank.
            pattern = pattern.trimmed();
            if (pattern.isEmpty())
                continue;
            pattern.replace(QLatin1Char('*'), m_namePattern);

            const QStringList names = matchingNames(dir, pattern);
            if (names.isEmpty())
                continue;
            const std::unique_ptr<PdfComponent> pdf = PdfComponent::create();
            if (!pdf) {
                if (m_observer)
                    m_observer->searchEngineUnavailable(folder);
                return true;
            }
            for (const QString& name : names) {
                if (stopped())
                    return false;
                const QString path = folder + name;
                report(path);
                MergeFileItem item;
                probeFile(QString(), path, item, *pdf);
                if (isSupportedExtension(item.FilePath))
                    m_list.append(item);
            }
        }

        if (!m_subfolders)
            return true;
        const QStringList subfolders =
            dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        QStringList sorted = subfolders;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        for (const QString& name : sorted) {
            if (stopped())
                return false;
            if (!searchFolder(folder + name + QLatin1Char('/')))
                return false;
        }
        return true;
    }

    MergeFileList& m_list;
    FolderSearchObserver* m_observer;
    const std::atomic<bool>& m_stop;
    bool m_subfolders;
    QString m_namePattern;
    QString m_patterns;
    std::set<QString> m_open; // folders being searched, from the top down to the current one
};

QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

FolderSearchResult searchFolder(const FolderSearchRequest& request, MergeFileList& list, FolderSearchObserver* observer,
                                const std::atomic<bool>& stop)
{
    const qsizetype startSize = list.size();
    Search search(request, list, observer, stop);
    const QString folder = withTrailingSeparator(request.Folder);
    if (!folder.isEmpty())
        search.searchFolder(folder);
    if (!stop.load())
        return FolderSearchResult::Finished;
    list.removeRange(startSize, list.size() - startSize);
    list.squeeze();
    return FolderSearchResult::Stopped;
}

FolderSearchThread::FolderSearchThread(FolderSearchRequest request, MergeFileList& list, QObject* parent)
    : QThread(parent), m_request(std::move(request)), m_list(list)
{}

FolderSearchThread::~FolderSearchThread()
{
    {
        // Going away mid-search abandons it; a search that has ended keeps what it found.
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_done)
            m_stop.store(true);
    }
    waitServingEvents();
}

void FolderSearchThread::requestStop()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stop.store(true);
    // The search has let go of the list: what it appended comes out here, on the caller's thread.
    if (m_done)
        takeOutEntries();
}

void FolderSearchThread::stopAndWait()
{
    requestStop();
    waitServingEvents();
}

void FolderSearchThread::waitServingEvents()
{
    // A search blocked on a report to this thread needs this thread's events to get on to its end. Waiting for
    // the finished signal instead would race: the thread emits it before it stops counting as running.
    if (QThread::currentThread()->eventDispatcher()) {
        while (!wait(QDeadlineTimer(20)))
            QCoreApplication::sendPostedEvents();
    }
    wait();
}

void FolderSearchThread::takeOutEntries()
{
    if (m_list.size() > m_startSize) {
        m_list.removeRange(m_startSize, m_list.size() - m_startSize);
        m_list.squeeze();
    }
}

void FolderSearchThread::run()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_startSize = m_list.size();
    }
    try {
        ::searchFolder(m_request, m_list, this, m_stop);
    } catch (...) {
        // A search that failed half-way leaves nothing half-added.
        m_stop.store(true);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop.load())
        takeOutEntries();
    m_done = true;
}

void FolderSearchThread::searchProgress(const QString& text)
{
    emit progress(text);
}

void FolderSearchThread::searchEngineUnavailable(const QString& folder)
{
    emit engineUnavailable(folder);
}
