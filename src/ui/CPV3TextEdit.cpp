/*
 * Runs a one-line edit field inside a rounded box and routes its keys. LocalSetup hooks Key onto
 * the edit widget with the control as user data, so a key comes back through HandleKey: first to
 * the owner if m_fSendKeys is set, then as Tab to a linked field, else to the edit widget itself.
 * The edit widget is looked up afresh through m_pRoot on each use, and a control without one skips
 * the work.
 */
#include "ui/CPV3TextEdit.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CTxEdWidget.h"
#include "widgets/CRoRectWidget.h"

namespace {

constexpr CPixel kClearWhite{0x00FFFFFF};

} // namespace

CPV3TextEdit::CPV3TextEdit() : CPV3Control(kTypeTextEdit) {}

CTxEdWidget* CPV3TextEdit::TextEdit() const
{
    // Null when there is no root, no descendant with that ID, or one of another type, so callers
    // must test the result.
    return m_pRoot ? dynamic_cast<CTxEdWidget*>(m_pRoot->FindByID(kEditID)) : nullptr;
}

gCString CPV3TextEdit::String() const
{
    CTxEdWidget* edit = TextEdit();
    return edit ? edit->String() : gCString();
}

int CPV3TextEdit::LocalSetup(int64_t)
{
    if (CTxEdWidget* edit = TextEdit()) {
        edit->SetTextColour(CPixel(0xFF101010), 0);
        ClearEditImage();
        edit->EnableEvent(CWidget::kEventKey, 1);
        edit->SetKeyDown(&Key, this);
        // A notify target that is already set is kept; the owner is only the default.
        if (!edit->m_pNotifyTarget)
            edit->m_pNotifyTarget = m_pOwner;
    }
    return RebuildContents(0);
}

void CPV3TextEdit::ClearEditImage()
{
    CTxEdWidget* edit = TextEdit();
    CImage* image = edit ? edit->Image() : nullptr;
    if (!image)
        return;
    // The fill writes white with zero alpha straight into the image, so the widget has to be told
    // that its alpha changed.
    CImNav(image).Fill(kClearWhite);
    edit->AlphaChanged(0);
}

int CPV3TextEdit::RebuildContents(int redraw)
{
    ClearEditImage();
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3TextEdit::Key(void* user, CWidget*, CWidget*& taker, uint32_t key)
{
    return static_cast<CPV3TextEdit*>(user)->HandleKey(taker, key);
}

int CPV3TextEdit::HandleKey(CWidget*& taker, uint32_t key)
{
    CTxEdWidget* edit = TextEdit();
    if (!edit)
        return kErrNone;
    // The owner is asked before the Tab handling, so it can claim Tab as well.
    if (m_fSendKeys && m_pOwner && Notify(kDataKey, int64_t(key)) == kErrHandled) {
        taker = edit;
        return kErrNone;
    }
    if (key == kKeyTab) {
        const bool back = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
        CPV3TextEdit* target = back ? m_pPrevEdit : m_pNextEdit;
        CTxEdWidget* next = target ? target->TextEdit() : nullptr;
        if (!next) {
            taker = edit;
            // m_pRoot needs no test here, because the edit was found through it.
            m_pRoot->InvalidateTotal(1);
            return kErrNone;
        }
        next->SetFocus(1);
        next->SelectText(1);
        edit->InvalidateClient(1);
        // The Tab ends here: a palette hands keys no widget took to the main window.
        const int rc = edit->KeyDown(taker, key);
        taker = edit;
        return rc;
    }
    return edit->KeyDown(taker, key);
}

int CPV3TextEdit::SetActive(int active, int apply, int redraw)
{
    return ApplyActive(active, apply, redraw, kLookDimmed | kLookLocked);
}

int CPV3TextEdit::Active()
{
    return WidgetActive();
}

void CPV3TextEdit::SetNumeric(int numeric, int integersOnly)
{
    // The widget's second flag is the reverse of integersOnly: 0 passes true and lets real numbers
    // in.
    if (CTxEdWidget* edit = TextEdit())
        edit->SetNumeric(numeric, integersOnly == 0);
}

void CPV3TextEdit::SetBorderColour(CPixel colour, int redraw)
{
    if (auto* box = dynamic_cast<CRoRectWidget*>(m_pRoot))
        box->SetBorderColour(colour, 1, redraw);
}

int CPV3TextEdit::LocalUpdateControlForLightingStyle(int style)
{
    // Style 0 is the light look; any other value gives light text on a dark box.
    const bool light = style == 0;
    if (CTxEdWidget* edit = TextEdit())
        edit->SetTextColour(CPixel(light ? 0xFF101010u : 0xFFF0F0F0u), 0);
    if (auto* box = dynamic_cast<CRoRectWidget*>(m_pRoot)) {
        box->SetClientColour(CPixel(light ? 0xFFFFFFFFu : 0xFF202020u), 0, 0);
        box->SetBorderColour(CPixel(light ? 0xFF787878u : 0xFF444444u), 1, 0);
    }
    return kErrNone;
}
