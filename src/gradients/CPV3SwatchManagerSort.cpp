// Sorting the swatch sets by name, by a colour byte or by hue, lightness
// and saturation, with the keys of each swatch worked out once.
#include "gradients/CPV3SwatchManager.h"

#include "base/ErrorCodes.h"
#include "gradients/SwatchKeyRow.h"
#include "raster/CColourSpace.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

enum EKey : int32_t { kName = 1, kRed, kBlue, kGreen, kHue, kLightness, kSaturation };

struct SKeys {
    const gCString* name;
    float values[7]; // by key; 0 unused
};

SKeys KeysOf(const CPV3SwatchInfo& swatch)
{
    SKeys keys{&swatch.m_Name, {}};
    const uint32_t c = swatch.m_Colour.m_nValue;
    const float r = float((c >> 16) & 0xFF), g = float((c >> 8) & 0xFF), b = float(c & 0xFF);
    keys.values[kRed - 1] = r;
    keys.values[kGreen - 1] = g;
    keys.values[kBlue - 1] = b;
    CColourSpace::RGBtoHLS(r / 255.0f, g / 255.0f, b / 255.0f, keys.values[kHue - 1], keys.values[kLightness - 1],
                           keys.values[kSaturation - 1]);
    return keys;
}

int CompareOn(const SKeys& a, const SKeys& b, int32_t key)
{
    if (key == kName)
        return gCString::CompareStringsNoCase(*a.name, *b.name);
    if (key < kRed || key > kSaturation)
        return 0;
    const float x = a.values[key - 1], y = b.values[key - 1];
    return x > y ? 1 : x < y ? -1 : 0;
}

int Compare(const SKeys& a, const SKeys& b, const gCArray<CPV3SwatchManager::CSwatchSortParam>& params)
{
    for (int i = 0; i < params.GetSize(); ++i) {
        const int result = CompareOn(a, b, params[i].m_nKey);
        if (result)
            return params[i].m_fAscending ? result : -result;
    }
    return 0;
}

// One swatch in the sort: the first key's value, with the sign of its
// direction, beside the swatch's place in the set. The sort moves these
// small records and looks at the swatch's other keys only on a tie.
struct SOrder {
    float rFirst;
    int32_t nIndex;
};

// The elements put in the order's places, cycle by cycle in place: the
// array's elements may be moved bytewise, so no name is copied and no
// second array of the set's size is needed. The order is used up.
void PermuteInPlace(CPV3SwatchInfo* elements, std::vector<SOrder>& order)
{
    alignas(CPV3SwatchInfo) unsigned char held[sizeof(CPV3SwatchInfo)];
    const auto move = [](void* to, const void* from) { std::memcpy(to, from, sizeof(CPV3SwatchInfo)); };
    for (int32_t start = 0; start < int32_t(order.size()); ++start) {
        if (order[size_t(start)].nIndex == start)
            continue;
        move(held, elements + start);
        int32_t at = start;
        for (;;) {
            const int32_t from = order[size_t(at)].nIndex;
            order[size_t(at)].nIndex = at;
            if (from == start) {
                move(elements + at, held);
                break;
            }
            move(elements + at, elements + from);
            at = from;
        }
    }
}

bool IsColourKey(int32_t key)
{
    return key >= kRed && key <= kSaturation;
}

} // namespace

int CPV3SwatchManager::SortSwatches(SwatchSet& swatches, const gCArray<CSwatchSortParam>& params)
{
    const int count = swatches.GetSize();
    if (count < 2 || params.GetSize() == 0)
        return kErrNone;
    const int32_t first = params[0].m_nKey;
    const bool byColour = IsColourKey(first);
    // A first key of a colour alone decides every comparison but ties, which
    // keep the set's order: the other keys are needed only behind it.
    const bool walkTies = !byColour || params.GetSize() > 1;
    const float sign = params[0].m_fAscending ? 1.0f : -1.0f;
    std::vector<SKeys> keys;
    std::vector<SOrder> order;
    std::vector<uint32_t> colours;
    std::vector<float> firsts;
    try {
        if (walkTies)
            keys.reserve(size_t(count));
        order.resize(size_t(count));
        colours.resize(size_t(count));
        firsts.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // The first key of every swatch in one row, several at a time.
    for (int i = 0; i < count; ++i)
        colours[size_t(i)] = swatches[i].m_Colour.m_nValue;
    SwatchKeyRow::Row(colours.data(), count, byColour ? first : 0, sign, firsts.data());
    for (int i = 0; i < count; ++i) {
        order[size_t(i)] = SOrder{firsts[size_t(i)], i};
        if (walkTies)
            keys.push_back(KeysOf(swatches[i]));
    }
    if (walkTies)
        std::stable_sort(order.begin(), order.end(), [&](const SOrder& a, const SOrder& b) {
            if (a.rFirst != b.rFirst)
                return a.rFirst < b.rFirst;
            return Compare(keys[size_t(a.nIndex)], keys[size_t(b.nIndex)], params) < 0;
        });
    else
        std::stable_sort(order.begin(), order.end(),
                         [](const SOrder& a, const SOrder& b) { return a.rFirst < b.rFirst; });
    PermuteInPlace(swatches.GetData(), order);
    return kErrNone;
}

int CPV3SwatchManager::SortOne(int set, int key, int ascending)
{
    int32_t& lastKey = set == kGlobal ? m_nLastGlobalKey : m_nLastDocumentKey;
    int32_t& lastDirection = set == kGlobal ? m_nLastGlobalDirection : m_nLastDocumentDirection;
    if (key == lastKey)
        ascending = lastDirection ? 0 : 1;
    gCArray<CSwatchSortParam>& params = Params(set);
    params.RemoveAll();
    const CSwatchSortParam param{std::clamp(key, int(kName), int(kSaturation)), ascending, 0};
    if (const int rc = params.Add(param))
        return rc;
    lastKey = key;
    lastDirection = ascending;
    return SortSwatches(*SwatchArray(set), params);
}

int CPV3SwatchManager::SortBy(int key, int ascending, int set, int notify)
{
    ascending = ascending ? 1 : 0;
    for (int one : {kGlobal, kDocument}) {
        if (set != one && set != kBothSets)
            continue;
        if (const int rc = SortOne(one, key, ascending))
            return rc;
        // Both sets: the document set starts from the direction the global one took.
        ascending = one == kGlobal ? m_nLastGlobalDirection : ascending;
    }
    if (notify)
        NotifySetChanged(set);
    return kErrNone;
}

int CPV3SwatchManager::Sort(int set, int notify)
{
    for (int one : {kGlobal, kDocument})
        if (set == one || set == kBothSets)
            (void)SortSwatches(*SwatchArray(one), Params(one));
    if (notify)
        NotifySetChanged(set);
    return kErrNone;
}

int CPV3SwatchManager::AddSortParam(const CSwatchSortParam& param, int set)
{
    if (set != kGlobal && set != kDocument)
        return kErrNone;
    if (const int rc = Params(set).Add(param))
        return rc;
    return Sort(set, 0);
}

CPV3SwatchManager::CSwatchSortParam CPV3SwatchManager::SortParam(int index, int set) const
{
    if ((set != kGlobal && set != kDocument) || index < 0 || index >= Params(set).GetSize())
        return CSwatchSortParam{0, 1, 0};
    return Params(set)[index];
}

int CPV3SwatchManager::ClearSortParams(int set)
{
    if (set == kGlobal || set == kBothSets)
        m_aGlobalParams.RemoveAll();
    if (set == kDocument || set == kBothSets)
        m_aDocumentParams.RemoveAll();
    return kErrNone;
}
