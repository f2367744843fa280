/*
 * Gives scratch canvases their undo history, painting streams and renderer by passing each request
 * to the documents layer. A history object owns its undo manager and hands every call straight to
 * it, so each canvas's steps stay apart. Painting streams go through the project reader and
 * writer, which need a project record, so one is built for the call and dropped afterwards.
 */
#include "documents/CScrapDocumentSupport.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapHistory.h"
#include "documents/CDocumentManager.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CPV3ProjectIO.h"

namespace {

// A scratch canvas's history: an undo manager bound to no document.
class CScrapUndoHistory : public CScrapHistory {
public:
    CCanvasUndo& Recorder() override { return m_Manager; }
    int Initialise(int32_t width, int32_t height, CCanvas* canvas) override
    {
        return m_Manager.Initialise(width, height, canvas);
    }
    int DoUndoRedo(int undo) override { return m_Manager.DoUndoRedo(undo); }
    int CanUndo() const override { return m_Manager.CanUndo(); }
    int CanRedo() const override { return m_Manager.CanRedo(); }

private:
    CHFMUndoManager m_Manager;
};

CProjectInfo ScrapProject()
{
    CProjectInfo project;
    project.m_nWidth = CScrapCanvas::kSide;
    project.m_nHeight = CScrapCanvas::kSide;
    project.m_sName.CopyString(CScrapCanvas::kProjectName);
    return project;
}

} // namespace

std::unique_ptr<CScrapHistory> CScrapDocumentSupport::NewHistory()
{
    return std::make_unique<CScrapUndoHistory>();
}

int CScrapDocumentSupport::WritePainting(CCanvas& canvas, gCStream& stream)
{
    CProjectInfo project = ScrapProject();
    // The canvas's real size replaces the kSide square that ScrapProject filled in.
    project.m_nWidth = canvas.Width();
    project.m_nHeight = canvas.Height();
    return CPV3ProjectIO::SaveProject(&canvas, &project, 0, stream, kSaveFlags, 0);
}

int CScrapDocumentSupport::ReadPainting(CCanvas& canvas, gCStream& stream, int64_t length)
{
    CProjectInfo project = ScrapProject();
    return CPV3ProjectIO::LoadProject(stream, length, 1.0f, &project, &canvas);
}

CPV3Renderer* CScrapDocumentSupport::Renderer()
{
    CDocumentManager* manager = CDocumentManager::Registered();
    // Null while no document manager is registered, so callers have to check.
    return manager ? &manager->Renderer() : nullptr;
}
