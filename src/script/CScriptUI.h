#pragma once
#include "base/gCString.h"
#include "script/CScriptVarDef.h"
#include <vector>

class CScriptManager;

// How the built-in statements reach the user's screen: the input pane of
// this folder by default; a headless run (tests, the fuzzer) puts in its own.
class CScriptUI {
public:
    virtual ~CScriptUI() = default;
    // Shows the input box for the variables named in the prompt while the
    // script waits; the box resumes or stops the script with
    // ReturnFromInput. 0, or the code of a box that could not be asked for.
    virtual int InputBox(CScriptManager& manager, const gCString& prompt,
                         const std::vector<CScriptVarDef::CVariable*>& variables) = 0;

    // The one in use (never null).
    static CScriptUI& Current();
    // Null goes back to the panes.
    static void Install(CScriptUI* ui);
};
