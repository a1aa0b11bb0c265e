/*
 * Wraps the engine's mark and revert for one pass. m_marked says whether a mark is still pending,
 * and the destructor, revert(), keep() and stopped() all read or clear it, so the document is
 * undone at most once and only when the pass neither kept nor stopped.
 */
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

PassDocument::PassDocument(const PassContext& context) : m_context(context) {}

PassDocument::~PassDocument()
{
    revert();
}

bool PassDocument::open(MarkScope scope)
{
    PdfComponent& pdf = m_context.pdf;
    // Either failure keeps the engine's error code for openProblem(); m_marked is left as it was.
    if (!select() || pdf.MarkDocument(scope) != 1) {
        m_openError = pdf.LastErrorCode();
        return false;
    }
    m_marked = true;
    return true;
}

void PassDocument::keep()
{
    m_marked = false;
}

void PassDocument::revert()
{
    if (!m_marked)
        return;
    // Cleared before undoing, so a second revert() or the destructor does nothing.
    m_marked = false;
    if (select())
        m_context.pdf.RevertToMark();
}

bool PassDocument::select()
{
    // A handle of 0 is never selected.
    return m_context.document != 0 && m_context.pdf.SelectDocument(m_context.document) == 1;
}

int PassDocument::pageCount()
{
    return select() ? m_context.pdf.PageCount() : 0;
}

PassResult PassDocument::failed(const QString& what, const QString& why)
{
    return {PassStatus::Failed, what + QStringLiteral(": ") + why};
}

QString PassDocument::openProblem() const
{
    return QCoreApplication::translate("OutputPasses", "the merged document could not be selected (error %1)")
        .arg(m_openError);
}
