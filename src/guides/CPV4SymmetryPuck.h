#pragma once
#include "base/gCGeometry.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CDocument;

// The symmetry puck: a small button floating over the canvas at the paint
// symmetry's centre while symmetry is on and its control is shown. Its
// icon tells the mirror kinds from rotation. Dragging it moves the centre,
// Ctrl-dragging turns the axes, Alt-dragging changes their number, and a
// click opens the symmetry menu. Each drag is one undo step.
class CPV4SymmetryPuck : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 151250;
    enum EWidget : uint32_t { kBackground = 151251, kButton = 151253, kTypeIcon = 130306 };
    // The menu a click opens; its Send to item sends the symmetry to a friend.
    static constexpr uint32_t kMenuID = 100050;
    enum EData : int {
        kDataSymmetryType = int(0xFF001188),
        kDataCentreMoved = int(0xFF00118E),
        // The view moved, zoomed or turned, or the window changed size: the centre moves on the screen.
        kDataViewChange = int(0xFF0010A2),
        kDataZoom = int(0xFF00106D),
        kDataWindowSize = int(0xFF001061),
        // Another painting is on the screen: the puck goes to its centre.
        kDataDocumentChanged = int(0xFF001215),
    };
    // The key of the drag that changes the segments: Alt, unless the window
    // manager keeps Alt-drags for itself and another is set.
    static inline uint32_t m_nSegmentKey = 131;
    // The puck's side and the icon's, interface units.
    static constexpr float kSide = 40, kIconSide = 30;
    // The icon's glyphs: image 0 for "Rotate", image 1 for the mirror kinds.
    static const char16_t* IconGlyph(int32_t image);
    // The icon image for a symmetry type, -1 for a type outside 0..4.
    static int32_t IconForType(int32_t type);

    CPV4SymmetryPuck();
    ~CPV4SymmetryPuck() override;

    // Shows the type's icon (null: the active painting's); another value changes nothing.
    int UpdateTypeIcon(int animate, const int32_t* type);
    // Centres the pane on the active painting's symmetry centre.
    int UpdatePuckPosition(int animate);
    // The icon shown now: 0, 1, or -1 before any.
    int32_t IconShown() const { return m_nIcon; }
    // The symmetry centre in the main backdrop's pixels, false without a painting on the screen.
    static bool CentreInBackdrop(CDocument& document, CWidget& root, gCPoint& out);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelForUILightingModeChange(int dark) override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // One step of a started drag; answers whether it changed anything.
    bool DragStep(CDocument& document, int32_t mode, gCPoint at, gCPoint& previous);
    bool MoveCentre(CDocument& document, gCPoint at);

    int32_t m_nIcon = -1;
    // A drag's state from its start.
    gCPoint m_ptStart;
    gCPoint m_ptGrab;
    gCPoint m_ptPivot;
    float m_rStartRotation = 0;
    double m_rStartAngle = 0;
};
