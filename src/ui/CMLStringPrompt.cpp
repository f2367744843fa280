/*
 * Lets the user edit a text and hands the result to a target. LocalSetup builds the editor,
 * PrepareForShow refills it from the setup passed as show value, and DoPostShowOperations focuses
 * it once the pane is up. DoPostHideOperations then reads the text back and sends it. Keys that
 * reach the root are passed on to the editor, so typing works even after the focus has moved away.
 */
#include "ui/CMLStringPrompt.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CRichTextWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <memory>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3, kKeyEscape = 27;

} // namespace

CMLStringPrompt::CMLStringPrompt()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CMLStringPrompt::~CMLStringPrompt()
{
    // PrepareForShow joins the hub, so a pane that is destroyed has to be taken out of it.
    dialogs::LeaveHub(this);
}

int CMLStringPrompt::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

int CMLStringPrompt::LocalSetup(int64_t)
{
    auto editor = std::make_unique<CRichTextWidget>();
    editor->SetUIScale(m_pRoot->UIScale(), 0);
    editor->SetVisibility(1, 0);
    CWidget::SPositioner& place = editor->Positioner();
    place.m_fWidthFraction = place.m_fHeightFraction = 1;
    place.m_rWidth = place.m_rHeight = 1.0f;
    SetEditorFont(*editor);
    editor->SetUseShadow(0, 0);
    editor->SetBorders(gCRRect{10, 5, 10, 5}, 0);
    editor->SetSelectionBackgroundColour(CPixel(0xFFFFFFFF), 0);
    if (m_pUIManager && m_pUIManager->LightingMode() != 0) {
        // The default text turns white in this mode and would vanish on the white selection
        // background set above, hence the grey.
        editor->SetSelectionBackgroundColour(CPixel(0xFFB0B0B0), 0);
        editor->SetDefaultTextColour(CPixel(0xFFFFFFFF), 0);
    }
    editor->EnableEvent(CWidget::kEventKey | CWidget::kEventLeftButton, 1);
    if (m_pContent->InsertChildAt(editor.get(), 0, 0) != kErrNone) {
        // The unique_ptr still owns the editor here. It is detached without deletion, or the
        // content widget and the pointer could both delete it.
        m_pContent->RemoveChildNoDelete(editor.get(), 0);
        return kErrCreateObject;
    }
    // From here on the content widget owns the editor and m_pEditor only refers to it.
    m_pEditor = editor.release();
    m_pEditor->RecalcSizePosition(0);
    if (m_pUIManager)
        UpdatePanelStyle(m_pUIManager->StyleColour(), 0);
    return kErrNone;
}

void CMLStringPrompt::SetEditorFont(CRichTextWidget& editor)
{
    editor.SetDefaultFontProperty(CRichTextFont{TextOf(u"PV3_BaseFont")}, 0);
    editor.SetDefaultFontSize(kFontSize, 0);
}

int CMLStringPrompt::LocalResetAnimations()
{
    for (const std::unique_ptr<CPV3Control>& control : m_aControls)
        control->ResetAnimations();
    return kErrNone;
}

int CMLStringPrompt::PrepareForShow(int, int, int64_t value)
{
    // A prompt that is already up keeps its text and title; the second request is turned away
    // before anything changes.
    if (m_fShowing)
        return kErrHandled;
    const auto* setup = reinterpret_cast<const CPV3StringPromptSetup*>(intptr_t(value));
    if (!setup)
        return kErrBadParam;
    dialogs::JoinHub(this);
    m_aCustomData = setup->m_aCustomData;
    ResetAnimations();
    if (m_pUIManager)
        UpdatePanelStyle(m_pUIManager->StyleColour(), 0);
    // A literal prompt wins; the string ID counts only when that is empty.
    SetTitle(setup->m_sPrompt.IsEmpty() ? dialogs::TitleText(setup->m_nPromptID) : setup->m_sPrompt, 0);
    if (!m_pEditor)
        return kErrCreateObject;
    // Zero and negative lengths both become -1, while 200 stays 200.
    m_pEditor->m_nMaxLength = setup->m_nMaxLength > 0 ? setup->m_nMaxLength : -1;
    // The text is laid in with the prompt's font, which a new text's font table needs first.
    CRichText& text = m_pEditor->RichText();
    // The editor is reused between showings, so the previous text has to go before the new one is
    // inserted.
    text.Reset();
    SetEditorFont(*m_pEditor);
    if (const int rc = text.Insert(setup->m_sInitialText.Units(), 0))
        return rc;
    return m_pEditor->SetText(text, 0);
}

int CMLStringPrompt::DoPostShowOperations()
{
    FocusEditor();
    if (m_pEditor) {
        // The selection comes first because the font size on the next line applies to what is
        // selected.
        m_pEditor->SelectText(0);
        m_pEditor->SetSelectedFontSize(kFontSize, 1);
    }
    return kErrNone;
}

void CMLStringPrompt::FocusEditor()
{
    if (m_pEditor)
        m_pEditor->SetFocus(1);
}

int CMLStringPrompt::DoPostHideOperations(int64_t value)
{
    if (value != kResultOK || !m_pTarget)
        return kErrNone;
    dialogs::LeaveHub(this);
    gCString text = m_pEditor ? m_pEditor->GetSelectedText(1) : gCString();
    // The cast fixes which base address passes through the void pointer. The text is a local, so
    // the target must take what it needs before returning.
    m_pTarget->ProcessData(kDataText, static_cast<gCCmdTarget*>(this), int64_t(intptr_t(&text)), 1);
    return kErrNone;
}

int CMLStringPrompt::LocalRootKey(void*, CWidget*, CWidget*& taker, uint32_t key)
{
    // Return and Escape are the pane base's: it closes the prompt with OK or Cancel.
    if (key == kKeyReturn || key == kKeyEscape || key == kKeyEnter || !m_pEditor)
        return kErrNone;
    // The focus is brought back for later keys; this one is delivered directly below either way.
    if (CBackdrop* backdrop = m_pEditor->Backdrop(); !backdrop || backdrop->FocusWidget() != m_pEditor)
        FocusEditor();
    m_pEditor->KeyDown(taker, key);
    return kErrCompleted;
}
