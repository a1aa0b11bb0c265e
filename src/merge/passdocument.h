#pragma once

#include "outputpasses.h"

// The intermediate file as one pass has it open. Loading uses the context's password; whatever happens, the
// document is gone from the component when this object is, and the file on disk changes only through save(),
// which replaces it in one step.
class PassDocument
{
public:
    explicit PassDocument(const PassContext& context);
    ~PassDocument();
    PassDocument(const PassDocument&) = delete;
    PassDocument& operator=(const PassDocument&) = delete;

    // Loads and selects the file; false when it cannot be opened.
    bool load();
    // Writes the selected document back over the file; false when it cannot be written.
    bool save();
    // Selects the document again (after work that may have selected another one).
    bool select();

    int handle() const { return m_document; }
    int pageCount();

    // The result of a pass that could not do what `what` asked, with the reason: "<what>: <why>".
    static PassResult failed(const QString& what, const QString& why);
    // Why the last load or save failed, for the person.
    QString loadProblem() const;
    QString saveProblem() const;

private:
    const PassContext& m_context;
    int m_document = 0;
    int m_loadError = 0;
    int m_saveError = 0;
};
