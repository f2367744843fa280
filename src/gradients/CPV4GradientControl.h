#pragma once
#include <cstdint>
#include <memory>

#include "gradients/CGradientManager.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"

class CImWidget;
class CPV3PushButton;
class CPV5BorderlessButton;
class gCFRef;

// The gradient strip of the fill's settings: it shows the current gradient;
// a click on it opens the gradient editor, and its menu button offers
// loading from a gradient file, editing, choosing from the gradient library
// and saving into it. It
// changes the current gradient only through the gradient manager.
class CPV4GradientControl : public CPV3Control, public CPopupMenuTarget {
public:
    static constexpr int32_t kTypeGradient = 14;
    enum EWidget : uint32_t { kControlID = 150240, kStrip = 150241, kMenuButton = 150242 };
    static constexpr uint32_t kMenuList = 150243u, kStrMenuCaption = 130050u, kFrameImage = 130002u;
    // The menu's items: load from a file, edit, library, save (as the
    // editor's texts).
    static constexpr uint32_t kItemLoad = 3000000706u, kItemEdit = 3000000708u, kItemLibrary = 3000000709u, kItemSave = 3000000715u;
    static constexpr uint32_t kCmdShowEditor = 3001000432u, kCmdShowLibrary = 3001000465u,
                              kCmdShowAddToCategory = 3001000434u;
    static constexpr int kDataGradients = int(0xff00119e);

    CPV4GradientControl();
    ~CPV4GradientControl() override;

    // The strip and the menu button laid out in the row: 0, or 24.
    static int BuildWidgets(CWidget* row);

    int LocalSetup(int64_t data) override;
    // The strip's image becomes the frame stretched to the strip: 0, or 22
    // without the frame image.
    int RebuildContents(int redraw) override;
    // Inactive, the control is dimmed to half and its buttons are locked.
    int SetActive(int active, int apply, int redraw) override;
    int Active() override { return WidgetActive(); }
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;
    // Draws the gradient (reversed on request) across the strip, inside the
    // frame's shape: 0, 6 without a gradient, 24 when the strip cannot be
    // drawn into.
    int RenderGradient(const CGradientManager::CPVGradient* gradient, int reverse, int redraw);

private:
    CImWidget* Strip() const;
    int RunCommand(uint32_t command, int64_t value);
    int SetCurrent(const CGradientManager::CPVGradient* gradient);

    std::unique_ptr<CPV3PushButton> m_pMenuButton;
    std::unique_ptr<CPV5BorderlessButton> m_pStripButton;
};
