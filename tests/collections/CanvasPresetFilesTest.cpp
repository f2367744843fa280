// The canvas preset manager's files: saving the canvas as a preset,
// importing presets, grains and patterns into categories, and the canvas
// grain and pattern taken from image files.
#include "app/CPV3FileLocationManager.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "canvas/CColouredPaperInfo.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3ResourceCategory.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/UiAppTest.h"
#include <functional>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The picture is one opaque grey, so a test tells such files apart by their size and not by their
// content. A failed assertion in here ends this helper alone; the calling test runs on and fails
// again where it needs the file.
void WritePng(const fs::path& path, int width, int height)
{
    // The folder may not exist yet: the chosen grain is written straight into a category folder
    // that no test code made before.
    fs::create_directories(path.parent_path());
    CImage image(width, height);
    CImNav(&image).Fill(CPixel(0xFF808080u));
    gCFile file;
    ASSERT_EQ(file.Open(Text(path.string()), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    ASSERT_EQ(file.Close(), kErrNone);
}

// Read as binary, so that two files compare byte for byte. A file that can't be opened reads as an
// empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the notices of one id and keeps the last value.
class Notices : public CPV3UIBaseObject {
public:
    explicit Notices(int id) : m_nID(id) {}
    // The number a notice carries travels in the size argument, with the data pointer left unread.
    // Other ids are answered with kErrNone too, but leave count and value as they were.
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id == m_nID)
            ++m_nCount, m_nValue = value;
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    int m_nID;
    int m_nCount = 0;
    int64_t m_nValue = 0;
};

// Runs the preset, grain and pattern managers in the headless application. File dialogs are
// answered from a queue, so a test queues its choice or cancel before the call that opens the
// dialog.
class CanvasPresetFilesTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // Both layers go in before UiAppTest::SetUp starts the application; the managers are asked
        // for through Current() after it.
        CPV3CanvasPresetManager::InstallLayer();
        CPV4PatternManager::InstallLayer();
        UiAppTest::SetUp();
        m_pManager = CPV3CanvasPresetManager::Current();
        ASSERT_NE(m_pManager, nullptr);
        m_Presets = UserFolder(CPV3CanvasPresetManager::kPresetLocation);
        m_Grains = UserFolder(CPV3CanvasPresetManager::kGrainLocation);
        m_Patterns = UserFolder(CPV4PatternManager::kLibrary.nLocation);
        // A sibling of the preset folder, so what lies here belongs to no category until an import
        // copies it.
        m_Outside = fs::path(m_Presets).parent_path() / "Outside";
        fs::create_directories(m_Outside);
    }

    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. The same holds for the two helpers below that return one.
    static fs::path UserFolder(uint32_t location)
    {
        gCFolderRef folder;
        EXPECT_EQ(CPV3FileLocationManager::GetUserFolderForID(location, &folder, 1), kErrNone);
        return fs::path(folder.Reference().Utf8());
    }

    // A category made in the collection: its UID.
    static int32_t AddCategory(CPV3ResourceCollection& collection, const char* name)
    {
        EXPECT_EQ(collection.AddCategory(Text(name), 0), kErrNone);
        // The lists are refreshed before the name is looked up, as the new category's UID is found
        // through them.
        EXPECT_EQ(collection.UpdateCategoryLists(), kErrNone);
        return collection.CategoryUIDByName(Text(name));
    }

    // With a paper given, its address goes into the request first and the answer fills it as well;
    // the returned info then still points to the caller's object, which must outlive it. Without
    // one, the coloured paper isn't asked for.
    CCanvasInfo CanvasSettings(CColouredPaperInfo* paper = nullptr)
    {
        CCanvasInfo info;
        info.m_pColouredPaper = paper;
        EXPECT_EQ(gCCmdTarget::GetBackboneData(CPV3CanvasPresetManager::kDataCanvasInfo, &info, -1), kErrNone);
        return info;
    }

    // A running total, so tests note it first and compare the growth.
    size_t Alerts() { return Desktop().Alerts().size(); }

    CPV3CanvasPresetManager* m_pManager = nullptr;
    fs::path m_Presets, m_Grains, m_Patterns, m_Outside;
};

} // namespace

TEST_F(CanvasPresetFilesTest, TheCanvasSavedAsAPresetReadsBackAndIsAnnounced)
{
    const int32_t uid = AddCategory(m_pManager->Collection(), "Mine");
    CCanvasInfo settings = CanvasSettings();
    settings.m_pxPaperColour = CPixel(0xFF204060u);
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CPV3CanvasPresetManager::kDataCanvasInfo, &settings, -1), kErrNone);

    // Made after the category, so that what it counts comes from saving the preset.
    Notices added(CPV3CanvasPresetManager::kDataPresetAdded);
    const fs::path saved = m_Presets / "Mine" / "Dusk.pvcp";
    Desktop().Dialogs().QueueChoice(saved.string());
    ASSERT_EQ(m_pManager->AddPreset(uid, nullptr, nullptr, nullptr), kErrNone);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(added.m_nCount, 1);
    // The notice names the category that gained the preset, not the preset itself.
    EXPECT_EQ(added.m_nValue, uid);
    EXPECT_EQ(m_pManager->Collection().CategoryByUID(uid)->ObjectCount(), 1);

    // A fresh object loaded from the saved file, so the colour checked below comes from the disk
    // and not from the canvas.
    CPV3CanvasPreset read;
    gCFRef ref(Text(saved.string()));
    ASSERT_EQ(read.LoadPreset(&ref), kErrNone);
    EXPECT_EQ(read.CanvasInfo()->m_pxPaperColour.m_nValue, 0xFF204060u);

    // A cancelled save dialog writes nothing and tells nothing.
    const size_t alerts = Alerts();
    Desktop().Dialogs().QueueCancel();
    ASSERT_EQ(m_pManager->AddPreset(uid, nullptr, nullptr, nullptr), kErrNone);
    EXPECT_EQ(Alerts(), alerts);
    // An unknown category is an error to the caller, unlike a cancelled dialog, which counts as
    // success. No dialog answer is queued for it.
    EXPECT_EQ(m_pManager->AddPreset(424242, nullptr, nullptr, nullptr), kErrCreateObject);
}

TEST_F(CanvasPresetFilesTest, APresetWithoutACategoryGoesToTheLastOrFirstCategory)
{
    (void)AddCategory(m_pManager->Collection(), "Aaa First");
    const int32_t second = AddCategory(m_pManager->Collection(), "Zzz Last");
    // -1 stands for no category. With no last category set, the choice falls to index 0; once the
    // second one is set as last, the same -1 yields that one's UID.
    EXPECT_EQ(m_pManager->CategoryForNewPreset(-1), m_pManager->Collection().CategoryByIndex(0));
    m_pManager->Collection().SetLastCategoryByUID(second);
    EXPECT_EQ(m_pManager->CategoryForNewPreset(-1)->UID(), second);

    // The menu's command saves there, through the save dialog.
    const fs::path saved = m_Presets / "Zzz Last" / "FromMenu.pvcp";
    Desktop().Dialogs().QueueChoice(saved.string());
    UI().ExecuteCommand(CPV3CanvasPresetManager::kCmdAddPreset);
    EXPECT_TRUE(fs::exists(saved));
}

TEST_F(CanvasPresetFilesTest, ImportsCopyOnlyFilesOfTheirKindAndNeverReplace)
{
    CPV3CanvasPreset preset;
    CCanvasInfo info;
    CColouredPaperInfo paper;
    ASSERT_EQ(preset.InitialiseFromCanvasInfo(&info, &paper), kErrNone);
    ASSERT_EQ(preset.CreatePreset(gCFRef(Text((m_Outside / "Plain.pvcp").string()))), kErrNone);
    WritePng(m_Outside / "Dots.png", 8, 8);
    std::ofstream(m_Outside / "Notes.txt") << "neither";

    // Both are checked here because the table below takes the collections from them.
    ASSERT_NE(m_pManager->GrainCollection(), nullptr);
    ASSERT_NE(CPV4PatternManager::Current(), nullptr);
    CPV3ResourceCollection* patterns = CPV4PatternManager::Current()->Collection();
    // One import to try: the source file's name in the outside folder, the collection it goes to,
    // the folder that holds that collection's categories, and the call that asks for the file.
    struct Case {
        const char* name;
        CPV3ResourceCollection* collection;
        fs::path folder;
        std::function<int(int32_t)> import;
    };
    const Case cases[] = {
        {"Plain.pvcp", &m_pManager->Collection(), m_Presets, [&](int32_t uid) { return m_pManager->ImportPreset(uid); }},
        {"Dots.png", m_pManager->GrainCollection(), m_Grains, [&](int32_t uid) { return m_pManager->AddNewGrain(uid); }},
        {"Dots.png", patterns, m_Patterns,
         [&](int32_t uid) { return CPV4PatternManager::Current()->AddPattern(uid); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const int32_t uid = AddCategory(*c.collection, "Imported");
        // A file of the wrong kind is refused and not copied.
        size_t alerts = Alerts();
        Desktop().Dialogs().QueueChoice((m_Outside / "Notes.txt").string());
        // A refusal still returns kErrNone, so the extra alert and the absent copy are what show
        // it.
        ASSERT_EQ(c.import(uid), kErrNone);
        EXPECT_EQ(Alerts(), alerts + 1);
        EXPECT_FALSE(fs::exists(c.folder / "Imported" / "Notes.txt"));
        // One of the kind is copied and listed.
        Desktop().Dialogs().QueueChoice((m_Outside / c.name).string());
        ASSERT_EQ(c.import(uid), kErrNone);
        EXPECT_EQ(ReadAll(c.folder / "Imported" / c.name), ReadAll(m_Outside / c.name));
        EXPECT_EQ(c.collection->CategoryByUID(uid)->ObjectCount(), 1);
        // The same name again is refused; the first copy stays.
        std::ofstream(c.folder / "Imported" / c.name, std::ios::app) << "mark";
        // The mark just appended makes the copy differ from its source, so replacing it would show
        // as changed bytes.
        const std::string marked = ReadAll(c.folder / "Imported" / c.name);
        alerts = Alerts();
        Desktop().Dialogs().QueueChoice((m_Outside / c.name).string());
        ASSERT_EQ(c.import(uid), kErrNone);
        EXPECT_EQ(Alerts(), alerts + 1);
        EXPECT_EQ(ReadAll(c.folder / "Imported" / c.name), marked);
        // Without such a category nothing is asked.
        EXPECT_EQ(c.import(424242), kErrCreateObject);
    }
}

TEST_F(CanvasPresetFilesTest, AnImageBecomesTheCanvasGrainOrPattern)
{
    // Unequal sides, so that a swapped width and height would be noticed.
    WritePng(m_Outside / "Grain.png", 12, 6);
    std::ofstream(m_Outside / "Notes.txt") << "not an image";
    gCFRef notes(Text((m_Outside / "Notes.txt").string()));
    gCFRef missing(Text((m_Outside / "Missing.png").string()));
    // One file exists but holds no image, the other doesn't exist; both end in the same error
    // code.
    for (gCFRef* bad : {&notes, &missing}) {
        EXPECT_EQ(m_pManager->LoadCanvasGrain(bad), kErrFileReadWrite);
        EXPECT_EQ(m_pManager->LoadCanvasPattern(bad), kErrFileReadWrite);
    }
    // The cast picks the overload for a file reference; a bare nullptr would fit the stream
    // overload equally well.
    EXPECT_EQ(m_pManager->LoadCanvasGrain(static_cast<gCFRef*>(nullptr)), kErrBadParam);
    EXPECT_EQ(m_pManager->LoadCanvasPattern(nullptr), kErrBadParam);

    gCFRef grain(Text((m_Outside / "Grain.png").string()));
    ASSERT_EQ(m_pManager->LoadCanvasGrain(&grain), kErrNone);
    const CCanvasInfo settings = CanvasSettings();
    ASSERT_NE(settings.m_pPaperTexture, nullptr);
    EXPECT_EQ(settings.m_pPaperTexture->Width(), 12);
    EXPECT_EQ(settings.m_pPaperTexture->Height(), 6);

    ASSERT_EQ(m_pManager->LoadCanvasPattern(&grain), kErrNone);
    CColouredPaperInfo paper;
    (void)CanvasSettings(&paper);
    ASSERT_NE(paper.m_pImage, nullptr);
    EXPECT_EQ(paper.m_pImage->Width(), 12);
    // The same paper object is passed again afterwards, so its image pointer must be overwritten
    // with null by the answer and can't just stay from the earlier request.
    ASSERT_EQ(m_pManager->ClearCanvasPattern(), kErrNone);
    (void)CanvasSettings(&paper);
    EXPECT_EQ(paper.m_pImage, nullptr);

    // The grain taken away leaves the canvas without one, the rest of its
    // paper as it was.
    CCanvasInfo before = CanvasSettings();
    ASSERT_EQ(m_pManager->ClearCanvasGrain(), kErrNone);
    const CCanvasInfo cleared = CanvasSettings();
    EXPECT_EQ(cleared.m_pPaperTexture, nullptr);
    EXPECT_EQ(cleared.m_pxPaperColour.m_nValue, before.m_pxPaperColour.m_nValue);
    EXPECT_EQ(cleared.m_rGrainScale, before.m_rGrainScale);
}

// The grain the user chooses reaches the canvas through the command that
// takes a stream; a cancelled choice says nothing, a file or stream that is
// no image is reported and the grain stays.
TEST_F(CanvasPresetFilesTest, AGrainChosenByTheUserGoesThroughTheStreamCommand)
{
    WritePng(m_Grains / "Mine" / "Chosen.png", 10, 4);
    std::ofstream(m_Outside / "Notes.txt") << "not an image";
    const CImage8* before = CanvasSettings().m_pPaperTexture;
    ASSERT_NE(before, nullptr);
    // Kept as a number, so the later check doesn't read through a pointer to a grain that may have
    // been replaced.
    const int32_t width = before->Width();
    const size_t alerts = Alerts();
    Desktop().Dialogs().QueueCancel();
    // A null stream makes the command ask the user for a file, here answered by the queued cancel.
    ASSERT_EQ(m_pManager->LoadCanvasGrain(static_cast<gCStream*>(nullptr)), kErrNone);
    Desktop().Dialogs().QueueChoice((m_Outside / "Notes.txt").string());
    ASSERT_EQ(m_pManager->LoadCanvasGrain(static_cast<gCStream*>(nullptr)), kErrNone);
    gCFile notes;
    gCFRef notesRef(Text((m_Outside / "Notes.txt").string()));
    ASSERT_EQ(notes.Open(&notesRef, kOpenReadOnly), kErrNone);
    // An open stream is read directly, with no dialog and so no queued answer.
    ASSERT_EQ(m_pManager->LoadCanvasGrain(static_cast<gCStream*>(&notes)), kErrNone);
    // The cancel adds no alert, the chosen text file one and the text stream one: two in all. The
    // three calls return kErrNone, so the count and the unchanged width tell the outcomes apart.
    EXPECT_EQ(Alerts(), alerts + 2);
    EXPECT_EQ(CanvasSettings().m_pPaperTexture->Width(), width);

    Desktop().Dialogs().QueueChoice((m_Grains / "Mine" / "Chosen.png").string());
    ASSERT_EQ(m_pManager->LoadCanvasGrain(static_cast<gCStream*>(nullptr)), kErrNone);
    const CCanvasInfo settings = CanvasSettings();
    ASSERT_NE(settings.m_pPaperTexture, nullptr);
    EXPECT_EQ(settings.m_pPaperTexture->Width(), 10);
    EXPECT_EQ(settings.m_pPaperTexture->Height(), 4);
    // Still two: a grain that loads adds no alert.
    EXPECT_EQ(Alerts(), alerts + 2);
}

// A preset must carry its grain: a canvas without one is not saved as a
// preset that could never be applied, and the user is told.
TEST_F(CanvasPresetFilesTest, ACanvasWithoutAGrainIsNotSavedAsAPreset)
{
    const int32_t uid = AddCategory(m_pManager->Collection(), "Mine");
    ASSERT_EQ(m_pManager->ClearCanvasGrain(), kErrNone);
    const fs::path saved = m_Presets / "Mine" / "Bare.pvcp";
    const size_t alerts = Alerts();
    gCFRef target(Text(saved.string()));
    // Tried without a target and with one, so that naming the file doesn't get round the check. No
    // dialog answer is queued for the first.
    for (gCFRef* to : {static_cast<gCFRef*>(nullptr), &target})
        ASSERT_EQ(m_pManager->AddPreset(uid, nullptr, nullptr, to), kErrNone);
    EXPECT_FALSE(fs::exists(saved));
    // One alert for each of the two attempts, though both return kErrNone.
    EXPECT_EQ(Alerts(), alerts + 2);
}
