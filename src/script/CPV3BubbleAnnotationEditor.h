#pragma once
#include "base/gCGeometry.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CRichTextWidget;
class CScriptManager;

// What the recording strip opens the note box editor with: whether the note
// makes its script wait, and the script's state when the button was
// pressed (1 recording, which the strip has paused; 2 paused).
struct CPV3BubbleEditorSetup {
    int32_t m_fWait = 0;
    int32_t m_nState = 0;
};

// The pane in which the user writes a note box into the script being
// recorded: the text typed in a box whose width the grips on its sides set,
// and a tail handle dragged along the box's edges to where the note is to
// point. Done (or Return) records the note; a note that does not wait is
// shown at once as the replay will show it. Either way the recording goes
// on afterwards when it was running as the editor opened.
class CPV3BubbleAnnotationEditor : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 140100;
    enum EWidget : uint32_t {
        kRoot = 140101,
        kBox = 140102,
        kButtons = 140103,
        kHint = 140105,
        kConfirm = 140110,
        kCancel = 140111,
        kLeftGrip = 140120,
        kRightGrip = 140121,
        kTailHandle = 140128,
        kTailImage = 140130,
        kText = 140140,
    };
    // The text a new note starts with.
    static constexpr uint32_t kStrDefaultText = 140141u;

    CPV3BubbleAnnotationEditor();
    ~CPV3BubbleAnnotationEditor() override;

    CRichTextWidget* Editor() const { return m_pEdit; }
    int32_t Width() const { return m_nWidth; }
    int32_t TailSide() const { return m_nSide; }
    gCPoint TailPlace() const { return m_ptTail; }
    // The handle moved as a drag would move it (root units): false when refused.
    bool MoveTail(gCPoint wanted);
    // The root widened as a drag of a grip by dx units outwards would.
    void DragGrip(int32_t dx);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int DoPostHideOperations(int64_t value) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalUpdatePanelStyle(CPixel colour) override;

private:
    int BuildWidgets();
    int AddEditor(CWidget* box);
    CWidget* Find(uint32_t id) const;
    // Everything placed for the width and the text's height.
    void Layout(int redraw);
    void PlaceTail();
    void PlaceButtons();
    // The text's height at the current width, within its limits.
    int32_t FittedTextHeight();
    void RefitText();
    // The root's size for the width and the text's height.
    gCPoint RootSize() const;
    // After a new width or text height: the tail follows, everything is placed and drawn again.
    void Resized();
    // The root's pointer position in its own units.
    gCPoint PointerInRoot() const;
    int DragTail(CWidget* handle);
    int DragWidth(CWidget* grip, int outwardSign);
    void Record(CScriptManager& manager);
    // The tail's tip on the painting, in canvas pixels.
    gCRPoint TipOnCanvas() const;

    CPV3BubbleEditorSetup m_Setup;
    CRichTextWidget* m_pEdit = nullptr; // owned by the box widget
    int32_t m_nWidth;
    int32_t m_nTextHeight;
    gCPoint m_ptTail{0, 0};
    int32_t m_nSide = -1;
};
