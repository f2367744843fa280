#pragma once
#include "framework/gCCmdTarget.h"
#include "tools/CToolBase.h"
#include <algorithm>
#include <cstring>
#include <vector>

// A data bus module that notes every message it is handed: the id, the
// sender or record address, the value or size, the set flag and, for a
// setting record, the record. It can answer one get with a value of its own.
class CMessageLog : public gCCmdTarget {
public:
    struct SMessage {
        int nId;
        const void* pData;
        int64_t nSize;
        int fSet;
        CToolBase::CSettingRecord record;
    };

    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        CToolBase::CSettingRecord record;
        if (data && size == int64_t(sizeof record))
            std::memcpy(&record, data, sizeof record);
        m_aMessages.push_back({id, data, size, set, record});
        if (!set && id == m_nAnswerId && data && size == int64_t(sizeof m_pAnswer))
            std::memcpy(const_cast<void*>(data), &m_pAnswer, sizeof m_pAnswer);
        return kErrNone;
    }
    std::vector<SMessage> Of(int id) const
    {
        std::vector<SMessage> found;
        std::copy_if(m_aMessages.begin(), m_aMessages.end(), std::back_inserter(found),
                     [id](const SMessage& m) { return m.nId == id; });
        return found;
    }

    std::vector<SMessage> m_aMessages;
    // The id of the get this answers, and the pointer it answers with.
    int m_nAnswerId = 0;
    void* m_pAnswer = nullptr;
};

// Puts logs in as the backbone and the UI module for a test's life.
struct SBusLogs {
    SBusLogs()
    {
        gCCmdTarget::SetBackboneModule(&backbone);
        gCCmdTarget::SetUIModule(&ui);
    }
    ~SBusLogs()
    {
        gCCmdTarget::SetBackboneModule(nullptr);
        gCCmdTarget::SetUIModule(nullptr);
    }
    CMessageLog backbone;
    CMessageLog ui;
};
