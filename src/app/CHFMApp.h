#pragma once
#include "framework/CAppMac.h"

// The painting application: the one global instance is the application object.
class CHFMApp : public CApp {
public:
    CHFMApp();
    ~CHFMApp() override;

    int Initialize(gCString commandLine) override;

    // The size of the main window when the application starts.
    static constexpr float kStartWidth = 1280;
    static constexpr float kStartHeight = 800;
};
