// The friends kept on disk: the list file and each friend's record, read
// back after a restart; damaged and hostile files; and the chat history with
// its month logs.
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collab/CCollabContactList.h"
#include "collab/CollabFixture.h"
#include "raster/CImage.h"
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Contacts = CCollabContactList::Contacts;

// Makes a friend in memory only; nothing reaches the disk before SaveContacts. Presence is set to
// 0 so that the signed-out state expected after loading does not come from here.
std::unique_ptr<CCollabContact> Friend(const std::string& address, int32_t subscription = 8)
{
    auto contact = std::make_unique<CCollabContact>();
    contact->m_sAddress = address;
    contact->m_sName = S(u"Bobby");
    contact->m_nSubscription = subscription;
    contact->m_nPresence = 0;
    return contact;
}

std::string Bytes(gCMemFile& file)
{
    // Takes the whole file whatever the current position, and leaves the position at the end.
    std::string bytes(size_t(file.Length()), '\0');
    (void)file.Rewind();
    (void)file.ReadBlock(bytes.data(), int64_t(bytes.size()));
    return bytes;
}

std::string FileBytes(const fs::path& path)
{
    // Binary mode keeps "\r\n" and 0 bytes as they are stored. A file that is not there gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // Makes the folders on the way, so a test can place a record where the program has made none.
    fs::create_directories(path.parent_path());
    // Replaces what the file held. The stream is a temporary, so the file is written and closed by
    // the end of this line.
    std::ofstream(path, std::ios::binary) << bytes;
}

// ASCII text as UTF-16 units.
std::string Wide(const std::string& text)
{
    // Each character is followed by a 0 byte, the low byte first: "b" becomes 62 00.
    std::string units;
    for (char c : text)
        units += std::string{c, '\0'};
    return units;
}

// A time as the log writes it.
std::string Hex(int64_t time)
{
    // One 0 goes before the digits, with no padding to a width: 1700000000 is written as
    // 0x06553F100.
    std::ostringstream digits;
    digits << std::hex << std::uppercase << time;
    return "0x0" + digits.str();
}

// A record as the program writes it: tag, 64-bit length, payload.
std::string Record(uint32_t tag, const std::string& payload)
{
    // The length counts the payload alone and not the 12 bytes of tag and length before it.
    const int64_t length = int64_t(payload.size());
    std::string bytes(reinterpret_cast<const char*>(&tag), 4);
    bytes.append(reinterpret_cast<const char*>(&length), 8);
    return bytes + payload;
}

// A list record as the program's string writer makes it: the address as a
// UTF-16 line and a 0 unit.
std::string ListRecord(const std::string& address)
{
    return Record(CCollabContactList::kTagContact, Wide(address + "\r\n") + std::string(2, '\0'));
}

// Saves and reloads contacts below the real contact root. The first entry of a contact list is the
// user's own record, and friends follow from index 1.
class CCollabContactListTest : public CollabTest {
protected:
    void SetUp() override
    {
        CollabTest::SetUp();
        gCFolderRef root;
        ASSERT_EQ(CCollabContactList::GetContactRootFolderRef(root), kErrNone);
        m_Root = fs::path(root.Reference().Utf8());
        m_aContacts.push_back(std::make_unique<CCollabContact>());
        m_aContacts.front()->m_sName = S(u"ada");
    }
    // A run's contacts with the own record alone, loaded from disk.
    Contacts Reloaded(int expected = kErrNone)
    {
        // The own record is left unnamed, so a name found in it afterwards was read from disk. The
        // result is checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        Contacts contacts;
        contacts.push_back(std::make_unique<CCollabContact>());
        EXPECT_EQ(CCollabContactList::LoadContacts(contacts), expected);
        return contacts;
    }
    static std::vector<std::string> Addresses(const Contacts& contacts)
    {
        // Starts at 1 to leave out the own record.
        std::vector<std::string> addresses;
        for (size_t i = 1; i < contacts.size(); ++i)
            addresses.push_back(contacts[i]->m_sAddress);
        return addresses;
    }

    fs::path m_Root;
    Contacts m_aContacts;
};

} // namespace

TEST_F(CCollabContactListTest, FriendsComeBackSignedOutAndNoFriendsLeaveNoList)
{
    m_aContacts.push_back(Friend("bob@example.org"));
    m_aContacts.push_back(Friend("bob@other.example", 1));
    ASSERT_EQ(CCollabContactList::SaveContacts(m_aContacts), kErrNone);
    // The list holds addresses only, in the order of the contacts and without the own record.
    // Names and subscriptions come back from each friend's own Contact.prs.
    EXPECT_EQ(FileBytes(m_Root / "Contact List.prs"), ListRecord("bob@example.org") + ListRecord("bob@other.example"))
        << "one record a friend: its address as a UTF-16 line";
    EXPECT_TRUE(fs::exists(m_Root / "bob@other.example" / "Contact.prs"));

    const Contacts back = Reloaded();
    EXPECT_EQ(back.front()->m_sName.Utf8(), "ada") << "the own record's name serves a run without one";
    ASSERT_EQ(Addresses(back), (std::vector<std::string>{"bob@example.org", "bob@other.example"}));
    EXPECT_EQ(back[1]->m_sName.Utf8(), "Bobby");
    EXPECT_EQ(back[2]->m_nSubscription, 1);
    EXPECT_EQ(back[1]->m_nPresence, CCollabContact::kPresenceSignedOut);

    // Leaves the own record alone. Saving then removes the list file, and loading without one is
    // not an error.
    m_aContacts.resize(1);
    ASSERT_EQ(CCollabContactList::SaveContacts(m_aContacts), kErrNone);
    EXPECT_FALSE(fs::exists(m_Root / "Contact List.prs"));
    EXPECT_TRUE(Addresses(Reloaded()).empty());
}

TEST_F(CCollabContactListTest, DamagedOrHostileListsLoadWhatTheyCanAndNeverLeaveTheRoot)
{
    m_aContacts.push_back(Friend("bob@example.org"));
    m_aContacts.push_back(Friend("eve@example.org"));
    ASSERT_EQ(CCollabContactList::SaveContacts(m_aContacts), kErrNone);
    // Eve's record names another account than its folder.
    gCMemFile mallory;
    ASSERT_EQ(CCollabContactList::WriteContact(mallory, *Friend("mallory@example.org")), kErrNone);
    // Replaces the record just saved for Eve, so her folder holds a record that reads well but
    // names Mallory.
    WriteFile(m_Root / "eve@example.org" / "Contact.prs", Bytes(mallory));
    // Puts a real record outside the root, so the "../outside@x" case has a file it could reach.
    WriteFile(m_Root.parent_path() / "outside@x" / "Contact.prs", Bytes(mallory));

    // A good record placed after a bad one shows that loading goes on past what it refuses.
    const std::string bob = ListRecord("bob@example.org");
    // The code tells a bad entry from a broken file. Refused entries are skipped with kErrNone,
    // and so are four bytes, too few for a record's header. A record whose header promises more
    // than the file holds gives kErrFileReadWrite: the short one has its 12-byte header but only 8
    // of its 36 payload bytes.
    const struct {
        const char* name;
        std::string list;
        int code;
        std::vector<std::string> loaded;
    } cases[] = {
        {"four bytes", "\x01\x02\x03\x04", kErrNone, {}},
        {"another tag", Record(0xFF004C01, Wide("bob@example.org\r\n")) + bob, kErrNone, {"bob@example.org"}},
        {"a folder up", ListRecord("../outside@x") + ListRecord("a/b@c") + ListRecord("..") + bob, kErrNone,
         {"bob@example.org"}},
        {"no record file", ListRecord("carol@example.org") + bob, kErrNone, {"bob@example.org"}},
        {"another account's record", ListRecord("eve@example.org") + bob, kErrNone, {"bob@example.org"}},
        {"twice", bob + bob, kErrNone, {"bob@example.org"}},
        {"no 0 unit", Record(CCollabContactList::kTagContact, Wide("bob@example.org\r\n")), kErrNone,
         {"bob@example.org"}},
        {"cut short", bob + bob.substr(0, 20), kErrFileReadWrite, {"bob@example.org"}},
        {"length beyond the end", Record(CCollabContactList::kTagContact, "").substr(0, 4) + std::string(8, '\x7f'),
         kErrFileReadWrite, {}},
    };
    for (const auto& each : cases) {
        WriteFile(m_Root / "Contact List.prs", each.list);
        // Friends read before the damage are kept even when loading reports an error, as the case
        // cut short shows.
        EXPECT_EQ(Addresses(Reloaded(each.code)), each.loaded) << each.name;
    }
}

TEST_F(CCollabContactListTest, OnlyBareAddressesNameFriends)
{
    // The address is also the name of the friend's folder, so path separators, colons, spaces and
    // line ends are refused along with addresses that lack a part or have a second @.
    for (const char* good : {"bob@example.org", "b.o-b_1@xn--exmple-cua.org"})
        EXPECT_TRUE(CCollabContactList::ValidAddress(good)) << good;
    for (const char* bad : {"", "bob", "@example.org", "bob@", "bob@@x", "bob@x/home", "a b@x", "bob@x:5222",
                            "bob\\x@y", "bob@x\n"})
        EXPECT_FALSE(CCollabContactList::ValidAddress(bad)) << bad;
}

TEST_F(CCollabContactListTest, TheHistoryKeepsTheNewestThousandAndEachMonthsLogGathersItsLines)
{
    // The reference stays good if m_aContacts grows, because the list holds pointers and the
    // contact itself does not move.
    CCollabContact& bob = *m_aContacts.emplace_back(Friend("bob@example.org"));
    std::tm may{};
    // Months count from 0, so 4 is May. The fields are read as local time, and noon on the 3rd is
    // still in May in every time zone, which fixes the log's name to 202405.
    may.tm_year = 2024 - 1900, may.tm_mon = 4, may.tm_mday = 3, may.tm_hour = 12;
    const int64_t time = int64_t(std::mktime(&may));
    ASSERT_EQ(CCollabContactList::AddContactHistoryText(time, bob, S(u"Shall we paint? \r\n"), 1, 0), kErrNone);
    ASSERT_EQ(CCollabContactList::AddContactHistoryText(time + 1, bob, S(u"two\nlines|and a bar"), 0, 2), kErrNone);
    // The space and the line end after the text are trimmed before it is stored.
    EXPECT_EQ(bob.m_aHistory.front().m_sText.Utf8(), "Shall we paint?");
    EXPECT_EQ(bob.m_aHistory.back().m_nID, bob.m_aHistory.front().m_nID + 1);

    const fs::path log = m_Root / "bob@example.org" / "Chat Log" / "bob@example.org_202405.log";
    const std::string hex = Hex(time), hexNext = Hex(time + 1);
    const std::string bytes = FileBytes(log);
    // Comparing from the first byte also shows that nothing stands before the first entry. The
    // fields are time, outgoing, kind, a 0 and the text.
    EXPECT_EQ(bytes.substr(0, bytes.find(Wide("two"))), Wide(hex + "|1|0|0|Shall we paint?\r\n") + Wide(hexNext + "|0|2|0|"))
        << "every entry a line of its own, none emptied";
    // The bytes 28 20 are U+2028, the line separator, which takes the place of the line break. The
    // bar stays as it is, since the text is the last field and runs to the end of its line.
    EXPECT_NE(bytes.find(Wide("two") + "\x28\x20" + Wide("lines|and a bar\r\n")), std::string::npos)
        << "a line break inside the text keeps the entry on one line";

    // Filling the history directly passes by the cap, which AddContactHistoryText applies. The
    // next call brings it to 2 + 1000 + 1 = 1003 entries, so the two lines from above must be
    // among those dropped.
    for (int i = 0; i < 1000; ++i)
        bob.m_aHistory.emplace_back(time, S(u"x"), 0, 0);
    ASSERT_EQ(CCollabContactList::AddContactHistoryText(time, bob, S(u"newest"), 0, 0), kErrNone);
    EXPECT_EQ(bob.m_aHistory.size(), CCollabContactList::kHistoryCap);
    EXPECT_EQ(bob.m_aHistory.back().m_sText.Utf8(), "newest");
    EXPECT_EQ(bob.m_aHistory.front().m_sText.Utf8(), "x") << "the oldest went first";
}

TEST_F(CCollabContactListTest, AFriendsRecordKeepsDetailsTheNewestTwentyLinesAndItsPicture)
{
    CCollabContact& bob = *m_aContacts.emplace_back(Friend("bob@example.org"));
    bob.m_sDetails = S(u"Paints at night.\r\nLikes blue.");
    for (int i = 1; i <= 25; ++i)
        bob.m_aHistory.emplace_back(1700000000 + i, S(u"line ") + i, i % 2, 0);
    auto avatar = std::make_unique<CImage>();
    ASSERT_EQ(avatar->Create(5, 5), kErrNone);
    bob.SetIcon(std::move(avatar));
    ASSERT_EQ(CCollabContactList::SaveContacts(m_aContacts), kErrNone);
    EXPECT_TRUE(fs::exists(m_Root / "bob@example.org" / "Avatar.png"));

    gCMemFile record;
    ASSERT_EQ(CCollabContactList::WriteContact(record, bob), kErrNone);
    const std::string bytes = Bytes(record);
    // Of 25 lines, 6 to 25 are kept. Looking in the written bytes shows that the cut is made on
    // writing and not on reading.
    EXPECT_EQ(bytes.find(Wide("line 5\r\n")), std::string::npos) << "only the newest twenty lines are kept";
    EXPECT_NE(bytes.find(Wide("line 6\r\n")), std::string::npos);

    const Contacts back = Reloaded();
    ASSERT_EQ(back.size(), 2u);
    const CCollabContact& read = *back[1];
    // The details contain a line break, so reading them only as far as the first line end would
    // lose the second sentence.
    EXPECT_EQ(read.m_sDetails.Utf8(), "Paints at night.\r\nLikes blue.") << "a text is read to its stored length";
    ASSERT_EQ(read.m_aHistory.size(), 20u);
    EXPECT_EQ(read.m_aHistory.front().m_sText.Utf8(), "line 6");
    EXPECT_EQ(read.m_aHistory.back().m_sText.Utf8(), "line 25");
    EXPECT_EQ(read.m_aHistory.back().m_nTime, 1700000025);
    EXPECT_EQ(read.m_aHistory.back().m_fOutgoing, 1);
    // Entry numbers are not stored. They go on counting through the run, so those read back are
    // higher than any that bob's entries have.
    EXPECT_GT(read.m_aHistory.front().m_nID, bob.m_aHistory.back().m_nID) << "entries read take new numbers";
    ASSERT_TRUE(read.m_pAvatar);
    // Five pixels a side is enough for a picture to be taken back; the 4 by 4 one below is not.
    EXPECT_EQ(read.m_pAvatar->Width(), 5);

    // A 4 by 4 picture is written but not taken back; no picture deletes the file.
    auto tiny = std::make_unique<CImage>();
    ASSERT_EQ(tiny->Create(4, 4), kErrNone);
    bob.SetIcon(std::move(tiny));
    ASSERT_EQ(CCollabContactList::SaveContacts(m_aContacts), kErrNone);
    EXPECT_TRUE(fs::exists(m_Root / "bob@example.org" / "Avatar.png"));
    EXPECT_FALSE(Reloaded()[1]->m_pAvatar);
    bob.SetIcon(nullptr);
    ASSERT_EQ(CCollabContactList::SaveContacts(m_aContacts), kErrNone);
    EXPECT_FALSE(fs::exists(m_Root / "bob@example.org" / "Avatar.png"));
}

TEST_F(CCollabContactListTest, StoredLinesThatDoNotReadAreDroppedAlone)
{
    const std::string line = [] {
        std::string units;
        // A well-formed line: time 1700000000, incoming, and the text "kept".
        for (char c : std::string("0x06553F100|0|0|0|kept\r\n"))
            units += std::string{c, '\0'};
        return units;
    }();
    // The bad lines stand between good records, so the name before them and the chat line after
    // them both have to survive. None of these texts ends in a 0 unit, which the reader accepts.
    const std::string file = Record(CCollabContactList::kTagName, Wide("Bobby\r\n")) +
                             Record(CCollabContactList::kTagChatLine, Wide("garbage\r\n")) +
                             Record(CCollabContactList::kTagChatLine, Wide("\r\n")) +
                             Record(CCollabContactList::kTagChatLine, line) +
                             Record(CCollabContactList::kTagAddress, Wide("bob@example.org\r\n"));
    gCMemFile stream;
    ASSERT_EQ(stream.WriteBlock(file.data(), int64_t(file.size())), kErrNone);
    // Writing left the position at the end, so without this there would be nothing to read.
    ASSERT_EQ(stream.Rewind(), kErrNone);
    CCollabContact bob;
    // The same address as in the record, since a record that names another account is not loaded
    // as this friend's.
    bob.m_sAddress = "bob@example.org";
    // Lines that cannot be read do not make the record fail: the result is still kErrNone.
    ASSERT_EQ(CCollabContactList::ReadContact(stream, stream.Length(), bob, false), kErrNone);
    ASSERT_EQ(bob.m_aHistory.size(), 1u);
    EXPECT_EQ(bob.m_aHistory.front().m_sText.Utf8(), "kept");
    EXPECT_EQ(bob.m_sName.Utf8(), "Bobby");
}
