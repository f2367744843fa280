// The floating sticker sheets: one pane per shown sheet, each set up with
// the sheet it shows.
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "stickers/CStickerManager.h"
#include "stickers/IStickerPrompts.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV5Pane.h"
#include "ui/CStickerImportDlg.h"
#include "ui/IStickerSheetPane.h"
#include "ui/PanelIDs.h"
#include "ui/StickerPrompts.h"
#include <cstdint>

namespace {

// The opacity question of a placed sticker's menu, asked with the string
// prompt; the prompt answers the sticker manager.
class CStickerPromptsOfUI : public IStickerPrompts {
public:
    // Asks without waiting for a number here: the result is that of the show command, and the
    // target is passed along with it. Without an interface nothing is asked and kErrNone comes
    // back.
    int AskOpacity(const gCString& percent, int32_t layer, int32_t sticker, gCCmdTarget* target) override
    {
        using M = CStickerManager;
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui)
            return kErrNone;
        CPV3StringPromptSetup setup(int32_t(M::kStrOpacityPrompt), gCPoint{-1, -1}, percent,
                                    CPV3StringPromptSetup::kIntegers, gCString(), 0, 0);
        // These three entries travel with the prompt, so whoever handles the answer can tell which
        // question it was and which layer and sticker it concerns. IsOpacityPrompt reads the first
        // one back.
        setup.m_aCustomData.push_back({int32_t(M::kKeyQuestion), int64_t(M::kQuestionOpacity), gCString()});
        setup.m_aCustomData.push_back({int32_t(M::kKeyLayer), int64_t(layer), gCString()});
        setup.m_aCustomData.push_back({int32_t(M::kKeySticker), int64_t(sticker), gCString()});
        return ui->ExecuteCommand(M::kCmdShowStringPrompt, int64_t(intptr_t(&setup)), target, ECommandOrigin::kUser);
    }
    // The sender must have been a gCCmdTarget pointer when it became a void pointer, because the
    // static_cast back adjusts nothing. A null sender, another kind of target or a pane without
    // the question entry gives false.
    bool IsOpacityPrompt(const void* sender) const override
    {
        auto* pane = dynamic_cast<CPV5Pane*>(const_cast<gCCmdTarget*>(static_cast<const gCCmdTarget*>(sender)));
        const CPV4DialogCustomData* question = pane ? pane->GetCustomData(int32_t(CStickerManager::kKeyQuestion)) : nullptr;
        return question && uint32_t(question->m_nValue) == CStickerManager::kQuestionOpacity;
    }
    int ShowFloatingSheet(const CStickerSheetBase::SheetID& id) override
    {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        return ui ? ui->ShowFloatingStickerSheet(id) : int(kErrBadParam);
    }
};

CStickerPromptsOfUI s_StickerPrompts;

} // namespace

// Passing false clears the manager's pointer; the object itself is static and is never deleted.
void InstallStickerPrompts(bool install) { CStickerManager::SetPrompts(install ? &s_StickerPrompts : nullptr); }

// Brings up the sheet's existing pane or adds a new one. The search goes by the sheet a pane
// shows, not by panel id, since several floating panes can share that id.
int ZER3AVAzoride::ShowFloatingStickerSheet(const CStickerSheetBase::SheetID& id)
{
    for (CUIPanel* panel : m_aPanels) {
        const auto* shows = dynamic_cast<const IStickerSheetPane*>(panel);
        if (!shows || !shows->ShowsSheet(id))
            continue;
        if (auto* pane = dynamic_cast<CPV5Pane*>(panel))
            pane->BringToFront();
        // A hidden pane that still shows this sheet is shown again, which avoids a second pane for
        // it.
        return panel->Visible() ? int(kErrNone) : panel->Show(0, 1, 0, this);
    }
    CStickerManager* manager = CStickerManager::Current();
    CStickerSheet* sheet = manager ? manager->StickerSheetFromID(id) : nullptr;
    if (!sheet)
        return kErrBadParam;
    // The sheet goes to the new panel as a raw address inside the 64-bit argument.
    return ShowAdditionalPanel(PanelID::kFloatingStickerSheet, int64_t(reinterpret_cast<intptr_t>(sheet)));
}

// Null or a pane with another panel id is ignored, and the result of Hide is dropped, so the
// answer is kErrNone either way.
int ZER3AVAzoride::HideFloatingStickerSheet(CUIPanel* pane)
{
    if (pane && pane->PanelID() == PanelID::kFloatingStickerSheet)
        (void)pane->Hide(0, 1, 0);
    return kErrNone;
}

int ZER3AVAzoride::OpenStickerImporter(const void* data, int64_t size, int set)
{
    // Made on the first request and kept for later ones.
    if (!m_pStickerImportDialog)
        m_pStickerImportDialog = std::make_unique<CStickerImportDlg>();
    return m_pStickerImportDialog->ProcessData(CStickerImportDlg::kDataOpen, data, size, set);
}
