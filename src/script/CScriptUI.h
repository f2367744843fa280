#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "script/CScriptVarDef.h"
#include <vector>

class CPV3BubbleAnnotationData;
class CScriptManager;

// How the built-in statements reach the user's screen: the input pane of
// this folder by default; a headless run (tests, the fuzzer) puts in its own.
class CScriptUI {
public:
    virtual ~CScriptUI() = default;
    // Shows the input box for the variables named in the prompt while the
    // script waits; the box resumes or stops the script with
    // ReturnFromInput. 0, or the code of a box that could not be asked for.
    virtual int InputBox(CScriptManager& manager, const gCString& prompt,
                         const std::vector<CScriptVarDef::CVariable*>& variables) = 0;
    // Shows a note box; a waiting one has the script wait (state 6) until
    // it closes. Failures are the interface's own and are not passed on.
    virtual void NoteBox(CScriptManager& manager, const CPV3BubbleAnnotationData& record) = 0;
    // Closes the note boxes with the id (-1: all of them).
    virtual void DismissNoteBox(int32_t id) = 0;
    // Shows the tip text (the prompt to click the canvas).
    virtual void Tooltip(const gCString& text) = 0;
    // Highlights a spot of the active painting (canvas point, radius in
    // canvas pixels) at once, or fades the shown one out.
    virtual void CanvasHighlight(gCRPoint centre, float radius, CPixel colour) = 0;
    virtual void DismissCanvasHighlight() = 0;

    // The one in use (never null).
    static CScriptUI& Current();
    // Null goes back to the panes.
    static void Install(CScriptUI* ui);
};
