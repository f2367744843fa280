#pragma once
// What the collaboration tests share: a manager with live painting switched
// on, user folders of the test's own, and a recorder of the interface bus.
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "collab/FileOffers.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Stands in for the interface's module and records what reaches it.
class UIRecorder : public gCCmdTarget {
public:
    struct SData {
        int id;
        int64_t value; // the int32 the record held, else the size (a number sent as the value)
    };
    UIRecorder() { SetUIModule(this); }
    ~UIRecorder() override { SetUIModule(nullptr); }
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        const bool record = data && size == int64_t(sizeof(int32_t));
        if (id == int(kDataFileOffered) && data && size == int64_t(sizeof(CCollabFileOffer)))
            offers.push_back(*static_cast<const CCollabFileOffer*>(data));
        seen.push_back({id, record ? *static_cast<const int32_t*>(data) : size});
        return kErrNone;
    }
    // The values (or sizes, for records without an address) sent with the id.
    std::vector<int64_t> Values(int id) const
    {
        std::vector<int64_t> values;
        for (const SData& entry : seen)
            if (entry.id == id)
                values.push_back(entry.value);
        return values;
    }
    std::vector<SData> seen;
    std::vector<CCollabFileOffer> offers;
};


// Live painting on for the length of a test, in folders of its own.
class CollabTest : public ::testing::Test {
protected:
    void SetUp() override { CHFMApp::SetPaintLinkEnabled(1); }
    void TearDown() override
    {
        CHFMApp::SetPaintLinkEnabled(0);
        for (const char* name : {"PICTOVA_XMPP_DOMAIN", "PICTOVA_XMPP_SERVER", "PICTOVA_TLS_CA_FILE"})
            unsetenv(name);
    }
    // The session log's lines, newest first, as UTF-8.
    static std::vector<std::string> Lines(const CCollabManager& manager)
    {
        std::vector<std::string> lines;
        for (const gCString& line : manager.LogLines())
            lines.push_back(line.Utf8());
        return lines;
    }
    static bool Logged(const CCollabManager& manager, const std::string& text)
    {
        for (const std::string& line : Lines(manager))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    ScratchUserFolders m_Home;
    UIRecorder m_UI;
};
