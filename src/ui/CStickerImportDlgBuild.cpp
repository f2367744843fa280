// The importer's widgets, built in code once: the window with its title,
// the preview under the grid overlay, a row per image slot (path box and
// load button), the two count fields and the OK, Cancel and Load Sheet
// buttons.
#include "ui/CStickerImportDlg.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFolderRef.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "stickers/CStickerManager.h"
#include "ui/CShinyButtonFace.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CWidgetEffectShadow.h"

namespace {

// The layout, in interface units.
constexpr float kWidth = 660, kHeight = 380, kTitleHeight = 20;
// The preview spans 22 to 322 across and 40 to 340 down in the window. The overlay reaches 22
// units further on each side, so it starts at x 0 and y 18, and the grid lines can run past the
// picture's edges.
constexpr float kPreviewLeft = 22, kPreviewTop = 40, kPreviewSide = 300, kOverlayMargin = 22;
constexpr float kRowStep = 22, kPathWidth = 216, kRowHeight = 20, kGroupGap = 16;
constexpr float kCountWidth = 40, kCountGap = 7, kLabelWidth = 90;

// A shiny button's look, and the pressed one.
struct SShinyLook {
    float radius;
    float depth;
    uint32_t colour;
    float fontSize;
};
constexpr SShinyLook kSlotLook{8.0f, 2.5f, 0xFF8080FF, 10};
constexpr SShinyLook kOKLook{18.0f, 4.0f, 0xFF70FF70, 14};
constexpr SShinyLook kCancelLook{18.0f, 4.0f, 0xFFFF7070, 14};
constexpr SShinyLook kSheetLook{18.0f, 4.0f, 0xFF8080FF, 14};

// Null when the label could not be placed, which each caller turns into a failure of its build
// step. Labels are set inactive and get id 0, so one that has to be found later needs its id set
// afterwards, as BuildRows does.
CTxWidget* PlaceLabel(CWidget* parent, const gCString& text, float x, float y, float w, float h, float size)
{
    CTxWidget* label = PlaceTextLabel(parent, 0, text, x, y, w, h, size);
    if (label)
        label->SetActive(0);
    return label;
}

// A shadow under the widget: its radius, offset and opacity.
bool AddShadow(CWidget& widget, float radius, int32_t offset, int32_t opacity)
{
    auto shadow = std::make_unique<CWidgetEffectShadow>();
    shadow->ShadowRadius(radius, 0);
    (void)shadow->ShadowOffset(gCPoint{offset, offset}, 0);
    (void)shadow->SetOpacity(opacity, 0);
    // The widget takes the shadow over only when the call succeeds. Until then the unique_ptr owns
    // it, so a refused effect is freed here, and releasing any earlier would leak it.
    if (widget.AddEffectU(shadow.get(), 0, 0) != kErrNone)
        return false;
    (void)shadow.release();
    return true;
}

} // namespace

// Also answers 0 without building when there is no backdrop, so success alone does not mean that a
// window exists; Root() tells.
int CStickerImportDlg::SetupRoot()
{
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->MainBackdrop() : nullptr;
    if (!backdrop || Root())
        return kErrNone;
    // Centres the window in whole units: a backdrop of 1024 by 768 gives 182 and 194. On a
    // backdrop smaller than the window the place is held at 0, so that the title bar stays
    // reachable.
    const float left = float(std::max(0, (backdrop->UIWidth() - int(kWidth)) / 2));
    const float top = float(std::max(0, (backdrop->UIHeight() - int(kHeight)) / 2));
    auto* root = PlaceRoundedBox(backdrop, kRoot, left, top, kWidth, kHeight, 6, CPixel(0xFFB0B0B0), 0xFF000000);
    if (!root)
        return kErrCreateObject;
    m_pRoot = root;
    // m_pRoot is a bare pointer to a widget the backdrop holds. Root() answers it only while this
    // token lives, so the token has to be set before the steps below that go through Root(), such
    // as SetPreviewBlank and DrawGrid.
    m_RootLife = root->LifeToken();
    // Until every part stands, the window is not shown.
    (void)root->SetVisibility(0, 0);
    const float R = kPreviewLeft + kPreviewSide, B = kPreviewTop + kPreviewSide;
    // The first step that fails stops the rest. The rows start at x 342, y 40, right of the
    // preview, and the count fields at y 350, just below it.
    if (BuildFrame(*root) != kErrNone || BuildRows(*root, R + 20, kPreviewTop) != kErrNone ||
        BuildCounts(*root, B + 10) != kErrNone || BuildButtons(*root, kWidth) != kErrNone) {
        (void)backdrop->RemoveChild(root, 0);
        // With the pointer cleared Root() answers null whatever the token says, so a later call
        // builds the window afresh.
        m_pRoot = nullptr;
        return kErrCreateObject;
    }
    (void)SetPreviewBlank(0);
    (void)DrawGrid();
    InitialFiles();
    return kErrNone;
}

int CStickerImportDlg::BuildFrame(CWidget& root)
{
    // The cast holds because SetupRoot passes the rounded box it has just placed; another kind of
    // widget must not be given here.
    auto& frame = static_cast<CRoRectWidget&>(root);
    (void)frame.SetBorderWidth(2.0f, 0, 0);
    (void)frame.SetTitleBarHeight(kTitleHeight, 0, 0);
    frame.SetResourceName(TextOf(u"Sticker Importer"));
    frame.EnableEvent(0xFFFFFFFFu, 0);
    frame.SetOpaqueThreshold(1);
    frame.SetCanGetFocus(1);
    // The handlers get this dialog as a bare pointer, here and on the boxes, buttons and fields,
    // so the dialog must outlive its widgets.
    frame.SetButtonDownL(&DragProc, this);
    auto shade = std::make_unique<CWidgetEffectGradient>();
    (void)shade->SetAngle(0.875f, 0);
    (void)shade->SetBlendMode(5, 0);
    (void)shade->SetOpacity(90, 0);
    if (!AddShadow(frame, 5, 3, 90) || frame.AddEffectB(shade.get(), 0, 0) != kErrNone)
        return kErrCreateObject;
    (void)shade.release();
    CTxWidget* title = PlaceLabel(&frame, AppString(kStrTitle), 20, 0, kWidth - 40, kTitleHeight, 12);
    // A preview that fails leaves the overlay null too, so the one check below covers both.
    auto* preview = PlaceWidget<CImWidget>(&frame, kPreview, kPreviewLeft, kPreviewTop, kPreviewSide, kPreviewSide);
    CWidget* overlay = preview ? PlaceWidget<CWidget>(&frame, kGrid, kPreviewLeft - kOverlayMargin,
                                                      kPreviewTop - kOverlayMargin, kPreviewSide + 2 * kOverlayMargin,
                                                      kPreviewSide + 2 * kOverlayMargin)
                               : nullptr;
    if (!title || !overlay)
        return kErrCreateObject;
    title->SetClientColour(CPixel(0xFF909090), 0);
    preview->SetResourceName(TextOf(u"Preview"));
    preview->SetActive(0);
    preview->SetClientColour(CPixel(0xFF404048), 0);
    overlay->SetActive(0);
    // A first value only, 22 to 322 by 40 to 340. SetPreviewBlank and UpdatePreview replace it
    // with a rectangle whose right and bottom are the last column and row, which is what DrawGrid
    // works from.
    m_rcPreview = gCRect{int32_t(kPreviewLeft), int32_t(kPreviewTop), int32_t(kPreviewLeft + kPreviewSide),
                         int32_t(kPreviewTop + kPreviewSide)};
    return kErrNone;
}

int CStickerImportDlg::BuildRows(CWidget& root, float x0, float top)
{
    float y = top;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Each group of four slots gets a heading line first. From y 40 the heading stands at 40
        // and slots 0 to 3 at 62, 84, 106 and 128; a second group has its heading at 166 and its
        // first slot at 188.
        if (slot % 4 == 0) {
            if (slot != 0)
                y += kGroupGap;
            if (!PlaceLabel(&root, AppString(slot ? kStrBase : kStrUpper), x0, y, kPathWidth, kRowHeight, 12))
                return kErrCreateObject;
            y += kRowStep;
        }
        CRoRectWidget* box = Pressable(
            PlaceRoundedBox(&root, kPathBox + uint32_t(slot), x0, y, kPathWidth, kRowHeight, 5, CPixel(0xFFA0A0A0)));
        // Stays null when the box failed, so the check on the text below also guards the use of
        // the box.
        CTxWidget* text = box ? PlaceLabel(box, gCString(), 5, 0, kPathWidth - 10, kRowHeight, 12) : nullptr;
        auto cutout = std::make_unique<CWidgetEffectCutout>();
        auto glow = std::make_unique<CWidgetEffectGlow>();
        if (!text || box->AddEffectO(cutout.get(), 0, 0) != kErrNone)
            return kErrCreateObject;
        (void)cutout.release();
        // The glow is there from the start at opacity 0. Highlight reaches it as the box's first
        // effect underneath and only changes its opacity, so no other effect may be added under
        // the box before it.
        glow->ShadowColour(CPixel(0xFFFFFF40), 0);
        glow->ShadowRadius(2, 0);
        (void)glow->SetOpacity(0, 0);
        if (box->AddEffectU(glow.get(), 0, 0) != kErrNone)
            return kErrCreateObject;
        (void)glow.release();
        text->SetResourceID(kPathText + uint32_t(slot));
        box->SetButtonDownL(&PathClick, this);
        // The button begins 4 units right of the path box, which is 216 wide: with x0 at 342 it
        // runs from 562 to 632.
        const gCRect place{int32_t(x0 + 220), int32_t(y), int32_t(x0 + 290), int32_t(y + kRowHeight)};
        // The slot is carried in the button's id, from which ButtonAction gets it back. The
        // caption depends on slot % 4 alone, so the same four names repeat in each group.
        if (SetupShiny(root, place, kSlotLook.radius, kSlotLook.depth, kLoadButton + uint32_t(slot),
                       AppString(kStrFirstKind + uint32_t(slot % 4)), kSlotLook.fontSize, CPixel(kSlotLook.colour)))
            return kErrCreateObject;
        y += kRowStep;
    }
    return kErrNone;
}

int CStickerImportDlg::BuildCounts(CWidget& root, float y)
{
    const float L = kPreviewLeft, R = kPreviewLeft + kPreviewSide;
    const struct {
        uint32_t id;
        const char16_t* prefix;
        uint32_t text;
        float x;
    } fields[] = {{kColumns, u"X: ", kStrColumns, L}, {kRows, u"Y: ", kStrRows, (L + R) / 2}};
    // The fields start from the grid the maker holds, so what is shown and what is cut agree from
    // the beginning.
    const gCPoint grid = m_Maker.Grid();
    for (const auto& field : fields) {
        CTxWidget* label = PlaceLabel(&root, TextOf(field.prefix) + AppString(field.text), field.x, y, kLabelWidth,
                                      kRowHeight, 12);
        // The box follows the width the label reports, so a longer translation pushes it right: a
        // label 60 wide at x 22 puts it at 89. The fallback width only keeps the sum valid, as no
        // box is placed without a label.
        const float boxX = field.x + float(label ? label->UIWidth() : int(kLabelWidth)) + kCountGap;
        CRoRectWidget* box = label ? PlaceRoundedBox(&root, 0, boxX, y, kCountWidth, kRowHeight, 5, CPixel(0xFFF0F0F0))
                                   : nullptr;
        auto* edit = box ? PlaceWidget<CTxEdWidget>(box, field.id, 5, 0, 30, kRowHeight) : nullptr;
        auto cutout = std::make_unique<CWidgetEffectCutout>();
        if (!edit || box->AddEffectO(cutout.get(), 0, 0) != kErrNone)
            return kErrCreateObject;
        (void)cutout.release();
        box->EnableEvent(0xFFFFFFFFu, 0);
        box->SetCanGetFocus(1);
        edit->SetFontPixelHeight(12, 0, 0);
        edit->Label().SetCentreSingleLineVertically(1, 0, 0);
        (void)edit->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
        edit->SetTextColour(CPixel(0xFF000000), 0);
        edit->SetNumeric(1, 0);
        // Three characters can be typed although counts end at 30; the limiting happens when the
        // count is taken, not while typing.
        edit->m_nMaxLength = 3;
        edit->m_pNotifyTarget = this;
        edit->EnableEvent(CWidget::kEventKey | CWidget::kEventLeftButton | CWidget::kEventMessage, 1);
        edit->SetCanGetFocus(1);
        // Catches the loss of the keyboard, which FieldMessage passes on to ProcessData.
        edit->SetMessage(&FieldMessage, this);
        ShowCount(field.id, field.id == kColumns ? grid.x : grid.y);
    }
    return kErrNone;
}

int CStickerImportDlg::BuildButtons(CWidget& root, float rootWidth)
{
    const float B = kPreviewTop + kPreviewSide, R = kPreviewLeft + kPreviewSide;
    const struct {
        uint32_t id;
        float left, right;
        const SShinyLook& look;
        uint32_t text;
    } buttons[] = {{kOK, rootWidth - 172, rootWidth - 100, kOKLook, kStrOK},
                   {kCancel, rootWidth - 94, rootWidth - 22, kCancelLook, kStrCancel},
                   {kLoadSheet, R + 20, R + 128, kSheetLook, kStrLoadSheet}};
    for (const auto& button : buttons) {
        // All three share the band from y 308 to 350. Load Sheet runs from x 342 to 450, OK from
        // 488 to 560 and Cancel from 566 to 638, which leaves the same 22 units at the right as
        // the preview has at the left.
        const gCRect place{int32_t(button.left), int32_t(B - 32), int32_t(button.right), int32_t(B + 10)};
        if (const int rc = SetupShiny(root, place, button.look.radius, button.look.depth, button.id,
                                      AppString(button.text), button.look.fontSize, CPixel(button.look.colour)))
            return rc;
    }
    return kErrNone;
}

int CStickerImportDlg::SetupShiny(CWidget& root, const gCRect& place, float radius, float depth, uint32_t id,
                                  const gCString& label, float fontSize, CPixel colour)
{
    const float w = float(place.right - place.left), h = float(place.bottom - place.top);
    // The widget is one unit larger than the place on every side, so a place from 562 to 632 gives
    // a widget at 561 that is 72 wide.
    auto* shiny = PlaceWidget<CShinyWidget>(&root, id, float(place.left - 1), float(place.top - 1), w + 2, h + 2);
    if (!shiny)
        return kErrCreateObject;
    // The face is drawn in device pixels at the button's place.
    const float scale = root.UIScale() > 0 ? root.UIScale() : 1.0f;
    // Each edge is rounded by itself, not the size: at scale 1.25 the edges 562 and 632 become 703
    // and 790, a face 87 pixels wide. A scale of 0 or less counts as 1.
    const gCRect pixels{RoundHalfAway(float(place.left) * scale), RoundHalfAway(float(place.top) * scale),
                        RoundHalfAway(float(place.right) * scale), RoundHalfAway(float(place.bottom) * scale)};
    std::unique_ptr<CImage> face = CShinyButtonFace::Make(pixels, radius * scale, colour);
    if (!face)
        return kErrOutOfMemory;
    shiny->SetBevelRadius(depth, 0);
    // The button owns the face only after a 0 from this call; on failure the unique_ptr frees it.
    if (const int rc = shiny->SetSourceImage(face.get(), 0))
        return rc;
    (void)face.release();
    shiny->SetOpaqueThreshold(128);
    CTxWidget* text = PlaceLabel(shiny, label, 0, 0, w + 2, h + 2, fontSize);
    // The shadow follows the depth: 2.5 gives an offset of 3, and 4 gives 4. TrackPress needs this
    // shadow as the first effect underneath and treats a button without one as not pressed.
    if (!text || !AddShadow(*shiny, depth, RoundHalfAway(depth), 180))
        return kErrCreateObject;
    (void)text->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    shiny->EnableEvent(CWidget::kEventLeftButton, 0);
    shiny->SetButtonDownL(&ShinyButtonDown, this);
    return kErrNone;
}

// The first sheet chooser suggests a name in the user's sticker folder.
void CStickerImportDlg::InitialFiles()
{
    // A folder that cannot be found is no failure of the build: m_SheetFile keeps its value and
    // the chooser merely lacks the suggested name.
    gCFolderRef stickers;
    if (CPV3FileLocationManager::GetUserFolderForID(kSheetLocation, &stickers, 1) == kErrNone)
        (void)stickers.GetFileRef(AppString(kStrDefaultFile) + AppString(kStrSuffix), m_SheetFile);
}
