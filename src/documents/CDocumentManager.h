#pragma once
#include "app/CDocumentHost.h"
#include "cells/CPV3Renderer.h"
#include "documents/CDocument.h"
#include <memory>

// The open paintings as the backbone reaches them: one painting at a time,
// rendered by the manager's lit renderer and shown on the main window's
// canvas widget once the interface starts.
class CDocumentManager : public CDocumentHost {
public:
    int Initialise() override;
    int ProcessData(int id, const void* data, int64_t size, int set) override;

    CProjectInfo* ActiveInfo() override { return m_pDocument ? &m_pDocument->Info() : nullptr; }
    int HasActiveCanvas() override { return m_pDocument ? 1 : 0; }
    int32_t* ModifiedFlag() override { return m_pDocument ? m_pDocument->ModifiedFlag() : nullptr; }
    int InputInProgress() override;
    void SetEraser(CBackboneTool* tool) override;
    int CreateNewDocument() override;
    // The backbone takes a new painting's size into the info first.
    int InitialiseUndo(int32_t width, int32_t height) override;
    int SelectCanvasTool(int32_t type) override;
    int DoUndoRedo(int fUndo) override { return m_pDocument ? m_pDocument->DoUndoRedo(fUndo) : int(kErrNone); }
    int CanUndo() override { return m_pDocument ? m_pDocument->Undo().CanUndo() : 0; }
    int CanRedo() override { return m_pDocument ? m_pDocument->Undo().CanRedo() : 0; }
    int32_t* PixelSnap() override { return m_pDocument ? m_pDocument->PixelSnap() : nullptr; }

    CDocument* ActiveDocument() const { return m_pDocument.get(); }
    CPV3Renderer& Renderer() { return m_Renderer; }

private:
    CPV3Renderer m_Renderer;
    std::unique_ptr<CDocument> m_pDocument;
};
