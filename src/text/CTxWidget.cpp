/*
 * Renders a text into an 8-bit mask, which the mask widget base draws in the client colour.
 * Setters store their value in the renderer or the widget and go through RenderText, which draws
 * upright or turned and then fits the widget to the mask if auto size is on. While SetFromResData
 * reads a record, m_fLoading holds rendering back, so the text is rendered once the settings are
 * in. Text and list objects are deleted by the widget unless they are pooled.
 */
#include "text/CTxWidget.h"

#include <memory>
#include <new>

#include "base/gFourCC.h"
#include "base/gRound.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "text/CText.h"
#include "text/CTextList.h"
#include "text/TxRecord.h"
#include "widgets/CWidgetRecord.h"

namespace {

// Copies the upright rendering into the mask turned by the orientation.
int CopyTurned(CImage8& upright, CImage8& mask, uint32_t orientation)
{
    CImNav8 from(&upright);
    CImNav8 to(&mask);
    if (!from.m_fLocked || !to.m_fLocked)
        return kErrOutOfMemory;
    const int32_t W = mask.Width(), H = mask.Height();
    for (int32_t y = 0; y < upright.Height(); ++y) {
        const uint8_t* row = from.Row(y);
        for (int32_t x = 0; x < upright.Width(); ++x) {
            // The mask must already have the turned size. An upright image 3 wide and 2 high needs
            // a mask 2 wide and 3 high: its pixel (0, 0) lands at column 0, row 2 for orientation
            // 1, and at column 1, row 0 for orientation 3.
            if (orientation == 1)
                to.Row(H - 1 - x)[y] = row[x];
            else if (orientation == 3)
                to.Row(x)[W - 1 - y] = row[x];
            else
                to.Row(H - 1 - y)[W - 1 - x] = row[x];
        }
    }
    return kErrNone;
}

} // namespace

CTxWidget::CTxWidget()
{
    m_pxClientColour = CPixel(0xFF000000);
}

CTxWidget::~CTxWidget()
{
    ReleaseText();
    ReleaseTextList();
}

uint32_t CTxWidget::TypeID() const
{
    return gFourCC("txwg");
}

CTxWidget* CTxWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CTxWidget>(id, file, index, scale);
}

CTxWidget* CTxWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CTxWidget>(name, file, index, scale);
}

void CTxWidget::ReleaseText()
{
    // A pooled text is only let go, not deleted. Clearing the pointer makes a second release
    // harmless.
    if (m_pText && !m_pText->IsPooled())
        delete m_pText;
    m_pText = nullptr;
}

void CTxWidget::ReleaseTextList()
{
    if (m_pTextList && !m_pTextList->IsPooled())
        delete m_pTextList;
    m_pTextList = nullptr;
}

gCString CTxWidget::String() const
{
    return m_pText ? m_pText->m_csText : gCString();
}

int CTxWidget::EnsureMask()
{
    if (m_pImage)
        return kErrNone;
    // The 4 by 4 size is only a start, as rendering with auto size may change it. An invalid image
    // is dropped again, so m_pImage is either usable or null and a later call can retry.
    m_pImage = new (std::nothrow) CImage8(4, 4);
    if (m_pImage && m_pImage->IsValid())
        return kErrNone;
    delete m_pImage;
    m_pImage = nullptr;
    return kErrOutOfMemory;
}

int CTxWidget::SetText(const gCString& text, int fit, int redraw)
{
    // The new text is made before the old one is released, so running out of memory here leaves
    // the old text in place.
    auto* made = new (std::nothrow) CText;
    if (!made)
        return kErrOutOfMemory;
    made->m_csText = text;
    ReleaseText();
    m_pText = made;
    if (const int rc = EnsureMask())
        return rc;
    return m_fLoading ? kErrNone : RenderText(fit, redraw);
}

int CTxWidget::SetText(CText* text, int fit, int redraw)
{
    // Setting the same object again must not delete it. A null text is accepted and makes
    // RenderText clear the mask.
    if (text != m_pText)
        ReleaseText();
    m_pText = text;
    // The mask is made here too, so that a label given a text object draws it.
    if (const int rc = EnsureMask())
        return rc;
    return RenderText(fit, redraw);
}

int CTxWidget::SetTextList(CTextList* list)
{
    if (!list)
        return kErrBadParam;
    if (list != m_pTextList)
        ReleaseTextList();
    // The text on show stays until SetText with an index or AdvanceText picks an entry.
    m_pTextList = list;
    return kErrNone;
}

int CTxWidget::SetText(int index, int fit, int redraw)
{
    if (!m_pTextList || index >= m_pTextList->GetCount())
        return kErrBadParam;
    return SetText(m_pTextList->Text(index), fit, redraw);
}

int CTxWidget::AdvanceText(int fit, int redraw)
{
    if (!m_pTextList || m_pTextList->GetCount() < 2)
        return kErrBadParam;
    // The step wraps round: with three entries, index 2 leads to 3 and so back to 0. A list of
    // fewer than two entries was refused above.
    const int next = m_pTextList->m_nCurrentIndex + 1;
    return SetText(next >= m_pTextList->GetCount() || next < 0 ? 0 : next, fit, redraw);
}

int CTxWidget::GetTextIndex() const
{
    return m_pTextList ? m_pTextList->m_nCurrentIndex : -1;
}

int CTxWidget::SetFontName(const gCString& face, int fit, int redraw)
{
    return Store(m_Renderer.m_csFace, face, fit, redraw);
}

int CTxWidget::FontPixelHeight() const
{
    // At scale 1.5 a height of 15 is stored as 22.5 rounded to 23, and 23 / 1.5 = 15.33 reads back
    // as 15.
    return RoundHalfAway(double(m_Renderer.m_nPixelHeight) / double(m_rUIScale));
}

int CTxWidget::SetFontPixelHeight(int height, int fit, int redraw)
{
    // Only one of the two heights may be non-zero, since AdjustForScaleChange tells from the pixel
    // height which one is in use. The other is cleared before Store, because Store renders at
    // once.
    m_Renderer.m_rPointHeight = 0;
    return Store(m_Renderer.m_nPixelHeight, RoundHalfAway(double(height) * double(m_rUIScale)), fit, redraw);
}

int CTxWidget::SetFontPointHeight(float height, int fit, int redraw)
{
    m_Renderer.m_nPixelHeight = 0;
    return Store(m_Renderer.m_rPointHeight, height * m_rUIScale, fit, redraw);
}

int CTxWidget::SetJustify(int justify, int fit, int redraw)
{
    return Store(m_Renderer.m_eJustify, justify, fit, redraw);
}

int CTxWidget::SetTextFace(int bold, int italic, int underline, int fit, int redraw)
{
    // Two styles are set directly and the third through Store, so a single rendering covers all
    // three.
    m_Renderer.m_fBold = bold;
    m_Renderer.m_fItalic = italic;
    return Store(m_Renderer.m_fUnderline, underline, fit, redraw);
}

int CTxWidget::SetOrientation(uint32_t orientation, int fit, int redraw)
{
    return Store(m_nOrientation, orientation, fit, redraw);
}

void CTxWidget::SetClientColour(CPixel colour, int redraw)
{
    // The base gets redraw 0 because the mask has yet to be rendered with the new colour;
    // RenderText then does both.
    CMaskWidget::SetClientColour(colour, 0);
    RenderText(1, redraw);
}

int CTxWidget::CalcUITextHeight(const gCString& text, int width)
{
    return RoundHalfAway(double(m_Renderer.CalcTextHeight(text, width)) / double(m_rUIScale));
}

gCString CTxWidget::ShownString() const
{
    if (!m_pText)
        return gCString();
    // Only the drawn string is masked; String() still returns the real text.
    if (!m_fSecure)
        return m_pText->m_csText;
    return gCString::GetRepeatChar(m_nSecureChar, int(m_pText->m_csText.Length()));
}

int CTxWidget::RenderTurned(const gCString& text)
{
    const bool quarter = m_nOrientation == 1 || m_nOrientation == 3;
    const int32_t w = m_pImage->Width(), h = m_pImage->Height();
    // For a quarter turn the sides are swapped: a mask 40 wide and 100 high gives an upright image
    // 100 by 40. If auto size makes that 120 by 20, the mask becomes 20 by 120.
    CImage8 upright(quarter ? h : w, quarter ? w : h);
    if (!upright.IsValid())
        return kErrOutOfMemory;
    if (const int rc = m_Renderer.RenderText(text, &upright, m_fAutoSizeImage))
        return rc;
    const int32_t W = quarter ? upright.Height() : upright.Width();
    const int32_t H = quarter ? upright.Width() : upright.Height();
    // The resize must come before the copy, which works out its target positions from the mask's
    // size.
    if (W != w || H != h)
        if (const int rc = m_pImage->SetSize(W, H))
            return rc;
    return CopyTurned(upright, *m_pImage, m_nOrientation);
}

int CTxWidget::FitToMask(int redraw)
{
    // Auto size is off during the resize, so if that comes back through SizeChanged, the nested
    // RenderText does not fit again. RenderText calls this only with auto size on, so setting it
    // back to 1 restores the state, also after a failure.
    m_fAutoSizeImage = 0;
    const int rc = m_pImage->Width() == Width() && m_pImage->Height() == Height() ? AlphaChanged(redraw)
                                                                                   : ResizeAroundImage(redraw);
    m_fAutoSizeImage = 1;
    return rc;
}

int CTxWidget::RenderText(int fit, int redraw)
{
    if (m_fLoading)
        return kErrNone;
    // Without a text nothing shows: the mask a resize filled is cleared, or
    // the widget would draw as a block of its colour.
    if (!m_pText) {
        if (m_pImage)
            m_pImage->Zero();
        return kErrNone;
    }
    m_Renderer.m_pxColour = m_pxClientColour;
    if (!m_pImage)
        return kErrNone;
    const gCString text = ShownString();
    if (m_nOrientation == 0) {
        if (const int rc = m_Renderer.RenderText(text, m_pImage, m_fAutoSizeImage))
            return rc;
    } else if (m_nOrientation <= 3) {
        if (const int rc = RenderTurned(text))
            return rc;
    }
    // An orientation above 3 renders nothing and leaves the mask as it was. Any failure so far
    // returns before the widget is invalidated or redrawn.
    if (fit && m_fAutoSizeImage)
        if (const int rc = FitToMask(redraw))
            return rc;
    if (Visible())
        InvalidateClient(0);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CTxWidget::SizeChanged()
{
    // The base goes first because it may resize the mask, which then needs the text rendered anew.
    const int rc = CMaskWidget::SizeChanged();
    return rc ? rc : RenderText(1, 0);
}

int CTxWidget::AdjustForScaleChange(float oldScale, int recalc)
{
    if (oldScale == m_rUIScale || oldScale <= 0)
        return kErrNone;
    // m_rUIScale already holds the new scale. Going from 1 to 1.5 turns a stored height of 20 into
    // 30, which FontPixelHeight still reports as 20.
    const double ratio = double(m_rUIScale) / double(oldScale);
    // A label sized in pixels keeps its height in interface units.
    if (m_Renderer.m_nPixelHeight != 0)
        m_Renderer.m_nPixelHeight = RoundHalfAway(double(m_Renderer.m_nPixelHeight) * ratio);
    else
        m_Renderer.m_rPointHeight = float(double(m_Renderer.m_rPointHeight) * ratio);
    // Without recalc only the stored height changes; the mask keeps its old rendering until the
    // next RenderText.
    if (!recalc)
        return kErrNone;
    if (const int rc = RenderText(1, 0))
        return rc;
    return RecalcSizePosition(0);
}

// --- The record ---

int CTxWidget::ParseResData(int code, gCMemFile* stream, CTxWidgetDataHolder* holder)
{
    const uint32_t c = uint32_t(code);
    if (c == gFourCC("fjst")) {
        gCString word;
        if (const int rc = CWidgetRecord::ReadString(stream, word))
            return TxRecord::Fail(rc, c);
        const int rc = SetJustify(TxRecord::JustifyFromWord(word), 0, 0);
        return rc ? TxRecord::Fail(rc, c) : kErrNone;
    }
    if (c == gFourCC("txwr") || c == gFourCC("vctr")) {
        int32_t value = 0;
        if (const int rc = stream->ReadInt32(value))
            return TxRecord::Fail(rc, c);
        // During SetFromResData the fit and redraw flags have no effect, as RenderText returns at
        // once while loading.
        if (c == gFourCC("txwr"))
            SetWordWrap(value != 0, 1, 1);
        else
            SetCentreSingleLineVertically(value != 0, 0, 0);
        return kErrNone;
    }
    const int rc = TxRecord::Parse(code, stream, *this, holder->m_strTextList, holder->m_nListIndex);
    return rc == TxRecord::kOtherChunk ? CMaskWidget::ParseResData(code, stream, holder) : rc;
}

int CTxWidget::ApplyTextList(const CTxWidgetDataHolder& holder, gCFile* file)
{
    if (holder.m_strTextList.IsEmpty())
        return kErrNone;
    const auto take = [](void* self, CTextList* list) { return static_cast<CTxWidget*>(self)->SetTextList(list); };
    // Unlike in the text-on-image widget, a list that cannot be taken ends the load with its code.
    if (const int rc = TxRecord::TakeTextList(holder.m_strTextList, file, u"TxWidget text list failed.", take, this))
        return rc;
    return SetText(holder.m_nListIndex, 0, 0);
}

int CTxWidget::SetFromResData(gCFile* file)
{
    CTxWidgetDataHolder holder;
    m_fLoading = 1;
    int rc = CWidgetRecord::ReadChunks(file, CWidgetRecord::kWidgetTexts, [this, &holder](int code, gCMemFile* stream) {
        return ParseResData(code, stream, &holder);
    });
    if (rc == kErrNone)
        rc = ApplyTextList(holder, file);
    // The flag is cleared before the result is checked; left set after a failed load, it would
    // block all later rendering.
    m_fLoading = 0;
    if (rc != kErrNone)
        return rc;
    // The layout comes first, then the rendering held back so far, and the children are built
    // last.
    if ((rc = RecalcSizePosition(0)) != kErrNone || (rc = RenderText(1, 0)) != kErrNone)
        return rc;
    if ((rc = ConstructHierarchy(&holder, file)) != kErrNone) {
        gCString text;
        text = u"Error constructing widget hierarchy.";
        ReportError(kErrCreateObject, text);
    }
    return rc;
}
