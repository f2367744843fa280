#pragma once
#include <cstdint>

// One drop shadow as the shadow dialog edits it, and as the sticker spray
// and the sticker menu hand it over: whether it shows, its colour
// (0xAARRGGBB; the dialog keeps it opaque and carries the transparency in
// the opacity), its opacity 0..1, its blur size 0..50 and its offset.
struct SShadowSettings {
    int32_t fShadow = 1;
    uint32_t nColour = 0xFF000000u;
    float rOpacity = 0.625f;
    float rBlur = 4.0f;
    int32_t nOffsetX = 2;
    int32_t nOffsetY = 2;
};
// The dialog, the sticker spray and the sticker menu share the record as 24 bytes.
static_assert(sizeof(SShadowSettings) == 24);

// What an opener hands the shadow dialog (command 3001000425, with this
// record's address and the opener as target). The dialog copies the
// settings; with OK it sends its copy back to the target as data
// 0xFF00116E, the sender being the dialog.
struct CPV3ShadowEditSetup {
    static constexpr uint32_t kCmdShowShadowEditDialog = 3001000425u;
    static constexpr int kDataShadowChosen = int(0xFF00116E);
    int32_t m_nValue = 0;
    const SShadowSettings* m_pSettings = nullptr;
};
