#include "AppTestSupport.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCFRef.h"
#include "base/gCFTypeList.h"
#include "base/gCMemFile.h"
#include <filesystem>

namespace {

class FileLocationTest : public AppTest {
protected:
    FileLocationTest() {
        gCFTypeList::InitOSImageTypeList();
        const std::pair<uint32_t, const char16_t*> strings[] = {
            {3000000534u, u"Untitled"}, {210, u".ptg"}, {150175, u"Resources:Library|Library"},
            {221, u"Resources:Library:Canvas Presets|Canvas Presets"}, {213, u".pvcp"},
            {3000000536u, u"Canvas Preset"}, {3000000526u, u"Pictova Painting"}, {3000000529u, u"Canvas Preset"},
            {3000000608u, u"Script"}, {292, u".pvs"}, {223, u"Resources:Library:Paper Grains|Paper Grains"},
            {150193, u"Collaboration"}, {150194, u"Pictures"}};
        for (const auto& [id, text] : strings)
            m_pApp->StringTable().AddEntry(id, S(text), gCString());
        m_manager.SetupManager(nullptr);
    }
    gCFRef Ref(const std::string& path) const {
        gCString text;
        text.CopyStringUtf8(path);
        return gCFRef(text);
    }
    platform::HeadlessDialogs& Dialogs() { return m_pDesktop->Dialogs(); }

    CPV3FileLocationManager m_manager;
};

TEST_F(FileLocationTest, EachIdGivesItsFolders) {
    gCFolderRef folder;
    ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004103, &folder, 0), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), m_folders.Data() + "/Library/Canvas Presets/");
    EXPECT_FALSE(folder.Exists());
    ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004103, &folder, 1), kErrNone);
    EXPECT_TRUE(folder.Exists());
    ASSERT_EQ(CPV3FileLocationManager::GetAppFolderForID(0xFF004103, &folder, 0), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), AppRoot() + "/Resources/Library/Canvas Presets/");
    ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004101, &folder, 0), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), m_folders.Documents() + "/");
    ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004120, &folder, 0), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), m_folders.Data() + "/Collaboration/");
    ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004111, &folder, 0), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), m_folders.Data() + "/Library/");
    EXPECT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004112, &folder, 0), kErrBadParam);
    EXPECT_EQ(CPV3FileLocationManager::GetAppFolderForID(0xFF00410F, &folder, 0), kErrBadParam);
    EXPECT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004122, &folder, 0), kErrBadParam);
    EXPECT_EQ(CPV3FileLocationManager::GetUserFolderForID(0xFF004103, nullptr, 0), kErrBadParam);
    EXPECT_EQ(CPV3FileLocationManager::FolderNameForAssetType(0xFF004104).Utf8(), "Paper Grains");
    EXPECT_EQ(CPV3FileLocationManager::FolderNameForAssetType(0xFF004102).Utf8(), "Pictures");
    EXPECT_TRUE(CPV3FileLocationManager::FolderNameForAssetType(0xFF004101).IsEmpty());
}

TEST_F(FileLocationTest, DefaultFoldersNamesAndTypes) {
    gCFolderRef folder;
    ASSERT_EQ(m_manager.GetDefaultFolderForID(0xFF004102, &folder), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), m_folders.Pictures() + "/");
    ASSERT_EQ(m_manager.GetDefaultFolderForID(0xFF004122, &folder), kErrNone);
    EXPECT_EQ(folder.Reference().Utf8(), m_folders.Documents() + "/");
    EXPECT_EQ(m_manager.GetDefaultNameForID(0xFF004101).Utf8(), "Untitled.ptg");
    EXPECT_EQ(m_manager.GetDefaultNameForID(0xFF004103).Utf8(), "Canvas Preset.pvcp");
    // The extension's text is missing: no name at all.
    EXPECT_TRUE(m_manager.GetDefaultNameForID(0xFF004104).IsEmpty());
    EXPECT_TRUE(m_manager.GetDefaultNameForID(0xFF004122).IsEmpty());

    gCFTypeList none;
    ASSERT_EQ(m_manager.SetupTypeListForID(0xFF004122, &none, 1), kErrNone);
    EXPECT_EQ(none.m_aTypes.GetSize() + none.m_aCustomTypes.GetSize(), 0);
    EXPECT_EQ(none.m_fAllowOtherTypes, 1);
    gCFTypeList scripts, paintings;
    ASSERT_EQ(m_manager.SetupTypeListForID(0xFF004119, &scripts, 1), kErrNone);
    ASSERT_EQ(m_manager.SetupTypeListForID(0xFF004101, &paintings, 1), kErrNone);
    ASSERT_EQ(scripts.m_aCustomTypes.GetSize(), 1);
    EXPECT_EQ(scripts.m_aCustomTypes[0].m_nID, 38);
    EXPECT_EQ(scripts.m_fAllowOtherTypes, 0);
    EXPECT_EQ(paintings.m_fAllowOtherTypes, 1);
    EXPECT_EQ(paintings.m_nDefaultEntry, 27);
    EXPECT_EQ(m_manager.SetupTypeListForID(0xFF004101, nullptr, 1), kErrBadParam);
}

TEST_F(FileLocationTest, TheFirstSaveOfAPaintingRemembersItsFolder) {
    MakeFolder("Elsewhere");
    Dialogs().QueueChoice(m_folders / "Elsewhere/Mine.ptg");
    gCFRef ref;
    ASSERT_EQ(m_manager.GetFileReferenceForID(0xFF004101, 0, &ref, gCString(), 0), kErrNone);
    ASSERT_EQ(Dialogs().AskedDialogs().size(), 1u);
    EXPECT_EQ(Dialogs().AskedDialogs()[0].suggestedName, "Untitled.ptg");
    EXPECT_EQ(Dialogs().AskedDialogs()[0].startFolder, m_folders.Documents() + "/");

    Dialogs().QueueCancel();
    EXPECT_NE(m_manager.GetFileReferenceForID(0xFF004101, 0, &ref, gCString(), 0), kErrNone);
    EXPECT_EQ(Dialogs().AskedDialogs()[1].startFolder, m_folders / "Elsewhere/");

    // A fresh dialog neither starts there nor changes what is remembered.
    Dialogs().QueueChoice(m_folders.Pictures() + "/Other.ptg");
    ASSERT_EQ(m_manager.GetFileReferenceForID(0xFF004101, 0, &ref, gCString(), 1), kErrNone);
    EXPECT_EQ(Dialogs().AskedDialogs()[2].startFolder, m_folders.Documents() + "/");
    ASSERT_EQ(m_manager.LocationCount(), 1);
    EXPECT_EQ(m_manager.LocationAt(0)->FolderRef()->Reference().Utf8(), m_folders / "Elsewhere/");
}

TEST_F(FileLocationTest, WithoutTheUsualFoldersTheChoosersStillOpen) {
    std::filesystem::remove_all(m_folders.Documents());
    std::filesystem::remove_all(m_folders / "Desktop");
    Dialogs().QueueChoice(m_folders.Pictures() + "/Found.ptg");
    gCFRef ref;
    ASSERT_EQ(m_manager.GetFileReferenceForID(0xFF004101, 1, &ref, gCString(), 0), kErrNone);
    ASSERT_EQ(Dialogs().AskedDialogs().size(), 1u);
    EXPECT_EQ(Dialogs().AskedDialogs()[0].startFolder, "");
    EXPECT_EQ(ref.Reference().Utf8(), m_folders.Pictures() + "/Found.ptg");
    // A save chooser too, with the name it suggests.
    Dialogs().QueueChoice(m_folders.Pictures() + "/Kept.ptg");
    ASSERT_EQ(m_manager.GetFileReferenceForID(0xFF004101, 0, &ref, gCString(), 1), kErrNone);
    ASSERT_EQ(Dialogs().AskedDialogs().size(), 2u);
    EXPECT_EQ(Dialogs().AskedDialogs()[1].startFolder, "");
    EXPECT_EQ(Dialogs().AskedDialogs()[1].suggestedName, "Untitled.ptg");
    EXPECT_EQ(ref.Reference().Utf8(), m_folders.Pictures() + "/Kept.ptg");
}

TEST_F(FileLocationTest, TheSaveTypeChosenIsPreselectedNextTime) {
    gCFTypeList first;
    ASSERT_EQ(m_manager.SetupTypeListForID(0xFF004104, &first, 0), kErrNone);
    const int png = first.m_nDefaultEntry;
    EXPECT_EQ(first.GetExtensionFromIndex(first.GetIndexFromEntry(png), 1).Utf8(), "png");
    int tiffAt = -1;
    for (int i = 0; i < first.m_aTypes.GetSize(); ++i)
        if (first.GetExtensionFromIndex(i, 1).Utf8() == "tif" || first.GetExtensionFromIndex(i, 1).Utf8() == "tiff")
            tiffAt = i;
    ASSERT_GE(tiffAt, 0);
    Dialogs().QueueChoice(m_folders.Documents() + "/grain.tif", tiffAt);
    gCFRef ref;
    ASSERT_EQ(m_manager.GetFileReferenceForID(0xFF004104, 0, &ref, S(u"grain"), 0), kErrNone);
    gCFTypeList next;
    ASSERT_EQ(m_manager.SetupTypeListForID(0xFF004104, &next, 0), kErrNone);
    EXPECT_EQ(next.m_nDefaultEntry, first.GetEntryFromIndex(tiffAt));
}

TEST_F(FileLocationTest, TheRememberedRecordRoundTrips) {
    MakeFolder("A");
    MakeFolder("B");
    gCFRef a = Ref(m_folders / "A/x.ptg"), b = Ref(m_folders / "B/y.png");
    ASSERT_EQ(m_manager.StoreFileLocation(0xFF004101, &a), kErrNone);
    ASSERT_EQ(m_manager.StoreFileLocation(0xFF004102, &b), kErrNone);
    m_manager.SetFileTypeForID(0xFF004104, 5);
    m_manager.SetFileTypeForID(0xFF004105, -1);
    EXPECT_EQ(m_manager.StoreFileLocation(0xFF004101, nullptr), kErrBadParam);
    gCMemFile prefs;
    ASSERT_EQ(m_manager.ProcessData(int(CPV3FileLocationManager::kWritePreferences), &prefs, 0, 1), kErrNone);
    {
        CPV3PersistencyManager writer;
        writer.SetupManager();
        ASSERT_EQ(writer.SavePreferences(prefs), kErrNone);
    }
    CPV3PersistencyManager reader;
    reader.SetupManager();
    CPV3FileLocationManager read;
    ASSERT_EQ(read.SetupManager(&reader), kErrNone);
    ASSERT_EQ(read.LocationCount(), 2);
    EXPECT_EQ(read.LocationAt(0)->FolderRef()->Reference().Utf8(), m_folders / "A/");
    EXPECT_EQ(read.LocationIndexByID(0xFF004102), 1);
    ASSERT_NE(read.ExportTypeForID(0xFF004104), nullptr);
    EXPECT_EQ(read.ExportTypeForID(0xFF004104)->FileType(), 5);
    EXPECT_EQ(read.ExportTypeForID(0xFF004105), nullptr);
}

TEST_F(FileLocationTest, TwoStoredFoldersForOneIdKeepTheFirst) {
    MakeFolder("A");
    MakeFolder("B");
    auto folderChild = [&](const std::string& folder) {
        const std::string path = m_folders / folder;
        const std::u16string text(path.begin(), path.end());
        return Record(0, Record(0, Int32Bytes(int32_t(0xFF004101))) + Record(1, Utf16Bytes(text + u"\r\n")));
    };
    const std::string record = Record(0xFF004100, folderChild("A") + folderChild("B"));
    Write(m_folders.Config() + "/Pictova0.prs", record);
    CPV3PersistencyManager prefs;
    prefs.SetupManager();
    CPV3FileLocationManager read;
    ASSERT_EQ(read.SetupManager(&prefs), kErrNone);
    ASSERT_EQ(read.LocationCount(), 2);
    EXPECT_EQ(read.LocationIndexByID(0xFF004101), 0);
    EXPECT_EQ(read.LocationAt(0)->FolderRef()->Reference().Utf8(), m_folders / "A/");
}

TEST_F(FileLocationTest, ADamagedRecordKeepsWhatWasRead) {
    MakeFolder("A");
    const std::string path = m_folders / "A";
    const std::u16string text(path.begin(), path.end());
    const std::string good = Record(0, Record(0, Int32Bytes(int32_t(0xFF004101))) + Record(1, Utf16Bytes(text)));
    const std::string damaged = Int32Bytes(0) + Int64Bytes(-40);
    Write(m_folders.Config() + "/Pictova0.prs", Record(0xFF004100, good + damaged + good));
    CPV3PersistencyManager prefs;
    prefs.SetupManager();
    CPV3FileLocationManager read;
    read.SetupManager(&prefs);
    EXPECT_EQ(read.LocationCount(), 1);
}

} // namespace
