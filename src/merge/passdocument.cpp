#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

PassDocument::PassDocument(const PassContext& context) : m_context(context) {}

PassDocument::~PassDocument()
{
    if (m_document != 0)
        m_context.pdf.RemoveDocument(m_document);
}

bool PassDocument::load()
{
    PdfComponent& pdf = m_context.pdf;
    pdf.SetAdvancePassword(m_context.loadPassword);
    if (pdf.LoadFromFile(m_context.filePath) != 1) {
        m_loadError = pdf.LastErrorCode();
        return false;
    }
    m_document = pdf.SelectedDocument();
    return m_document != 0;
}

bool PassDocument::save()
{
    PdfComponent& pdf = m_context.pdf;
    if (!select() || pdf.SaveToFile(m_context.filePath) != 1) {
        m_saveError = pdf.LastErrorCode();
        return false;
    }
    return true;
}

bool PassDocument::select()
{
    return m_document != 0 && m_context.pdf.SelectDocument(m_document) == 1;
}

int PassDocument::pageCount()
{
    return select() ? m_context.pdf.PageCount() : 0;
}

PassResult PassDocument::failed(const QString& what, const QString& why)
{
    return {PassStatus::Failed, what + QStringLiteral(": ") + why};
}

QString PassDocument::loadProblem() const
{
    if (m_loadError == PdfErrorCode::NeedPassword)
        return QCoreApplication::translate("OutputPasses", "the merged file did not open with its password");
    return QCoreApplication::translate("OutputPasses", "the merged file could not be opened again (error %1)")
        .arg(m_loadError);
}

QString PassDocument::saveProblem() const
{
    return QCoreApplication::translate("OutputPasses", "the merged file could not be written (error %1)")
        .arg(m_saveError);
}
