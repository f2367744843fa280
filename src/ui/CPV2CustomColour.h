#pragma once
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCGeometry.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CBackdrop;
class CImage;
class CRoRectWidget;

// Makes a custom colour picker from what the program shows: a square frame
// floats over the window while the pane is up, presses outside the pane
// move it, and OK asks for a name and category; the square under the frame
// is then read from the window's own back buffer (never the screen), saved
// as a PNG there and handed to the main colour picker. The pane keeps out
// of the frame's way by hopping between the top and the bottom of the
// window.
class CPV2CustomColour : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 104000;
    static constexpr uint32_t kFrameID = 104001;
    // The frame's side and the captured image's side, in interface units.
    static constexpr int32_t kFrameSide = 216;
    static constexpr uint32_t kRequestID = 3000000380u;
    static constexpr int kDataItemAdded = int(0xFF001160);
    // The file location of the custom picker collection.
    static constexpr uint32_t kCustomPickerLocation = 0xFF004107u;
    static constexpr uint32_t kCmdShowAddToCategory = 3001000434u, kCmdActivatePicker = 3001000441u;

    CPV2CustomColour();
    ~CPV2CustomColour() override;

    // Moves the frame's centre to the point (interface units of the main
    // backdrop), which comes back clamped so that the frame stays inside.
    void SetCanvasSamplePoint(gCPoint& point, int redraw);
    // With a file: it is kept and the pane hides confirmed. Without one:
    // the add-to-category dialog is asked for a name and answers 2.
    int SetTargetRefForPicker(const gCFRef* file);

    // The side × side square of the back buffer whose top left lies half a
    // side (rounded as given) up and left of the centre (window pixels),
    // clipped to the backdrop and stretched back to the whole square.
    static std::unique_ptr<CImage> CaptureSquare(CBackdrop& backdrop, gCPoint centre, int32_t side, int32_t half);

    gCPoint SamplePoint() const { return m_ptSample; }
    int PaneAtTop() const { return m_fPaneAtTop; }
    CRoRectWidget* SampleFrame() const { return m_pSampleFrame; }
    const gCFolderRef* Category() const { return m_pCategory.get(); }

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int HideAnimationComplete() override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;

private:
    CBackdrop* MainBackdrop() const;
    float Scale() const;
    void KeepPaneClear(int32_t y, int32_t wb, int32_t hb, int32_t hf);
    int Capture();
    void CaptureFailed(int code, uint32_t stringID);

    CRoRectWidget* m_pSampleFrame = nullptr; // owned by the backdrop while shown
    gCPoint m_ptSample{0, 0};
    std::unique_ptr<gCFolderRef> m_pCategory;
    std::unique_ptr<gCFRef> m_pTarget;
    int32_t m_fPaneAtTop = 1;
    int32_t m_nHideCode = 0;
};
