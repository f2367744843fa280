#pragma once
#include "base/CPixel.h"
#include "base/gCArray.h"
#include "base/gCString.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>

class CDocument;
class CPV2Control;
class CPV5BorderlessButton;
class CPV5Pane;
class CTxWidget;
class CWidget;

// The bar drawn inside the main window along the top of the canvas. Its
// root (the owner's, resource 155420) holds six sections side by side: the
// menu buttons, the colour, the tool and its size, the panel buttons, the
// open documents, and at the right end the window buttons with the zoom.
// The full bar (the tray interface's) has every item; the pods interface's
// bar has no colour, size, settings or panel-toggling buttons, and its tool
// section holds only the tool button, which opens the floating tool picker.
// The bar is not a pane: it hears its buttons and the program's changes on
// the interface's data bus and refreshes its read-outs from them.
class CPV5MenuBar : public CPV3UIBaseObject, public CPopupMenuTarget {
public:
    static constexpr uint32_t kRootID = 155420;
    // The section widgets, in the root's user-data slots 0 to 5.
    static constexpr uint32_t kSectionIDs[] = {155423, 155435, 155440, 155424, 155425, 155426};
    enum ESection : int { kSectionMenus, kSectionColour, kSectionTool, kSectionPanels, kSectionDocuments, kSectionWindow };
    static constexpr int kSectionCount = 6, kAllSections = -1;
    // Templates and items.
    static constexpr uint32_t kMenuButtonTemplate = 155430, kMenuButtonLabel = 155431, kButtonTemplate = 155442,
                              kButtonIcon = 155421, kToolIconWidget = 155443, kSeparator = 155422,
                              kZoomGroup = 155445, kDocumentName = 155450, kDocumentCountText = 155452,
                              kReadoutText = 155432;
    // Buttons by control id (the icon's image id too, unless KeptIcon says otherwise).
    static constexpr int32_t kMenusButton = 109041, kColourButton = 155436, kSwatchButton = 150403,
                             kToolButton = 120145, kSettingsButton = 150397, kSizeReadout = 155441,
                             kFriendsButton = 160200, kMoveButton = 120162, kGuidesButton = 130064,
                             kUndoButton = 130059, kRedoButton = 130060, kLayersButton = 150402,
                             kRefsButton = 124230, kTraceButton = 150396, kStencilButton = 150395,
                             kDocumentsButton = 155451, kQuitButton = 130074, kWindowSizeButton = 130062,
                             kHideButton = 130061, kZoomReadout = 155448, kZoomInButton = 155447,
                             kZoomOutButton = 155446, kMoverButton = 130086;
    static constexpr uint32_t kToolIcons = 120145;
    // The colour button's parts: the ring round it, the current colour, and
    // the mark that shows while colours come from the tracing image.
    static constexpr uint32_t kColourFrame = 155437, kColourSwatch = 155438, kTraceIndicator = 155439;
    static constexpr uint8_t kSwatchTraced = 40, kSwatchShown = 255;
    static constexpr uint32_t kStrChannelNames = 3000000686u, kStrTraceNotice = 3000000284u;
    // The documents menu and its items.
    static constexpr uint32_t kDocumentsMenu = 155453, kFirstDocumentItem = 100, kLastDocumentItem = 110;
    // Prompts: their string ids, which the custom data key tells apart.
    static constexpr uint32_t kStrSizePrompt = 3000000128u, kStrZoomPrompt = 128040u,
                              kKeyPrompt = 3001000521u;
    static constexpr uint32_t kStrPercent = 3000000273u, kStrUntitled = 3000000534u,
                              kStrNoPane = 3000000216u, kStrPaneFailed = 3000000217u;
    // Label fitting and widths, in points.
    static constexpr float kMenuLabelSize = 16.0f, kMenuLabelSmallest = 13.0f, kNameSize = 14.0f,
                           kNameSmallest = 9.0f;
    static constexpr int kLabelMargin = 10, kNameMargin = 35, kHiddenColourGap = 5;
    // Below these window widths only the single menus button shows.
    static constexpr int kNarrowPods = 800, kNarrowTray = 1100;
    // A colour press held this long opens the floating colour picker.
    static constexpr int64_t kColourHoldMs = 200;
    // The size drag: its dead band, and 0.01 of size per 2 points.
    static constexpr int kDragDeadBand = 3;
    static constexpr int kMaxListedDocuments = 10, kManyDocuments = 100;
    static constexpr float kUndoOpacityOn = 255.0f, kUndoOpacityOff = 48.0f;
    static constexpr uint32_t kDarkBar = 0xF0303030u, kLightBar = 0xF0FFFFFFu;

    CPV5MenuBar();
    ~CPV5MenuBar() override;

    // Builds the bar in the root: 0, 6 without a root, 24 when a section
    // widget is missing. The full flag builds the colour and size items.
    int SetupRoot(CWidget* root, int full);
    // Refreshes every read-out and lays the bar out (no redraw). 0.
    int PrepareForShow();
    CWidget* Root() const { return m_pRoot; }
    int Full() const { return m_fFull; }
    CWidget* Section(int section) const;
    CPV2Control* GetControl(int32_t id) const;
    // Whether the pointer is one of the bar's controls.
    bool Owns(const void* control) const;
    // The bar's owner (the workbench, round the tray interface's bar) takes
    // the typed answers of the bar's size and zoom prompts in its place.
    void SetOwner(gCCmdTarget* owner) { m_pOwner = owner; }
    // A button whose presses and clicks go to the owner, at the bar's right
    // end showing the glyph of its id; null when it cannot be made.
    CPV5BorderlessButton* AddOwnerButton(int32_t id, const gCString& tip);
    CPV5BorderlessButton* ToolButton() const;

    // --- Layout ---
    int LayoutMenuBarSection(int section, int redraw);
    int LayoutMenuBar(int firstSection, int redraw);
    int SetMenuItemsVisible(int visible);
    int UpdateMenuBarForPanelStateChange(CPV5Pane* pane, int shown, int redraw);
    // Whether a window of that width shows the single menus button.
    static bool IsNarrow(int width, uint32_t uiMode);

    // --- Read-outs ---
    // The bar dark (any mode but 0) or light, its icons and texts the other way.
    int UpdateMenuBarForLightingModeChange(int mode, int redraw);
    int UpdateToolSize(float size, int redraw);
    int UpdateZoomLevel(float zoom, int redraw);
    int UpdateUndoRedoButtons(int redraw);
    int UpdateMDICount(int32_t count, int redraw);
    int UpdateMDIItem(int keepText, int redraw);
    int UpdateSelectedTool(int32_t toolCommand, int redraw);
    int UpdateMenuButtonHighlights(int32_t controlID, int redraw);
    // The colour button shows the colour (the current one when null) and
    // tells its channels in its tooltip.
    int UpdateColour(const CPixel* colour, int redraw);
    // The tracing mark shows, and the colour fades, while automatic tracing
    // (the current setting when null) is on with a tracing image loaded.
    int UpdateTraceIndicator(const int32_t* autoTrace, int redraw);
    // Every control takes the interface's tint.
    int UpdateMenuBarStyle();
    // "Red: 255, Green: 128, Blue: 0" with the channel names of the string table.
    gCString ColourTip(CPixel colour) const;
    // "13%" for 0.125 (the percent text is the string's), "-" at 100 documents.
    static gCString PercentText(float value);
    static gCString CountText(int32_t count);

    // --- Input ---
    int HandleButtonDown(CPV2Control* control);
    int HandleButtonClick(CPV2Control* control);
    int HandlePromptAnswer(CPV5Pane* prompt, const gCString& text);
    int DoSizeDrag(CPV2Control* control);
    int ShowPopupPanel(int32_t buttonID);
    int DoMDIMenu(CPV2Control* control);
    // The documents menu for these names (the active one first): its list
    // and request, with the parts asked for: the names, the documents panel's
    // item and its tick; the file commands always.
    enum EMenuParts : int { kMenuNames = 1, kMenuPanelItem = 2, kMenuPanelTicked = 4 };
    static int FillDocumentsMenu(CTextList& list, CPV3MenuInfo& info, const gCArray<gCString>& names, int parts);
    // Pops the documents menu up. What it greyed for a lone painting holds
    // for that popup only, not for File ▸ Close once a second one opens.
    static int PopDocumentsMenu(const CPV3MenuInfo& info, CPopupMenuTarget* target);
    // The size a drag reaches from the start size at dx points past the reference.
    static float DraggedSize(float start, int dx);
    // A whole number typed into a prompt, blanks round it allowed: false for any other text.
    static bool TypedInteger(const gCString& text, int32_t& value);
    // A typed size or zoom as the program takes it (clamped, in hundredths).
    static float TypedSize(int32_t typed);
    static float TypedZoom(int32_t typed);
    static int32_t PanelIDForPodButtonID(int32_t buttonID);
    static int32_t PodButtonIDForPanelID(int32_t panelID);

    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using CPV3UIBaseObject::ProcessData;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

private:
    // --- Building ---
    CPV5BorderlessButton* Bind(CWidget* widget, int32_t id, gCCmdTarget* target = nullptr);
    CWidget* NewIconWidget(int32_t id, CWidget* section, int x);
    static void ShowGlyph(CWidget* button, int32_t imageID);
    // The widget's colour; a shape is drawn again in it.
    static void Recolour(CWidget* widget, CPixel colour);
    CPV5BorderlessButton* GetMenuBarButton(int32_t id, CWidget* section, int x, const gCString& tip);
    CWidget* AddSeparator(CWidget* section, uint32_t id, int x);
    int AddMenuButtons(CWidget* section);
    int AddMenuButton(CWidget* section, const gCString& text, int32_t id, int x);
    int AddColourItems(CWidget* section);
    int AddToolItems(CWidget* section);
    int AddPanelButtons(CWidget* section);
    int AddDocumentItems(CWidget* section);
    int AddWindowItems(CWidget* section);
    // --- Layout ---
    int PlaceVisibleChildren(CWidget* section, int hiddenGap, uint32_t keepID);
    int LayoutMenuButtons(CWidget* section);
    int FitDocumentName(CTxWidget* name);
    // The label's text width at its current size, in interface units.
    static int TextUIWidth(CTxWidget* label);
    // --- Input ---
    int OpenMenu(CPV2Control* button);
    int PressColour(CPV2Control* button);
    int ShowPrompt(uint32_t promptID, const gCString& initial);
    int SetZoomFromPrompt(float zoom);
    int RunCommand(uint32_t command, int64_t argument);

    static int Heart(void* user, CWidget* widget);
    void ShowHover();
    static bool ShiftHeld();
    // Bit 0: undo can run, bit 1: redo can.
    int32_t UndoState() const;

    CWidget* m_pRoot = nullptr; // the owner's
    gCCmdTarget* m_pOwner = nullptr;
    std::weak_ptr<int> m_RootLife;
    int32_t m_nLightingMode = 0;
    int32_t m_nHighlighted = -1; // the button held dimmed while its menu is up
    int32_t m_fMoveTool = 0;
    int32_t m_nUndoState = -1;  // as the buttons show it
    gCArray<CPV2Control*> m_aControls; // owned
    CTxWidget* m_pDocumentCount = nullptr;
    int32_t m_fFull = 0;
    // The colour tooltip's labels, before each channel's value.
    gCString m_strRedLabel, m_strGreenLabel, m_strBlueLabel;
};
