#pragma once
#include "ui/CCommandEvent.h"

class CScriptManager;

// Writes the commands the user applies into the manager's recording, as
// timed "EvType: Command" event lines.
class CScriptRecorder : public CCommandEventSink {
public:
    explicit CScriptRecorder(CScriptManager& manager);
    ~CScriptRecorder() override;
    void CommandApplied(const SCommandEvent& event) override;

private:
    CScriptManager& m_Manager;
};
