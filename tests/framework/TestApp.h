#pragma once
#include "framework/CAppMac.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include <string>
#include <vector>

// An application whose start-up results and heartbeat answer are set by the
// test, and which records what the run model called.
class TestApp : public CApp {
public:
    int InitResFile() override { return m_nInitResFile; }
    int Initialize(gCString commandLine) override {
        m_aCalls.push_back("Initialize:" + commandLine.Utf8());
        return m_nInitialize;
    }
    int ExitInstance() override {
        m_aCalls.push_back("ExitInstance");
        return m_nExitInstance;
    }
    int Heartbeat() override {
        m_aCalls.push_back("Heartbeat");
        return m_nHeartbeat;
    }
    int Message(uint32_t id, void*, uint64_t) override {
        // Message ids go to their own list, so they do not disturb the call order in m_aCalls.
        m_aMessages.push_back(id);
        return m_nMessageAnswer;
    }
    void KeepAlive() override { m_aCalls.push_back("KeepAlive"); }

    int m_nInitResFile = 0, m_nInitialize = 0, m_nExitInstance = 0, m_nHeartbeat = 0, m_nMessageAnswer = 0;
    std::vector<std::string> m_aCalls;
    std::vector<uint32_t> m_aMessages;
};

// A window that records the calls of the run model into a shared log.
class FakeWindow : public CWindowBase {
public:
    // Only a reference to the log is kept, so the log must outlive the window.
    FakeWindow(std::vector<std::string>& log, std::string name) : m_Log(log), m_sName(std::move(name)) {}
    int MakeWindow(int, int, gCString, int) override { return 1; }
    int MakeWindow(int, gCRPoint, gCRPoint, gCString, int) override { return 1; }
    int ShowWindow(int) override { return 0; }
    int IsWindowVisible() override { return 1; }
    // The window must come from new, and nobody may touch it after this call.
    void DestroyWindow() override { delete this; }
    int IsMouseInWindow() override { return 1; }
    void PresentBackBuffer(const gCRect&) override {}
    int Heartbeat() override {
        m_Log.push_back(m_sName + ".Heartbeat");
        return m_nHeartbeat;
    }
    int OnRolloverTest() override {
        m_Log.push_back(m_sName + ".Rollover");
        return m_nRollover;
    }
    int m_nHeartbeat = 0, m_nRollover = 0;

private:
    std::vector<std::string>& m_Log;
    std::string m_sName;
};

// Gives every test a fresh headless desktop.
inline platform::HeadlessBackend& UseHeadlessBackend() {
    auto backend = std::make_unique<platform::HeadlessBackend>();
    // Taken before the move: moving the unique_ptr leaves the object where it is, so the reference
    // still holds after Select has the pointer.
    platform::HeadlessBackend& ref = *backend;
    platform::PlatformBackend::Select(std::move(backend));
    return ref;
}
