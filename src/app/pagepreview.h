#pragma once

#include "app/previewcomposer.h"
#include "filelist/mergefileitem.h"
#include "merge/contentslayout.h"
#include "merge/outputplan.h"
#include "options/mergeoptions.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class MainView;
class PreviewRenderer;
class QTemporaryDir;
class QWidget;
class UserPrompts;

// The side panel's page picture and its page controls: a page of the first selected file, or in Output Preview a
// page (or sheet) of the output as the list and the options would make it. Pictures are drawn off the interface
// thread; only the latest one asked for is shown.
class PagePreview : public QObject
{
    Q_OBJECT
public:
    PagePreview(MainView& view, MergeFileList& items, const MergeOptions& options, UserPrompts& prompts,
                QObject* parent = nullptr);
    ~PagePreview() override;

    // Page field "1", the first page of entry `index` and its page count; or an empty picture, "0" and "/0" when
    // the entry cannot be shown (none, locked, unreadable).
    void showItemPreview(int index);

    bool outputPreviewOn() const { return m_outputOn; }
    bool sheetMode() const { return m_sheetMode; }

    // Where PDF pages are rendered; "" renders into a temporary folder that goes with this object.
    void setRenderFile(const QString& path) { m_renderFile = path; }
    QString renderFile();

    // True while a picture asked for has not been shown yet.
    bool rendering() const;
    PreviewRenderer* renderer() const { return m_renderer; }

signals:
    // A locked entry kept Output Preview off and the person chose to enter its password.
    void passwordCommandRequested();
    // The picture changed: a new page was shown or the picture was emptied.
    void pictureShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPageButton(int step);
    void onPageTextChanged();
    void onOutputPreviewClicked(bool checked);
    void onOutputPreviewToggled(bool on);
    void setPageText(const QString& text, bool apply);
    qint64 pageValue() const;
    bool canShow(int index) const;
    PreviewSource sourceFor(int itemIndex, int page) const;
    void renderPage(int itemIndex, int page);
    void renderOutputPage(int page);
    void clearPicture();
    void request(PreviewJob job, const QString& numberText, const QString& description,
                 const ContentsSheet& contents = {});
    void onPictureReady(std::uint64_t number, const PreviewPicture& picture);
    void selectSourceRows(int entry);
    int cellsPerSheet() const;

    MainView& m_view;
    MergeFileList& m_items;
    const MergeOptions& m_options;
    UserPrompts& m_prompts;
    PreviewRenderer* m_renderer = nullptr;
    QString m_renderFile;
    std::unique_ptr<QTemporaryDir> m_temporaryFolder;

    OutputPlan m_map;
    bool m_outputOn = false;
    bool m_sheetMode = false;
    int m_contentsPages = 0; // in front of the planned pages or sheets
    int m_total = 0;
    int m_current = 0;
    bool m_inPageText = false;

    std::uint64_t m_requested = 0;
    QString m_numberText;
    ContentsSheet m_contents; // drawn over the picture of a contents page
    MergeOptions m_numberOptions;
    QString m_description;
};
