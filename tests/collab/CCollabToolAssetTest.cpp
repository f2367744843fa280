// A friend's tool settings, once the user takes them: their tool becomes the
// current one with those settings; settings of a tool this program lacks,
// or bytes too short to name a tool, change nothing.
#include "app/BackboneRecords.h"
#include "app/CCollabAsset.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "collab/CollabPaneFixture.h"
#include "collab/CollabText.h"
#include "tools/CToolBase.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <filesystem>

namespace {

// Checks that a received tool asset both selects its tool and restores its settings. Settings
// bytes go from a tool into a memory file, then to a scratch file named by the asset, and
// AddAssetToDocument applies them. The outcome is read back through backbone queries for the
// current tool and from the tool's own size. The failing cases run last, since they check that the
// state left by the successful one stays put.
constexpr uint32_t kOilBrush = 3001000054u, kPen = 3001000061u;
constexpr int kDataGetTool = int(0xFF001117), kDataCurrentTool = int(0xFF001113);

CToolBase* Tool(uint32_t command)
{
    // The query's status is dropped, so the null here is what reports failure: an unfilled request
    // casts to null, which the test asserts against.
    SToolRequest request{cidPV3Commands::GetToolIDFromToolCommand(command), 1, nullptr};
    (void)gCCmdTarget::GetBackboneData(kDataGetTool, &request, sizeof request);
    return dynamic_cast<CToolBase*>(request.pTool);
}

CBackboneTool* Current()
{
    CBackboneTool* tool = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCurrentTool, &tool, sizeof tool);
    return tool;
}

class CollabToolAssetTest : public CollabPaneTest {
protected:
    // A received tool asset holding the bytes.
    void Received(gCMemFile& bytes, CCollabAsset& asset)
    {
        asset.m_nType = CCollabAsset::kTool;
        asset.m_fReceived = 1;
        // The counter gives each asset its own file: tool1, tool2, tool3.
        const std::filesystem::path path = m_Folder / ("tool" + std::to_string(++m_nFiles));
        asset.m_cFile = gCFRef(CollabText(path.string()));
        ASSERT_EQ(bytes.Rewind(), kErrNone);
        ASSERT_EQ(gCFileIO::SaveMemFile(&bytes, &asset.m_cFile), kErrNone);
    }
    ScratchFolder m_Folder;
    int m_nFiles = 0;
};

} // namespace

TEST_F(CollabToolAssetTest, AFriendsToolSettingsSelectTheirToolWithThoseSettings)
{
    CToolBase* oil = Tool(kOilBrush);
    ASSERT_TRUE(oil && Tool(kPen));
    const float before = oil->ToolSize();
    // The new size always differs by at least 0.25: 0.5 becomes 0.75, 0.6 becomes 0.25.
    oil->SetToolSize(before > 0.5f ? 0.25f : 0.75f);
    const float sent = oil->ToolSize();
    gCMemFile settings;
    ASSERT_EQ(oil->SaveToolData(settings), kErrNone);
    // Undo the size and select the pen, so the checks below pass only if the asset changes both.
    oil->SetToolSize(before);
    const int32_t pen = cidPV3Commands::GetToolIDFromToolCommand(kPen);
    ASSERT_EQ(gCCmdTarget::SetBackboneData(ZER3AVAzoride::kDataToolSelected, &pen, sizeof pen), kErrNone);

    CCollabAsset asset;
    Received(settings, asset);
    ASSERT_EQ(m_pManager->AddAssetToDocument(asset), kErrNone);
    ASSERT_EQ(Current(), oil) << "the settings' tool became the current one";
    EXPECT_FLOAT_EQ(oil->ToolSize(), sent);

    // A tool this program does not have, and bytes naming none.
    gCMemFile unknown;
    ASSERT_EQ(unknown.WriteInt32(987654), kErrNone);
    ASSERT_EQ(unknown.WriteInt32(1), kErrNone);
    CCollabAsset stranger;
    Received(unknown, stranger);
    EXPECT_NE(m_pManager->AddAssetToDocument(stranger), kErrNone);
    EXPECT_EQ(Current(), oil);
    gCMemFile shorter;
    // Two bytes cannot fill the four-byte integer that leads the settings above.
    ASSERT_EQ(shorter.WriteBlock("ab", 2), kErrNone);
    CCollabAsset cut;
    Received(shorter, cut);
    EXPECT_EQ(m_pManager->AddAssetToDocument(cut), kErrInvalidFile);
    EXPECT_EQ(Current(), oil);
    EXPECT_FLOAT_EQ(oil->ToolSize(), sent);
}
