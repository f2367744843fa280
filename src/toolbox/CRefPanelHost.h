#pragma once
#include "canvas/CReferenceWindow.h"

class CPV2Reference;

// What a scrap or view window's panel asks of the reference window round
// it: its frame, its picture shown again where it changed, its tray's undo
// and redo buttons, its menu, the pan and the plain click of a picture
// window, and its mapping of frame points to the picture.
class CRefPanelHost final : public CReferenceWindow {
public:
    explicit CRefPanelHost(CPV2Reference& window) : m_Window(window) {}

    CWidget* FrameWidget() override;
    void InvalidatePicture(const gCRect& area, int redraw) override;
    void SetTrayButton(int32_t id, int active, int opacity) override;
    void RedrawTray() override;
    void ShowPopupMenu(int32_t textList, const std::vector<int64_t>& first,
                       const std::vector<int64_t>& second) override;
    int PanView() override;
    int ImageClick() override;
    bool Visible() const override;
    bool FrameToPicture(gCPoint point, gCRPoint& picture) const override;
    bool InvalidatePictureArea(const gCRect& area, int redraw) override;

private:
    CPV2Reference& m_Window;
};
