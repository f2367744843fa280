#pragma once
#include <cstdint>

#include "gradients/CGradientEdit.h"
#include "ui/CPV5Pane.h"

class CImWidget;
class CWidget;

// The gradient editor: a modal pane over a working copy of a gradient. A
// preview strip, a track of colour point handles and a track of alpha point
// handles (a click between the ends adds a point, a handle drags along its
// track), the controls of the selected point, and samples of the main and
// secondary colours. OK makes the working gradient the current gradient;
// Cancel throws it away. Its title-bar menu goes back to the current
// gradient, loads one from a gradient file (of this program or another),
// picks one from the gradient library and saves the working gradient into
// it.
class CPV4GradientPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150250;
    enum EWidget : uint32_t {
        kMainLabel = 150256, kMainSample = 150257, kSecondaryLabel = 150258, kSecondarySample = 150259,
        kPreview = 150261, kColourTrack = 150262, kAlphaTrack = 150263,
        kAlphaGroup = 150272, kColourGroup = 150273,
        kAlphaLocation = 150275, kColourLocation = 150276, kAlphaDelete = 150277, kColourDelete = 150278,
        kOpacity = 150279, kColourType = 150280, kMidpoint = 150281, kPointSample = 150282,
        kMidpointRow = 150274,
    };
    // Texts: the title, the samples' labels, the colour type menu and its
    // items, the slider captions, the delete buttons and the title-bar menu.
    static constexpr uint32_t kStrTitle = 3000000708u, kStrMainColour = 3000000712u,
                              kStrSecondaryColour = 3000000713u, kStrOwnColour = 3000000714u,
                              kStrLocation = 3000000716u, kStrOpacity = 3000000101u, kStrMidpoint = 3000000719u, kStrColourPoint = 3000000717u, kStrPointColour = 3000000506u, kStrAlphaPoint = 3000000718u,
                              kStrDelete = 120100u, kStrRevert = 3000000065u, kStrSave = 3000000715u,
                              kStrSaveFailed = 3000000235u, kStrLoadFailed = 3000000243u, kStrLibrary = 3000000709u,
                              kStrLoadFromFile = 3000000706u;
    static constexpr uint32_t kColourTypeMenu = 150285u, kTitlebarMenu = 150254u;
    // The gradient library's file location and the gradient file's suffix.
    static constexpr uint32_t kGradientLocation = 0xff00411au, kStrSuffix = 150154u;
    static constexpr uint32_t kCmdShowAddToCategory = 3001000434u, kCmdShowLibrary = 3001000465u;
    // The colour state changed; the main and secondary colours as
    // opaque pixels (read) and as red, green and blue (set).
    static constexpr int kDataGradients = int(0xff00119e);
    static constexpr int kDataColourState = int(0xff001190), kDataMainPixel = int(0xff001196),
                         kDataSecondaryPixel = int(0xff00119b), kDataMainRGB = int(0xff001193),
                         kDataSecondaryRGB = int(0xff001198);

    CPV4GradientPane();
    ~CPV4GradientPane() override;

    const CGradientEdit& Edit() const { return m_Edit; }
    // Takes the gradient (null: the current gradient) as the working copy.
    int SetGradientFromCurrent(const CGradientManager::CPVGradient* gradient, int redraw);
    // A press on a track at x (track units): a handle within reach is
    // selected, else a shown midpoint handle within reach is held (for the
    // drag that follows; HeldMidpoint), else a point is added there. The
    // selected handle's id, or kNoPoint.
    uint32_t PressTrack(int32_t track, int x, int width);
    // The index of the point whose midpoint handle the last press took, or -1.
    int HeldMidpoint() const { return m_nHeldMidpoint; }
    // Redraws the preview, both tracks and the controls of the selection.
    int Refresh(int redraw);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

private:
    int BuildTracks(CWidget* content);
    int BuildSamples(CWidget* content);
    int BuildGroups(CWidget* content);
    int AddRowSlider(CWidget* parent, uint32_t id, uint32_t caption, float y);
    int AddRowButton(CWidget* parent, uint32_t id, uint32_t caption, float y);
    int AddSample(CWidget* parent, uint32_t id, uint32_t caption, float x, float y);
    // The samples show the main and secondary colours and the selected
    // colour point's colour.
    void ShowSamples();
    // A colour chosen for a sample: the main or secondary colour, or the
    // selected colour point's own colour.
    int TakeSampleColour(int32_t sample, CPixel colour);
    int RenderPreview();
    int RenderTrack(int32_t track);
    int ShowControls();
    void SetSlider(int32_t id, float value);
    int DragHandle(CPV3Control* control);
    int SaveToLibrary(const gCFRef* file);
    int TakeLibraryFile(const CPV5Pane* sender, const gCFRef* file);

    CGradientEdit m_Edit;
    int m_nHeldMidpoint = -1;
    CImWidget* m_pPreview = nullptr;
    CImWidget* m_pTracks[2] = {nullptr, nullptr};
    CWidget* m_pGroups[2] = {nullptr, nullptr};
};
