#pragma once
// The fields of one line of a layer effect list as replay reads them, and
// their values set into a layer's effects, each held to its range.
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/gCGeometry.h"

class CLayerEffectManager;
class CScriptManager;

namespace scripteffects {

// The kinds each field belongs to, a bit per kind.
constexpr uint32_t kShadows = 0x03, kDirected = 0x13, kStyled = 0x30, kEmbossOnly = 0x10;

// The fields of one list line; those it lacks stay empty.
struct SEffectLine {
    std::optional<int32_t> type, visible, radius, dist, globalDir, blend, style, contour, soft, blend2;
    std::optional<float> opacity, dir, depth, texScale, texDepth;
    std::optional<uint32_t> colour, colour2;
    std::optional<gCRPoint> texOff;
    bool noTex = false, texImage = false;
};

// The line's fields: 0, or the code of a value that does not read.
int ReadEffectLine(CScriptManager& manager, std::u16string_view text, SEffectLine& line);
// Whether every field of the line belongs to the kind.
bool FieldsFitKind(const SEffectLine& line, int32_t kind);
// The values into the effects of the kind through their setters, lengths
// scaled by the playback's size factor: 0 or a setter's code.
int ApplyEffectLine(CLayerEffectManager& effects, int32_t kind, SEffectLine& line, float factor);

} // namespace scripteffects
