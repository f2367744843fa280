// The stored log-in file: what the program writes reads back whole, a file
// of an earlier run (the name alone) still serves, and damaged or hostile
// files leave the account untouched.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collab/CCollabLoginFile.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <string>

namespace {

using F = CCollabLoginFile;

// A record's header claiming the length.
std::string Header(uint32_t tag, int64_t length)
{
    // A record starts with a tag of 4 bytes and a length of 8, both copied as they lie in memory.
    // The length is signed and taken as given, so a test can claim more than follows or even a
    // negative size.
    std::string bytes(reinterpret_cast<const char*>(&tag), 4);
    return bytes.append(reinterpret_cast<const char*>(&length), 8);
}

// The well-formed record, whose claimed length is the payload's real size.
std::string Record(uint32_t tag, const std::string& payload)
{
    return Header(tag, int64_t(payload.size())) + payload;
}

// A string as the records hold it: UTF-16 units ending in CR LF.
std::string Text(const std::string& ascii)
{
    // Each ASCII character becomes its own byte followed by a zero, low byte first. Text("ada") is
    // thus five units, or 10 bytes, with the line end included.
    std::string units;
    for (char c : ascii + "\r\n")
        units += std::string{c, '\0'};
    return units;
}

std::string Int32(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Puts the bytes into a memory file and returns the reader's error code. The rewind is needed
// because writing leaves the position at the end. An empty string makes a file of length 0.
int ReadBytes(const std::string& bytes, SCollabAccount& account)
{
    gCMemFile file;
    if (!bytes.empty())
        (void)file.WriteBlock(bytes.data(), int64_t(bytes.size()));
    (void)file.Rewind();
    return F::Read(file, file.Length(), account);
}

// Writes an account and reads it back, once in full and once with the name alone.
TEST(CCollabLoginFileTest, TheWrittenAccountReadsBackWhole)
{
    const SCollabAccount written{S(u"ada@example.org"), "xmpp.example.org", 5223};
    gCMemFile file;
    ASSERT_EQ(F::Write(file, written), kErrNone);
    ASSERT_EQ(file.Rewind(), kErrNone);
    SCollabAccount read;
    ASSERT_EQ(F::Read(file, file.Length(), read), kErrNone);
    EXPECT_EQ(read.sUserName.Utf8(), "ada@example.org");
    EXPECT_EQ(read.sServer, "xmpp.example.org");
    EXPECT_EQ(read.nPort, 5223);

    // Without a server nothing of one is written, and none comes back.
    gCMemFile bare;
    ASSERT_EQ(F::Write(bare, SCollabAccount{S(u"bea"), "", -1}), kErrNone);
    // The raw bytes are searched for the two tags because reading back could not tell a missing
    // record from one that holds an empty server.
    std::string bytes(size_t(bare.Length()), '\0');
    ASSERT_EQ(bare.Rewind(), kErrNone);
    ASSERT_EQ(bare.ReadBlock(bytes.data(), int64_t(bytes.size())), kErrNone);
    for (uint32_t tag : {F::kTagServer, F::kTagPort})
        EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(&tag), 4)), std::string::npos) << std::hex << tag;
    ASSERT_EQ(bare.Rewind(), kErrNone);
    // The structure still holds the server and port of the first account. The empty server and
    // port -1 show that the reader resets what the file does not mention.
    ASSERT_EQ(F::Read(bare, bare.Length(), read), kErrNone);
    EXPECT_EQ(read.sServer, "");
    EXPECT_EQ(read.nPort, -1);
}

// Bytes that run out before a record is complete give kErrFileReadWrite, while complete records
// with unacceptable content give kErrInvalidFile. In both cases the caller's account must stay as
// it was, so nothing may be handed over before the whole file has been checked.
TEST(CCollabLoginFileTest, TheReaderTakesGoodFilesAndRefusesBrokenOnes)
{
    const std::string name = Record(F::kTagUserName, Text("ada"));
    const std::string server = Record(F::kTagServer, Text("127.0.0.1"));
    // The port comes last and takes 16 bytes, 12 of header and 4 of value. Cutting 14 therefore
    // leaves 2 bytes of its tag, and cutting 1 leaves 3 bytes of its value.
    const std::string full = name + server + Record(F::kTagPort, Int32(5299));
    // For a refused file the server and port of a row are not looked at, and the loop expects the
    // earlier account in their place.
    struct SCase {
        const char* what;
        std::string bytes;
        int result;
        const char* server; // what a good file gives
        int port;
    } cases[] = {
        {"name, server and port", full, kErrNone, "127.0.0.1", 5299},
        {"a file of an earlier run: the name alone", name, kErrNone, "", -1},
        {"an unknown record is passed over", Record(0xFF004C99, "xyz") + full, kErrNone, "127.0.0.1", 5299},
        {"the name padded with blanks", Record(F::kTagUserName, Text("  ada ")) + server, kErrNone, "127.0.0.1", -1},
        {"truncated in a record's header", full.substr(0, full.size() - 14), kErrFileReadWrite, "", 0},
        {"truncated in the port", full.substr(0, full.size() - 1), kErrFileReadWrite, "", 0},
        {"a record longer than the file", name + Header(F::kTagServer, 1000) + Text("host"), kErrFileReadWrite, "", 0},
        {"a record of a negative length", name + Header(F::kTagServer, -4) + Text("host"), kErrFileReadWrite, "", 0},
        {"a name beyond an address", Record(F::kTagUserName, Text(std::string(F::kMaxNameBytes + 1, 'a'))),
         kErrInvalidFile, "", 0},
        {"a server beyond a host name", name + Record(F::kTagServer, Text(std::string(F::kMaxHostBytes + 1, 'h'))),
         kErrInvalidFile, "", 0},
        {"a file beyond any log-in", name + Record(0xFF004C99, std::string(size_t(F::kMaxFileBytes), 'x')),
         kErrInvalidFile, "", 0},
        {"a server that is no host name", name + Record(F::kTagServer, Text("evil host/x")), kErrInvalidFile, "", 0},
        {"port 0", name + Record(F::kTagPort, Int32(0)), kErrInvalidFile, "", 0},
        {"port 65536", name + Record(F::kTagPort, Int32(65536)), kErrInvalidFile, "", 0},
        {"port -1 stored", name + Record(F::kTagPort, Int32(-1)), kErrInvalidFile, "", 0},
        {"a port of two bytes", name + Record(F::kTagPort, "\x01\x02"), kErrInvalidFile, "", 0},
        {"a server without a name", server, kErrInvalidFile, "", 0},
        {"a blank name", Record(F::kTagUserName, Text("   ")), kErrInvalidFile, "", 0},
    };
    for (const SCase& c : cases) {
        // Filled beforehand with values that no row contains, so both a partial write after a
        // refusal and a leftover after a good read show up.
        SCollabAccount account{S(u"kept"), "kept.example", 7};
        EXPECT_EQ(ReadBytes(c.bytes, account), c.result) << c.what;
        if (c.result == kErrNone) {
            EXPECT_EQ(account.sUserName.Utf8(), "ada") << c.what;
            EXPECT_EQ(account.sServer, c.server) << c.what;
            EXPECT_EQ(account.nPort, c.port) << c.what;
        } else {
            EXPECT_EQ(account.sUserName.Utf8(), "kept") << c.what << ": a refused file changes nothing";
            EXPECT_EQ(account.sServer, "kept.example") << c.what;
            EXPECT_EQ(account.nPort, 7) << c.what;
        }
    }
}

// The limits behind the reader's refusals, tried directly and on both sides of each edge.
TEST(CCollabLoginFileTest, AServerIsAHostNameOrAddressAndAPortOfTCP)
{
    // An empty host passes because it stands for an account without a server.
    for (const char* host : {"", "localhost", "xmpp.example.org", "127.0.0.1", "::1", "chat-1.example"})
        EXPECT_TRUE(F::ValidHost(host)) << host;
    // Blanks, tabs, slashes, the at sign and bytes beyond ASCII are refused, so a full address or
    // a path cannot pass as a host.
    for (const char* host : {"a b", "host/path", "ho\tst", "user@host", "h\xc3\xa9"})
        EXPECT_FALSE(F::ValidHost(host)) << host;
    EXPECT_FALSE(F::ValidHost(std::string(F::kMaxHostBytes + 1, 'h')));
    // Here -1 passes as the mark for no port given, yet a file that stores -1 is refused: leaving
    // the port out is done by writing no record.
    for (int32_t port : {-1, 1, 5222, 65535})
        EXPECT_TRUE(F::ValidPort(port)) << port;
    for (int32_t port : {-2, 0, 65536})
        EXPECT_FALSE(F::ValidPort(port)) << port;
}

} // namespace
