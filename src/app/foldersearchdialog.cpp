#include "app/foldersearchdialog.h"

#include "app/userprompts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both counters run on across searches for the whole run of the program, so the dots and the animation go on
// where the last search left them.
int g_progressCount = 0;
int g_animationCount = 0;
int g_frameStep = 0;

constexpr int kFrameWidth = 110;
constexpr int kFrameHeight = 65;

// A folder with a magnifying glass passing over it, at one of three places.
QPixmap searchFrame(int frame, const QPalette& palette, qreal ratio)
{
    QPixmap pixmap(QSize(kFrameWidth, kFrameHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor folder(0xE8, 0xB8, 0x4A);
    const QColor edge = folder.darker(140);
    QPainterPath back;
    back.moveTo(14, 16);
    back.lineTo(38, 16);
    back.lineTo(44, 22);
    back.lineTo(80, 22);
    back.lineTo(80, 58);
    back.lineTo(14, 58);
    back.closeSubpath();
    p.setPen(QPen(edge, 1.5));
    p.setBrush(folder.darker(110));
    p.drawPath(back);
    // Sheets sticking out of the folder.
    p.setBrush(palette.color(QPalette::Base));
    p.setPen(QPen(palette.color(QPalette::Mid), 1));
    p.drawRect(QRectF(22, 19, 46, 30));
    p.drawRect(QRectF(26, 15, 46, 30));
    p.setBrush(folder);
    p.setPen(QPen(edge, 1.5));
    p.drawRect(QRectF(14, 30, 66, 28));

    const QPointF centre(42 + frame * 18, 28 + (frame == 1 ? -4 : 0));
    p.setPen(QPen(palette.color(QPalette::WindowText), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(9, 9), centre + QPointF(20, 20));
    p.setPen(QPen(palette.color(QPalette::WindowText), 3));
    QColor glass = palette.color(QPalette::Highlight);
    glass.setAlpha(90);
    p.setBrush(glass);
    p.drawEllipse(centre, 12, 12);
    return pixmap;
}

} // namespace

FolderSearchDialog::FolderSearchDialog(FolderSearchRequest request, MergeFileList& list, UserPrompts& prompts,
                                       QWidget* parent)
    : QDialog(parent), m_request(std::move(request)), m_list(list), m_prompts(prompts)
{
    setObjectName(QStringLiteral("findFolderDialog"));
    setWindowTitle(tr("Searching PDF Documents..."));

    for (int i = 0; i < int(m_frames.size()); ++i)
        m_frames[i] = searchFrame(i, palette(), devicePixelRatioF());
    m_frame = g_frameStep % 3;
    m_animation = new QLabel(this);
    m_animation->setObjectName(QStringLiteral("searchAnimation"));
    m_animation->setFixedSize(kFrameWidth, kFrameHeight);
    m_animation->setPixmap(m_frames[m_frame]);
    m_animation->setAccessibleName(tr("Search in progress"));

    m_wait = new QLabel(tr("Please wait..."), this);
    m_wait->setObjectName(QStringLiteral("waitLabel"));
    m_searching = new QLabel(tr("Searching"), this);
    m_searching->setObjectName(QStringLiteral("searchingLabel"));
    // Long paths never widen the dialog.
    m_searching->setMinimumWidth(360);
    m_searching->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_searching->setTextFormat(Qt::PlainText);

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(m_wait);
    texts->addWidget(m_searching);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_animation);
    top->addLayout(texts, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    setMinimumWidth(520);
}

FolderSearchDialog::~FolderSearchDialog()
{
    // The thread's own destructor stops a search still running and waits for it; this dialog no longer listens.
    if (m_thread)
        m_thread->disconnect(this);
    m_thread.reset();
}

QString FolderSearchDialog::waitText(int n)
{
    n %= 60;
    return tr("Please wait") + QString(1 + n / 20, QLatin1Char('.'));
}

void FolderSearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_cancel->setFocus(Qt::OtherFocusReason);
    if (m_thread)
        return;
    m_wait->setText(tr("Please wait"));
    m_searching->setText(tr("Searching"));
    m_thread = std::make_unique<FolderSearchThread>(m_request, m_list);
    // The search waits until each text has been shown.
    connect(m_thread.get(), &FolderSearchThread::progress, this, &FolderSearchDialog::onProgress,
            Qt::BlockingQueuedConnection);
    connect(m_thread.get(), &FolderSearchThread::engineUnavailable, this, &FolderSearchDialog::onEngineUnavailable,
            Qt::BlockingQueuedConnection);
    connect(m_thread.get(), &QThread::finished, this, &FolderSearchDialog::onSearchFinished, Qt::QueuedConnection);
    m_thread->start();
}

void FolderSearchDialog::onProgress(const QString& text)
{
    g_progressCount %= 60;
    if (!m_stopping)
        m_wait->setText(waitText(g_progressCount));
    if (++g_animationCount % 75 == 0) {
        g_animationCount = 0;
        g_frameStep = (g_frameStep + 1) % 3;
        m_frame = g_frameStep;
        m_animation->setPixmap(m_frames[m_frame]);
    }
    // A long path is cut in its middle, so both the start of the folder and the file name stay in sight.
    const QString prefix = tr("Searching") + QLatin1Char(' ');
    const QString path = QDir::toNativeSeparators(text);
    const QFontMetrics metrics(m_searching->font());
    const int room = std::max(m_searching->width(), m_searching->minimumWidth()) - metrics.horizontalAdvance(prefix);
    m_searching->setText(prefix + metrics.elidedText(path, Qt::ElideMiddle, room));
    m_searching->setAccessibleDescription(prefix + path);
    m_wait->repaint();
    m_searching->repaint();
    ++g_progressCount;
    emit progressShown(text);
}

void FolderSearchDialog::onEngineUnavailable()
{
    m_prompts.reportEngineUnavailable(this);
}

void FolderSearchDialog::onSearchFinished()
{
    if (m_searchOver || !m_thread)
        return;
    m_searchOver = true;
    m_thread->wait();
    // A search that was asked to stop has taken out what it appended.
    QDialog::done(m_stopping ? QDialog::Rejected : QDialog::Accepted);
}

void FolderSearchDialog::stopSearch()
{
    m_stopping = true;
    m_cancel->setEnabled(false);
    m_wait->setText(tr("Stopping..."));
    // The search stops between two entries and then ends; the dialog closes when it has. Nothing waits here, so
    // a stop requested from inside the delivery of another event cannot hold up the search's reports.
    m_thread->requestStop();
}

void FolderSearchDialog::done(int result)
{
    if (m_searchOver || !m_thread) {
        QDialog::done(result);
        return;
    }
    if (!m_stopping)
        stopSearch();
}

void FolderSearchDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FolderSearchDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
