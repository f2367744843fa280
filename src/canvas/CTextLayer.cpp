// The text layer: its embedded editor, the text box's place on the canvas
// and in the view, the gates every change passes, and the text's setters.
#include "canvas/CTextLayer.h"

#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CLayerPSText.h"
#include "canvas/CTextLayerScript.h"
#include "canvas/TextLayerRects.h"
#include "framework/CAppBase.h"
#include "text/CRichTextFontList.h"

using namespace textrects;

namespace {
// Rotation is kept in turns, so a quarter turn, 0.25, becomes about 1.5708 radians.
constexpr float kTwoPi = 6.2831855f;
// The font name of a settings request nobody answered.
constexpr const char* kFontNotFound = "Pictova3: Font Not Found";
} // namespace

float CTextLayer::m_rLoadScale = 1.0f;

CTextLayer::CTextLayer() : m_wndText(this)
{
    m_nLayerType = kText;
}

// The overlay manager outlives the layer, so it must let go of this one; an overlay attached to
// another object is left alone.
CTextLayer::~CTextLayer()
{
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current(); overlay && overlay->IsAttachedTo(this))
        overlay->DetachFrom(this, 1);
}

// SetPSTextInfo subtracts 0.5 to measure from the box's centre: in a box 200 wide, right alignment
// gives +100 and left gives -100. Unknown values count as left.
float CTextLayer::AnchorFraction(int32_t alignment)
{
    switch (alignment) {
    case CRichText::eCentre: return 0.5f;
    case CRichText::eRight:
    case 4: return 1.0f;
    default: return 0.0f;
    }
}

// --- Geometry ---

gCPoint CTextLayer::BoxSize() const
{
    return gCPoint{m_wndText.Width(), m_wndText.Height()};
}

gCPoint CTextLayer::CanvasSize() const
{
    const gCPoint size = Size();
    // The canvas size stands in only when both dimensions are 0. Without a canvas the zero size is
    // returned.
    if ((size.x == 0 && size.y == 0) && m_pCanvas)
        return gCPoint{m_pCanvas->Width(), m_pCanvas->Height()};
    return size;
}

// Turns the point about the box's centre, then moves that centre to the canvas centre plus the
// offset. With a 100 by 40 box, a 400 by 300 canvas, no offset and rotation 0.25, box point (100,
// 20) lands on (200, 100): a positive rotation is counter-clockwise on screen.
gCRPoint CTextLayer::BoxToCanvas(gCRPoint q) const
{
    const gCPoint box = BoxSize(), canvas = CanvasSize();
    const float dx = q.x - float(box.x) / 2, dy = q.y - float(box.y) / 2;
    const float a = -kTwoPi * Rotation(), c = std::cos(a), s = std::sin(a);
    return gCRPoint{float(canvas.x) / 2 + Offset().x + dx * c - dy * s,
                    float(canvas.y) / 2 + Offset().y + dx * s + dy * c};
}

// The exact inverse of BoxToCanvas, with the opposite angle: in the same example (200, 100) comes
// back as (100, 20). Change both together, or hit tests drift from the drawn text.
gCRPoint CTextLayer::CanvasToBox(gCRPoint p) const
{
    const gCPoint box = BoxSize(), canvas = CanvasSize();
    const float dx = p.x - (float(canvas.x) / 2 + Offset().x), dy = p.y - (float(canvas.y) / 2 + Offset().y);
    const float a = kTwoPi * Rotation(), c = std::cos(a), s = std::sin(a);
    return gCRPoint{dx * c - dy * s + float(box.x) / 2, dx * s + dy * c + float(box.y) / 2};
}

gCRRect CTextLayer::GetWidgetRectBounds(const gCRect& r) const
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return gCRRect{};
    const gCRPoint corners[4] = {{float(r.left), float(r.top)},
                                 {float(r.right), float(r.top)},
                                 {float(r.right), float(r.bottom)},
                                 {float(r.left), float(r.bottom)}};
    // The bounds start from a real corner, since starting from an empty rectangle at 0,0 could
    // pull the origin in. All four corners count because of the rotation: a 100 by 40 box at a
    // quarter turn is 40 wide and 100 high.
    gCRPoint p = BoxToCanvas(corners[0]);
    gCRRect bounds{p.x, p.y, p.x, p.y};
    for (const gCRPoint& q : corners) {
        p = BoxToCanvas(q);
        bounds = Union(bounds, gCRRect{p.x, p.y, p.x, p.y});
    }
    return bounds;
}

gCRRect CTextLayer::BoxBounds() const
{
    const gCPoint box = BoxSize();
    return GetWidgetRectBounds(gCRect{0, 0, box.x, box.y});
}

// Goes from view to canvas, then from canvas to box. Without a canvas widget the point is left
// unchanged, so the caller gets view coordinates back.
void CTextLayer::TranslateFromUIToWidget(gCRPoint& p) const
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return;
    CTabletPoint at;
    at.x = p.x, at.y = p.y;
    m_pCanvas->Translate(at);
    p = CanvasToBox(gCRPoint{at.x, at.y});
}

void CTextLayer::TranslateFromWidgetToUI(gCRPoint& p) const
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return;
    const gCRPoint q = BoxToCanvas(p);
    CTabletPoint at;
    at.x = q.x, at.y = q.y;
    m_pCanvas->UnTranslate(at);
    p = gCRPoint{at.x, at.y};
}

void CTextLayer::TranslateFromUIToWidget(gCPoint& p) const
{
    gCRPoint f{float(p.x), float(p.y)};
    TranslateFromUIToWidget(f);
    p = gCPoint{RoundToInt(f.x), RoundToInt(f.y)};
}

void CTextLayer::TranslateFromWidgetToUI(gCPoint& p) const
{
    gCRPoint f{float(p.x), float(p.y)};
    TranslateFromWidgetToUI(f);
    p = gCPoint{RoundToInt(f.x), RoundToInt(f.y)};
}

void CTextLayer::InvalidateCanvasArea(gCRect r, int flag)
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return;
    const float z = m_pCanvas->Scale();
    // Right and bottom are inclusive pixels, hence the 1 added before scaling: columns 10 to 19 at
    // scale 2 cover 20 to 40.
    const gCRRect scaled{float(r.left) * z, float(r.top) * z, float(r.right + 1) * z, float(r.bottom + 1) * z};
    m_pCanvas->RenderView().Updater().InvalidateVCanvasArea(Rounded(scaled), flag);
}

int CTextLayer::PointInText(gCPoint point) const
{
    if (Text().Length() == 0)
        return 0;
    // The point is a copy, so the caller's stays in view coordinates. The margin applies in box
    // units and so grows with the zoom: a box 100 wide accepts x from -12 to 112.
    TranslateFromUIToWidget(point);
    const gCPoint box = BoxSize();
    return point.x >= -kHitMargin && point.x <= box.x + kHitMargin && point.y >= -kHitMargin &&
           point.y <= box.y + kHitMargin;
}

// --- Gates ---

bool CTextLayer::EditRefused(bool ownershipNeeded) const
{
    // Both locks refuse whatever the argument; passing false waives only the ownership test.
    return m_fPreservePixels || m_fLockAll || (ownershipNeeded && !IsOwnedHere());
}

void CTextLayer::EndEditing(bool)
{
    // Peers take the layer's extra data through the collaboration layer,
    // which picks up the changed layer from the layer-changed notice.
    (void)m_wndText.SetEditable(0);
}

// --- Text and placement ---

void CTextLayer::NotifyTextChange()
{
    // The kept PSD data describes the text as imported, so the first change makes it stale and
    // drops it. Later changes find nothing to drop and leave the flag alone.
    if (m_pPSText) {
        m_pPSText.reset();
        m_fRerenderAllBlocks = 1;
    }
}

int CTextLayer::SetText(const CRichText& text)
{
    return m_wndText.SetText(text, 1);
}

int CTextLayer::SetTextFromScript(const CRichText& text, const gCRPoint& offset, float rotation)
{
    // Taken before the placement and text change, as the old area must be rendered again too.
    const gCRRect before = Grown(BoxBounds(), 1);
    m_rFirstBaseline = 0;
    SetPlacement(offset, rotation);
    if (const int rc = m_wndText.SetText(text, 1))
        return rc;
    // BoxSize() is read after the new text is laid out, so no size change is reported and the
    // script's offset needs no anchor correction.
    if (const int rc = UpdateLayerChangedArea(BoxSize(), before, 0))
        return rc;
    return RebuildThumbnail();
}

int CTextLayer::SetPSTextInfo(gCPsdIO::CTextLayerData* data)
{
    if (!data)
        return kErrBadParam;
    // The copy is made before MatchFonts replaces font names in the caller's data, so it keeps the
    // file's own names. The raw block is moved, not copied, and the caller's data no longer holds
    // it.
    auto kept = std::make_shared<CLayerPSText>();
    kept->m_pData = std::make_unique<gCPsdIO::CTextLayerData>();
    kept->m_pData->m_Text = data->m_Text;
    kept->m_pData->m_rX = data->m_rX, kept->m_pData->m_rY = data->m_rY;
    kept->m_pData->m_rRotation = data->m_rRotation;
    kept->m_pData->m_pRawBlock = std::move(data->m_pRawBlock);
    m_pPSText = std::move(kept);
    // The file names fonts as its author's system did; the text shows in the
    // installed family that matches, or in the default font.
    data->m_Text.MatchFonts(&CRichTextFontList::Installed());
    if (const int rc = m_wndText.SetText(data->m_Text, 1))
        return rc;
    // Must be set before the offset is worked out, since Rotation() below reads it.
    m_wndText.m_rRotation = data->m_rRotation;
    CRichText::EAlignment alignment = CRichText::eLeft;
    (void)m_wndText.GetGlobalParagraphAlignment(alignment);
    const gCPoint box = BoxSize(), canvas = CanvasSize();
    // The alignment anchor on the first baseline lands on the PSD's anchor
    // position; alignment 4 anchors at the right edge as the anchor table says.
    const float ax = (AnchorFraction(alignment) - 0.5f) * float(box.x);
    // Anchor and baseline are measured from the box's centre. For right-aligned text in a 200 by
    // 60 box with its baseline at 24, ax is 100 and ay is -6; unrotated on an 800 by 600 canvas, a
    // PSD position of (500, 300) gives the offset (0, 6).
    const float ay = -float(box.y) / 2 + m_wndText.FirstBaseline();
    const float a = -kTwoPi * Rotation(), c = std::cos(a), s = std::sin(a);
    m_wndText.m_ptOffset = gCRPoint{data->m_rX - float(canvas.x) / 2 - (ax * c - ay * s),
                                    data->m_rY - float(canvas.y) / 2 - (ax * s + ay * c)};
    m_rFirstBaseline = m_wndText.FirstBaseline();
    return UpdateUIWithChangedProperties();
}

void CTextLayer::SetInitialTextOrigin(gCRPoint p)
{
    if (MoveRefused()) {
        (void)SendLayerLockedNotice();
        return;
    }
    const gCRRect before = BoxBounds();
    const gCPoint canvas = CanvasSize();
    // From here p is relative to the canvas centre, as the layer's offset is.
    p.x -= float(canvas.x) / 2, p.y -= float(canvas.y) / 2;
    CCurrentTextProperties record;
    record.m_sFontName.CopyString(kFontNotFound);
    record.m_nFontID = -2;
    (void)GetBackboneData(CCurrentTextProperties::kIdReport, &record, sizeof record);
    gCString notFound;
    notFound.CopyString(kFontNotFound);
    // The request counts as unanswered only if both the font name and the -2 are still in place;
    // the editor's own style then stays.
    const bool untouched = record.m_nFontID == -2 && record.m_sFontName == notFound;
    if (!untouched) {
        m_wndText.SetSelectedParagraphAlignment(CRichText::EAlignment(record.m_nAlignment), 1);
        m_wndText.SetSelectedBold(record.m_fBold, 1);
        m_wndText.SetSelectedItalics(record.m_fItalic, 1);
        m_wndText.SetSelectedUnderline(record.m_fUnderline, 1);
        if (record.m_rSize > 0)
            m_wndText.SetSelectedFontSize(record.m_rSize, 1);
        if (record.m_sFontName.Length())
            m_wndText.SetSelectedFont(CRichTextFont{record.m_sFontName}, 1);
        m_wndText.SetSelectedColour(record.m_pxColour, 1);
        m_wndText.SetSelectedCustomData(0, record.m_nOpacity, 1);
        m_wndText.SetSelectedCustomData(1, record.m_nOpacity, 1);
    }
    // The ascent of the typing style, measured on a probe character.
    const uint16_t probe[2] = {'M', 0};
    (void)m_wndText.CRichTextWidget::InsertText(probe, 0);
    int last = m_wndText.RichText().Length() - 1;
    CRichTextRenderer::CCursor cursor;
    CRichTextRenderer measure;
    // The large line width keeps the probe from wrapping, and the ascent is rounded to a whole
    // number.
    const float f = float(RoundToInt(std::fabs(
        measure.MeasureLineSize(10000.0f, m_wndText.RichText(), 0, last, cursor).m_rNegAscent)));
    m_rFirstBaseline = f;
    // Raises the box's top by the ascent so the baseline falls on the given point: a click at y
    // 100 with an ascent of 30 puts the top at 70.
    p.y -= f;
    (void)m_wndText.SelectText(0);
    (void)m_wndText.CRichTextWidget::DeleteSelectedText(0, 0);
    // Copied after the probe is deleted, so undoing cannot bring the probe character back.
    m_wndText.m_rtUndoText = m_wndText.RichText();
    const gCPoint box = BoxSize();
    // p is the box's top left corner while the offset locates its centre, hence the half box
    // added.
    m_wndText.m_ptOffset = gCRPoint{p.x + float(box.x) / 2, p.y + float(box.y) / 2};
    // The probe's edit is none of the user's: a recording script has no text to take yet.
    if (CTextLayerScript* script = CTextLayerScript::WhileRecording())
        script->SetPendingTextLayer(0, -1);
    InvalidateCanvasArea(Rounded(Grown(BoxBounds(), 1)), 0);
    InvalidateCanvasArea(Rounded(Grown(before, 1)), 1);
}

int CTextLayer::UpdateUIWithChangedProperties()
{
    CCurrentTextProperties record;
    // Only an answer of exactly 1 reports the style as on.
    record.m_fBold = m_wndText.IsSelectedBold() == 1;
    record.m_fItalic = m_wndText.IsSelectedItalics() == 1;
    record.m_fUnderline = m_wndText.IsSelectedUnderline() == 1;
    record.m_rSize = m_wndText.GetSelectedFontSize();
    CPixel colour{0};
    (void)m_wndText.GetSelectedColour(colour);
    record.m_pxColour = colour;
    CRichTextFont font;
    // If the font cannot be read, the record keeps its default name.
    if (m_wndText.GetSelectedFont(font) == kErrNone)
        record.m_sFontName = font.m_csFamilyName;
    // Despite the variable's name, slot 0 holds the opacity that SetInitialTextOrigin stores
    // there.
    uint8_t metallic = 0;
    (void)m_wndText.GetSelectedCustomData(0, metallic);
    record.m_nOpacity = metallic;
    CRichText::EAlignment alignment = CRichText::eLeft;
    (void)m_wndText.GetGlobalParagraphAlignment(alignment);
    record.m_nAlignment = alignment;
    return SetBackboneData(CCurrentTextProperties::kIdReport, &record, sizeof record);
}

// --- Layer operations ---

int CTextLayer::Clear()
{
    if (EditRefused())
        return SendLayerLockedNotice();
    // Editing ends before the text is emptied, so its closing steps still work on the old text.
    if (Editing())
        EndEditing(true);
    NotifyTextChange();
    (void)m_wndText.SetText(gCString(), 0);
    SetPlacement(gCRPoint{}, 0);
    m_Cells.Zero();
    return CLayer::Clear();
}

int CTextLayer::MoveToPaintLayer(CLayer* pDest)
{
    // Turning editing off removes the selection and renders the box, so the cells are up to date
    // before the base class moves them.
    if (Editing())
        EndEditing(false);
    return CLayer::MoveToPaintLayer(pDest);
}
