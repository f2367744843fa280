#include "AppTestSupport.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCFRef.h"
#include "base/gCGeometry.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"

namespace {

class PersistencyTest : public AppTest {
protected:
    // The file's place: the preferences folder, named after the version.
    std::string PrefsPath() const { return m_folders.Config() + "/Pictova0.prs"; }
    void WritePrefs(const std::string& bytes) const { Write(PrefsPath(), bytes); }
    // A manager set up over the file as it is now.
    std::unique_ptr<CPV3PersistencyManager> Manager() const {
        auto prefs = std::make_unique<CPV3PersistencyManager>();
        prefs->SetupManager();
        return prefs;
    }
};

TEST_F(PersistencyTest, EveryPayloadKindRoundTrips) {
    gCMemFile records;
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF0030A1), -7);
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF003F9E), 1);
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF003280), 0x0123456789ABCDEFull);
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF003F98), 0.625f);
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF003F87), gCPoint{-12, 345});
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF004201), S(u"  Name\r\n"));
    const unsigned char block[5] = {1, 2, 3, 4, 5};
    gCPersistencyUtils::WritePersistencyBlock(&records, int(0xFF004100), block, 5);
    {
        CPV3PersistencyManager writer;
        writer.SetupManager();
        ASSERT_EQ(writer.SavePreferences(records), kErrNone);
    }
    auto prefs = Manager();
    int32_t i = 0, flag = 0;
    unsigned long long u = 0;
    float f = 0;
    gCPoint pt;
    gCString text;
    gCMemFile blockOut;
    EXPECT_EQ(prefs->GetPersistedData(0xFF0030A1, &i), kErrNone);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(prefs->GetPersistedData(0xFF003F9E, &flag), kErrNone);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(prefs->GetPersistedData(0xFF003280, &u), kErrNone);
    EXPECT_EQ(u, 0x0123456789ABCDEFull);
    EXPECT_EQ(prefs->GetPersistedData(0xFF003F98, &f), kErrNone);
    EXPECT_EQ(f, 0.625f);
    EXPECT_EQ(prefs->GetPersistedData(0xFF003F87, &pt), kErrNone);
    EXPECT_EQ(pt.x, -12);
    EXPECT_EQ(pt.y, 345);
    EXPECT_EQ(prefs->GetPersistedData(0xFF004201, &text), kErrNone);
    EXPECT_EQ(text, S(u"Name"));
    EXPECT_EQ(prefs->GetPersistedData(0xFF004100, &blockOut), kErrNone);
    ASSERT_EQ(blockOut.Length(), 5);
    EXPECT_EQ(blockOut.GetFilePos(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blockOut.Data()), 5), std::string("\1\2\3\4\5"));
}

TEST_F(PersistencyTest, TheFileIsWrittenWholeThenRenamed) {
    WritePrefs(Record(0xFF0030A1, Int32Bytes(1)));
    gCMemFile records;
    gCPersistencyUtils::WritePersistencyData(&records, int(0xFF0030A1), 2);
    auto prefs = Manager();
    ASSERT_EQ(prefs->SavePreferences(records), kErrNone);
    EXPECT_EQ(Read(PrefsPath()), Record(0xFF0030A1, Int32Bytes(2)));
    // Nothing is left beside the file.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(m_folders.Config()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

struct SDamageCase {
    const char* what;
    std::string bytes;
    uint32_t id;
    int expected;
    int32_t value; // when expected is 0
};

TEST_F(PersistencyTest, DamagedFilesEndTheScanWithoutLooping) {
    const std::string good = Record(0xFF0030A1, Int32Bytes(5));
    const SDamageCase cases[] = {
        {"absent", good, 0xFF003F85, kErrHandled, 0},
        {"empty file", "", 0xFF0030A1, kErrHandled, 0},
        {"a header cut short", good + std::string(7, '\0'), 0xFF003F85, kErrHandled, 0},
        {"negative length", Int32Bytes(1) + Int64Bytes(-12) + good, 0xFF0030A1, kErrFileReadWrite, 0},
        {"length past the end", Int32Bytes(1) + Int64Bytes(1000) + good, 0xFF0030A1, kErrFileReadWrite, 0},
        {"huge length", Int32Bytes(1) + Int64Bytes(INT64_MAX) + good, 0xFF0030A1, kErrFileReadWrite, 0},
        {"record shorter than its kind", Record(0xFF0030A1, "ab"), 0xFF0030A1, kErrCreateObject, 0},
        {"empty record before", Record(0xFF003F85, "") + good, 0xFF0030A1, kErrNone, 5},
        {"empty record of the id", Record(0xFF0030A1, "") + good, 0xFF0030A1, kErrCreateObject, 0},
        {"first of two wins", good + Record(0xFF0030A1, Int32Bytes(9)), 0xFF0030A1, kErrNone, 5},
        {"unknown kind", Record(0x12345678, Int32Bytes(1)), 0x12345678, kErrHandled, 0},
        {"last record empty", good + Record(0xFF003F88, ""), 0xFF0030A1, kErrNone, 5},
    };
    for (const SDamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        WritePrefs(c.bytes);
        auto prefs = Manager();
        int32_t value = 0;
        EXPECT_EQ(prefs->GetPersistedData(c.id, &value), c.expected);
        if (c.expected == kErrNone) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(PersistencyTest, AnEmptyBlockRecordIsFoundEmpty) {
    WritePrefs(Record(0xFF003F88, "") + Record(0xFF0030A1, Int32Bytes(3)));
    auto prefs = Manager();
    gCMemFile block;
    EXPECT_EQ(prefs->GetPersistedData(0xFF003F88, &block), kErrNone);
    EXPECT_EQ(block.Length(), 0);
    int32_t value = 0;
    EXPECT_EQ(prefs->GetPersistedData(0xFF0030A1, &value), kErrNone);
    EXPECT_EQ(value, 3);
}

TEST_F(PersistencyTest, StartUpReadsFromMemoryUntilItHasFinished) {
    WritePrefs(Record(0xFF0030A1, Int32Bytes(1)));
    auto prefs = Manager();
    int32_t value = 0;
    ASSERT_EQ(prefs->GetPersistedData(0xFF0030A1, &value), kErrNone);
    WritePrefs(Record(0xFF0030A1, Int32Bytes(2)));
    ASSERT_EQ(prefs->GetPersistedData(0xFF0030A1, &value), kErrNone);
    EXPECT_EQ(value, 1);
    prefs->ProcessData(int(kMsgStartupFinished), nullptr, 0, 1);
    EXPECT_EQ(prefs->UsesCache(), 0);
    ASSERT_EQ(prefs->GetPersistedData(0xFF0030A1, &value), kErrNone);
    EXPECT_EQ(value, 2);
}

TEST_F(PersistencyTest, ClearingDeletesTheFileAndReadsNothing) {
    WritePrefs(Record(0xFF0030A1, Int32Bytes(1)));
    auto prefs = Manager();
    prefs->ClearPreferences();
    int32_t value = 0;
    EXPECT_EQ(prefs->GetPersistedData(0xFF0030A1, &value), kErrHandled);
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));
    gCMemFile records;
    EXPECT_EQ(prefs->SavePreferences(records), kErrHandled);
}

TEST_F(PersistencyTest, TheFirstRunCopiesTheShippedDefaults) {
    Write(AppRoot() + "/Resources/default.prs", Record(0xFF003F85, Int32Bytes(42)));
    ASSERT_FALSE(std::filesystem::exists(PrefsPath()));
    auto prefs = Manager();
    EXPECT_TRUE(std::filesystem::exists(PrefsPath()));
    int32_t value = 0;
    EXPECT_EQ(prefs->GetPersistedData(0xFF003F85, &value), kErrNone);
    EXPECT_EQ(value, 42);
}

TEST_F(PersistencyTest, WithoutFileOrDefaultEveryReadIsAbsent) {
    auto prefs = Manager();
    EXPECT_EQ(prefs->PrefsFile(), nullptr);
    int32_t value = 0;
    EXPECT_EQ(prefs->GetPersistedData(0xFF003F85, &value), kErrHandled);
    gCFRef ref;
    EXPECT_EQ(CPV3PersistencyManager::GetPersistencyFile(&ref, 0, 0), kErrHandled);
    EXPECT_EQ(CPV3PersistencyManager::GetPersistencyFile(&ref, 1, 0), kErrNone);
    EXPECT_EQ(ref.Reference().Utf8(), PrefsPath());
    EXPECT_EQ(CPV3PersistencyManager::GetPersistencyFile(nullptr, 1, 0), kErrBadParam);
}

TEST_F(PersistencyTest, KindsFollowTheRecordIds) {
    EXPECT_EQ(CPV3PersistencyManager::KindOfRecord(0xFF003E83), EPrefKind::None);
    EXPECT_EQ(CPV3PersistencyManager::KindOfRecord(0xFF003E82), EPrefKind::Block);
    EXPECT_EQ(CPV3PersistencyManager::KindOfRecord(0xFF003E9F), EPrefKind::Int32);
    EXPECT_EQ(CPV3PersistencyManager::KindOfRecord(0xFF003EA0), EPrefKind::Flag);
    EXPECT_EQ(CPV3PersistencyManager::KindOfRecord(0xFF00370A), EPrefKind::Block);
    EXPECT_EQ(CPV3PersistencyManager::KindOfRecord(0xFF00370B), EPrefKind::None);
}

} // namespace
