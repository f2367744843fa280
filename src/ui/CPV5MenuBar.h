#pragma once
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>

class CImWidget;
class CPV5BorderlessButton;
class CWidget;

// The bar drawn inside the main window over the top of the canvas. Of its
// items the pods mode has the tool button here: it shows the current
// tool, and a click opens the floating tool picker hanging under the bar
// as the workbench popup (with shift held, as an ordinary pane). The bar
// is not a pane: its owner makes its root widget and adds it to a
// container, and the bar hears its button and the tool changes on the
// interface's data bus.
class CPV5MenuBar : public CPV3UIBaseObject {
public:
    static constexpr uint32_t kRootID = 155420, kButtonTemplate = 155442;
    // The tool button's control id; the image list of the tool icons has the same id.
    static constexpr int32_t kToolButton = 120145;
    static constexpr uint32_t kToolIcons = 120145;
    static constexpr uint32_t kStrNoPane = 3000000216u, kStrPaneFailed = 3000000217u;

    CPV5MenuBar();
    ~CPV5MenuBar() override;

    // Builds the bar in the root (the owner's, resource 155420): 0, 6
    // without a root, 24 when the tool button cannot be made. The full flag
    // (the tray mode's bar) changes nothing here.
    int SetupRoot(CWidget* root, int full);
    // Refreshes what the bar shows before it is shown. 0.
    int PrepareForShow();
    CWidget* Root() const { return m_pRoot; }
    CPV5BorderlessButton* ToolButton() const { return m_pToolButton.get(); }
    // The panel a button opens, -1 for none.
    static int32_t PanelIDForPodButtonID(int32_t buttonID);
    // Opens the button's panel as the popup under the bar (an ordinary
    // pane with shift held): 0, or the failure reported with its string.
    int ShowPopupPanel(int32_t buttonID);

    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using CPV3UIBaseObject::ProcessData;

private:
    // The tool button shows the tool's icon (-1: the current tool's).
    int UpdateToolButton(int32_t toolID, int redraw);

    CWidget* m_pRoot = nullptr; // the owner's
    CImWidget* m_pToolIcon = nullptr;
    std::unique_ptr<CPV5BorderlessButton> m_pToolButton;
};
