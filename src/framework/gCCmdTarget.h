#pragma once
#include "base/gCBaseObject.h"
#include <cstdint>

// A participant in the framework's messaging: application messages arrive
// through Message, data ids of the two buses through ProcessData. The
// backbone and the UI manager register as the two module singletons.
class gCCmdTarget : public gCBaseObject {
public:
    virtual ~gCCmdTarget() = default;

    // 0 means "not handled".
    virtual int Message(uint32_t id, void* data, uint64_t size) { return 0; }
    virtual int ProcessData(int id, const void* data, int64_t size, int set) { return 0; }
    virtual int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) { return 0; }

    static gCCmdTarget* BackboneModule() { return m_pBackboneModule; }
    static gCCmdTarget* UIModule() { return m_pUIModule; }
    static void SetBackboneModule(gCCmdTarget* module) { m_pBackboneModule = module; }
    static void SetUIModule(gCCmdTarget* module) { m_pUIModule = module; }

protected:
    static gCCmdTarget* m_pBackboneModule;
    static gCCmdTarget* m_pUIModule;
};
