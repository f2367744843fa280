#pragma once
#include "tools/CTransToolBase.h"

// The zoom tool: a press zooms the view.
class CZoomTool final : public CTransToolBase {
public:
    static constexpr int32_t kType = kTypeZoom;

    CZoomTool() : CTransToolBase(kType) {}
};
