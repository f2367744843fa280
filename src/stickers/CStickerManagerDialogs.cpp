// The colour, shadow and opacity items of a placed sticker's menu: the
// dialogs they open and what their answers change.
#include "stickers/CStickerManager.h"

#include "app/CUIModule.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CStickerInstanceProp.h"
#include "stickers/CStickerLayer.h"
#include "stickers/IStickerPrompts.h"

#include <algorithm>

namespace {

// Not owned, and shared by every manager, because the pointer belongs to the file and not to an
// object. It is null until SetPrompts runs, so each use checks it first.
IStickerPrompts* s_pPrompts = nullptr;

} // namespace

void CStickerManager::SetPrompts(IStickerPrompts* prompts) { s_pPrompts = prompts; }

IStickerPrompts* CStickerManager::Prompts() { return s_pPrompts; }

// Turns the stored variations into a colour for the picker, and TakeColour goes the other way.
// Lightness and saturation are kept as offsets around zero, so 0.5 is added here: an offset of
// -0.2 shows as 0.3, and one of 0.7 is held at 1. Hue passes through unshifted.
CColourHi::CColourPoint CStickerManager::ColourOf(const CStickerInstanceProp& prop)
{
    CColourHi::CColourPoint colour;
    colour.SetHLS(prop.m_rHueVariation, std::clamp(prop.m_rLightnessVariation + 0.5f, 0.0f, 1.0f),
                  std::clamp(prop.m_rSaturationVariation + 0.5f, 0.0f, 1.0f));
    colour.a = 1;
    return colour;
}

SShadowSettings CStickerManager::ShadowOf(const CStickerInstanceProp& prop)
{
    SShadowSettings shadow;
    shadow.fShadow = 1;
    shadow.nColour = 0xFF000000u;
    // The shadow's opacity lives in the top byte of its colour: 0x80000000 gives 128, which
    // becomes 128 / 255, about 0.5.
    shadow.rOpacity = float(prop.m_nShadowColour >> 24) / 255.0f;
    shadow.rBlur = prop.m_rShadowRadius;
    shadow.nOffsetX = prop.m_ptShadowOffset.x;
    shadow.nOffsetY = prop.m_ptShadowOffset.y;
    return shadow;
}

gCString CStickerManager::OpacityText(const CStickerInstanceProp& prop)
{
    // The prompt works in whole percent, so 0.75 is offered as 75; TakeOpacity divides by 100
    // again.
    return gCString((long long)RoundToInt(prop.m_rOpacityVariation * 100.0f));
}

void CStickerManager::TakeColour(CStickerInstanceProp& prop, const CColourHi::CColourPoint& colour)
{
    prop.m_rHueVariation = colour.h;
    prop.m_rLightnessVariation = colour.l - 0.5f;
    prop.m_rSaturationVariation = colour.s - 0.5f;
}

void CStickerManager::TakeShadow(CStickerInstanceProp& prop, const SShadowSettings& shadow)
{
    // NaN reads as no shadow rather than as an undefined alpha.
    const float opacity = shadow.rOpacity >= 0.0f ? std::min(shadow.rOpacity, 1.0f) : 0.0f;
    // The opacity replaces whatever top byte the answered colour had; only its low 24 bits are
    // kept. An opacity of 0.2 gives 51, or 0x33 in the top byte.
    prop.m_nShadowColour = uint32_t(RoundToInt(opacity * 255.0f)) << 24 | (shadow.nColour & 0xFFFFFFu);
    prop.m_rShadowRadius = shadow.rBlur;
    prop.m_ptShadowOffset = gCPoint{shadow.nOffsetX, shadow.nOffsetY};
}

void CStickerManager::TakeOpacity(CStickerInstanceProp& prop, const gCString& text)
{
    // Typed numbers outside the range are held to it, so 150 is stored as 1.0 and -5 as 0.
    prop.m_rOpacityVariation = float(std::clamp(text.Int32(), 0, 100)) / 100.0f;
}

int CStickerManager::AskAbout(int64_t item, int32_t layerIndex, int32_t stickerIndex)
{
    CStickerInstanceProp prop;
    prop.m_nLayerIndex = layerIndex;
    prop.m_nStickerIndex = stickerIndex;
    if (const int rc = GetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop))
        return rc;
    if (!prop.m_pSheet)
        return kErrNone;
    // The answer carries no sticker of its own, so the target is noted here for TakeAnswer. It is
    // set only once the sticker is known to have a sheet.
    m_nPendingLayer = layerIndex;
    m_nPendingSticker = stickerIndex;
    if (item == kItemOpacity)
        return s_pPrompts ? s_pPrompts->AskOpacity(OpacityText(prop), layerIndex, stickerIndex, this)
                          : int(kErrNotImplemented);
    auto* ui = dynamic_cast<CUIModule*>(UIModule());
    if (!ui)
        return kErrNone;
    if (item == kItemColour) {
        // The command gets the address of this local, which is valid only until the function
        // returns.
        CColourHi::CColourPoint colour = ColourOf(prop);
        return ui->ExecuteCommand(kCmdShowPreciseColourPicker, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
    }
    const SShadowSettings shadow = ShadowOf(prop);
    CPV3ShadowEditSetup setup;
    setup.m_pSettings = &shadow;
    return ui->ExecuteCommand(CPV3ShadowEditSetup::kCmdShowShadowEditDialog, int64_t(intptr_t(&setup)), this,
                              ECommandOrigin::kUser);
}

int CStickerManager::TakeAnswer(uint32_t id, const void* sender, int64_t value)
{
    const void* answer = reinterpret_cast<const void*>(intptr_t(value));
    if (m_nPendingLayer < 0 || m_nPendingSticker < 0 || !answer)
        return kErrNone;
    // A text answer counts only when it comes from the opacity prompt, since other senders may
    // answer with text too.
    if (id == kAnswerText && !(s_pPrompts && s_pPrompts->IsOpacityPrompt(sender)))
        return kErrNone;
    CStickerInstanceProp prop;
    prop.m_nLayerIndex = m_nPendingLayer;
    prop.m_nStickerIndex = m_nPendingSticker;
    // The properties are read afresh rather than kept from AskAbout, so writing the whole record
    // back alters only the group that was answered.
    if (GetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop) != kErrNone ||
        !prop.m_pSheet)
        return kErrNone;
    switch (id) {
    case kAnswerText: TakeOpacity(prop, *static_cast<const gCString*>(answer)); break;
    case kAnswerShadow: TakeShadow(prop, *static_cast<const SShadowSettings*>(answer)); break;
    // Any id but text and shadow is read as a colour, so the caller must pass an id that matches
    // what value points to.
    default: TakeColour(prop, *static_cast<const CColourHi::CColourPoint*>(answer)); break;
    }
    (void)SetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop);
    return kErrNone;
}
