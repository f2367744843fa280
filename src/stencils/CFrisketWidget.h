#pragma once
#include "base/CTimeStep.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "documents/CFrisketBase.h"
#include "stencils/CStencilRaster.h"
#include "ui/CPV3MenuManager.h"
#include "widgets/CImWidget.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3MenuTree;

class CCanvas;
class CImage8;
class CImNav;
class CPV6FrisketWidgetRulerCharArray;
class CImage16;
class gCMemFile;
class gCStream;
class CPV3FrisketManager;
class CStencilView;
class CWidgetEffectFrisketShadow;

// One stencil: a shape floating over the canvas of one painting that hides
// the paint of strokes passing over it (modes 0 and 1) and whose edges
// guide strokes (modes 1 and 2). It is a widget over the canvas showing its
// shape in the mode's colour; its place is kept in canvas pixels (centre
// relative to the canvas centre), so it follows the view.
class CFrisketWidget : public CImWidget, public CFrisketBase, public CPopupMenuTarget {
public:
    enum EKind : int32_t { kKindNone = -1, kKindImage = 0, kKindRuler = 1, kKindCircle = 2 };
    enum EMode : int32_t { kModeMask = 0, kModeMaskAndGuide = 1, kModeGuide = 2 };
    static constexpr uint32_t kWidgetID = 0x6672736B; // 'frsk'
    static constexpr float kMinAspect = 0.1f, kMaxAspect = 10.0f;
    static constexpr float kDefaultRulerLength = 350.0f;
    // Pyramid levels stop below this side.
    static constexpr int32_t kSmallestLevelSide = 8;
    static constexpr float kMinRulerLength = 10, kMaxRulerLength = 10000;
    static constexpr float kMaxScale = 100;
    // The units a ruler's edges count in (0 .. 4).
    static constexpr int32_t kLastUnit = 4;
    // The records of the stored block (inside kStencilBlock).
    enum ETag : uint32_t {
        kTagScale = 0xFF003801, kTagRotation, kTagPin, kTagPosition, kTagFlipX, kTagFlipY, kTagInvert, kTagKind,
        kTagMode, kTagRulerLength, kTagUnitA, kTagUnitB, kTagMask, kTagVisible, kTagAspect, kTagName, kTagUniqueID,
    };

    // The stencil's menu (a ruler's adds the units of its two edges) and its items.
    enum EMenu : int32_t { kMenuStencil = 0xC800, kMenuRuler = 0xC801, kMenuUnitsA = 0xC802, kMenuUnitsB = 0xC803 };
    enum EMenuItem : uint32_t {
        kItemRemove = 3000000349u, kItemMaskAndGuide = 3000000350u, kItemMask = 3000000351u, kItemGuide = 3000000352u,
        kItemFlipX = 3000000353u, kItemFlipY = 3000000354u, kItemInvert = 3000000355u, kItemAddToLibrary = 3000000356u,
        kItemHide = 3000000359u, kItemResetScale = 3000000361u, kItemCentrePin = 3000000362u,
        kItemRotation = 3000000363u, kItemAddToToolbox = 3000000727u,
    };

    CFrisketWidget();
    ~CFrisketWidget() override;

    // --- Content ---
    // The mask (0 clear .. 255 covering) becomes the source and its pyramid
    // is built; the kind becomes image. 0, 6 for no mask, 5 for memory.
    int SetImage(std::unique_ptr<CImage8> mask);
    // Rulers and circles; -1 and 0 give 6 (image stencils come from SetImage).
    int SetType(int32_t kind);
    int32_t Type() const { return m_nType; }
    int32_t LevelCount() const { return int32_t(m_aSourceImages.size()); }
    const std::vector<std::unique_ptr<CImage8>>& Levels() const { return m_aSourceImages; }

    // --- Mode ---
    void SetModeBase(int32_t mode);
    int SetMode(int32_t mode, int redraw);
    int32_t Mode() const { return m_nMode; }
    bool Masks() const { return m_nMode == kModeMask || m_nMode == kModeMaskAndGuide; }
    bool Guides() const { return m_nMode == kModeMaskAndGuide || m_nMode == kModeGuide; }
    // The mode's colour (0xAARRGGBB) and resting opacity.
    uint32_t ModeColour() const { return m_nColour; }
    int32_t FullOpacity() const { return m_nFullOpacity; }

    // --- Transform ---
    int SetRotation(float turns, int aboutPin, int rebuild);
    int SetScale(float scale, int aboutPin, int rebuild);
    int SetAspect(float aspect, int rebuild);
    int SetPin(gCRPoint offset, int rebuild);
    int SetOrigin(gCRPoint position, int rebuild);
    int SetRulerLength(float length, int rebuild);
    int SetFlipX(int flip, int rebuild);
    int SetFlipY(int flip, int rebuild);
    int SetInvert(int invert, int rebuild);
    float Rotation() const { return m_rRotation; }
    float Scale() const { return m_rScale; }
    float Aspect() const { return m_rAspect; }
    gCRPoint Pin() const { return m_ptPinOffset; }
    gCRPoint Position() const { return m_ptPosition; }
    float RulerLength() const { return m_rRulerLength; }
    int32_t FlipX() const { return m_fFlipX; }
    int32_t FlipY() const { return m_fFlipY; }
    int32_t Invert() const { return m_fInvert; }
    // The smallest scale: an image stencil stays at least 20 canvas pixels long.
    float MinScale() const;

    // --- Ownership ---
    void SetManager(CPV3FrisketManager* manager) { m_pManager = manager; }
    CPV3FrisketManager* Manager() const { return m_pManager; }
    // The canvas of the painting the stencil belongs to.
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CCanvas* Canvas() const { return m_pCanvas; }
    uint32_t UniqueID() const { return m_nUniqueID; }
    void SetName(const gCString& name) { m_csName = name; }
    const gCString& Name() const { return m_csName; }
    int32_t Shown() const { return m_fShown; }
    void SetShown(int32_t shown) { m_fShown = shown; }
    int32_t UnitA() const { return m_nUnitA; }
    int32_t UnitB() const { return m_nUnitB; }
    void SetUnits(int32_t a, int32_t b) { m_nUnitA = a, m_nUnitB = b, MarkRebuild(); }
    // The visibility a stored block gave (1 when none did); the unique id
    // it was saved with (-1 when it came from no block).
    int32_t LoadedVisible() const { return m_fLoadedVisible; }
    void SetLoadedVisible(int32_t visible) { m_fLoadedVisible = visible; }
    int64_t LoadedUniqueID() const { return m_nLoadedUniqueID; }

    // --- The menu ---
    int32_t MenuID() const { return m_nType == kKindRuler ? kMenuRuler : kMenuStencil; }
    // The item of a unit (0 .. 3) of the first or the second ruler edge; 0 for others.
    static uint32_t UnitItem(int32_t edge, int32_t unit);
    // The items shown ticked (hidden, the mode, a ruler's units) and greyed
    // out (what a ruler cannot do).
    void MenuStates(std::vector<int32_t>& ticked, std::vector<int32_t>& disabled) const;
    // The stencil's menu with its states and the submenu of the online
    // friends to send it to; false without its list.
    bool BuildMenu(CPV3MenuTree& tree, CPV3MenuInfo& info) const;
    // Carries out a choice of the stencil's menu through its manager:
    // kErrHandled when the item is the stencil's, else 0.
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override
    {
        return HandlePopupSelection(menuID, itemID);
    }

    // --- The stored block ---
    // Writes the block kStencilBlock; the mask's level 0 goes in as a PNG
    // with withImage set (never for rulers): 0 or the first failing code.
    int SaveData(gCStream& stream, int withImage) override;
    // Reads a block (or the records inside one) of that many bytes; every
    // value is brought into its range, and a record reaching past the
    // stream gives 17. A mask that does not decode is dropped.
    int LoadData(gCStream& stream, int64_t length) override;

    // --- What the undo of stencils asks of a stencil ---
    uint32_t FrisketID() const override { return m_nUniqueID; }
    void SetFrisketID(uint32_t id) override { m_nUniqueID = id; }
    void BoostPin() override {}
    int IsShown() const override { return m_fShown; }
    void ShowWidget(int show) override { SetVisibility(show ? 1 : 0, 0); }

    // --- Geometry ---
    // Length and thickness in canvas pixels at a view zoom (rulers keep
    // their on-screen minimum sizes): 0 x 0 for circles and unset kinds.
    gCRPoint SizeInCanvas(float zoom) const;
    // The bounding rectangle in canvas pixels, rotation included, with a
    // 2-pixel margin.
    gCRect ClientAreaInCanvas() const;
    // Adds the stencil's coverage into the stencil byte (the low byte) of
    // the canvas mask over the rectangle (canvas pixels), never lowering
    // it: 0, or 5 when the mask cannot be opened.
    int CreateMask(CImage16* mask, gCRect rect) const;
    // The first stencil over a cleared area: the stencil byte over the part
    // of the rectangle an image stencil may cover becomes its coverage,
    // whatever it held, sparing a pass that clears it; written gets that
    // part. Other kinds write nothing (written empty). 0, or 5.
    int ReplaceMask(CImage16* mask, gCRect rect, gCRect& written) const;
    // The bar of a ruler, or the sampling of an image stencil, in a grid
    // of zoom grid pixels per canvas pixel, turned by the view's turns,
    // with its centre at the point.
    CStencilRaster::SBar BarIn(gCRPoint centre, float zoom, float turns) const;
    CStencilRaster::SImage ImageIn(gCRPoint centre, float zoom, float turns) const;

    // Places the widget over its shape in the window and redraws its image
    // when the shape changed: 0, or 5 when the image cannot be drawn.
    int RebuildContents(int redraw) override;
    // Whether the image shows the stencil as it is now (no change since it was drawn).
    bool ShownImageCurrent() const { return m_fRebuild == 0; }
    // Draws the shape into the image (window pixels from the corner).
    int MakeSourceImage(CImage& image, const CStencilView& view, gCPoint corner) const;
    // A ruler's marks, numbers and unit names over its bar in the image
    // (its centre in image pixels); without a font only the marks: 0.
    int DrawGraduations(CImNav& nav, gCRPoint centre, const CStencilView& view) const;
    // The ridged caps over a ruler's grips, the last 12 interface units of
    // each end, centred across the bar: 0, or 5 when a cap cannot be drawn.
    int DrawEndCaps(CImNav& nav, gCRPoint centre, const CStencilView& view) const;
    // A glyph centred on the point with its x axis along the direction; it
    // darkens the image by its coverage (black where it fully covers) and
    // keeps the image's alpha.
    static int RenderImage(CImNav& nav, const CImage8& glyph, gCRPoint centre, gCRPoint dir);
    // A number's digits and points laid along the direction, centred on the point.
    static int RenderText(const char* text, gCRPoint centre, gCRPoint dir, CImNav& nav,
                          const CPV6FrisketWidgetRulerCharArray& glyphs);
    // Gives the stencil its drop shadow (once it is in the widget tree): 0 or 5.
    int AttachShadow();
    // The drop shadow under the stencil; null before AttachShadow.
    CWidgetEffectFrisketShadow* ShadowEffect() const;
    // The quick shadow while the stencil is dragged, turned or scaled, the
    // full one at rest: 0, or the code of the shadow's rebuild.
    int SetDragShadow(int dragging, int redraw);
    // Brings the stencil to the front; with animate it flashes fully opaque
    // and settles to its mode's opacity within a second, else it takes
    // that opacity at once.
    void MakeActive(int animate);
    // Drives the flash: 0.
    int Heartbeat() override;
    // Takes the widget (and so the stencil) out of its parent, which deletes it.
    int DeleteMe(int redraw) override;

private:
    // The rectangle in window pixels that the shape covers at the view, with
    // a margin, limited to 200 pixels around the canvas widget.
    gCRect FrameIn(const CStencilView& view) const;
    int BuildPyramid();
    // Lights an image stencil's drawn coverage (alpha and low 16 bits) and
    // colours it: 0, or 5 when memory runs out.
    int Emboss(CImNav& nav) const;
    void MarkRebuild() { m_fRebuild = 1; }
    int ReadRecord(gCStream& stream, uint32_t tag, int64_t length);
    int ReadMask(gCMemFile& png);
    // Brings what a block gave into the ranges the setters keep.
    void ClampLoaded();

    CPV3FrisketManager* m_pManager = nullptr;
    std::vector<std::unique_ptr<CImage8>> m_aSourceImages;
    int32_t m_fRebuild = 1;
    float m_rScale = 1.0f;
    float m_rRotation = 0;
    gCRPoint m_ptPinOffset{0, 0};
    gCRPoint m_ptPosition{0, 0};
    gCRect m_rcSource;
    float m_rAspect = 1.0f;
    int32_t m_fFlipX = 0;
    int32_t m_fFlipY = 0;
    int32_t m_fInvert = 0;
    int32_t m_nFullOpacity = 180;
    uint32_t m_nColour = 0xFFFF0909u;
    int32_t m_nType = kKindNone;
    int32_t m_nMode = kModeMask;
    float m_rRulerLength = kDefaultRulerLength;
    uint32_t m_nUniqueID = 0;
    gCString m_csName;
    int32_t m_fShown = 0;
    int32_t m_nUnitA = 0;
    int32_t m_nUnitB = 0;
    int32_t m_fLoadedVisible = 1;
    int64_t m_nLoadedUniqueID = -1;
    CCanvas* m_pCanvas = nullptr;
    // The stencil's opacity while it flashes.
    CTimeStep m_tsOpacity{180, 180, 0, 0, 0};
    static inline uint32_t m_nFrisketIDSeed = 1;
};
