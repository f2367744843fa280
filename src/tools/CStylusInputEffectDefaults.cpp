// The stylus input effects each tool type starts with, and to which a reset
// returns it. Tool types not listed here drive nothing with the stylus.
#include "tools/CToolBase.h"
#include <iterator>
#include <span>

namespace {

using Effect = CToolBase::CStylusInputEffect;

constexpr uint32_t kSize = 3000000100u;
constexpr uint32_t kWeight = 3000000052u;

// One row of the table: a tool type and, indexed by EInputType, a view of the effects for each
// input kind. The spans own nothing, so they have to refer to arrays of static lifetime such as
// those below. A kind given as {} is an empty span.
struct SToolEffects {
    int32_t nType;
    std::span<const Effect> aKinds[CToolBase::kInputKinds];
};

constexpr Effect kOilPressure[] = {{kSize, 1}};
// An effect listed with 0 still counts as an entry: this array yields a count of 5, though only
// 3000000053 carries 1.
constexpr Effect kOilWheel[] = {{kSize, 0}, {3000000072u, 0}, {3000000073u, 0}, {3000000053u, 1}, {155976u, 0}};
// Shared by barrel rotation and tilt direction in the rows that use it, so an edit here changes
// both kinds for types 4900, 4905, 4917 and 4925.
constexpr Effect kHeadTurn[] = {{3000000073u, 1}};
// Shared as the pressure entry of types 4901, 4902, 4903 and 4915; a change meant for one of them
// needs an array of its own.
constexpr Effect kSizeOff[] = {{kSize, 0}};
constexpr Effect kSizeOn[] = {{kSize, 1}};
constexpr Effect kTiltOn[] = {{3000000057u, 1}};
constexpr Effect kPencilWheel[] = {{kSize, 0}, {3000000055u, 1}};
constexpr Effect kCrayonWheel[] = {{kSize, 1}, {3000000055u, 0}};
constexpr Effect kCrayonTilt[] = {{3000000057u, 1}, {3000000055u, 0}};
constexpr Effect kFeltPressure[] = {{3000000056u, 0}};
constexpr Effect kFeltWheel[] = {{kSize, 1}, {3000000055u, 0}, {3000000056u, 0}};
constexpr Effect kKnifePressure[] = {{kWeight, 1}, {kSize, 0}, {3000000097u, 0}, {3000000090u, 0}, {3000000094u, 0},
                                     {3000000055u, 0}};
constexpr Effect kKnifeWheel[] = {{kWeight, 0}, {kSize, 0}, {3000000073u, 0}, {3000000097u, 1}, {3000000090u, 0},
                                  {3000000094u, 0}, {3000000091u, 0}, {3000000092u, 1}, {3000000093u, 0},
                                  {3000000055u, 1}};
// Pressure and wheel mirror each other here: pressure has kWeight at 1 and kSize at 0, the wheel
// the reverse.
constexpr Effect kEraserPressure[] = {{kWeight, 1}, {kSize, 0}, {3000000055u, 0}};
constexpr Effect kEraserWheel[] = {{kWeight, 0}, {kSize, 1}, {3000000055u, 0}};
constexpr Effect kGlitterPressure[] = {{kWeight, 1}, {kSize, 0}, {3000000060u, 0}, {3000000062u, 0}};
constexpr Effect kGlitterWheel[] = {{kWeight, 0}, {kSize, 1}, {3000000060u, 0}, {3000000062u, 0}};
constexpr Effect kAirPressure[] = {{kWeight, 1}, {kSize, 0}, {3000000111u, 0}, {3000000093u, 0}};
constexpr Effect kAirWheel[] = {{kWeight, 0}, {kSize, 0}, {3000000111u, 0}, {3000000093u, 1}};
constexpr Effect kRollerWheel[] = {{kSize, 0}, {3000000053u, 1}};
constexpr Effect kWaterPressure[] = {{kSize, 1}, {3000000053u, 0}, {3000000070u, 0}};
constexpr Effect kWaterWheel[] = {{kSize, 0}, {3000000053u, 1}, {3000000054u, 0}, {3000000070u, 0}};
constexpr Effect kInkWheel[] = {{kSize, 1}, {3000000072u, 0}, {3000000073u, 0}};
// Despite the name, kSize is 0 here. Types 4918 and 4926 share this array for pressure and differ
// in the wheel: 4918 has kSize at 1, 4926 has it at 0.
constexpr Effect kWeightSizeOn[] = {{kWeight, 1}, {kSize, 0}};
constexpr Effect kWeightOffSizeOn[] = {{kWeight, 0}, {kSize, 1}};
constexpr Effect kWeightSizeOff[] = {{kWeight, 0}, {kSize, 0}};
constexpr Effect kSelectPressure[] = {{kSize, 1}, {3000000111u, 0}};
constexpr Effect kSelectWheel[] = {{kSize, 0}, {3000000111u, 1}};
constexpr Effect kClonePressure[] = {{kWeight, 1}, {kSize, 0}, {3000000111u, 0}};
constexpr Effect kCloneWheel[] = {{kWeight, 0}, {kSize, 0}, {3000000111u, 0}};
constexpr Effect kBitmapWheel[] = {{kSize, 0}, {3000000652u, 0}, {3000000073u, 0}};

// Per tool type: pressure, finger wheel, barrel rotation, tilt, tilt direction.
const SToolEffects kTools[] = {
    {4900, {kOilPressure, kOilWheel, kHeadTurn, {}, kHeadTurn}},
    {4901, {kSizeOff, kPencilWheel, {}, kTiltOn, {}}},
    {4902, {kSizeOff, kCrayonWheel, {}, kCrayonTilt, {}}},
    {4903, {kSizeOff, kSizeOn, {}, {}, {}}},
    {4904, {kFeltPressure, kFeltWheel, {}, {}, {}}},
    {4905, {kKnifePressure, kKnifeWheel, kHeadTurn, {}, kHeadTurn}},
    {4906, {kEraserPressure, kEraserWheel, {}, {}, {}}},
    {4908, {{}, kSizeOn, {}, {}, {}}},
    {4913, {kGlitterPressure, kGlitterWheel, {}, kTiltOn, {}}},
    {4914, {kAirPressure, kAirWheel, {}, kTiltOn, {}}},
    {4915, {kSizeOff, kRollerWheel, {}, {}, {}}},
    {4916, {kWaterPressure, kWaterWheel, {}, {}, {}}},
    {4917, {{}, kInkWheel, kHeadTurn, {}, kHeadTurn}},
    {4918, {kWeightSizeOn, kWeightOffSizeOn, {}, {}, {}}},
    {4922, {kSelectPressure, kSelectWheel, {}, {}, {}}},
    {4923, {kClonePressure, kCloneWheel, {}, kTiltOn, {}}},
    {4925, {{}, kBitmapWheel, kHeadTurn, {}, kHeadTurn}},
    {4926, {kWeightSizeOn, kWeightSizeOff, {}, {}, {}}},
};

} // namespace

// Searches the table from the top and returns a pointer into static storage, which the caller must
// not free. The array has no end mark, so count is the only bound.
const CToolBase::CStylusInputEffect* CToolBase::DefaultInputEffects(int32_t type, EInputType kind, unsigned& count)
{
    count = 0;
    // The unsigned comparison rejects negative kinds as well: -1 becomes 4294967295, so it never
    // indexes aKinds.
    if (uint32_t(kind) >= uint32_t(kInputKinds))
        return nullptr;
    for (const SToolEffects& tool : kTools) {
        if (tool.nType == type) {
            count = unsigned(tool.aKinds[kind].size());
            // An empty span gives a null pointer and count 0, the same answer as for an unlisted
            // type. Type 4908 does so for pressure, while its wheel gives a count of 1.
            return tool.aKinds[kind].data();
        }
    }
    return nullptr;
}
