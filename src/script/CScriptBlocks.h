#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

// The block tags of script files: a block whose parent is 0 opens anywhere,
// any other only inside its parent. The id is the index.
struct SScriptBlock {
    std::u16string_view name;
    int32_t nParent;
};

enum EScriptBlock : int32_t {
    kBlockNeutral = 0,
    kBlockHeader = 1,
    kBlockVersion = 2,
    kBlockStartupFeatures = 3,
    kBlockEvents = 4,
    kBlockBinaryData = 5,
    kBlockFunction = 6,
    kBlockPointsArray = 7,
    kBlockListItem = 8,
    kBlockListItemBinary = 9,
    kBlockStrokeEvent = 10,
    kBlockRandSeed = 19,
    kBlockUnknown = -1,
};

inline constexpr SScriptBlock kScriptBlocks[] = {
    {u"Neutral", 0},   {u"Header", 0},        {u"Version", 0},    {u"StartupFeatures", 0}, {u"Events", 0},
    {u"BinaryData", 4}, {u"Function", 0},     {u"PointsArray", 4}, {u"ListItem", 4},       {u"ListItemBinary", 4},
    {u"StrokeEvent", 4}, {u"StrokeHeader", 10}, {u"Smooth", 11},    {u"PrevA", 11},          {u"PrevB", 11},
    {u"OldHd", 11},     {u"NewHd", 11},        {u"EventPt", 11},   {u"Recorded", 11},       {u"RandSeed", 11},
};
static_assert(std::size(kScriptBlocks) == 20);
