/*
 * Renames a swatch in a text field that is built once, hidden, and reused for each row. Visibility
 * is the editing state, and the swatch's UID lives in the field widget's user data, so no separate
 * flag has to be kept in step. Show fills and opens the field; TakeKey and Message both end in
 * Hide, which passes an accepted text to TakeName. Build must come first, or Show and Hide return
 * kErrResourceNotFound.
 */
#include "gradients/CSwatchNameField.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "gradients/CPV3SwatchManager.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV5Pane.h"
#include "ui/UIUnits.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <memory>

namespace {

constexpr float kHeight = 24, kLabelSize = 12;
constexpr uint32_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
// The window's messages to the top modal widget of a press outside it.
constexpr uint32_t kMsgOutsideLeft = 0xF0000005u, kMsgOutsideRight = 0xF0000007u;

} // namespace

int CSwatchNameField::Build(CPV5Pane& pane, float width)
{
    m_pPane = &pane;
    CWidget* field = PlaceTextField(pane.Content(), kField, 0, 0, width, kHeight, kLabelSize);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return, Enter and Escape reach the pane first.
    edit->m_fSendKeys = 1;
    if (!field || edit->SetupRoot(field, &pane, 0, int32_t(kField)) != kErrNone)
        return kErrCreateObject;
    m_pEdit = pane.Adopt(std::move(edit));
    if (!m_pEdit || !m_pEdit->TextEdit())
        return kErrCreateObject;
    // The callback gets this object's address, so the object must not move or go away while the
    // edit can still send messages.
    m_pEdit->TextEdit()->SetMessage(&Message, this);
    field->SetVisibility(0, 0);
    return kErrNone;
}

bool CSwatchNameField::Editing() const
{
    return m_pEdit && m_pEdit->TextEdit() && m_pEdit->Widget()->Visible();
}

int32_t CSwatchNameField::Swatch() const
{
    return Editing() ? int32_t(m_pEdit->Widget()->GetUserData(0)) : -1;
}

int CSwatchNameField::Show(int32_t uid, CWidget* row)
{
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    const CPV3SwatchInfo* swatch = manager ? manager->SwatchByUID(uid) : nullptr;
    CWidget* content = m_pPane ? m_pPane->Content() : nullptr;
    if (!m_pEdit || !m_pEdit->TextEdit() || !content)
        return kErrResourceNotFound;
    if (!swatch || !row)
        return kErrNone;
    // The field lies over the row, centred on it.
    CWidget* field = m_pEdit->Widget();
    // The middle of the row goes through desktop coordinates because row and content have
    // different local systems. A middle at 45 in the content puts the 24 high field at 33.
    gCPoint at{0, UIUnits::Height(row) / 2};
    row->LocalToDesktop(at);
    content->DesktopToUILocal(at);
    field->Positioner().m_rX = 0;
    field->Positioner().m_rY = float(at.y) - kHeight / 2;
    field->RecalcSizePosition(0);
    (void)field->SetUserData(0, uint64_t(uint32_t(uid)));
    field->SetVisibility(1, 0);
    CTxEdWidget* text = m_pEdit->TextEdit();
    (void)text->SetText(CPV3SwatchInfo::IsUnnamed(swatch->m_Name) ? AppString(kStrUnnamed) : swatch->m_Name, 1, 0);
    text->SetFocus(1);
    (void)text->SelectText(0);
    CBackdrop* backdrop = text->Backdrop();
    // The menus go off only if the modal state really began here; Hide turns them on again when it
    // ends that state.
    if (backdrop && CBackdrop::TopModal() != text && backdrop->DoSoftModal(text) == kErrNone)
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            ui->EnableAllMenus(0);
    return kErrNone;
}

int CSwatchNameField::Hide(int accept)
{
    if (!m_pEdit || !m_pEdit->TextEdit())
        return kErrResourceNotFound;
    if (!Editing())
        return kErrNone;
    CTxEdWidget* text = m_pEdit->TextEdit();
    // UID and text are read before the field is hidden, because Swatch() gives -1 as soon as it is
    // invisible.
    const int32_t uid = Swatch();
    const gCString typed = m_pEdit->String();
    if (CBackdrop::TopModal() == text) {
        CBackdrop::EndModalOf(text);
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            ui->EnableAllMenus(1);
    }
    if (CBackdrop* backdrop = text->Backdrop())
        backdrop->SetFocus(0);
    m_pEdit->Widget()->SetVisibility(0, 0);
    (void)m_pEdit->Widget()->SetUserData(0, uint64_t(uint32_t(-1)));
    // The renaming comes last, so whoever hears of the change finds the field already closed.
    return accept ? TakeName(uid, typed) : int(kErrNone);
}

bool CSwatchNameField::TakeKey(const void* sender, uint32_t key)
{
    if (!m_pEdit || sender != m_pEdit || !Editing())
        return false;
    if (key != kKeyReturn && key != kKeyEnter && key != kKeyEscape)
        return false;
    (void)Hide(key != kKeyEscape);
    Redraw();
    return true;
}

int CSwatchNameField::TakeName(int32_t uid, const gCString& text)
{
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    if (!manager)
        return kErrNone;
    // Show fills in the placeholder for an unnamed swatch, so accepting it untouched must not turn
    // the placeholder into a real name.
    const bool unnamed = text.IsEmpty() || text == AppString(kStrUnnamed);
    const int rc = manager->SetSwatchData(uid, nullptr, unnamed ? CPV3SwatchInfo::Unnamed() : text);
    return rc ? rc : gCCmdTarget::SetUIData(CPV3SwatchManager::kDataSwatchChanged, nullptr, uid);
}

void CSwatchNameField::Redraw() const
{
    if (m_pPane && m_pPane->Root())
        m_pPane->Root()->PassRedraw();
}

// A press anywhere outside the open field takes what was typed.
int CSwatchNameField::Message(void* user, CWidget*, uint32_t message, void*, uint64_t)
{
    auto* field = static_cast<CSwatchNameField*>(user);
    // Hide does nothing when the field is already closed, so a late press message cannot rename a
    // swatch twice.
    if (message >= kMsgOutsideLeft && message <= kMsgOutsideRight) {
        (void)field->Hide(1);
        field->Redraw();
    }
    return kErrNone;
}
