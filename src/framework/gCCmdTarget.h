#pragma once
#include "base/ErrorCodes.h"
#include "base/gCBaseObject.h"
#include <cstdint>

// A participant in the framework's messaging: application messages arrive
// through Message, data through ProcessData. The backbone and the UI manager
// register as the two modules that the data buses reach.
class gCCmdTarget : public gCBaseObject {
public:
    virtual ~gCCmdTarget() = default;

    // 0 means "not handled".
    virtual int Message(uint32_t id, void* data, uint64_t size) { return kErrNone; }
    // set is 1 when the caller hands data in, 0 when it asks for it.
    virtual int ProcessData(int id, const void* data, int64_t size, int set) { return kErrNone; }
    virtual int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) { return kErrNone; }

    static void SetBackboneModule(gCCmdTarget* module) { m_pBackboneModule = module; }
    static void SetUIModule(gCCmdTarget* module) { m_pUIModule = module; }
    static gCCmdTarget* BackboneModule() { return m_pBackboneModule; }
    static gCCmdTarget* UIModule() { return m_pUIModule; }

    // The two data buses; without a module they do nothing and return kErrNone.
    static int SetBackboneData(int id, const void* data, int64_t size);
    static int GetBackboneData(int id, const void* data, int64_t size);
    static int SetUIData(int id, const void* data, int64_t size);
    static int GetUIData(int id, const void* data, int64_t size);

    // The application's keyed hubs.
    static int CreateHub(uint32_t key);
    static void RemoveHub(uint32_t key);
    static int SetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra);
    static int GetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra);
    int AddHubTarget(uint32_t key);
    int RemoveHubTarget(uint32_t key);

protected:
    static gCCmdTarget* m_pBackboneModule;
    static gCCmdTarget* m_pUIModule;
};

// Framework message ids that travel through CAppBase::PassMessage.
enum EFrameworkMessage : uint32_t {
    kMsgFocusGained = 0xF0000000,
    kMsgFocusLost = 0xF0000001,
    kMsgTextReturn = 0xF0000003,
    kMsgTextEscape = 0xF0000004,
    kMsgStartupFinished = 0xF000000E,
    // To a window's backdrop: the desktop asks to close the window.
    kMsgWindowCloseAsked = 0xF0000010,
    kMsgLightChanged = 0xF1000100,
    kMsgProgressCreated = 0xF1000300,
    kMsgProgressShown = 0xF1000301,
    kMsgProgressUpdate = 0xF1000302,
    kMsgProgressEnded = 0xF1000303,
    kMsgOpenFiles = 0xF1000304,
};
