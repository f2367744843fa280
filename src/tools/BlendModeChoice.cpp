// The blend-mode choice through the names of the text list: a name is
// compared with the names of the layer blend modes.
#include "tools/BlendModeChoice.h"
#include "app/AppStrings.h"
#include "canvas/CLayerBlend.h"
#include "base/gCStream.h"
#include "text/CTextList.h"
#include <algorithm>
#include <cmath>

namespace blendchoice {

namespace {

// Column 1 of the table holds the string number of a mode's name, column 0 the mode itself.
gCString ModeName(int32_t k) { return AppString(uint32_t(CLayerBlend::m_anBlendModeTranslationTable[k][1])); }

} // namespace

bool ModeOfIndex(int32_t index, int32_t& mode)
{
    CTextList* list = CTextList::CreateSharedFromRes(kNamesList);
    if (!list) {
        if (index < 0 || index >= kModeCount)
            return false;
        mode = CLayerBlend::m_anBlendModeTranslationTable[index][0];
        return true;
    }
    if (index < 0 || index >= list->GetCount())
        return false;
    // The index is a place in the displayed list, not a table row, so the mode is found by
    // comparing names. A name without a mode leaves mode unchanged.
    const gCString name = list->Text(index);
    for (int32_t k = 0; k < kModeCount; ++k) {
        if (ModeName(k) == name) {
            mode = CLayerBlend::m_anBlendModeTranslationTable[k][0];
            return true;
        }
    }
    return false;
}

int32_t IndexOfMode(int32_t mode)
{
    CTextList* list = CTextList::CreateSharedFromRes(kNamesList);
    for (int32_t k = 0; k < kModeCount; ++k) {
        if (CLayerBlend::m_anBlendModeTranslationTable[k][0] != mode)
            continue;
        // Without the list the table row serves as the index, matching ModeOfIndex.
        if (!list)
            return k;
        const int32_t index = list->Find(ModeName(k), 0, 0);
        return index >= 0 ? index : 0;
    }
    return 0;
}

void SetModeFromChoice(float value, int32_t& mode)
{
    // The clamp keeps the conversion to int32_t in range: 3e9 becomes 1000000, and -7 becomes -1,
    // which names no mode. NaN passes through a clamp, so it is stopped before.
    if (std::isfinite(value))
        ModeOfIndex(int32_t(std::lround(std::clamp(value, -1.0f, 1e6f))), mode);
}

int ReadModeAndStrength(gCStream& stream, int32_t& mode, float& strength)
{
    int32_t stored = 0;
    int rc = stream.ReadInt32(stored);
    // 27 stays, while 28 and -1 become 0. After a failed read mode is untouched and the strength
    // is not read.
    if (!rc)
        mode = stored >= 0 && stored < kModeCount ? stored : 0;
    return rc ? rc : stream.ReadRealClampTo1(strength);
}

} // namespace blendchoice
