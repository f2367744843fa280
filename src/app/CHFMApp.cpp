#include "app/CHFMApp.h"
#include "base/gFourCC.h"
#include "framework/gCStringTable.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"

CHFMApp::CHFMApp() {
    SetMacType(int(gFourCC("PVTG")));
    gCString folder;
    folder = u"Resources";
    SetResourceFolderName(folder);
}

CHFMApp::~CHFMApp() = default;

int CHFMApp::Message(uint32_t id, void*, uint64_t) {
    if (id == kMsgStartupFinished)
        SetBackboneData(int(kMsgStartupFinished), nullptr, 0);
    return 0;
}

int CHFMApp::InitResFile() {
    gCString immutable;
    immutable = u"Resources:Languages:ImmutableStrings.tsf";
    if (int r = StringTable().AppendFromRes(immutable, 1))
        return r;
    return CApp::InitResFile();
}

// Builds the main window around its backdrop and starts the heartbeat.
int CHFMApp::Initialize(gCString commandLine) {
    auto* backdrop = new CBackdrop;
    gCString name;
    name = u"Pictova";
    backdrop->SetName(name);
    int r = MakeWindow(backdrop, 0, 0x20, gCRPoint{kStartWidth, kStartHeight}, gCRPoint{0, 0}, nullptr, 1);
    if (r != 0) {
        if (!m_pMainWnd || m_pMainWnd->Backdrop() != backdrop)
            delete backdrop;
        return r;
    }
    StartHeartbeat();
    return kErrNone;
}
