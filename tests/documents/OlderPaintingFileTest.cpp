// Older painting files, the generations kept beside a painting, and export.
#include "app/CHFMBackbone.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CGenerationFiles.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "PaintingAppTest.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <limits>
#include <map>

namespace {

using namespace paintingbytes;


// The head of an older painting file: the maker line, the format line and
// the file version.
Bytes OlderHead(const std::string& format = "Pictova", uint32_t version = 1)
{
    // Both lines end in CR LF and the version's bytes follow directly, so cutting two bytes off
    // the end of a head damages the version alone.
    const std::string lines = "Corvane Studio Project file. \r\n" + format + "\r\n";
    Bytes head(lines.begin(), lines.end());
    AppendValue(head, version);
    return head;
}

// A PNG file of the size, every pixel 0 but those given.
Bytes Png(int32_t width, int32_t height, const std::map<std::pair<int32_t, int32_t>, uint32_t>& pixels)
{
    // The map's keys are (x, y): the second number picks the row, the first the pixel in it. The
    // inner block ends the navigator's life before the image is written.
    CImage image(width, height);
    {
        CImNav nav(&image);
        nav.Fill(CPixel(0));
        for (const auto& [at, value] : pixels)
            nav.Row(at.second)[at.first] = CPixel(value);
    }
    gCMemFile file;
    EXPECT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    return Bytes(file.Data(), file.Data() + file.Length());
}

// Counts the slots that hold a tile, looking without asking for one to be made. An entry that is
// null or no CLayer fails the cast and counts 0.
int32_t TilesOf(CLayerBase* entry)
{
    auto* layer = dynamic_cast<CLayer*>(entry);
    int32_t tiles = 0;
    for (int32_t slot = 0; layer && slot < layer->m_Cells.SlotCount(); ++slot)
        tiles += layer->m_Cells.PeekTile(slot) != nullptr;
    return tiles;
}

// Opens byte strings as painting files in the running application. The helpers build on each
// other: OpenPainting puts a head and a 200 x 150 document head before the blocks, and Open writes
// the result to the scratch folder and opens it from there. A test may open several files in turn;
// they share one name, so the latest replaces the one before.
class OlderPaintingFileTest : public PaintingAppTest {
protected:
    CLayerManager& Layers() { return Canvas().LayerManager(); }
    CHFMBackbone& Backbone() { return *m_App.Backbone(); }
    // Null when the current tool is no CToolBase, so a test has to check it before use.
    CToolBase* Tool() { return dynamic_cast<CToolBase*>(Backbone().CurrentTool()); }

    // Opens the bytes as a file into a new document.
    int Open(const Bytes& bytes)
    {
        WriteFile(m_Folders / "Older.ptg", bytes);
        return PaintingAppTest::Open(m_Folders / "Older.ptg", "Older");
    }
    // An older painting of 200 x 150 with the blocks after its head.
    int OpenPainting(const Bytes& blocks) { return Open(Join({OlderHead(), DocumentHead(200, 150), blocks})); }
    // The setting lives in the backbone and is reached by its number; the same number reads it
    // back.
    void KeepGenerations(int32_t count)
    {
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF0011C8), &count, sizeof count), kErrNone);
    }
};

// Each case is a whole file, opened one after another in the same application. Blocks read before
// the damage keep their effect and those after it have none: with a second document head the size
// stays 200 x 150, and the paper colour behind it is not set. An unknown tag is no damage; it is
// skipped by its length and the colour after it still counts.
TEST_F(OlderPaintingFileTest, CraftedOlderFilesOpenAsFarAsTheyCanBeRead)
{
    // Leaves half of the four version bytes. Running out of file here is reported as a read error,
    // not as a damaged object.
    Bytes cutVersion = OlderHead();
    cutVersion.resize(cutVersion.size() - 2);
    // The length claims 1000 bytes where four follow.
    Bytes pastTheEnd = DocumentHead(200, 150);
    AppendValue(pastTheEnd, uint32_t(CPV3ProjectIO::kTagPaperColour));
    AppendValue(pastTheEnd, int64_t(1000));
    AppendValue(pastTheEnd, int32_t(0x123456));
    // Adding this length to a file position would overflow 64 bits, so a bounds check written as
    // position plus length could be passed by it.
    Bytes hugeLength;
    AppendValue(hugeLength, uint32_t(CPV3ProjectIO::kTagPaperColour));
    AppendValue(hugeLength, std::numeric_limits<int64_t>::max());
    const Bytes colour = ValueBlock(CPV3ProjectIO::kTagPaperColour, int32_t(0x123456));
    // A width of 0 stands for a file whose document head was missing, refused or not reached;
    // fPaperSet tells whether the reading got as far as the colour block.
    struct Case {
        const char* what;
        Bytes bytes;
        int rc;
        int32_t width;
        int32_t height;
        bool fPaperSet;
    } cases[] = {
        {"the head alone", OlderHead(), kErrNone, 0, 0, false},
        {"the other maker's format line, padded", Join({OlderHead("Hueframe  \t"), DocumentHead(200, 150), colour}),
         kErrNone, 200, 150, true},
        {"a document head and paper", Join({OlderHead(), DocumentHead(200, 150), colour}), kErrNone, 200, 150, true},
        {"a tag the reader does not know", Join({OlderHead(), DocumentHead(200, 150), ValueBlock(0xFF00300E, 5), colour}),
         kErrNone, 200, 150, true},
        {"a document head of 49 x 600", Join({OlderHead(), DocumentHead(49, 600), colour}), kErrDamagedObject, 0, 0,
         false},
        {"a second document head", Join({OlderHead(), DocumentHead(200, 150), DocumentHead(300, 300), colour}),
         kErrDamagedObject, 200, 150, false},
        {"a block of length 0", Join({OlderHead(), DocumentHead(200, 150), Block(CPV3ProjectIO::kTagPaperShine, {}), colour}),
         kErrDamagedObject, 200, 150, false},
        {"a block running past the end", Join({OlderHead(), pastTheEnd}), kErrDamagedObject, 200, 150, false},
        {"a length beyond any file", Join({OlderHead(), hugeLength}), kErrDamagedObject, 0, 0, false},
        {"a block too short for its value", Join({OlderHead(), Block(CPV3ProjectIO::kTagPaperColour, {1, 2}), colour}),
         kErrDamagedObject, 0, 0, false},
        {"a version cut short", cutVersion, kErrFileReadWrite, 0, 0, false},
        {"a cell image that is no image", Join({OlderHead(), DocumentHead(200, 150), Block(CPV3ProjectIO::kTagCellColours, {1, 2, 3})}),
         kErrDamagedObject, 200, 150, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Open(c.bytes), c.rc) << c.what;
        // Cases expecting 0 x 0 follow others that gave 200 x 150, so the size must not linger
        // from the file opened before.
        const CProjectInfo& info = Document().Info();
        EXPECT_EQ(info.m_nWidth, c.width) << c.what;
        EXPECT_EQ(info.m_nHeight, c.height) << c.what;
        // Without a document head in the file, the canvas size is left unchecked.
        if (c.width > 0) {
            EXPECT_EQ(Canvas().Width(), c.width) << c.what;
        }
        // The file holds 0x00123456; the reader sets the high byte to make it opaque.
        EXPECT_EQ(Layers().m_PaperColour.m_nValue == 0xFF123456u, c.fPaperSet) << c.what;
        // What was read of a damaged file is not the file: saving it must
        // be a choice.
        EXPECT_EQ(info.m_fModified, c.rc == kErrDamagedObject ? 1 : 0) << c.what;
        // These three are static and shared by later loads, so they have to be back at rest after
        // a failed reading as well as a good one.
        EXPECT_EQ(CPV3ProjectIO::m_fProjectFileIOActive, 0) << c.what;
        EXPECT_EQ(CPV3ProjectIO::m_fProjectLoading, 0) << c.what;
        EXPECT_FLOAT_EQ(CPV3ProjectIO::m_rScriptLoadScale, 1.0f) << c.what;
    }
}

// A head and a document head with no blocks after them make a complete file. The opened file goes
// to the front of the recent list, and the size is asserted first because entry 0 is read next.
TEST_F(OlderPaintingFileTest, AnOpenedOlderFileKeepsItsFileAndGoesToTheRecentFiles)
{
    ASSERT_EQ(OpenPainting({}), kErrNone);
    const std::string path = m_Folders / "Older.ptg";
    EXPECT_TRUE(Document().Info().m_FileRef.FileReference() == Text(path));
    EXPECT_TRUE(Document().Info().m_sName == Text("Older"));
    ASSERT_GE(Backbone().RecentFiles().GetSize(), 1);
    EXPECT_TRUE(Backbone().RecentFiles()[0] == Text(path));
}

TEST(OlderPaintingFile, ToolNumbersOfTheOlderReleaseNameTheirTools)
{
    // Numbers 3 and 4 share type 4902, while 0 and -8, outside 1 to 7, fall back to 4900, the type
    // of number 2.
    const std::pair<int32_t, int32_t> tools[] = {{1, 4901}, {2, 4900}, {3, 4902}, {4, 4902}, {5, 4906},
                                                 {6, 4905}, {7, 4904}, {0, 4900}, {-8, 4900}};
    for (const auto& [number, type] : tools)
        EXPECT_EQ(CPV3ProjectIO::OlderToolType(number), type) << number;
}

// Three blocks in one file act on the same tool: the number selects it, then size and stroke
// number are looked for on whatever tool is current afterwards.
TEST_F(OlderPaintingFileTest, TheToolBlocksSelectAToolAndSetItsSizeAndStrokeNumber)
{
    // The oil brush stands in for the tools the program does not have yet.
    ASSERT_EQ(OpenPainting(Join({ValueBlock(CPV3ProjectIO::kTagCurrentTool, 2), ValueBlock(CPV3ProjectIO::kTagToolSize, 25),
                                 ValueBlock(CPV3ProjectIO::kTagStrokeNumber, 12)})),
              kErrNone);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->Type(), 4900);
    // The file's size is in hundredths: 25 becomes 0.25. The stroke number is taken over unscaled.
    EXPECT_FLOAT_EQ(Tool()->ToolSize(), 0.25f);
    EXPECT_EQ(Tool()->StrokeNum(), 12);
}

TEST_F(OlderPaintingFileTest, PaperValuesAreClampedAndTheColourMadeOpaque)
{
    // Values are held to the range 0 to 1. NaN needs its own case because comparisons with it are
    // false, so a plain clamp can let it through; it has to end as 0.
    struct Case {
        float value;
        float want;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        // One value goes into three blocks: shine and reflection belong to the layer manager,
        // while the paper depth lands on the active layer.
        ASSERT_EQ(OpenPainting(Join({ValueBlock(CPV3ProjectIO::kTagPaperColour, int32_t(0x00336699)), ValueBlock(CPV3ProjectIO::kTagPaperShine, c.value),
                                     ValueBlock(CPV3ProjectIO::kTagPaperReflect, c.value), ValueBlock(CPV3ProjectIO::kTagLayerPaperDepth, c.value)})),
                  kErrNone)
            << c.value;
        EXPECT_EQ(Layers().m_PaperColour.m_nValue, 0xFF336699u);
        EXPECT_FLOAT_EQ(Layers().m_rPaperShine, c.want) << c.value;
        EXPECT_FLOAT_EQ(Layers().m_rPaperReflect, c.want) << c.value;
        auto* layer = dynamic_cast<CLayer*>(Layers().ActiveLayer());
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->m_rPaperDepth, c.want) << c.value;
    }
}

// Three images of the painting's size fill different parts of the same cells, so (11, 10) collects
// its height, colour and material from separate blocks.
TEST_F(OlderPaintingFileTest, CellImagesSetTheCellsTheirPixelsQualify)
{
    // Heights: the low 16 bits over 3, from 3 on; colours and material where
    // the alpha is not 0. The pixel (130, 20) lies in the second tile.
    const Bytes heights = Png(200, 150, {{{10, 10}, 0xFF000002u}, {{11, 10}, 0xFF000003u}, {{12, 10}, 0xFF00FFFFu},
                                         {{0, 0}, 0xFF000000u}});
    // The half-transparent pixel at (11, 10) has to arrive as written, its colour not scaled by
    // its alpha.
    const Bytes colours = Png(200, 150, {{{130, 20}, 0xFF112233u}, {{11, 10}, 0x80445566u}});
    const Bytes material = Png(200, 150, {{{11, 10}, 0x81FFFFFFu}});
    ASSERT_EQ(OpenPainting(Join({Block(CPV3ProjectIO::kTagCellHeights, heights), Block(CPV3ProjectIO::kTagCellColours, colours),
                                 Block(CPV3ProjectIO::kTagCellMaterial, material)})),
              kErrNone);
    const std::vector<CPaintCell> cells = CellsOf(Layers().ActiveLayer());
    ASSERT_EQ(cells.size(), size_t(200 * 150));
    // The cells come row by row, 200 to a row, so (11, 10) is entry 2011.
    const auto at = [&](int32_t x, int32_t y) { return cells[size_t(y * 200 + x)]; };
    // The division drops the remainder: 2 / 3 gives 0, 3 / 3 gives 1, and the largest value, 65535
    // / 3, gives 21845.
    EXPECT_EQ(at(10, 10).m_nHeight, 0);
    EXPECT_EQ(at(11, 10).m_nHeight, 1);
    EXPECT_EQ(at(12, 10).m_nHeight, 21845);
    EXPECT_EQ(at(130, 20).m_nColour, 0xFF112233u);
    EXPECT_EQ(at(11, 10).m_nColour, 0x80445566u);
    EXPECT_EQ(at(11, 10).m_nGlossWet, 0x80);
    EXPECT_EQ(at(12, 10).m_nColour, 0u) << "a transparent pixel leaves its cell";
    // The pixels at x 10 to 12 share one tile and (130, 20) needs another; the remaining area of
    // the painting gets none.
    EXPECT_EQ(TilesOf(Layers().ActiveLayer()), 2) << "tiles only where a pixel set something";
}

// An image of the right size with alpha 0 throughout is valid and changes nothing. One of 100 x
// 150 in a painting of 200 x 150 is damage: its opaque pixel at (1, 1) must not reach the layer,
// and the paper block behind it is not read.
TEST_F(OlderPaintingFileTest, ATransparentColourImageMakesNoTilesAndAWrongSizeEndsTheReading)
{
    ASSERT_EQ(OpenPainting(Block(CPV3ProjectIO::kTagCellColours, Png(200, 150, {}))), kErrNone);
    EXPECT_EQ(TilesOf(Layers().ActiveLayer()), 0);
    EXPECT_EQ(OpenPainting(Join({Block(CPV3ProjectIO::kTagCellColours, Png(100, 150, {{{1, 1}, 0xFF000000u}})),
                                 ValueBlock(CPV3ProjectIO::kTagPaperColour, int32_t(0x123456))})),
              kErrDamagedObject);
    EXPECT_EQ(TilesOf(Layers().ActiveLayer()), 0);
    EXPECT_NE(Layers().m_PaperColour.m_nValue, 0xFF123456u);
}

// The generation files of Pic.ptg in a folder, by letter ('*' the painting).
class GenerationFilesTest : public ::testing::Test {
protected:
    // The letter 'A' gives Pic_GenA.ptg.
    std::string PathOf(char letter) const
    {
        return letter == '*' ? m_Folder / "Pic.ptg" : m_Folder / (std::string("Pic_Gen") + letter + ".ptg");
    }
    // Writes the given files and leaves others in the folder alone, so a test that needs a clean
    // start removes the old ones first.
    void Make(const std::map<char, std::string>& files) const
    {
        for (const auto& [letter, text] : files)
            WriteFile(PathOf(letter), Bytes(text.begin(), text.end()));
    }
    // Every file of the folder by letter, with its text.
    std::map<char, std::string> Files() const
    {
        std::map<char, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path())) {
            const std::string name = entry.path().filename().string();
            const Bytes bytes = FileBytes(entry.path().string());
            // Pic_GenA.ptg has 12 characters with its letter at index 7. A name of another length
            // is filed under '?', which no expected map contains, so a stray file makes the
            // comparison fail.
            const char letter = name == "Pic.ptg" ? '*' : name.size() == 12 ? name[7] : '?';
            files[letter] = std::string(bytes.begin(), bytes.end());
        }
        return files;
    }

    ScratchFolder m_Folder;
};

// Each kept generation moves one letter on and the painting becomes A. With three kept, B goes to
// C, A to B and Pic.ptg to A; an old C is dropped, while D lies past the count and stays. A gap
// moves along: with A missing, B still becomes C and no B is left. A count of 0 or a missing
// painting changes nothing.
TEST_F(GenerationFilesTest, AdvancingShiftsTheGenerationsAndFreesThePaintingsName)
{
    using Folder = std::map<char, std::string>;
    // The texts tell the files apart, so a map shows which content ended under which letter.
    struct Case {
        const char* what;
        uint32_t count;
        Folder before;
        Folder after;
    } cases[] = {
        {"three kept, A and B there", 3, {{'*', "pic"}, {'A', "a"}, {'B', "b"}}, {{'A', "pic"}, {'B', "a"}, {'C', "b"}}},
        {"three kept, the oldest dropped", 3, {{'*', "pic"}, {'A', "a"}, {'B', "b"}, {'C', "c"}, {'D', "d"}},
         {{'A', "pic"}, {'B', "a"}, {'C', "b"}, {'D', "d"}}},
        {"three kept, A missing", 3, {{'*', "pic"}, {'B', "b"}}, {{'A', "pic"}, {'C', "b"}}},
        {"one kept", 1, {{'*', "pic"}, {'A', "a"}}, {{'A', "pic"}}},
        {"none kept", 0, {{'*', "pic"}, {'A', "a"}}, {{'*', "pic"}, {'A', "a"}}},
        {"no painting yet", 3, {{'A', "a"}}, {{'A', "a"}}},
        {"more than there are letters", 40, {{'*', "pic"}, {'Z', "z"}}, {{'A', "pic"}}},
    };
    for (const Case& c : cases) {
        // Files() has finished reading the folder before the first removal, so no directory is
        // changed while it is being walked.
        for (const auto& [letter, text] : Files())
            std::filesystem::remove(PathOf(letter));
        Make(c.before);
        CProjectInfo info;
        // The file reference is the one field filled in; the names of the generations are derived
        // from it.
        info.m_FileRef = gCFRef(Text(PathOf('*')));
        EXPECT_EQ(CPV3ProjectIO::GenerationalAdvance(&info, c.count), kErrNone) << c.what;
        EXPECT_EQ(Files(), c.after) << c.what;
    }
}

// With three kept, C falls off the end of the advance, yet Revert has to bring its text back too,
// so an advance must not destroy the dropped file beyond recovery.
TEST_F(GenerationFilesTest, AnAdvanceTakenBackPutsEveryFileBack)
{
    const std::map<char, std::string> files = {{'*', "pic"}, {'A', "a"}, {'B', "b"}, {'C', "c"}};
    Make(files);
    CGenerationFiles generations(PathOf('*'));
    ASSERT_EQ(generations.Advance(3), kErrNone);
    // The painting's own name must be free at this point, ready for a new file to be written
    // there.
    EXPECT_EQ(Files().count('*'), 0u);
    generations.Revert();
    EXPECT_EQ(Files(), files);
}

// Counting starts at A and stops at the first gap, so A, B and D give 2. Starting from
// Pic_GENB.ptg still counts the generations of Pic, whatever the case of the suffix. The painting
// itself is not made in these cases, so the count does not depend on it being there.
TEST_F(GenerationFilesTest, GenerationsAreCountedUpToTheFirstMissingLetter)
{
    struct Case {
        const char* what;
        std::string from;
        std::string present;
        int32_t count;
    } cases[] = {
        {"A, B and D", "Pic.ptg", "ABD", 2},
        {"none", "Pic.ptg", "", 0},
        {"from a generation named in capitals", "Pic_GENB.ptg", "ABC", 3},
        {"all 26", "Pic.ptg", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26},
    };
    for (const Case& c : cases) {
        for (const auto& [letter, text] : Files())
            std::filesystem::remove(PathOf(letter));
        for (char letter : c.present)
            Make({{letter, "g"}});
        CProjectInfo info;
        info.m_FileRef = gCFRef(Text(m_Folder / c.from));
        EXPECT_EQ(CPV3ProjectIO::GenerationalGetAvailableCount(&info), kErrNone) << c.what;
        // The count comes back in the info passed in, and the return code tells only of success.
        EXPECT_EQ(info.m_nUnit, c.count) << c.what;
    }
    EXPECT_EQ(CPV3ProjectIO::GenerationalLoadGeneration(nullptr), kErrNotImplemented);
}

TEST_F(OlderPaintingFileTest, SavesKeepTheGenerationsTheBackboneAsksFor)
{
    // A request for 40 is cut to 26, one generation for each letter.
    int32_t count = 40;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF0011C8), &count, sizeof count), kErrNone);
    int32_t kept = 0;
    gCCmdTarget::GetBackboneData(int(0xFF0011C8), &kept, sizeof kept);
    EXPECT_EQ(kept, 26);

    KeepGenerations(2);
    const std::string path = m_Folders / "Pic.ptg";
    std::vector<Bytes> saved;
    // The resolution is changed before each save so that the three files differ in their bytes.
    for (float resolution : {100.0f, 200.0f, 300.0f}) {
        Document().Info().m_rResolution = resolution;
        ASSERT_EQ(SaveTo(path), kErrNone);
        saved.push_back(FileBytes(path));
    }
    // With two kept, the third save leaves 300 in Pic.ptg, 200 in generation A and 100 in B; no C
    // may appear.
    EXPECT_EQ(FileBytes(m_Folders / "Pic_GenA.ptg"), saved[1]);
    EXPECT_EQ(FileBytes(m_Folders / "Pic_GenB.ptg"), saved[0]);
    EXPECT_FALSE(std::filesystem::exists(m_Folders / "Pic_GenC.ptg"));
    // If the saves were alike, the comparisons above could not tell the generations apart.
    EXPECT_NE(saved[0], saved[2]);

    // The info works both ways: it takes the painting's file in and brings the number of
    // generations out.
    CProjectInfo info;
    info.m_FileRef = gCFRef(Text(path));
    EXPECT_EQ(gCCmdTarget::GetBackboneData(int(0xFF0011CA), &info, sizeof info), kErrNone);
    EXPECT_EQ(info.m_nUnit, 2);
}

TEST_F(OlderPaintingFileTest, AFailedSaveLeavesThePaintingAndItsGenerations)
{
    KeepGenerations(2);
    const std::string path = m_Folders / "Pic.ptg";
    // Three saves with two kept fill the painting, A and B, so a further save would have to shift
    // files and drop one.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(SaveTo(path), kErrNone);
    // Records names and contents of the regular files, so a leftover temporary file would show as
    // well as a changed one.
    const auto snapshot = [&] {
        std::map<std::string, Bytes> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folders.Path()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = FileBytes(entry.path().string());
        return files;
    };
    const auto before = snapshot();
    ASSERT_EQ(before.size(), 3u);
    // A changed value makes the next save differ from the file on disk, so one that slipped
    // through would be noticed.
    Document().Info().m_rResolution = 150.0f;

    // The callback gets the result of a failing save and the way it was made to fail. A full disk
    // is met while writing, the other ways already on opening. The name is made a std::string
    // because comparing two char pointers would compare addresses.
    SaveFailing(path, [&](int rc, const char* how) {
        EXPECT_EQ(rc, std::string(how) == "full disk" ? kErrFileReadWrite : kErrFileOpen) << how;
        EXPECT_EQ(snapshot(), before) << how;
    });
}

// Exports once through the backbone's data number and then calls the exporter directly for the
// refusals.
TEST_F(OlderPaintingFileTest, ThePaintingExportsAsTheImageTypeItsNameGives)
{
    const std::string png = m_Folders / "Out.png";
    gCFRef file(Text(png));
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000006), &file, sizeof file), kErrNone);
    // The export is read back through a memory file. Writing leaves the position at the end, so it
    // has to be rewound before the image can be read.
    gCMemFile bytes;
    const Bytes written = FileBytes(png);
    ASSERT_EQ(bytes.WriteBlock(written.data(), int64_t(written.size())), kErrNone);
    ASSERT_EQ(bytes.Rewind(), kErrNone);
    CImage image;
    ASSERT_EQ(gCImageIO::ReadImage(bytes, image, nullptr), kErrNone);
    // The test opens and sizes nothing itself; 120 x 90 is the size of the painting the
    // application test starts with.
    EXPECT_EQ(image.Width(), 120);
    EXPECT_EQ(image.Height(), 90);

    // A type no writer has leaves the file that is there.
    const std::string other = m_Folders / "Out.xyz";
    WriteFile(other, {1, 2, 3});
    gCFRef unknown(Text(other));
    EXPECT_EQ(CPV3ProjectIO::ExportImage(&Canvas(), &unknown), kErrBadParam);
    EXPECT_EQ(FileBytes(other), (Bytes{1, 2, 3}));
    EXPECT_EQ(CPV3ProjectIO::ExportImage(nullptr, &unknown), kErrBadParam);
}

} // namespace
