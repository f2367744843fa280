#pragma once
#include "canvas/CTextLayerScript.h"
#include <functional>

class CScriptManager;

// The text layers' way into a painting's recording: the script manager that
// the finder gives (the active painting's in the program) takes the pending
// mark and writes the text events.
class CScriptTextLayerHost : public CTextLayerScript {
public:
    explicit CScriptTextLayerHost(std::function<CScriptManager*()> finder) : m_Finder(std::move(finder)) {}
    bool Recording() const override;
    void SetPendingTextLayer(int32_t pending, int32_t index) override;
    int ScriptTextLayer(int32_t index, const gCRPoint& offset, float rotation, gCStream& rtf) override;
    int ScriptTextLayerAutoAdd(int32_t index) override;

private:
    std::function<CScriptManager*()> m_Finder;
};
