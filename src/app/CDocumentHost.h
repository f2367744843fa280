#pragma once
#include "app/CProjectInfo.h"
#include "base/gCString.h"
#include "framework/SDocResize.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

class CBackboneTool;

// The open documents as the backbone reaches them. The document manager
// lives in a higher layer and implements this; until it does, this default
// holds no document, so every document id meets the "no document" answer.
class CDocumentHost : public gCCmdTarget {
public:
    virtual int Initialise() { return kErrNone; }
    // The active document's info, null without one.
    virtual CProjectInfo* ActiveInfo() { return nullptr; }
    virtual int HasActiveCanvas() { return 0; }
    virtual int32_t* ModifiedFlag() { return nullptr; }
    // 1 while the canvas is in the middle of an input action.
    virtual int InputInProgress() { return 0; }
    virtual int ScriptHeartbeat() { return kErrNone; }
    virtual void SetEraser(CBackboneTool*) {}
    // The pen's finger wheel turned: what paints beside the current tool
    // (the active painting's symmetry copies) hears it too.
    virtual void StylusFingerWheelChanged(float) {}

    virtual int TestForOpenAndMakeActive(const CProjectInfo&) { return 0; }
    virtual int CreateNewDocument() { return kErrCreateObject; }
    virtual int ImportProject(CProjectInfo&) { return kErrNotImplemented; }
    virtual int SaveProject(CProjectInfo&) { return kErrNotImplemented; }
    virtual int InitialiseUndo(int32_t, int32_t) { return kErrNone; }
    virtual int DoUndoRedo(int) { return kErrNone; }
    virtual int CanUndo() { return 0; }
    virtual int CanRedo() { return 0; }
    virtual int ResizeDocument(const SDocResize&) { return kErrNotImplemented; }
    virtual int RotateDocument90(int) { return kErrNotImplemented; }
    virtual int RotateDocument180() { return kErrNotImplemented; }
    virtual int ResizeBuffers(int32_t, int32_t) { return kErrNone; }
    // The painting file's earlier generations: keep up to n of them, count
    // them, load the chosen one.
    virtual int GenerationalAdvance(CProjectInfo&, int32_t) { return kErrNotImplemented; }
    virtual int GenerationalGetAvailableCount(CProjectInfo&) { return 0; }
    virtual int GenerationalLoadGeneration(CProjectInfo&) { return kErrNotImplemented; }
    // The document's pixel snap, null without a document.
    virtual int32_t* PixelSnap() { return nullptr; }
    // Passes a tool selection to the active canvas.
    virtual int SelectCanvasTool(int32_t) { return kErrNone; }
};
