#pragma once

#include "outputpasses.h"

#include "pdf/pdfcomponent.h"

// The merged document as one pass changes it. open() selects it and remembers it as it is; unless the pass
// calls keep(), everything it changed is undone when this object goes, so a pass that fails or stops half-way
// leaves the document as the previous pass left it.
class PassDocument
{
public:
    explicit PassDocument(const PassContext& context);
    ~PassDocument();
    PassDocument(const PassDocument&) = delete;
    PassDocument& operator=(const PassDocument&) = delete;

    // Selects the document and marks it; false when that cannot be done. A pass that changes no page already in
    // the document says so with MarkScope::PageListOnly, which makes the mark much cheaper on long documents.
    bool open(MarkScope scope = MarkScope::EveryPage);
    // The pass's changes stand.
    void keep();
    // Undoes every change since open() now; the document stays selected and open() may be called again.
    void revert();
    // Selects the document again (after work that may have selected another one).
    bool select();

    int handle() const { return m_context.document; }
    int pageCount();

    // The result of a pass that could not do what `what` asked, with the reason: "<what>: <why>".
    static PassResult failed(const QString& what, const QString& why);
    // The result of a pass told to stop while it changed the document. Nothing is undone: the merge ends and
    // the document goes with it, and undoing a half-rebuilt long document would keep the person waiting.
    PassResult stopped()
    {
        m_marked = false;
        return {PassStatus::Stopped, {}};
    }
    // Why open() failed, for the person.
    QString openProblem() const;

private:
    const PassContext& m_context;
    bool m_marked = false;
    int m_openError = 0;
};
