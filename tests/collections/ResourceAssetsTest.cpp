// Resource kinds and the asset streams that carry resource files to and from
// the contacts of live collaboration: the kind tables, the records and what
// the reader skips, sending (nothing to contact 0, nothing without live
// collaboration), and receiving into the contact's folder for the kind (a
// tool preset into its tool's folder) under a free name, refusing names that
// could reach outside that folder and records whose lengths do not fit.
#include "app/CCollabAsset.h"
#include "app/CCollabContact.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include "support/ScratchFolder.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using C = CPV3ResourceCollection;

// Packs four letters into one number with the first in the top byte, so "pick" gives 0x7069636B.
// The parameter takes an array of exactly five chars, so a literal of another length does not
// compile.
constexpr uint32_t Code(const char (&text)[5])
{
    // The cast to uint8_t comes before the widening: a negative char would otherwise extend its
    // sign over the bytes above it.
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// Live collaboration as the collections reach it: one contact with its
// folder of received files, and the assets handed over to be sent. Other
// data goes on to the program's own backbone.
class Collaboration : public gCCmdTarget {
public:
    // Answers the contact query and the send request itself and hands other ids on. While
    // m_nContact is 0 the first test fails, so a contact query also goes to the next module, as it
    // does without live collaboration. A query for some other contact still returns kErrNone; the
    // miss shows only in pContact, which is left as it came.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == CPV3ResourcePane::kDataContactByID && m_nContact) {
            // The answer goes back through the same record the question came in, hence the cast
            // that drops const.
            auto* query = static_cast<CCollabContactQuery*>(const_cast<void*>(data));
            if (query->nKey == m_nContact) {
                m_Contact.m_nID = m_nContact;
                // Set on each answer rather than once, so a test can change m_Folder between
                // calls.
                m_Contact.m_cReceivedFiles = gCFolderRef(Text(m_Folder));
                query->pContact = &m_Contact;
            }
            return kErrNone;
        }
        if (id == C::kDataSendAsset) {
            const auto* asset = static_cast<const CCollabAsset*>(data);
            // One entry goes into m_aSent and one into m_aStreams for each asset, so the same
            // index finds both.
            m_aSent.push_back({asset->m_nContactID, asset->m_nType, asset->m_sName.Utf8()});
            // The asset is reached only through a pointer passed for this call. Its bytes are
            // copied into a stream owned here, so that a test can play them back after the sender
            // has returned.
            auto copy = std::make_unique<gCMemFile>();
            (void)copy->Copy(asset->m_cData);
            m_aStreams.push_back(std::move(copy));
            return kErrNone;
        }
        // The cast gives both branches the same type, int. With no next module an unknown id
        // counts as handled.
        return m_pNext ? m_pNext->ProcessData(id, data, size, set) : int(kErrNone);
    }
    using gCCmdTarget::ProcessData;
    // What a test compares of a sent asset; the defaulted comparison covers all three members, so
    // one expectation checks the whole record.
    struct SSent {
        int32_t nContact;
        uint32_t nType;
        std::string sName;
        bool operator==(const SSent&) const = default;
    };
    // The backbone found at SetUp, kept both for passing data on and for putting back in TearDown.
    gCCmdTarget* m_pNext = nullptr;
    // 0 stands for no live collaboration; a test sets a number to make that one contact known.
    int32_t m_nContact = 0;
    CCollabContact m_Contact;
    std::string m_Folder;
    std::vector<SSent> m_aSent;
    std::vector<std::unique_ptr<gCMemFile>> m_aStreams;
};

// Puts m_Collab in front of the backbone for the length of a test, so that sending and receiving
// meet its one contact and a scratch folder.
class ResourceAssetsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The base runs first, so the backbone saved on the next line is the one that stands after
        // its setup.
        UiAppTest::SetUp();
        m_Collab.m_pNext = gCCmdTarget::BackboneModule();
        // Only the path is set; the folder itself is not made here, so files found in it come from
        // the code under test or from the test body.
        m_Collab.m_Folder = m_Scratch / "received/";
        gCCmdTarget::SetBackboneModule(&m_Collab);
    }
    void TearDown() override
    {
        // The saved backbone goes back before the base tears down, and before m_Collab is
        // destroyed with the fixture; otherwise the backbone pointer would outlive its object.
        gCCmdTarget::SetBackboneModule(m_Collab.m_pNext);
        UiAppTest::TearDown();
    }
    // A stream of the records as a peer may send them.
    static void Record(gCMemFile& stream, int tag, const std::string& payload)
    {
        (void)stream.WriteInt32(tag);
        (void)stream.WriteInt64(int64_t(payload.size()));
        (void)stream.WriteBlock(payload.data(), int64_t(payload.size()));
    }
    // Lets WriteString lay out the name in a scratch stream and lifts the bytes out, so the string
    // layout is not spelled out a second time here.
    static std::string Name(const std::string& name)
    {
        gCMemFile text;
        (void)text.WriteString(Text(name), 1);
        // The length comes from the stream, so a zero byte inside the name does not cut the
        // payload short.
        return std::string(reinterpret_cast<const char*>(text.Data()), size_t(text.Length()));
    }
    // Takes the bytes as they lie in memory, that is in the machine's own byte order.
    static std::string Int32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
    static std::string Int64(int64_t value) { return std::string(reinterpret_cast<const char*>(&value), 8); }
    // Builds a complete asset in the order type, file, custom ID, data. A customID of -1 leaves
    // that record out. Callers pass the result of get() on the temporary, which lives until the
    // end of the full expression and so outlasts the call.
    static std::unique_ptr<gCMemFile> Stream(uint32_t kind, const std::string& name, int64_t customID = -1)
    {
        auto stream = std::make_unique<gCMemFile>();
        Record(*stream, C::kTagType, Int32(kind));
        Record(*stream, C::kTagFile, Name(name));
        if (customID != -1)
            Record(*stream, C::kTagCustomID, Int64(customID));
        Record(*stream, C::kTagData, "bytes");
        return stream;
    }
    // Every file under the received folder, by its path below it.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> files;
        // With the error_code overloads a missing folder gives an empty list instead of an
        // exception, which is what the tests expecting no files rely on.
        std::error_code error;
        for (fs::recursive_directory_iterator it(m_Scratch / "received", error), end; !error && it != end;
             it.increment(error))
            if (!it->is_directory())
                files.push_back(fs::relative(it->path(), m_Scratch / "received").string());
        // Directory iteration has no fixed order, so the paths are sorted before they are
        // compared.
        std::sort(files.begin(), files.end());
        return files;
    }

    ScratchFolder m_Scratch;
    Collaboration m_Collab;
};

} // namespace

TEST_F(ResourceAssetsTest, KindsMapToTheirPanesAssetTypesAndFolders)
{
    struct SCase {
        uint32_t nKind, nAsset;
        int32_t nPanel;
        const char* pFolder;
    } cases[] = {
        {Code("pick"), Code("cpck"), 124300, "Colour Pickers"},
        {Code("tlpr"), Code("prst"), 155800, ""},
        {Code("bbmp"), Code("brsh"), 155750, ""},
        {Code("samp"), Code("none"), 151350, ""},
        {Code("stck"), Code("none"), 124100, ""},
        {Code("zzzz"), Code("none"), -1, ""},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(C::AssetTypeFromResourceType(c.nKind), c.nAsset) << std::hex << c.nKind;
        EXPECT_EQ(C::PanelIDForResourceType(c.nKind), c.nPanel) << std::hex << c.nKind;
        // An empty pFolder means the folder is not checked for that kind, not that the kind has
        // none.
        if (*c.pFolder) {
            EXPECT_EQ(C::RootFolderForResourceType(c.nKind).Utf8(), c.pFolder);
        }
    }
    EXPECT_TRUE(C::RootFolderForResourceType(Code("zzzz")).IsEmpty());
    EXPECT_EQ(C::ResourceTypeFromAssetType(Code("cpck")), Code("pick"));
    EXPECT_EQ(C::ResourceTypeFromAssetType(Code("grad")), Code("grad"));
    // "samp" and "stck" both map to "none" above, so there is no single kind to map back to.
    EXPECT_EQ(C::ResourceTypeFromAssetType(Code("none")), C::kNoKind);
    EXPECT_EQ(C::PanelIDForCoreAssetType(Code("papr")), 124500);
    EXPECT_EQ(C::PanelIDForCoreAssetType(Code("swtc")), 151350);
    EXPECT_EQ(C::PanelIDForCoreAssetType(Code("none")), -1);
}

TEST_F(ResourceAssetsTest, TheWriterRecordsReadBackAndUnknownRecordsAreSkipped)
{
    const fs::path file = m_Scratch / "Leaf.png";
    std::ofstream(file) << "png bytes";
    const gCFRef ref(Text(file));
    // Runs once without a custom ID and once with one, since the record is written only in the
    // second case.
    for (int64_t customID : {int64_t(-1), int64_t(3001000054)}) {
        gCMemFile stream;
        ASSERT_EQ(C::WriteResourceObjectToAssetStream(Code("pick"), &ref, &stream, customID), kErrNone);
        // The records in order: 'type', 'file', '_cid' when set, 'data' last.
        std::vector<int> tags;
        long long at = 0;
        // A record header is 12 bytes: four of tag and eight of length. A record at 0 with a
        // four-byte payload therefore puts the next header at 16.
        while (at + 12 <= stream.Length()) {
            (void)stream.SetFilePos(at);
            int tag = 0;
            long long length = 0;
            (void)stream.ReadInt32(tag);
            (void)stream.ReadInt64(length);
            tags.push_back(tag);
            at += 12 + length;
        }
        std::vector<int> expected{C::kTagType, C::kTagFile, C::kTagData};
        // Index 2 lies between the file record and the data record, which stays last.
        if (customID != -1)
            expected.insert(expected.begin() + 2, C::kTagCustomID);
        EXPECT_EQ(tags, expected);
        uint32_t kind = 0;
        gCString name;
        // Starts at 0 so that the -1 expected in the first round has to come from the reader.
        int64_t readID = 0;
        // The walk above left the position inside the last record and nothing rewinds it, so the
        // reader has to find the beginning itself.
        ASSERT_EQ(C::ReadBaseObjectDataFromAssetStream(&stream, kind, name, readID), kErrNone);
        EXPECT_EQ(kind, Code("pick"));
        EXPECT_EQ(name.Utf8(), "Leaf.png");
        EXPECT_EQ(readID, customID);
    }
    // The unknown record comes first, so the reader gets to the type and name only by stepping
    // over it by its length. There is no data record, and reading the base data succeeds without
    // one.
    gCMemFile stream;
    Record(stream, int(Code("zzzz")), "whatever is in it");
    Record(stream, C::kTagType, Int32(Code("gnim")));
    Record(stream, C::kTagFile, Name(" \tGrain.png\r\n"));
    uint32_t kind = 0;
    gCString name;
    int64_t customID = 0;
    ASSERT_EQ(C::ReadBaseObjectDataFromAssetStream(&stream, kind, name, customID), kErrNone);
    EXPECT_EQ(kind, Code("gnim"));
    // The blanks, tab and line end around the name are trimmed off.
    EXPECT_EQ(name.Utf8(), "Grain.png");
    EXPECT_EQ(customID, -1);
    EXPECT_EQ(C::WriteResourceObjectToAssetStream(Code("pick"), nullptr, &stream, -1), kErrBadParam);
}

TEST_F(ResourceAssetsTest, SendingNeedsAKnownContact)
{
    const fs::path file = m_Scratch / "Leaf.png";
    std::ofstream(file) << "png bytes";
    const gCFRef ref(Text(file));
    // Contact 0 means there is nobody to send to, which counts as success.
    EXPECT_EQ(C::SendResourceToFriend(Code("pick"), &ref, 0, -1), kErrNone);
    // Without live collaboration no contact is known: nothing goes.
    EXPECT_EQ(C::SendResourceToFriend(Code("pick"), &ref, 7, -1), kErrBadParam);
    EXPECT_TRUE(m_Collab.m_aSent.empty());
    m_Collab.m_nContact = 7;
    EXPECT_EQ(C::SendResourceToFriend(Code("pick"), &ref, 7, -1), kErrNone);
    ASSERT_EQ(m_Collab.m_aSent.size(), 1u);
    // The kind "pick" goes out as asset type "cpck", and the asset's name has lost its extension.
    // The full name travels in the file record, which is why it arrives as "Leaf.png" below.
    EXPECT_EQ(m_Collab.m_aSent[0], (Collaboration::SSent{7, Code("cpck"), "Leaf"}));
    // What was sent is received as it was.
    ASSERT_EQ(C::ResourceArrivedFromFriend(7, m_Collab.m_aStreams[0].get()), kErrNone);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Colour Pickers/Leaf.png"}));
}

TEST_F(ResourceAssetsTest, ReceivedFilesLandInTheirKindsFolderUnderAFreeName)
{
    m_Collab.m_nContact = 7;
    const std::string tool = cidPV3Commands::GetCommandStringForCommandID(3001000054u).Utf8();
    // With an empty tool name the expected path for Wet.pvtp would not name a folder of its own.
    ASSERT_FALSE(tool.empty());
    struct SCase {
        uint32_t nKind;
        const char* pName;
        int64_t nCustomID;
    } cases[] = {
        {Code("pick"), "Leaf.png", -1},
        {Code("pick"), "Leaf.png", -1},        // a second one never replaces the first
        {Code("tlpr"), "Soft.pvtp", -1},       // a preset without a tool
        {Code("tlpr"), "Wet.pvtp", 3001000054}, // a tool's preset
        {Code("tlpr"), "Odd.pvtp", 3001000200}, // not a tool: no folder of its naming
    };
    // The order matters: the second "Leaf.png" becomes "Leaf 2.png" because the first is already
    // on disk.
    for (const SCase& c : cases) {
        EXPECT_EQ(C::ResourceArrivedFromFriend(7, Stream(c.nKind, c.pName, c.nCustomID).get()), kErrNone) << c.pName;
    }
    const std::string presets = C::RootFolderForResourceType(Code("tlpr")).Utf8();
    std::vector<std::string> expected{"Colour Pickers/Leaf 2.png", "Colour Pickers/Leaf.png", presets + "/Odd.pvtp",
                                      presets + "/Soft.pvtp", presets + "/" + tool + "/Wet.pvtp"};
    // The place of the tool's folder in the order depends on its name, so the list is sorted the
    // same way as Received() sorts.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Received(), expected);
    std::ifstream leaf(m_Scratch / "received/Colour Pickers/Leaf.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leaf), {}), "bytes");

    // A stream without its bytes writes nothing.
    gCMemFile empty;
    // Type and name are both valid here, so the result is kErrNone although no file is made.
    Record(empty, C::kTagType, Int32(Code("pick")));
    Record(empty, C::kTagFile, Name("Empty.png"));
    EXPECT_EQ(C::ResourceArrivedFromFriend(7, &empty), kErrNone);
    EXPECT_FALSE(fs::exists(m_Scratch / "received/Colour Pickers/Empty.png"));
    // Nobody to receive from.
    EXPECT_EQ(C::ResourceArrivedFromFriend(8, Stream(Code("pick"), "Other.png").get()), kErrBadParam);
    // Contact 0 is an error when receiving, while sending to it succeeds without doing anything.
    EXPECT_EQ(C::ResourceArrivedFromFriend(0, Stream(Code("pick"), "Other.png").get()), kErrBadParam);
}

TEST_F(ResourceAssetsTest, HostileNamesAndLengthsWriteNothing)
{
    m_Collab.m_nContact = 7;
    // Covers both slashes, a colon, a leading dot, the two dot entries, refused extensions, a
    // control character, an empty name and an absolute path.
    const char* names[] = {
        "../../evil.png", "a/b.png",  "a\\b.png", "c:d.png",  ".hidden.png", "..", ".",
        "evil.desktop",   "evil.exe", "tab\tin.png", "",      "/abs.png",    "x.png/..",
    };
    for (const char* name : names) {
        EXPECT_EQ(C::ResourceArrivedFromFriend(7, Stream(Code("pick"), name).get()), kErrBadParam) << name;
    }
    // The zero byte is appended as a single char, because a std::string made from a literal would
    // end at it.
    std::string withNul = "a";
    withNul += '\0';
    withNul += ".png";
    // Only the refusal matters here, not which error reports it.
    EXPECT_NE(C::ResourceArrivedFromFriend(7, Stream(Code("pick"), withNul).get()), kErrNone);
    EXPECT_EQ(C::ResourceArrivedFromFriend(7, Stream(Code("zzzz"), "Leaf.png").get()), kErrBadParam);

    // Lengths that run backwards or past the end.
    for (int64_t length : {int64_t(-12), int64_t(1) << 40}) {
        // The type record takes 16 bytes and the next header ends at 28. A length of -12 leads
        // from 28 back to 16, so a reader that followed it would meet the same header again and
        // again; 1 << 40 lies far beyond the 30 bytes written.
        gCMemFile stream;
        Record(stream, C::kTagType, Int32(Code("pick")));
        (void)stream.WriteInt32(C::kTagFile);
        (void)stream.WriteInt64(length);
        (void)stream.WriteBlock("xx", 2);
        uint32_t kind = 0;
        gCString name;
        int64_t customID = 0;
        EXPECT_EQ(C::ReadBaseObjectDataFromAssetStream(&stream, kind, name, customID), kErrFileReadWrite) << length;
        EXPECT_EQ(C::ResourceArrivedFromFriend(7, &stream), kErrFileReadWrite) << length;
    }
    EXPECT_TRUE(Received().empty());
    // From "received/Colour Pickers" the name "../../evil.png" leads here, outside the folder that
    // Received() lists.
    EXPECT_FALSE(fs::exists(m_Scratch / "evil.png"));

    // A link planted where the file would go is left alone.
    fs::create_directories(m_Scratch / "received/Colour Pickers");
    std::ofstream(m_Scratch / "target.txt") << "mine";
    // The link takes the name "Leaf.png". Writing through it would change target.txt, so the file
    // has to go to "Leaf 2.png" instead.
    fs::create_symlink(m_Scratch / "target.txt", m_Scratch / "received/Colour Pickers/Leaf.png");
    EXPECT_EQ(C::ResourceArrivedFromFriend(7, Stream(Code("pick"), "Leaf.png").get()), kErrNone);
    std::ifstream target(m_Scratch / "target.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "mine");
    EXPECT_TRUE(fs::exists(m_Scratch / "received/Colour Pickers/Leaf 2.png"));
}
