#pragma once

// A main window over its own list, answering its questions from a script and recording what it asks of the
// desktop, plus a way to act on the modal dialogs it opens.

#include "app/desktopactions.h"
#include "app/mainview.h"
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/userprompts.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace apptest {

struct WindowHarness
{
    QTemporaryDir dir;
    MergeFileList list;
    std::unique_ptr<UserPrompts> ownPrompts;
    UserPrompts* prompts = nullptr;
    RecordingDesktopActions desktop;
    std::unique_ptr<MainWindow> frame;

    explicit WindowHarness(std::unique_ptr<UserPrompts> answers = std::make_unique<ScriptedPrompts>())
        : ownPrompts(std::move(answers)), prompts(ownPrompts.get())
    {
        QDir(dir.path()).mkpath(QStringLiteral("startup"));
        QDir(dir.path()).mkpath(QStringLiteral("user"));
    }

    ScriptedPrompts& script() { return static_cast<ScriptedPrompts&>(*prompts); }

    AppPaths paths() const
    {
        AppPaths p;
        p.startupOptions = dir.filePath(QStringLiteral("startup/options.ini"));
        p.settingsFolder = dir.filePath(QStringLiteral("user/"));
        p.helpFile = dir.filePath(QStringLiteral("program/help.pdf"));
        return p;
    }

    MainWindow& openWith(const QList<MergeFileItem>& items)
    {
        frame = std::make_unique<MainWindow>(list, *prompts, desktop, paths());
        frame->resize(900, 540);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("main window not exposed");
        for (const MergeFileItem& item : items)
            list.append(item);
        frame->view()->refill();
        return *frame;
    }

    MainView* view() const { return frame->view(); }
};

// A pending action on a modal dialog; dropping the handle cancels it.
struct ModalAction
{
    bool called = false;
    QPointer<QTimer> timer;

    ~ModalAction()
    {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
};

// Calls act with the application's modal dialog of type T as soon as one is up, from the event loop that dialog
// runs, as long as the handle lives.
template <typename T> std::shared_ptr<ModalAction> whenModal(std::function<void(T*)> act)
{
    auto handle = std::make_shared<ModalAction>();
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    handle->timer = timer;
    ModalAction* raw = handle.get();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, raw] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            raw->called = true;
            act(dialog);
        }
    });
    timer->start();
    return handle;
}

// Closes whatever modal dialog comes up next (so that a dialog that should not appear cannot block the test), and
// tells whether one came before the command returned.
struct ModalWatch
{
    std::shared_ptr<bool> seen = std::make_shared<bool>(false);
    QTimer* timer = nullptr;

    ModalWatch()
    {
        timer = new QTimer(qApp);
        timer->setInterval(0);
        auto flag = seen;
        QObject::connect(timer, &QTimer::timeout, timer, [flag] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                *flag = true;
                modal->close();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        timer->start();
    }
    ~ModalWatch()
    {
        timer->stop();
        timer->deleteLater();
    }
};

// The program in one language for the life of the object ("" leaves it in English), loaded as the program
// loads it at start.
struct Language
{
    explicit Language(const QString& language)
    {
        if (!language.isEmpty() && installTranslations({language}).isEmpty())
            qFatal("no translation for %s", qPrintable(language));
    }
    ~Language() { removeAll(); }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    static void removeAll()
    {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

} // namespace apptest
