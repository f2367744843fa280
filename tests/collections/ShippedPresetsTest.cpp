// The brush heads, tool presets and size presets the build ships in its
// library: every file loads through the reader the program uses for it and
// holds what that reader needs, every tool that keeps presets has some, and
// the custom brush's presets carry a head.
#include "app/BackboneRecords.h"
#include "app/CBackboneParts.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "collections/CPV3SizePreset.h"
#include "collections/CPV3ToolPreset.h"
#include "formats/gCImageIO.h"
#include "raster/CImage8.h"
#include "stickers/CBitmapBrush.h"
#include "stickers/CStickerParts.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/ShippedLibrary.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "tools/CToolBase.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using shippedlibrary::FilesUnder;

gCFRef Ref(const fs::path& path)
{
    return gCFRef(Text(path.string()));
}

std::vector<unsigned char> Bytes(gCMemFile& file)
{
    return std::vector<unsigned char>(file.Data(), file.Data() + file.Length());
}

CToolBase* StoredTool(uint32_t command)
{
    SToolRequest request;
    request.nType = cidPV3Commands::GetToolIDFromToolCommand(command);
    request.fCreate = 1;
    gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataGetTool, &request, sizeof request);
    return dynamic_cast<CToolBase*>(request.pTool);
}

// The application with the program's whole set of tools, the custom brush
// and the sticker spray among them, started headless.
class ShippedApp : public CHFMApp {
protected:
    std::unique_ptr<CBackboneParts> NewBackboneParts() override { return CStickerParts::Make(); }
};

class ShippedPresetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
    }
    void TearDown() override { m_App.DoSystemQuit(); }

    ScratchUserFolders m_Folders;
    ShippedApp m_App;
};

// A brush head is an 8-bit mask the brush takes as its head; a size
// preset reads whole; a tool preset names the tool of its folder, and its
// settings, applied to that tool, are what the tool then keeps.
TEST_F(ShippedPresetsTest, EveryShippedFileLoadsThroughItsReader)
{
    struct Kind {
        const char* folder;
        const char* suffix;
        std::function<void(const fs::path&)> check;
    };
    const Kind kinds[] = {
        {"Brush Heads", ".png",
         [](const fs::path& file) {
             gCFRef ref = Ref(file);
             gCFile opened;
             CImage8 mask;
             ASSERT_EQ(opened.Open(&ref, kOpenReadOnly), kErrNone);
             ASSERT_EQ(gCImageIO::ReadImage(opened, mask, nullptr), kErrNone);
             EXPECT_GE(mask.Width(), 64);
             EXPECT_EQ(mask.Width(), mask.Height());
             CBitmapBrush brush;
             EXPECT_EQ(brush.LoadBitmapBrushHead(CBitmapBrush::kHead, &ref), kErrNone);
         }},
        {"Size Presets", ".pvsp",
         [](const fs::path& file) {
             gCFRef ref = Ref(file);
             CPV3SizePreset preset;
             ASSERT_EQ(preset.ReadPreset(&ref), kErrNone);
             EXPECT_EQ(preset.Valid(), 1);
             EXPECT_GT(preset.SizeInPixels().x, 100);
             EXPECT_GT(preset.SizeInPixels().y, 100);
         }},
        {"Tool Presets", ".pvtp",
         [](const fs::path& file) {
             gCFRef ref = Ref(file);
             CPV3ToolPreset preset;
             ASSERT_EQ(preset.ReadPreset(&ref, 0), kErrNone);
             // Tool Presets/<tool>/<name>.pvtp
             const std::string tool = file.parent_path().filename().string();
             EXPECT_EQ(preset.ToolCommand(), cidPV3Commands::GetCommandIDForCommandString(Text(tool)));
             ASSERT_NE(preset.ToolData(), nullptr);
             ASSERT_EQ(preset.ActivatePreset(), kErrNone);
             CToolBase* applied = StoredTool(preset.ToolCommand());
             ASSERT_NE(applied, nullptr);
             gCMemFile kept;
             ASSERT_EQ(applied->SaveToolData(kept), kErrNone);
             EXPECT_EQ(Bytes(kept), Bytes(*preset.ToolData())) << "the tool did not take every setting";
         }},
    };
    for (const Kind& kind : kinds) {
        const std::vector<fs::path> files = FilesUnder(shippedlibrary::Folder() / kind.folder, kind.suffix);
        EXPECT_FALSE(files.empty()) << "no " << kind.folder << " are shipped";
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            kind.check(file);
        }
    }
}

// Every tool that keeps presets has a folder of them, and each custom
// brush preset carries a head of its own rather than the default round.
// The move, rotate and scale tools keep nothing a preset could bring back:
// their one setting, the search of all layers, is set anew at each use.
TEST_F(ShippedPresetsTest, EveryToolThatKeepsPresetsHasSome)
{
    std::map<uint32_t, int> counts;
    for (const fs::path& file : FilesUnder(shippedlibrary::Folder() / "Tool Presets", ".pvtp")) {
        gCFRef ref = Ref(file);
        CPV3ToolPreset preset;
        if (preset.ReadPreset(&ref, 1) == kErrNone)
            ++counts[preset.ToolCommand()];
    }
    const std::vector<std::string> keepNothing = {"Move", "Rotate", "Scale"};
    // The tool types run from 4900; one of them has no command.
    for (int32_t type = 4900; type < 5000; ++type) {
        const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(type);
        const std::string name = cidPV3Commands::GetCommandStringForCommandID(command).Utf8();
        if (std::find(keepNothing.begin(), keepNothing.end(), name) != keepNothing.end())
            continue;
        CToolBase* tool = command == cidPV3Commands::kNoCommand ? nullptr : StoredTool(command);
        if (tool && tool->CanCreatePresets())
            EXPECT_GE(counts[command], 2) << name;
    }

    // The brush's settings are of fixed sizes but for its pictures: a
    // preset of another head writes a settings block of another length.
    CBitmapBrush plain;
    gCMemFile plainSettings;
    ASSERT_EQ(plain.SaveToolData(plainSettings), kErrNone);
    const uint32_t custom = cidPV3Commands::GetToolCommandFromToolID(CBitmapBrush::kType);
    for (const fs::path& file : FilesUnder(shippedlibrary::Folder() / "Tool Presets" /
                                               cidPV3Commands::GetCommandStringForCommandID(custom).Utf8(),
                                           ".pvtp")) {
        gCFRef ref = Ref(file);
        CPV3ToolPreset preset;
        ASSERT_EQ(preset.ReadPreset(&ref, 0), kErrNone) << file;
        ASSERT_EQ(preset.ActivatePreset(), kErrNone) << file;
        CToolBase* brush = StoredTool(custom);
        ASSERT_NE(brush, nullptr);
        gCMemFile settings;
        ASSERT_EQ(brush->SaveToolData(settings), kErrNone);
        EXPECT_NE(settings.Length(), plainSettings.Length()) << file << " paints with the default head";
    }
}

} // namespace
