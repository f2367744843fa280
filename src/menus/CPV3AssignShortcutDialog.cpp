/*
 * Turns key presses into a key combination held in the dialog's data items and shown as text.
 * PrepareForShow makes the dialog the one in s_pCapturing and activates the key map under the
 * modal window; PrepareForHide undoes both. HandleIncomingShortcut either closes the dialog or
 * passes the key to StoreLocalShortcut, which writes the items and then has UpdateShortcutText
 * read them back through ShortcutFromItems. The items are the only store of the combination, so
 * the text and a reader of the items agree.
 */
#include "menus/CPV3AssignShortcutDialog.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CShortcutManagerBase.h"
#include "menus/CPV3ShortcutManager.h"
#include "menus/CShortcutKeyData.h"
#include "text/CTxWidget.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr unsigned kReturn = 13, kEscape = 27, kBackspace = 8, kDelete = 127, kIgnored = 143;
// F13 to F20 as the framework codes them.
constexpr int32_t kFirstUncapturable = -236, kLastUncapturable = -229;
constexpr int kGapBelowMessage = 8, kRoomBelowText = 44;
constexpr CPixel kDarkText{0xFFFFFFFFu};

void SetActiveUnderModal(int active)
{
    if (CShortcutManagerBase* map = CAppBase::m_pApp ? CAppBase::m_pApp->KeyMap() : nullptr)
        map->SetActiveUnderModal(active);
}

} // namespace

CPV3AssignShortcutDialog::CPV3AssignShortcutDialog()
{
    m_nPanelID = kPanelID;
}

CPV3AssignShortcutDialog::~CPV3AssignShortcutDialog()
{
    // Covers a dialog destroyed while still capturing; if another one has taken over since, its
    // capture is left alone.
    if (s_pCapturing == this) {
        s_pCapturing = nullptr;
        SetActiveUnderModal(0);
    }
}

int CPV3AssignShortcutDialog::PrepareForShow(int animate, int redraw, int64_t value)
{
    // Capturing starts only after the base has succeeded, so a failed showing takes no keys.
    if (const int rc = CPV3YesNoDialog::PrepareForShow(animate, redraw, value))
        return rc;
    if (!m_pShortcutText && m_pContent) {
        m_pShortcutText = dynamic_cast<CTxWidget*>(m_pContent->FindByID(kShortcutTextID));
        const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (m_pShortcutText && ui && ui->LightingMode() != 0)
            m_pShortcutText->SetClientColour(kDarkText, 0);
    }
    // The text follows the message's real height. A message at y 20, 30 high, puts the text at 58;
    // a text 16 high then makes the content 58 + 16 + 44 = 118 high.
    if (CTxWidget* message = MessageLabel(); message && m_pShortcutText) {
        m_pShortcutText->Positioner().m_rY =
            float(int(message->Positioner().m_rY) + message->UIHeight() + kGapBelowMessage);
        m_pShortcutText->RecalcSizePosition(0);
        SetContentSize(-1, int(m_pShortcutText->Positioner().m_rY) + m_pShortcutText->UIHeight() + kRoomBelowText,
                       0, 0);
    }
    UpdateShortcutText(0);
    s_pCapturing = this;
    SetActiveUnderModal(1);
    return kErrNone;
}

int CPV3AssignShortcutDialog::PrepareForHide(int, int, int64_t)
{
    if (s_pCapturing == this)
        s_pCapturing = nullptr;
    SetActiveUnderModal(0);
    return kErrNone;
}

int CPV3AssignShortcutDialog::HandleIncomingShortcut(unsigned key, int shift, int ctrl, int alt)
{
    // The uncapturable codes are negative, so the range test needs the signed value: key
    // 4294967060 becomes -236. Return and Escape are tested without their modifiers, so
    // Shift+Return confirms too.
    const auto code = int32_t(key);
    if (key == kReturn)
        Hide(0, 1, kButton1);
    else if (key == kEscape)
        Hide(0, 1, 0);
    else if ((code >= kFirstUncapturable && code <= kLastUncapturable) || key == kIgnored)
        return kErrHandled;
    else
        StoreLocalShortcut(key == kBackspace ? kDelete : key, ctrl, alt, shift, 1);
    return kErrHandled;
}

void CPV3AssignShortcutDialog::SetItem(int32_t key, int64_t value)
{
    if (CPV4DialogCustomData* item = GetCustomData(key))
        item->m_nValue = value;
    else
        AddCustomData(key, value);
}

int CPV3AssignShortcutDialog::StoreLocalShortcut(unsigned key, int ctrl, int alt, int shift, int redraw)
{
    // Going through int32_t keeps negative key codes negative in the 64-bit item.
    SetItem(kKeyCode, int64_t(int32_t(key)));
    SetItem(kKeyCtrl, ctrl ? 1 : 0);
    SetItem(kKeyShift, shift ? 1 : 0);
    SetItem(kKeyAlt, alt ? 1 : 0);
    return UpdateShortcutText(redraw);
}

bool CPV3AssignShortcutDialog::ShortcutFromItems(CPV5Pane& pane, CShortcutKeyData& key)
{
    const CPV4DialogCustomData* code = pane.GetCustomData(kKeyCode);
    if (!code)
        return false;
    key.m_nKeyCode = code->m_nValue == kBackspace ? int32_t(kDelete) : int32_t(code->m_nValue);
    key.m_fIgnoreShift = CShortcutKeyData::DoesCodeIgnoreShift(uint32_t(key.m_nKeyCode));
    // A missing flag item counts as 0, and so does any value other than 1.
    const auto flag = [&pane](int32_t item) {
        const CPV4DialogCustomData* data = pane.GetCustomData(item);
        return data && data->m_nValue == 1 ? 1 : 0;
    };
    key.m_fCtrl = flag(kKeyCtrl);
    key.m_fShift = flag(kKeyShift);
    key.m_fAlt = flag(kKeyAlt);
    return true;
}

int CPV3AssignShortcutDialog::UpdateShortcutText(int redraw)
{
    if (!m_pShortcutText)
        return kErrNone;
    gCString text;
    CShortcutKeyData key;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    auto* shortcuts = ui ? dynamic_cast<CPV3ShortcutManager*>(ui->SubManager(ZER3AVAzoride::kShortcutManager)) : nullptr;
    // Without a key item, or without the shortcut manager to format it, the prompt to press keys
    // is shown instead.
    if (ShortcutFromItems(*this, key) && shortcuts) {
        text = shortcuts->GetFormattedStringForShortcut(key);
    } else {
        text = AppString(kStrPressKeys, 0) + AppString(kStrPressKeys, 1);
    }
    return m_pShortcutText->SetText(text, 0, redraw);
}
