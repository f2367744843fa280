#pragma once
#include "tools/CTransToolBase.h"

// The move tool: a press drags the view, or hit-tests the transform objects
// of the active layer (of every layer, with search all layers).
class CMoveTool final : public CTransToolBase {
public:
    static constexpr int32_t kType = kTypeMove;

    CMoveTool() : CTransToolBase(kType) {}
};
