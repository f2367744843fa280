#pragma once
#include "app/CDocumentHost.h"
#include "app/CHFMPrintManager.h"
#include "cells/CPV3Renderer.h"
#include "documents/CDocument.h"
#include <memory>
#include <vector>

class CWidget;

// The paintings open at the same time, the active one first: it is the one
// on the main window's canvas widget, and the one that receives strokes,
// commands and undo. Every document draws with the manager's one lit
// renderer. The manager answers the backbone's document ids and passes every
// other id to the active document.
class CDocumentManager : public CDocumentHost {
public:
    // The record of 0xFF001217 (by index) and 0xFF001218 (by identifier):
    // the key, and the document found or null.
    struct SDocumentAt {
        int64_t nKey = 0;
        CDocument* pDocument = nullptr;
    };

    CDocumentManager() = default;
    ~CDocumentManager() override;

    // The renderer and a list of one new document: 0, or the renderer's or
    // the document's code; 24 (shown) when the document cannot be kept.
    int Initialise() override;
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CDocumentHost::ProcessData;

    // A new document at the front of the list: 0, or 5 when it cannot be
    // initialised (the list is then as before).
    int CreateNewDocument() override;
    // Activates by index (fByID 0) or by identifier (1): 0, or 6 for a key
    // that names no document.
    int SetActiveDocument(int64_t key, int fByID);
    // 1 when a document shows the description's file (made active), else 0.
    int TestForOpenAndMakeActive(const CProjectInfo& info) override;
    int GetIndexFromID(uint64_t id) const;
    // A name no open document has: the base, or the base with "-" and a
    // number one above the highest in use.
    gCString CreateUniqueName(gCString base) const;
    int ScriptHeartbeat() override;
    // The painting file of the description into the active document, and
    // the active document into it.
    int ImportProject(CProjectInfo& info) override;
    int SaveProject(CProjectInfo& info) override;

    CProjectInfo* ActiveInfo() override { return Active() ? &Active()->Info() : nullptr; }
    int HasActiveCanvas() override { return ActiveCanvas() ? 1 : 0; }
    int32_t* ModifiedFlag() override { return Active() ? Active()->ModifiedFlag() : nullptr; }
    int InputInProgress() override;
    void SetEraser(CBackboneTool* tool) override;
    void StylusFingerWheelChanged(float wheel) override
    {
        if (Active())
            Active()->Symmetry().StylusFingerWheelChanged(wheel);
    }
    // The backbone takes a new painting's size into the info first.
    int InitialiseUndo(int32_t width, int32_t height) override;
    int SelectCanvasTool(int32_t type) override;
    int DoUndoRedo(int fUndo) override { return Active() ? Active()->DoUndoRedo(fUndo) : int(kErrNone); }
    int CanUndo() override { return Active() ? Active()->Undo().CanUndo() : 0; }
    int CanRedo() override { return Active() ? Active()->Undo().CanRedo() : 0; }
    int32_t* PixelSnap() override { return Active() ? Active()->PixelSnap() : nullptr; }
    // Resizing and turning the active painting, each one undo step; the
    // undo buffers follow the new size (8 without a document).
    int ResizeDocument(const SDocResize& resize) override;
    int RotateDocument90(int fClockwise) override;
    int RotateDocument180() override;
    int ResizeBuffers(int32_t width, int32_t height) override;

    CDocument* ActiveDocument() const { return Active(); }
    // The document manager of the registered backbone, and its active
    // painting; null when either is missing.
    static CDocumentManager* Registered();
    static CDocument* RegisteredActive();
    int32_t DocumentCount() const { return int32_t(m_aDocuments.size()); }
    CDocument* DocumentAt(int32_t index) const
    {
        return index >= 0 && index < DocumentCount() ? m_aDocuments[size_t(index)].get() : nullptr;
    }
    CPV3Renderer& Renderer() { return m_Renderer; }
    // The generations of a painting file, and the active painting exported
    // as an image file (0xFF000006: 5 without a document).
    int GenerationalAdvance(CProjectInfo& info, int32_t count) override;
    int GenerationalGetAvailableCount(CProjectInfo& info) override;
    int ExportActiveImage(const void* data, int64_t size);
    // The active painting printed (0xFF000009 with an int32 0, or no value)
    // at its resolution, or the page set-up (1): the print manager's result,
    // kErrInvalidObject without a document to print.
    int PrintActive(const void* data, int64_t size);

private:
    CDocument* Active() const { return m_aDocuments.empty() ? nullptr : m_aDocuments.front().get(); }
    CCanvas* ActiveCanvas() const { return Active() ? &Active()->Canvas() : nullptr; }
    // The list ids; false for any other.
    bool AnswerListIds(int id, const void* data, int64_t size, int set, int& rc);
    bool AnswerDocumentLookups(int id, const void* data, int64_t size, int set, int& rc);
    // The new active document takes the widget and is announced with the value.
    void AnnounceActivation(int64_t value);
    void ShowActiveDocument(const CCanvas* former);
    void TellPaintingBlocks(uint64_t nClosed = 0) const;
    int CycleDocuments(int fBackward);
    int CloseActiveDocument();
    bool StartStrokeAtStylus(int& rc);
    int PassToEveryDocument(int id, const void* data, int64_t size, int set);
    // 0xFF00121C: true when the record says a document has unsaved changes.
    bool AnyUnsaved(const void* data, int64_t size);
    static void Notify(int id, CDocument* document, int64_t value);

    CPV3Renderer m_Renderer;
    CHFMPrintManager m_Printer;
    std::vector<std::unique_ptr<CDocument>> m_aDocuments;
};
