#pragma once
#include "ui/CCommandEvent.h"
#include <cstdint>

class CScriptManager;

// Writes the commands the user applies into the manager's recording, as
// timed "EvType: Command" event lines.
class CScriptRecorder : public CCommandEventSink {
public:
    explicit CScriptRecorder(CScriptManager& manager);
    ~CScriptRecorder() override;
    void CommandApplied(const SCommandEvent& event) override;
    void BinaryStarted(uint32_t command) override;
    void BinaryContinued(const gCString& piece) override;
    void BinaryEnded(const gCString& piece) override;

private:
    // The layer import whose image the command carries, and the paste.
    static constexpr uint32_t kLayerImportFromStream = 3001000506u, kPaste = 3001000114u;

    CScriptManager& m_Manager;
    int64_t m_nBinaryStart = 0;
    uint32_t m_nBinaryCommand = 0;
    int32_t m_fBinaryOpen = 0;
};
