// The floating sticker sheets: one pane per shown sheet, each set up with
// the sheet it shows.
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "stickers/CStickerManager.h"
#include "ui/CPV5Pane.h"
#include "ui/IStickerSheetPane.h"
#include "ui/PanelIDs.h"
#include <cstdint>

int ZER3AVAzoride::ShowFloatingStickerSheet(const CStickerSheetBase::SheetID& id)
{
    for (CUIPanel* panel : m_aPanels) {
        const auto* shows = dynamic_cast<const IStickerSheetPane*>(panel);
        if (!shows || !shows->ShowsSheet(id))
            continue;
        if (auto* pane = dynamic_cast<CPV5Pane*>(panel))
            pane->BringToFront();
        return panel->Visible() ? int(kErrNone) : panel->Show(0, 1, 0, this);
    }
    CStickerManager* manager = CStickerManager::Current();
    CStickerSheet* sheet = manager ? manager->StickerSheetFromID(id) : nullptr;
    if (!sheet)
        return kErrBadParam;
    return ShowAdditionalPanel(PanelID::kFloatingStickerSheet, int64_t(reinterpret_cast<intptr_t>(sheet)));
}

int ZER3AVAzoride::HideFloatingStickerSheet(CUIPanel* pane)
{
    if (pane && pane->PanelID() == PanelID::kFloatingStickerSheet)
        (void)pane->Hide(0, 1, 0);
    return kErrNone;
}
