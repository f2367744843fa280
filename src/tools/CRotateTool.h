#pragma once
#include "tools/CTransToolBase.h"

// The rotate tool: a press turns the view.
class CRotateTool final : public CTransToolBase {
public:
    static constexpr int32_t kType = kTypeRotate;

    CRotateTool() : CTransToolBase(kType) {}
};
