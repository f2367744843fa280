// The tool preset file: what a tool writes reads back byte for byte, the
// header and version rules, older tool names, damaged lengths, and applying
// a preset to its tool (size, colour, who is told).
#include "app/BackboneRecords.h"
#include "base/CMemBlock.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ToolPreset.h"
#include "raster/CImage.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "tools/CToolBase.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOilBrush = 3001000054u, kPen = 3001000061u;

// Hears the notices of changed tool settings.
class SettingsListener : public CPV3UIBaseObject {
public:
    // For this notice the data pointer is the sender itself, so it is kept as an address to
    // compare and not read through. Other notices are answered with kErrNone and leave no trace.
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (id == CPV3ToolPreset::kDataPresetChanged)
            m_aSenders.push_back(data);
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    std::vector<const void*> m_aSenders;
};

// Blocks of a preset file, put together by hand.
class BlockWriter {
public:
    // Writes the tag in 4 bytes, the stored length in 8 and then the data. The stored length is
    // separate from the real one so that a block can claim more or fewer bytes than it has.
    BlockWriter& Raw(uint32_t tag, const void* data, int64_t length, int64_t storedLength)
    {
        Put(&tag, 4);
        Put(&storedLength, 8);
        Put(data, length);
        return *this;
    }
    BlockWriter& Block(uint32_t tag, const void* data, int64_t length) { return Raw(tag, data, length, length); }
    BlockWriter& Text(uint32_t tag, const std::u16string& text)
    {
        // The length counts bytes, two for each UTF-16 unit, without a closing zero. The usual
        // header has 18 letters, and with CR LF that makes 20 units or 40 bytes.
        const std::u16string line = text + u"\r\n";
        return Block(tag, line.data(), int64_t(line.size() * 2));
    }
    BlockWriter& Int(uint32_t tag, int32_t value) { return Block(tag, &value, 4); }
    // A preset file begins with the header text under tag 1 and the version under tag 2; the
    // defaults give an intro the reader accepts.
    BlockWriter& Intro(const std::u16string& header = u"Pictova3ToolPreset", int32_t version = 2)
    {
        return Text(1, header).Int(2, version);
    }
    // Rewinds at each call, so a reader begins at the first block however far the writing or an
    // earlier reading went.
    gCMemFile& File()
    {
        (void)m_File.Rewind();
        return m_File;
    }

private:
    void Put(const void* data, int64_t length)
    {
        // An empty block is its 12-byte header alone, so there is nothing more to write.
        if (length > 0)
            (void)m_File.WriteBlock(data, length);
    }
    gCMemFile m_File;
};

std::vector<unsigned char> Bytes(gCMemFile& file)
{
    return std::vector<unsigned char>(file.Data(), file.Data() + file.Length());
}

class ToolPresetTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The layer must be in place before the base class's set-up runs, so this call comes
        // first.
        CPV3PresetManager::InstallLayer();
        UiAppTest::SetUp();
    }
    // Asks the backbone for the tool of a command, creating it if need be. The same tool is the
    // one a preset is later applied to, so a test can keep the pointer and watch its settings
    // change. The result is null if no fitting tool comes back, which callers must check.
    static CToolBase* Tool(uint32_t command)
    {
        SToolRequest request;
        request.nType = cidPV3Commands::GetToolIDFromToolCommand(command);
        request.fCreate = 1;
        // The request goes both ways: type and create flag in, the tool's pointer out.
        gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataGetTool, &request, sizeof request);
        return dynamic_cast<CToolBase*>(request.pTool);
    }
    static void Select(uint32_t command)
    {
        const int32_t type = cidPV3Commands::GetToolIDFromToolCommand(command);
        // A failed ASSERT leaves only this helper; the test is marked as failed but runs on.
        ASSERT_EQ(gCCmdTarget::SetBackboneData(ZER3AVAzoride::kDataToolSelected, &type, sizeof type), kErrNone);
    }
    static std::vector<unsigned char> Settings(CToolBase& tool)
    {
        gCMemFile settings;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(tool.SaveToolData(settings), kErrNone);
        return Bytes(settings);
    }
    // The preset of the tool written to memory, the include flags set.
    static void Write(gCMemFile& file, CToolBase* tool, int includeSize = 1, int includeColour = 0)
    {
        CPV3ToolPreset preset;
        preset.m_fIncludeSize = includeSize;
        preset.m_fIncludeColour = includeColour;
        ASSERT_EQ(preset.WritePreset(&file, tool), kErrNone);
    }
};

} // namespace

TEST_F(ToolPresetTest, WhatAToolWritesReadsBackByteForByte)
{
    for (const uint32_t command : {kPen, kOilBrush}) {
        CToolBase* tool = Tool(command);
        ASSERT_NE(tool, nullptr) << command;
        tool->SetToolSize(0.3f);
        gCMemFile file;
        // The flags are the reverse of the helper's defaults, so both must really have passed
        // through the file to come back as 0 and 1.
        Write(file, tool, 0, 1);
        CPV3ToolPreset preset;
        ASSERT_EQ(preset.ReadPreset(file, 0), kErrNone);
        EXPECT_EQ(preset.ToolCommand(), command);
        ASSERT_NE(preset.ToolData(), nullptr);
        // The settings come back whole although the size flag is 0: the flag is decided upon at
        // activation and takes nothing out of the stored block.
        EXPECT_EQ(Bytes(*preset.ToolData()), Settings(*tool));
        EXPECT_EQ(preset.m_fIncludeSize, 0);
        EXPECT_EQ(preset.m_fIncludeColour, 1);
        EXPECT_TRUE(preset.Loaded());
        EXPECT_EQ(CPV3ToolPreset::IsPresetFile(&file), 1);
        // The header block is the text and CR LF in UTF-16, no closing zero.
        EXPECT_EQ(std::memcmp(file.Data() + 4, "\x28\0\0\0\0\0\0\0P\0i\0", 12), 0);
    }
}

TEST_F(ToolPresetTest, HeaderAndVersionDecideWhatIsRead)
{
    struct Case {
        const char* name;
        std::u16string header;
        int32_t version;
        int read, isPreset;
    };
    // Blanks after the header text are forgiven, but its letter case is not. The version rows show
    // the two checks apart: IsPresetFile goes by the header alone and says 1, while ReadPreset
    // also wants version 2.
    const Case cases[] = {
        {"exact", u"Pictova3ToolPreset", 2, kErrNone, 1},
        {"trailing blanks", u"Pictova3ToolPreset  \t", 2, kErrNone, 1},
        {"lower case", u"pictova3toolpreset", 2, kErrBadParam, 0},
        {"version 1", u"Pictova3ToolPreset", 1, kErrBadParam, 1},
        {"version 3", u"Pictova3ToolPreset", 3, kErrBadParam, 1},
    };
    for (const Case& c : cases) {
        BlockWriter blocks;
        blocks.Intro(c.header, c.version).Text(4, u"Pen");
        CPV3ToolPreset preset;
        EXPECT_EQ(preset.ReadPreset(blocks.File(), 1), c.read) << c.name;
        EXPECT_EQ(CPV3ToolPreset::IsPresetFile(&blocks.File()), c.isPreset) << c.name;
        EXPECT_EQ(blocks.File().GetFilePos(), 0) << c.name;
    }
}

TEST_F(ToolPresetTest, OlderToolNamesAreReadAsTheirToolsOfToday)
{
    struct Case {
        std::u16string stored;
        const char16_t* current;
    };
    // Both old and present names are matched without regard to case, so crayon and CRAYON lead to
    // the same tool.
    const Case cases[] = {{u"crayon", u"Pastel"},           {u"CRAYON", u"Pastel"},
                          {u"Watercolour", u"Watercolor"},  {u"fill tool", u"Fill"},
                          {u"Sticker Gun", u"Sticker Spray"}, {u"bitmap brush", u"Custom Brush"},
                          {u"oil brush", u"Oil Brush"}};
    for (const Case& c : cases) {
        BlockWriter blocks;
        blocks.Intro().Text(4, c.stored);
        CPV3ToolPreset preset;
        ASSERT_EQ(preset.ReadPreset(blocks.File(), 1), kErrNone);
        EXPECT_EQ(preset.ToolCommand(), cidPV3Commands::GetCommandIDForCommandString(S(c.current)))
            << std::string(c.stored.begin(), c.stored.end());
    }
    // A name nobody knows names no tool, and such a preset applies nowhere.
    BlockWriter unknown;
    const unsigned char settings[4] = {};
    // The settings block is there so that activation cannot fail for want of settings; what is
    // missing is the tool.
    unknown.Intro().Text(4, u"Laser Sword").Block(5, settings, 4);
    CPV3ToolPreset preset;
    ASSERT_EQ(preset.ReadPreset(unknown.File(), 0), kErrNone);
    EXPECT_EQ(preset.ToolCommand(), cidPV3Commands::kNoCommand);
    EXPECT_EQ(preset.ActivatePreset(), kErrCreateObject);
}

TEST_F(ToolPresetTest, DamagedLengthsAreRefusedAndTheReadingAlwaysMovesOn)
{
    const unsigned char bytes[16] = {};
    struct Case {
        const char* name;
        uint32_t tag;
        int64_t stored;
        int expected;
    };
    // Following a length of -12 would lead from the end of the block's header back to its start,
    // and the same block would be read for ever. The icon claims 17 bytes where 16 are present,
    // one too many. A flag of 2 bytes and settings of none stay inside the file and are accepted.
    const Case cases[] = {
        {"negative", 5, -12, kErrInvalidFile},  {"past the end", 5, 1000, kErrInvalidFile},
        {"negative unknown tag", 99, -24, kErrInvalidFile}, {"icon past the end", 3, 17, kErrInvalidFile},
        {"short flag", 6, 2, kErrNone},         {"empty settings", 5, 0, kErrNone},
    };
    for (const Case& c : cases) {
        BlockWriter blocks;
        // At most the 16 bytes at hand are written, and none for a negative length, while the
        // stored length goes in unchanged.
        blocks.Intro().Raw(c.tag, bytes, c.stored < 0 ? 0 : std::min<int64_t>(c.stored, 16), c.stored);
        CPV3ToolPreset preset;
        EXPECT_EQ(preset.ReadPreset(blocks.File(), 0), c.expected) << c.name;
    }
    // The header block itself is held to the same rule.
    BlockWriter header;
    // The text takes 40 bytes but the block claims 400, so both the reader and IsPresetFile must
    // turn it down although the text is right.
    header.Raw(1, u"Pictova3ToolPreset\r\n", 40, 400);
    CPV3ToolPreset preset;
    EXPECT_EQ(preset.ReadPreset(header.File(), 1), kErrInvalidFile);
    EXPECT_EQ(CPV3ToolPreset::IsPresetFile(&header.File()), 0);
}

TEST_F(ToolPresetTest, TheStoredSizeAppliesUnlessThePresetSaysOtherwise)
{
    Select(kOilBrush);
    CToolBase* oil = Tool(kOilBrush);
    ASSERT_NE(oil, nullptr);
    oil->SetToolSize(0.2f);
    // Both files hold the same settings with size 0.2; only the flag differs.
    gCMemFile withSize, withoutSize;
    Write(withSize, oil, 1);
    Write(withoutSize, oil, 0);
    // A file without the flag block applies the size as a preset with it.
    BlockWriter noFlag;
    // Taken while the tool still has size 0.2, since the loop below changes it.
    std::vector<unsigned char> settings = Settings(*oil);
    noFlag.Intro().Text(4, u"Oil Brush").Block(5, settings.data(), int64_t(settings.size()));

    struct Case {
        const char* name;
        gCMemFile* file;
        float expected;
    };
    const Case cases[] = {{"flag 1", &withSize, 0.2f}, {"flag 0", &withoutSize, 0.45f}, {"no flag", &noFlag.File(), 0.2f}};
    for (const Case& c : cases) {
        // Each case starts from 0.45, a size no file holds, so the outcome shows whether the
        // preset set it: 0.2 if it did, 0.45 if the tool kept its own.
        oil->SetToolSize(0.45f);
        CPV3ToolPreset preset;
        ASSERT_EQ(preset.ReadPreset(*c.file, 0), kErrNone) << c.name;
        ASSERT_EQ(preset.ActivatePreset(), kErrNone) << c.name;
        EXPECT_NEAR(oil->ToolSize(), c.expected, 1e-4) << c.name;
    }
}

TEST_F(ToolPresetTest, OnlyTheCurrentToolsPanelsAreToldAndTheColourComesWhenAsked)
{
    // The oil brush is made current so that the pen's preset is first applied to a tool that is
    // not in use.
    Select(kOilBrush);
    CToolBase* pen = Tool(kPen);
    ASSERT_NE(pen, nullptr);
    float hls[3] = {0.25f, 0.5f, 0.75f};
    // The colour is set before the preset is written, as the preset takes it from the backbone at
    // that time. Another colour follows, so that applying the preset makes a visible change.
    gCCmdTarget::SetBackboneData(CPV3ToolPreset::kDataPrimaryHLS, hls, sizeof hls);
    gCMemFile file;
    Write(file, pen, 1, 1);
    float other[3] = {0.6f, 0.3f, 0.2f};
    gCCmdTarget::SetBackboneData(CPV3ToolPreset::kDataPrimaryHLS, other, sizeof other);

    // Made only now, so its list cannot hold notices from the preparations above.
    SettingsListener listener;
    CPV3ToolPreset preset;
    ASSERT_EQ(preset.ReadPreset(file, 0), kErrNone);
    ASSERT_EQ(preset.ActivatePreset(), kErrNone);
    EXPECT_TRUE(listener.m_aSenders.empty()) << "the pen is not the current tool";
    // The colour is shared by the tools, so it changes even though the preset's tool is not the
    // current one.
    float now[3] = {};
    gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataPrimaryHLS, now, sizeof now);
    EXPECT_NEAR(now[0], 0.25f, 1e-3);
    EXPECT_NEAR(now[2], 0.75f, 1e-3);

    Select(kPen);
    // Choosing the pen may itself have sent notices, and only those of the activation should
    // count.
    listener.m_aSenders.clear();
    // Activation goes by the flag in the preset object, so changing it after the reading is
    // enough; the file still says 1.
    preset.m_fIncludeColour = 0;
    gCCmdTarget::SetBackboneData(CPV3ToolPreset::kDataPrimaryHLS, other, sizeof other);
    ASSERT_EQ(preset.ActivatePreset(), kErrNone);
    // The preset has to be among the senders but need not be the only one.
    EXPECT_NE(std::find(listener.m_aSenders.begin(), listener.m_aSenders.end(), &preset), listener.m_aSenders.end());
    gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataPrimaryHLS, now, sizeof now);
    EXPECT_NEAR(now[0], 0.6f, 1e-3) << "the colour was applied without being asked for";
}

TEST_F(ToolPresetTest, HeaderOnlyReadingLeavesTheFullReadingToActivation)
{
    ScratchFolder folder;
    CToolBase* pen = Tool(kPen);
    ASSERT_NE(pen, nullptr);
    gCMemFile file;
    CPV3ToolPreset writer;
    CImage icon(8, 6);
    ASSERT_EQ(writer.SetIcon(&icon), kErrNone);
    ASSERT_EQ(writer.WritePreset(&file, pen), kErrNone);
    const std::string path = folder / "Fine.pvtp";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.Data()), file.Length());

    gCFRef ref(Text(path));
    CPV3ToolPreset preset;
    // With 1 as its second argument ReadPreset takes in the icon and the tool's name but leaves
    // the settings, so ToolData stays null.
    ASSERT_EQ(preset.ReadPreset(&ref, 1), kErrNone);
    EXPECT_FALSE(preset.Loaded());
    EXPECT_EQ(preset.ToolData(), nullptr);
    ASSERT_NE(preset.Icon(), nullptr);
    EXPECT_EQ(preset.Icon()->Width(), 8);
    // The name comes from the file's name without its suffix; nothing set one on the writer.
    EXPECT_EQ(preset.Name().Utf8(), "Fine");
    // Activation reads the rest from the file reference first, so the file must still be there at
    // this point.
    ASSERT_EQ(preset.ActivatePreset(), kErrNone);
    EXPECT_TRUE(preset.Loaded());

    // The icon's PNG bytes as stored; a preset without an icon leaves the block alone.
    CMemBlock png;
    ASSERT_EQ(CPV3ToolPreset::GetPresetIconDataBlock(&png, &ref), kErrNone);
    ASSERT_GT(png.m_nCount, 8u);
    EXPECT_EQ(std::memcmp(png.m_pData, "\x89PNG", 4), 0);
    gCMemFile plain;
    Write(plain, pen);
    // The same path is written over without an icon; truncating keeps no bytes of the longer file
    // behind the new end.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(plain.Data()), plain.Length());
    // A missing icon is not an error, so a caller has to look at the count and not just at the
    // result.
    CMemBlock untouched;
    EXPECT_EQ(CPV3ToolPreset::GetPresetIconDataBlock(&untouched, &ref), kErrNone);
    EXPECT_EQ(untouched.m_nCount, 0u);
}
