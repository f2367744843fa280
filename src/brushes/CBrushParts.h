#pragma once
#include "app/CBackboneParts.h"
#include "app/CBackboneTool.h"
#include <memory>

// The backbone's parts that the brushes provide: the brush tools by type,
// and the mixing mode kept in the preferences.
class CBrushParts : public CBackboneParts {
public:
    // The preferences record of the mixing mode (one int32).
    static constexpr uint32_t kPrefMixingMode = 0xFF004000u;

    static std::unique_ptr<CBackboneParts> Make() { return std::make_unique<CBrushParts>(); }

    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override;
    void ReadPreferences(CPV3PersistencyManager& prefs) override;
    void WritePreferences(gCStream& records) override;
};
