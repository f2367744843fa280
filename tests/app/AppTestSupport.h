#pragma once
#include "app/CHFMApp.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A file's whole bytes, written (with the folders above it) and read.
inline void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An application object on a headless desktop, with the user's folders and
// the application's own folder ("app/", holding "Resources/") in a scratch
// folder.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pApp = std::make_unique<CHFMApp>();
        m_pApp->SetRootsFromFolder(AppRoot());
        MakeFolder("app/Resources/Languages");
    }

    std::string AppRoot() const { return m_folders / "app"; }
    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(m_folders / relative);
    }

    ScratchUserFolders m_folders;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    std::unique_ptr<CHFMApp> m_pApp;
};

// Bytes of little-endian values and UTF-16 texts.
inline void PutBytes(std::string& out, const void* p, size_t n) {
    out.append(static_cast<const char*>(p), n);
}
inline std::string Int32Bytes(int32_t v) {
    std::string s;
    PutBytes(s, &v, 4);
    return s;
}
inline std::string Int64Bytes(int64_t v) {
    std::string s;
    PutBytes(s, &v, 8);
    return s;
}
inline std::string Utf16Bytes(const std::u16string& text) {
    std::string s;
    PutBytes(s, text.data(), text.size() * 2);
    return s;
}
// One tagged record.
inline std::string Record(uint32_t id, const std::string& payload) {
    return Int32Bytes(int32_t(id)) + Int64Bytes(int64_t(payload.size())) + payload;
}
// A string file (".tsf") of (id, name, text) entries.
struct SStringEntry {
    uint32_t id;
    std::u16string name, text;
};
inline std::string StringFile(const std::vector<SStringEntry>& entries) {
    std::string out;
    for (const SStringEntry& e : entries) {
        const std::string lines = Utf16Bytes(e.name + u"\r\n") + Utf16Bytes(e.text + u"\r\n");
        PutBytes(out, &e.id, 4);
        out += Int32Bytes(int32_t(lines.size())) + lines;
    }
    return out;
}

// The application started with the resources the build compiled; the
// backbone is the test's, answering nothing.
class StartedApp : public CHFMApp {
protected:
    int InitBackbone() override { return kErrNone; }
};

class StartedAppTest : public ::testing::Test {
protected:
    StartedAppTest() {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        gCCmdTarget::SetBackboneModule(&m_cBackbone);
        m_cApp.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
    }
    ~StartedAppTest() override {
        m_cApp.DoSystemQuit();
        gCCmdTarget::SetBackboneModule(nullptr);
    }
    void Start() { ASSERT_EQ(m_cApp.MacMain(gCString()), kErrNone); }

    ScratchUserFolders m_folders;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    gCCmdTarget m_cBackbone;
    StartedApp m_cApp;
};
