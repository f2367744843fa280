#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/gCFile.h"
#include "framework/CAppMac.h"
#include "framework/CResourceCompiler.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "text/TextWidgets.h"

// An application that logs the messages passed to it.
class MessageApp : public CApp {
public:
    int Message(uint32_t id, void* data, uint64_t) override
    {
        m_aMessages.push_back({id, data});
        return 0;
    }
    std::vector<std::pair<uint32_t, void*>> m_aMessages;
};

// The text widgets' tests: a headless desktop, an application, the text
// classes known to the widget factory and records compiled from source text.
class TextWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pApp = std::make_unique<MessageApp>();
        ASSERT_EQ(RegisterTextWidgets(), 0);
    }
    void TearDown() override { (void)m_File.Close(); }

    // Compiles the source into a resource file and opens it.
    gCFile* Compile(const std::string& source)
    {
        CResourceCompiler compiler;
        EXPECT_EQ(compiler.Compile(source, ""), 0) << compiler.Error();
        const std::string path = m_Folder / "records.trf";
        (void)m_File.Close();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(compiler.Output().Data(), 1, size_t(compiler.Output().GetSize()), f);
        std::fclose(f);
        gCString name;
        name.CopyStringUtf8(path);
        EXPECT_EQ(m_File.Open(name, kOpenReadOnly), 0);
        return &m_File;
    }

    // The detail lines of the reports shown so far.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> details;
        for (const auto& alert : m_pDesktop->Alerts()) {
            const size_t cut = alert.message.find('\n');
            details.push_back(cut == std::string::npos ? "" : alert.message.substr(cut + 1));
        }
        return details;
    }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    std::unique_ptr<MessageApp> m_pApp;
    ScratchFolder m_Folder;
    gCFile m_File;
};
