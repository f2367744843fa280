// The text layer's data ids: styles read and written by the text tool, the
// keys typed while the text is edited, the cursor query, a recording
// script's request for the text, and the end of editing.
#include <cmath>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "framework/CAppBase.h"
#include "widgets/CBackdrop.h"

using namespace textrects;

namespace {

constexpr float kTwoPi = 6.2831855f;

// Drops const and the type check with it. The id alone tells which type the data has, so the two
// must agree.
template <class T> T* ValueAt(const void* data) { return static_cast<T*>(const_cast<void*>(data)); }

bool ControlHeld() { return CAppBase::m_pApp && CAppBase::m_pApp->IsCtrlKeyDown(); }
bool FromKeypad() { return CAppBase::m_pApp && CAppBase::m_pApp->NumericPad(); }

} // namespace

// The size argument is a byte count just for the settings record. For other ids it carries the key
// code, the address for the cursor's answer, the new tool or the script's request.
int CTextLayer::ProcessData(int id, const void* data, int64_t size, int set)
{
    // Taken before any handler runs, because the handlers need the box as it was in order to shift
    // and repaint it.
    const gCPoint oldSize = BoxSize();
    const gCRRect oldBounds = Grown(BoxBounds(), 1);
    switch (id) {
    case kIdKey: return Editing() ? HandleKey(uint32_t(size), oldSize, oldBounds) : int(kErrNone);
    case kIdCursorQuery: return CursorQuery(data, reinterpret_cast<void*>(size));
    case kIdToolChanged:
        // Choosing another tool ends the editing, and the base class is still told of the change.
        if (size != kToolText && Editing())
            EndEditing(true);
        break;
    case kIdEndEditing: EndEditing(true); return kErrNone;
    case kIdScriptText: return ScriptText(int32_t(size));
    case CCurrentTextProperties::kIdRecord:
        // A record that is missing, too short or merely asked for goes on to the base class.
        if (data && set && size >= int64_t(sizeof(CCurrentTextProperties)))
            return AllSettings(*ValueAt<CCurrentTextProperties>(data), oldSize, oldBounds);
        break;
    case CCurrentTextProperties::kIdReport: return kErrNone;
    default:
        // The style ids are tested as one range from bold to alignment. Setting reads through the
        // data pointer and asking writes through it.
        if (id >= CCurrentTextProperties::kIdBold && id <= CCurrentTextProperties::kIdAlignment && data)
            return set ? StyleChange(id, data, oldSize, oldBounds) : ReadStyle(id, const_cast<void*>(data));
        break;
    }
    return CLayer::ProcessData(id, data, size, set);
}

int CTextLayer::CursorQuery(const void* canvasWidget, void* value)
{
    auto* widget = static_cast<CWidget*>(const_cast<void*>(canvasWidget));
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    // The answer is left untouched when there is nothing to measure against.
    if (!backdrop || !value || !CAppBase::m_pApp)
        return kErrNone;
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    // The cursor goes from desktop to backdrop coordinates and then into the box, so the test
    // below also holds for rotated text.
    backdrop->DesktopToLocal(at);
    TranslateFromUIToWidget(at);
    const gCPoint box = BoxSize();
    // The margin widens the box on all four sides, edges included. Outside it, or on a hidden
    // layer, the answer is 0.
    const bool over = at.x >= -kCursorMargin && at.x <= box.x + kCursorMargin && at.y >= -kCursorMargin &&
                      at.y <= box.y + kCursorMargin;
    *static_cast<int32_t*>(value) = m_fVisible && over ? kTextCursor : 0;
    return kErrNone;
}

int CTextLayer::ReadStyle(int id, void* value)
{
    CTextLayerRichTextWidget& w = m_wndText;
    switch (id) {
    // Any result other than 1 is reported as off.
    case CCurrentTextProperties::kIdBold: *static_cast<int32_t*>(value) = w.IsSelectedBold() == 1; break;
    case CCurrentTextProperties::kIdUnderline: *static_cast<int32_t*>(value) = w.IsSelectedUnderline() == 1; break;
    case CCurrentTextProperties::kIdItalic: *static_cast<int32_t*>(value) = w.IsSelectedItalics() == 1; break;
    case CCurrentTextProperties::kIdSize: *static_cast<float*>(value) = w.GetSelectedFontSize(); break;
    case CCurrentTextProperties::kIdColour: (void)w.GetSelectedColour(*static_cast<CPixel*>(value)); break;
    case CCurrentTextProperties::kIdOpacity: {
        uint8_t metallic = 0;
        (void)w.GetSelectedCustomData(0, metallic);
        *static_cast<float*>(value) = float(metallic) / 255.0f;
        break;
    }
    case CCurrentTextProperties::kIdFont: {
        CRichTextFont font;
        auto* out = static_cast<STextFont*>(value);
        const bool mixed = w.GetSelectedFont(font) == kErrHandled;
        // kErrHandled is taken to mean that the selection has more than one font, which is
        // reported as an empty name.
        out->m_sName = mixed ? gCString() : font.m_csFamilyName;
        out->m_nID = CCurrentTextProperties::kNoFontID;
        break;
    }
    case CCurrentTextProperties::kIdAlignment: {
        CRichText::EAlignment alignment = CRichText::eLeft;
        (void)w.GetSelectedParagraphAlignment(alignment);
        *static_cast<int32_t*>(value) = alignment;
        break;
    }
    default: break;
    }
    return kErrNone;
}

template <class F> int CTextLayer::ApplyToText(F apply)
{
    CTextLayerRichTextWidget& w = m_wndText;
    // While editing, the change applies to the user's selection and is redrawn at once.
    if (Editing())
        return apply(1);
    // Otherwise the whole text is selected for the change. The old selection is kept as character
    // indices, because row positions may shift when a new size or font lays the rows out again.
    const int64_t caret = w.CharIndexFromRowPos(w.CaretPt()), anchor = w.CharIndexFromRowPos(w.SelEndPt());
    (void)w.SelectText(0);
    // The result is held back until the selection is restored, so a failure does not leave the
    // whole text selected.
    const int rc = apply(0);
    (void)w.SelectTextRange(int(caret), int(anchor), 0);
    return rc;
}

int CTextLayer::StyleChange(int id, const void* value, const gCPoint& oldSize, const gCRRect& oldBounds)
{
    if (EditRefused(id != CCurrentTextProperties::kIdFont))
        return SendLayerLockedNotice();
    CTextLayerRichTextWidget& w = m_wndText;
    // Alignment is changed for the whole text, not the selection, and goes through the editor's
    // own update, which also moves the box.
    if (id == CCurrentTextProperties::kIdAlignment) {
        CRichText::EAlignment now = CRichText::eLeft, wanted = CRichText::EAlignment(*ValueAt<int32_t>(value));
        (void)w.GetGlobalParagraphAlignment(now);
        // Choosing the present alignment again costs no layout or render.
        if (wanted == now)
            return kErrNone;
        (void)w.UpdateGlobalParagraphAlignment(wanted, 0);
        return FinishStyleChange(id, oldSize, oldBounds);
    }
    NotifyTextChange();
    const int rc = ApplyToText([&](int redraw) {
        switch (id) {
        case CCurrentTextProperties::kIdBold: return w.SetSelectedBold(*ValueAt<int32_t>(value), redraw);
        case CCurrentTextProperties::kIdUnderline: return w.SetSelectedUnderline(*ValueAt<int32_t>(value), redraw);
        case CCurrentTextProperties::kIdItalic: return w.SetSelectedItalics(*ValueAt<int32_t>(value), redraw);
        case CCurrentTextProperties::kIdSize: return w.SetSelectedFontSize(*ValueAt<float>(value), redraw);
        case CCurrentTextProperties::kIdColour: return w.SetSelectedColour(*ValueAt<CPixel>(value), redraw);
        case CCurrentTextProperties::kIdOpacity: {
            // Clamped before the cast, which would wrap: 1.2 gives 306, stored as 255 rather than
            // 50.
            const uint8_t metallic = uint8_t(std::clamp(RoundToInt(*ValueAt<float>(value) * 255.0f), 0, 255));
            // Both custom bytes get the same value. ReadStyle reads back the first one.
            const int rc0 = w.SetSelectedCustomData(0, metallic, redraw);
            return rc0 ? rc0 : w.SetSelectedCustomData(1, metallic, redraw);
        }
        case CCurrentTextProperties::kIdFont:
            return w.SetSelectedFont(CRichTextFont{ValueAt<STextFont>(value)->m_sName}, redraw);
        default: return int(kErrNone);
        }
    });
    return rc ? rc : FinishStyleChange(id, oldSize, oldBounds);
}

int CTextLayer::FinishStyleChange(int id, const gCPoint& oldSize, const gCRRect& oldBounds)
{
    const CTextLayerRichTextWidget& w = m_wndText;
    // With a bare caret in existing text, the style concerns what is typed next, so there is
    // nothing to render. Alignment and the full record affect more than the caret and go on to the
    // update.
    const bool typingOnly = Editing() && Text().Length() > 0 && w.CaretPt().x == w.SelEndPt().x &&
                            w.CaretPt().y == w.SelEndPt().y && id != CCurrentTextProperties::kIdAlignment &&
                            id != CCurrentTextProperties::kIdRecord;
    return typingOnly ? int(kErrNone) : UpdateLayerChangedArea(oldSize, oldBounds, 1);
}

// Works in two passes: the character styles with their own layout update, then the alignment. The
// layer's change notice is left to the second pass.
int CTextLayer::AllSettings(const CCurrentTextProperties& record, const gCPoint& oldSize, const gCRRect& oldBounds)
{
    if (EditRefused())
        return SendLayerLockedNotice();
    CTextLayerRichTextWidget& w = m_wndText;
    NotifyTextChange();
    int rc = ApplyToText([&](int) {
        int r = w.SetSelectedBold(record.m_fBold, 1);
        r = r ? r : w.SetSelectedUnderline(record.m_fUnderline, 1);
        r = r ? r : w.SetSelectedItalics(record.m_fItalic, 1);
        // A size of zero or less, or an empty font name below, leaves that property of the text as
        // it is.
        if (!r && record.m_rSize > 0)
            r = w.SetSelectedFontSize(record.m_rSize, 1);
        if (!r && record.m_sFontName.Length())
            r = w.SetSelectedFont(CRichTextFont{record.m_sFontName}, 1);
        return r;
    });
    if (rc || (rc = UpdateLayerChangedArea(oldSize, oldBounds, 0)))
        return rc;
    // The first update may already have moved the box, so the area to repaint joins the original
    // bounds with the present ones.
    const gCRRect bounds = Union(oldBounds, Grown(BoxBounds(), 1));
    CRichText::EAlignment now = CRichText::eLeft, wanted = CRichText::EAlignment(record.m_nAlignment);
    (void)w.GetGlobalParagraphAlignment(now);
    if (wanted != now)
        (void)w.UpdateGlobalParagraphAlignment(wanted, 0);
    // The present size is passed, not the old one. If the text grew from 100 to 120, the first
    // update has already shifted the offset for those 20, and the old size would shift it again.
    return FinishStyleChange(CCurrentTextProperties::kIdRecord, BoxSize(), bounds);
}

int CTextLayer::HandleKey(uint32_t key, const gCPoint& oldSize, const gCRRect& oldBounds)
{
    CTextLayerRichTextWidget& w = m_wndText;
    const bool control = ControlHeld();
    // Escape puts the undo copy back and repaints before editing ends. A failed update leaves the
    // editing open.
    if (key == 27) {
        (void)w.SetText(w.m_rtUndoText, 0);
        if (const int rc = UpdateLayerChangedArea(oldSize, oldBounds, 1))
            return rc;
        EndEditing(true);
        return kErrHandled;
    }
    // 26 is the control character of Ctrl+Z. The letter itself counts only while Ctrl is held, and
    // pressing it again redoes.
    if (key == 26 || (control && (key == 'z' || key == 'Z'))) {
        w.SwapWithUndoCopy();
        const int rc = UpdateLayerChangedArea(oldSize, oldBounds, 1);
        return rc ? rc : int(kErrHandled);
    }
    // With Ctrl held, 3 is the character of Ctrl+C and must reach the editor. Without it, the key
    // is handled as Return.
    if (key == 3 && !control)
        key = 13;
    // Return from the keypad or with Ctrl ends the editing. A plain Return goes on to the editor
    // as a key.
    if ((key == 13 || key == 10) && (FromKeypad() || control)) {
        EndEditing(true);
        return kErrHandled;
    }
    // Held through the key and the refresh of the properties, and cleared on the failure path as
    // well.
    w.m_fSuppressCaretUpdate = 1;
    CWidget* taker = nullptr;
    int rc = w.KeyDown(taker, key);
    if (rc) {
        w.m_fSuppressCaretUpdate = 0;
        return rc;
    }
    (void)UpdateUIWithChangedProperties();
    w.m_fSuppressCaretUpdate = 0;
    rc = UpdateLayerChangedArea(oldSize, oldBounds, 1);
    // A key the editor took is reported as handled, and one it did not want is left to the caller.
    return rc ? rc : (taker ? int(kErrHandled) : int(kErrNone));
}

// --- The editor's alignment ---

int CTextLayer::CTextLayerRichTextWidget::UpdateGlobalParagraphAlignment(CRichText::EAlignment& alignment, int redraw)
{
    if (!m_pLayer)
        return kErrNone;
    if (m_pLayer->EditRefused())
        return SendLayerLockedNotice();
    CRichText::EAlignment now = CRichText::eLeft;
    (void)GetGlobalParagraphAlignment(now);
    // Also keeps the box from being shifted when nothing changes.
    if (now == alignment)
        return kErrNone;
    // No redraw yet, since the offset still belongs to the old alignment.
    if (const int rc = SetGlobalParagraphAlignment(alignment, 0))
        return rc;
    // Moves the box against the change of anchor, so the text stays where it was. With fractions 0
    // before and 0.5 after, a width of 200 gives -100.
    const float s = (AnchorFraction(now) - AnchorFraction(alignment)) * float(Width());
    // The shift runs along the text's own baseline. At rotation 0, -100 moves x by -100. At 0.25
    // the cosine is 0 and the sine -1, so y moves by 100.
    const float a = -kTwoPi * m_rRotation;
    m_ptOffset.x += s * std::cos(a);
    m_ptOffset.y += s * std::sin(a);
    if (redraw)
        PassRedraw();
    return kErrNone;
}
