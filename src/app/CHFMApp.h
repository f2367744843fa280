#pragma once
#include "framework/CAppMac.h"

// The painting application: the one global instance is the application object.
class CHFMApp : public CApp {
public:
    CHFMApp();
    ~CHFMApp() override;

    int Initialize(gCString commandLine) override;
    CBackdropBase* NewBackdrop() override;
    // The language-independent strings first, then the framework's files.
    int InitResFile() override;
    // Tells the backbone when start-up has finished; leaves every message
    // unhandled so that it goes on to the hubs and the widget tree.
    int Message(uint32_t id, void* data, uint64_t size) override;

    // The size of the main window when the application starts.
    static constexpr float kStartWidth = 1280;
    static constexpr float kStartHeight = 800;
};
