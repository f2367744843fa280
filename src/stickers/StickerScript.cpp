// The sticker events' fields, written as the script's event lines write
// numbers: "%g" reals, decimal whole numbers, flags as YES or NO.
#include "stickers/StickerScript.h"
#include "base/gCString.h"
#include "canvas/CStickerInstanceProp.h"
#include "tools/CStrokeRecorder.h"
#include <cstdio>
#include <string>

namespace {

// Callers ask this before Record, which uses the recorder without a null check of its own.
bool Recording()
{
    return CToolBase::m_pRecorder && CToolBase::m_pRecorder->Recording();
}

// Drops the recorder's result, so a failed write does not reach the sticker operation being
// recorded.
void Record(const std::string& fields)
{
    gCString text;
    text.CopyStringUtf8(fields);
    (void)CToolBase::m_pRecorder->ScriptCommandFields(text);
}

// Two upper-case digits per byte, high half first and in stored order: 0x3F gives 3F.
std::string Hex(const CStickerSheetBase::SheetID& id)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : id) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace

namespace stickerscript {

void Added(const CStickerSheetBase::SheetID& sheet, int32_t index, gCRPoint origin, float scale, float turns,
           int32_t shadow)
{
    if (!Recording())
        return;
    // The id's hex text is joined outside this buffer, so only the fields formatted here count
    // towards its 256 bytes.
    char text[256];
    // The single scale is written for both axes, and %g keeps six significant digits: 1234.567
    // becomes 1234.57.
    std::snprintf(text, sizeof text, "\tIdx: %d\tLoc: (%g, %g)\tScale: (%g, %g)\tRot: %g\tShadow: %s", int(index),
                  double(origin.x), double(origin.y), double(scale), double(scale), double(turns),
                  shadow ? "YES" : "NO");
    Record("\tCommandID: StickerAdded\tSheet ID: { " + Hex(sheet) + " }" + text);
}

void Changed(const CStickerInstanceProp& p)
{
    if (!Recording())
        return;
    char text[512];
    // The colour's fixed 0x0 prefix precedes eight padded digits, so 0xFF000000 is written as
    // 0x0FF000000.
    std::snprintf(text, sizeof text,
                  "\tCommandID: StickerParam\tLayerIdx: %d\tStickerIdx: %d\tLoc: (%g, %g)\tScale: %g\tRot: %g"
                  "\tVarH: %g\tVarL: %g\tVarS: %g\tVarA: %g\tShadowColour: 0x0%08X\tShadowRad: %g\tShadowOff: (%d, %d)",
                  int(p.m_nLayerIndex), int(p.m_nStickerIndex), double(p.m_ptOrigin.x), double(p.m_ptOrigin.y),
                  double(p.m_rScale), double(p.m_rAngle), double(p.m_rHueVariation), double(p.m_rLightnessVariation),
                  double(p.m_rSaturationVariation), double(p.m_rOpacityVariation), unsigned(p.m_nShadowColour),
                  double(p.m_rShadowRadius), int(p.m_ptShadowOffset.x), int(p.m_ptShadowOffset.y));
    Record(text);
}

void Transformed(int32_t index, float scale, float turns, gCRPoint origin, int32_t mirrorH, int32_t mirrorV)
{
    if (!Recording())
        return;
    char text[256];
    // As in Added, one scale fills both axes; a mirror value other than 0 becomes YES.
    std::snprintf(text, sizeof text,
                  "\tCommandID: StickerXForm\tIdx: %d\tScale: (%g, %g)\tRot: %g\tOff: (%g, %g)\tMirH: %s\tMirV: %s",
                  int(index), double(scale), double(scale), double(turns), double(origin.x), double(origin.y),
                  mirrorH ? "YES" : "NO", mirrorV ? "YES" : "NO");
    Record(text);
}

void Deleted(int32_t layer, int32_t sticker)
{
    if (!Recording())
        return;
    // Room for the fixed text and two whole numbers of up to 11 characters each.
    char text[128];
    std::snprintf(text, sizeof text, "\tCommandID: StickerDelete\tLayerIdx: %d\tStickerIdx: %d", int(layer),
                  int(sticker));
    Record(text);
}

} // namespace stickerscript
