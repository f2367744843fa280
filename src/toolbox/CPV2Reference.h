#pragma once
#include "base/gCGeometry.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "brushes/CCloneReference.h"
#include "raster/CImage.h"
#include "toolbox/CRefDisplay.h"
#include "toolbox/CRefGeometry.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CCoWidget;
class CDocument;
class CRefPanelHost;
class CScrapReference;
class CImWidget;
class CTxWidget;
struct CRefBlock;

// A reference image window: a picture pinned in a white frame that floats
// above the main window in a palette window of its own, with a tray of a
// name and buttons under it, the whole window turned by its tilt. The user
// moves it by the image, resizes it by its corners, turns it by its edges or
// a trackpad pinch, pans (Shift or the pan button) and zooms (Ctrl or the zoom
// button) its picture, picks colours from it with the sampler tool or Alt,
// lays the painting's grid over it and removes it from its menu. It belongs
// to one painting and shows only while that painting is the active one.
// A scrap window frames a scratch canvas the user paints on, with an undo
// of its own, and a view window frames the painting itself, panned and
// zoomed on its own, to paint in as in the main view: the panel of their
// kind (CScrapReference, CSubCanvasReference) is their picture and takes
// the presses on it.
class CPV2Reference : public CPV5Pane, public CCloneReference {
public:
    static constexpr int32_t kPanelID = 100900;
    enum EWidget : uint32_t {
        kPin = 100901,
        kImageArea = 100903,
        kTray = 151032,
        kPanButton = 151036,
        kZoomButton = 151037,
        kMenuButton = 151038,
        kNameLabel = 151060,
    };
    // The kinds: a picture, a scrap window, a view of the painting.
    enum EKind : int32_t { kKindImage = 0, kKindScrap = 1, kKindView = 2 };
    static constexpr int32_t kMenuID = 100905;
    // The popup menu's items.
    enum EItem : uint32_t {
        kItemDefaultSize = 3000000313u,
        kItemRemove = 3000000314u,
        kItemMakeTracing = 3000000315u,
        kItemResetView = 3000000316u,
        kItemShowHide = 3000000317u,
        kItemAddToToolbox = 3000000727u,
        kItemGrid = 3000000820u,
    };
    // The message when the picture cannot become the tracing image.
    static constexpr uint32_t kStrNotTraced = 3000000248u;
    enum EData : int {
        kDataVisibility = int(0xFF0010C7), // UI: a window was shown (1) or hidden (0)
        kDataChanged = int(0xFF0010C4),    // backbone: a window's geometry or picture changed
        kDataRemove = int(0xFF0010C0),     // UI: remove the window
        kDataActiveCanvas = int(0xFF00114C),
        kDataCurrentTool = int(0xFF00003B),
        kDataPrimaryRGB = int(0xFF001193),
        // backbone: the active painting's tracing image, its file's name and whether it shows
        kDataTracingImage = int(0xFF00002D),
        kDataTracingName = int(0xFF000037),
        kDataTracingShown = int(0xFF00002E),
    };
    static constexpr int32_t kSamplerTool = 4909;
    static constexpr int kTrayHeight = 30;

    // What a new window is made from: an image file's stream, a stored
    // block, or an image in memory (taken over); the made window is written back.
    struct SCreate {
        gCStream* pStream = nullptr;
        CRefBlock* pBlock = nullptr;
        CImage* pImage = nullptr;
        CDocument* pDocument = nullptr;
        gCString sName;
        int32_t nKind = kKindImage;
        CCanvas* pCanvas = nullptr; // the painting's canvas a view window shows
        CPV2Reference* pMade = nullptr;
    };

    CPV2Reference();
    ~CPV2Reference() override;

    CDocument* Document() const { return m_pDocument; }
    uint64_t DocumentID() const { return m_nDocumentID; }
    // The painting the window belongs to (set as it is made).
    void SetDocument(CDocument* document, uint64_t id) { m_pDocument = document, m_nDocumentID = id; }
    const gCString& Name() const { return m_csName; }
    uint32_t UID() const { return m_nUID; }
    uint32_t LastUID() const { return m_nLastUID; }
    int32_t Kind() const { return m_nKind; }
    int32_t Shown() const { return m_fShown; }
    const CRefGeometry& View() const { return m_View; }
    // What the window shows: its picture, or its panel's (a scratch
    // canvas's or the painting's image, which the window does not own).
    CImage* SourceImage() const;
    CScrapReference* Panel() const { return m_pPanel.get(); }
    CImage* DisplayImage() const;
    CRefGrid* Grid() const { return m_pGrid.get(); }

    // The user's choice of visibility (kept while the painting is inactive).
    int SetRefVisibility(int visible, int animate);
    // Shown while its painting is the active one and the user left it shown.
    int ChangeMDIState(int active);
    // Writes the window's block: 0, 5 before it is built, or a write's code.
    int SaveData(gCStream& stream);
    // The thumbnail of the display image fitted into the target.
    int GetThumbnail(CImage& target);
    // The zoom and offset back to the whole image.
    int ResetView();
    // Opens the window's menu at the anchor (null: the pointer).
    int DoReferencePopupMenu(CWidget* anchor);
    // Sends the window to the chat contact (0: the one the chat has chosen);
    // without one the user is told. 0, or the write's or the sending's code.
    int SendAssetToChatContact(uint32_t contact);
    // A friend's window ('refr': one record {uint32 tag, int64 length,
    // payload}) opens its picture in a new window of the active painting:
    // 0, also for a scrap or view window's record, which is passed over;
    // 17 for a record beyond the bytes; the block's code; 6 without a
    // painting or the manager.
    static int UseAsset(gCStream& bytes, const gCFRef& file, int32_t friendID);
    // The picture becomes the active painting's tracing image and shows;
    // a failure is shown. 0 or its code.
    int MakeTracingImage();
    // Draws the display image again and shows it: 0 or the drawing's code.
    int RebuildAndShow();
    // --- Script recording and replay (CPV2ReferenceScript.cpp) ---
    // The window's centre as fractions of the main window's width and height.
    gCRPoint RelativeLocation() const;
    // While a script records: the window's place and picture as they now are.
    void ScriptChange();
    void ScriptVisibility() const;
    // A recorded place played back: the picture's zoom, rotation and pan,
    // the image area's size (frames below 120 follow the image's aspect)
    // and the window's place on the main window. 0 or the resize's code.
    int UpdateFromScript(const struct SRefImageEvent& event);

    // A trackpad pinch on the frame: it turns the window, scales its frame
    // (each side 120..1000, the aspect kept) and moves it with the fingers.
    int Pinch(const CGestureData& gesture, EGestureState state);

    // As the clone brush's source.
    CCanvas* ReferenceCanvas() override;
    CImage* ReferenceImage() override;
    bool MarkerPoint(gCRPoint pixel, gCPoint& point) override;

protected:
    CWidget* ConstructLocalRoot(float scale) override;
    int SetupComplete() override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int DoPostShowOperations() override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

private:
    friend class CRefPanelHost;
    // --- A scrap or view window's panel (CPV2ReferencePanel.cpp) ---
    int TakePanel(SCreate& create);
    void TakeStored(const CRefBlock& block);
    // The mouse on the frame of a window with a panel: presses on the
    // picture paint, others act as on a picture window.
    static int PanelDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PanelUp(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PanelMove(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PanelBeat(void* user, CWidget* widget);
    int FrameAction();
    bool FrameToPicture(gCPoint framePixel, gCRPoint& picture) const;
    void ShowPictureArea(const gCRect& area, int redraw);
    int SavePanel(CRefBlock& block);

    int Prepare(SCreate& create, uint32_t a, uint32_t b, uint32_t c);
    int TakeSource(SCreate& create);
    int BuildWidgets();
    int BuildTray(float width);
    struct STrayButton {
        uint32_t id;
        const char* caption;
    };
    // The tray's buttons, left to right, by the window's kind.
    std::vector<STrayButton> TrayButtons() const;
    int BuildPin();
    gCRPoint FirstLocation() const;
    void ShowPalette(bool show);
    // The content drawn turned by the window's rotation.
    void ApplyRotation();
    static void KeepKeyboardOnMain();
    // The frame takes the size (interface units) and the picture follows.
    int Resize(gCPoint frame);
    gCPoint FrameSize() const;
    gCRPoint PointerInFrame() const;
    // The mouse on the frame: which part was pressed decides.
    static int FrameClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int FrameRightClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // The pin at the frame's top: a left drag moves the window.
    static int PinClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int FrameGesture(void* user, CWidget* widget, CWidget*& taker, const gCPoint& point,
                            const CGestureData& gesture, EGestureState state);
    // A right press: a click opens the menu, a drag moves the window.
    int PopupClick();
    int ResizeLoop();
    // A drag on an edge turns the window.
    int TurnLoop();
    int ContentLoop(bool zoom);
    int MoveLoop();
    int SampleLoop();
    int Sample(CImage& image, const gCRPoint& framePoint);
    // The menu of the text list at the anchor (null: the pointer), with the items ticked and greyed.
    int ShowMenu(int32_t textList, const std::vector<int64_t>& ticked, const std::vector<int64_t>& disabled,
                 CWidget* anchor);
    void Changed();

    int32_t m_nKind = 0;
    gCString m_csName;
    CRefGeometry m_View;
    float m_rBaseRotation = 0;
    gCPoint m_ptSize{CRefGeometry::kDefaultSide, CRefGeometry::kDefaultSide};
    gCPoint m_ptStartSize{CRefGeometry::kDefaultSide, CRefGeometry::kDefaultSide};
    gCRPoint m_rptLocation{0.25f, 0.25f};
    std::unique_ptr<CImage> m_pSourceImage;
    std::unique_ptr<gCMemFile> m_pSourceFileData;
    uint32_t m_nUID = 0;
    uint32_t m_nLastUID = 0;
    int32_t m_fShown = 0;
    int32_t m_fActive = 1;
    CDocument* m_pDocument = nullptr;
    uint64_t m_nDocumentID = 0;
    std::unique_ptr<CRefGrid> m_pGrid;
    std::unique_ptr<CRefPanelHost> m_pHost;
    std::unique_ptr<CScrapReference> m_pPanel;
    CCoWidget* m_pFrame = nullptr;
    CImWidget* m_pImageWidget = nullptr;
    CWidget* m_pTray = nullptr;
    CWidget* m_pPin = nullptr;
    // Where a pinch started: the rotation, the frame's size, the window's
    // client area on the desktop and the fingers' last offset.
    struct SPinch {
        float rRotation = 0;
        gCPoint ptFrame;
        gCRect rcWindow{0, 0, 0, 0};
        gCRPoint ptOffset;
    } m_Pinch;

    static inline uint32_t m_nNextRefUID = 1;
};
