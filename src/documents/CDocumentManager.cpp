// The open paintings: making one, sizing it and putting it on screen.
#include "documents/CDocumentManager.h"
#include "canvas/CStrokeTool.h"

namespace {

// The main window's interface has started: the canvas widget exists.
constexpr int kIdInterfaceStart = int(0xFF000001);
// The backbone's current tool changed: the canvas takes it for its strokes.
constexpr int kIdToolChanged = int(0xFF000039);

} // namespace

int CDocumentManager::Initialise()
{
    if (const int rc = m_Renderer.SetupRenderer())
        return rc;
    return CreateNewDocument();
}

int CDocumentManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (!m_pDocument || m_pDocument->Canvas().Width() <= 0)
        return kErrNone;
    // The canvas widget exists once the interface starts, but it has its
    // size only when the start-up has finished laying out the window.
    if (id == kIdInterfaceStart)
        return m_pDocument->Canvas().SetupCanvasWidget(nullptr);
    if (id == int(kMsgStartupFinished))
        return m_pDocument->ShowOnCanvasWidget();
    // Everything else is the active painting's to answer.
    return m_pDocument->Canvas().ProcessData(id, data, size, set);
}

int CDocumentManager::SelectCanvasTool(int32_t type)
{
    if (!m_pDocument)
        return kErrNone;
    return m_pDocument->Canvas().ProcessData(kIdToolChanged, &type, sizeof type, 1);
}

int CDocumentManager::InputInProgress()
{
    return m_pDocument ? m_pDocument->Canvas().StrokeInProgress() : 0;
}

void CDocumentManager::SetEraser(CBackboneTool* tool)
{
    if (m_pDocument)
        m_pDocument->Canvas().SetEraserPointer(dynamic_cast<CStrokeTool*>(tool));
}

int CDocumentManager::CreateNewDocument()
{
    auto document = std::make_unique<CDocument>(&m_Renderer);
    if (m_pDocument)
        document->Info() = m_pDocument->Info();
    m_pDocument = std::move(document);
    return kErrNone;
}

int CDocumentManager::InitialiseUndo(int32_t width, int32_t height)
{
    if (!m_pDocument)
        return kErrInvalidObject;
    CProjectInfo& info = m_pDocument->Info();
    info.m_nWidth = width;
    info.m_nHeight = height;
    return m_pDocument->CreateProject();
}
