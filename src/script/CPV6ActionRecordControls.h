#pragma once
#include "script/CPV3ScriptRecordControls.h"

// The recording strip in the form made for actions: the same strip under
// its own panel id, kept nowhere between runs and without a close button
// (an action recording ends with its save).
class CPV6ActionRecordControls : public CPV3ScriptRecordControls {
public:
    static constexpr int32_t kPanelID = 160550;

    CPV6ActionRecordControls();
    ~CPV6ActionRecordControls() override;
};
