#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box, question and file dialog of the program goes through this interface: the program shows
// real dialogs (QtUserPrompts), tests answer in advance (ScriptedPrompts). Every message box carries the
// program's name as its caption.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A message box with the given buttons; returns the button chosen (NoButton when it was closed otherwise).
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;

    // Files to open; empty when cancelled. filter as for QFileDialog ("PDF files (*.pdf);;All files (*)").
    virtual QStringList chooseFilesToOpen(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& filter) = 0;
    // One file to open; empty when cancelled.
    virtual QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter) = 0;
    // A file to write; empty when cancelled. With confirmOverwrite an existing file must be confirmed.
    virtual QString chooseFileToSave(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                                     bool confirmOverwrite) = 0;
    // A folder; empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) = 0;

    // A Yes/No question with the question icon: true only for Yes.
    bool askYesNo(QWidget* parent, const QString& text)
    {
        return message(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    }
    void inform(QWidget* parent, const QString& text)
    {
        message(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
    }
    void warn(QWidget* parent, const QString& text)
    {
        message(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
    }
    // The PDF engine could not be started, so no file could be added.
    void reportEngineUnavailable(QWidget* parent);
};

// The real dialogs.
class QtUserPrompts : public UserPrompts
{
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QStringList chooseFilesToOpen(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) override;
    QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) override;
    QString chooseFileToSave(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                             bool confirmOverwrite) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) override;
};

// Answers prepared in advance, taken in order, and a record of everything that was asked. A prompt that finds
// no prepared answer is recorded as unexpected and answered as if cancelled (NoButton, empty path).
class ScriptedPrompts : public UserPrompts
{
public:
    enum class Kind { Message, FilesToOpen, FileToOpen, FileToSave, Folder };

    struct Asked
    {
        Kind kind = Kind::Message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text; // the message, or the dialog's title
        QMessageBox::StandardButtons buttons;
    };

    struct Answer
    {
        Kind kind = Kind::Message;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QStringList paths;
    };

    void answerButton(QMessageBox::StandardButton button) { m_answers.append({Kind::Message, button, {}}); }
    void answerFiles(const QStringList& paths) { m_answers.append({Kind::FilesToOpen, QMessageBox::NoButton, paths}); }
    void answerFile(const QString& path) { m_answers.append({Kind::FileToOpen, QMessageBox::NoButton, {path}}); }
    void answerSaveFile(const QString& path) { m_answers.append({Kind::FileToSave, QMessageBox::NoButton, {path}}); }
    void answerFolder(const QString& path) { m_answers.append({Kind::Folder, QMessageBox::NoButton, {path}}); }

    const QList<Asked>& asked() const { return m_asked; }
    // Prompts that came without a prepared answer, or whose prepared answer was of another kind.
    const QList<Asked>& unexpected() const { return m_unexpected; }
    qsizetype pendingAnswers() const { return m_answers.size(); }
    void clear()
    {
        m_answers.clear();
        m_asked.clear();
        m_unexpected.clear();
    }

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        const Answer answer = take({Kind::Message, icon, text, buttons});
        return answer.button;
    }
    QStringList chooseFilesToOpen(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return take({Kind::FilesToOpen, QMessageBox::NoIcon, title, {}}).paths;
    }
    QString chooseFileToOpen(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return take({Kind::FileToOpen, QMessageBox::NoIcon, title, {}}).paths.value(0);
    }
    QString chooseFileToSave(QWidget*, const QString& title, const QString&, const QString&, bool) override
    {
        return take({Kind::FileToSave, QMessageBox::NoIcon, title, {}}).paths.value(0);
    }
    QString chooseFolder(QWidget*, const QString& title, const QString&) override
    {
        return take({Kind::Folder, QMessageBox::NoIcon, title, {}}).paths.value(0);
    }

private:
    Answer take(const Asked& asked)
    {
        m_asked.append(asked);
        if (m_answers.isEmpty() || m_answers.first().kind != asked.kind) {
            m_unexpected.append(asked);
            return {asked.kind, QMessageBox::NoButton, {}};
        }
        return m_answers.takeFirst();
    }

    QList<Answer> m_answers;
    QList<Asked> m_asked;
    QList<Asked> m_unexpected;
};
