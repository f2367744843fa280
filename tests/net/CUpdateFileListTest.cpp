// Update file lists: their lines, their signatures and where their files may go.
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "net/CPVUTransferManager.h"
#include "net/CUpdateFileList.h"
#include "platform/PlatformFileOps.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <fstream>
#include <gnutls/abstract.h>
#include <gnutls/gnutls.h>
#include <sstream>

namespace {

// Checks how update lists are parsed, authenticated and turned into stored files. ListSigner plays
// the service: its public key goes to the transfer manager through SetListKey, and its signatures
// accompany the lists given to FileDefsReceived. Files of an accepted list are then stored by
// their index, subject to their hash and a path inside the data folder, and AllFilesUpdated makes
// the list the installed one once nothing is missing. A later manager reads that installed list
// with GetCurrentFileDefs and marks which entries of a newer list need an update.
std::string Base64(const gnutls_datum_t& raw)
{
    gnutls_datum_t text{};
    EXPECT_EQ(gnutls_base64_encode2(&raw, &text), 0);
    std::string out(reinterpret_cast<char*>(text.data), text.size);
    // GnuTLS allocated this buffer, so it is released with gnutls_free once the string holds a
    // copy.
    gnutls_free(text.data);
    return out;
}

// An Ed25519 key of the test's own that signs lists as the service would.
class ListSigner {
public:
    ListSigner()
    {
        gnutls_privkey_init(&m_Key);
        // Each signer generates a key of its own, so two signers stand for the service and a
        // stranger.
        EXPECT_EQ(gnutls_privkey_generate(m_Key, GNUTLS_PK_EDDSA_ED25519, 256, 0), 0);
    }
    ~ListSigner() { gnutls_privkey_deinit(m_Key); }
    // Derives the public half from the private key and exports it raw. For Ed25519 the whole key
    // comes in x, so no y is asked for; its 32 bytes make 44 base64 characters.
    std::string PublicKey() const
    {
        gnutls_pubkey_t pub = nullptr;
        gnutls_pubkey_init(&pub);
        EXPECT_EQ(gnutls_pubkey_import_privkey(pub, m_Key, 0, 0), 0);
        gnutls_ecc_curve_t curve{};
        gnutls_datum_t x{};
        EXPECT_EQ(gnutls_pubkey_export_ecc_raw(pub, &curve, &x, nullptr), 0);
        const std::string key = Base64(x);
        gnutls_free(x.data);
        gnutls_pubkey_deinit(pub);
        return key;
    }
    // Signs the exact bytes of the list, so a change of a single blank spoils the signature. The
    // raw 64 bytes become 88 base64 characters.
    std::string Sign(const std::string& data) const
    {
        // The datum type has no const form, so const is cast away; signing merely reads the data.
        const gnutls_datum_t in{reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), unsigned(data.size())};
        gnutls_datum_t sig{};
        EXPECT_EQ(gnutls_privkey_sign_data2(m_Key, GNUTLS_SIGN_EDDSA_ED25519, 0, &in, &sig), 0);
        const std::string text = Base64(sig);
        gnutls_free(sig.data);
        return text;
    }

private:
    // Owned by the signer and released in its destructor, so a signer must not be copied.
    gnutls_privkey_t m_Key = nullptr;
};

// Reads in binary mode so that line ends stay as stored. A file that cannot be opened gives an
// empty string, which then fails the comparison.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(CUpdateFileListTest, DefinitionLinesGiveFolderIdVersionNameAndHash)
{
    // The digits after '|' are two for the id and two for the version: 0712 is id 7, version 12,
    // and 1203 is id 12, version 3. Parts left out become 0 or empty, and colons inside the folder
    // are kept.
    struct Case {
        const char* line;
        CUpdateFileList::ELine kind;
        const char* dir;
        int32_t id, version;
        const char* name;
        const char* rel;
        const char* sha;
    } cases[] = {
        {"Resources|0712%Brushes.dat", CUpdateFileList::kFile, "Resources", 7, 12, "Brushes.dat", "Resources:Brushes.dat", ""},
        {" |0301%Readme.txt ", CUpdateFileList::kFile, "", 3, 1, "Readme.txt", "Readme.txt", ""},
        {"Resources|0712", CUpdateFileList::kFile, "Resources", 7, 12, "", "Resources:", ""},
        {"Resources%x", CUpdateFileList::kFile, "Resources", 0, 0, "x", "Resources:x", ""},
        {"A:B|1203%f.dat%AB12", CUpdateFileList::kFile, "A:B", 12, 3, "f.dat", "A:B:f.dat", "AB12"},
    };
    for (const Case& c : cases) {
        CFileData entry;
        std::string text;
        ASSERT_EQ(CUpdateFileList::ParseFileDefLine(c.line, entry, text), c.kind) << c.line;
        EXPECT_EQ(entry.m_sDir, c.dir) << c.line;
        EXPECT_EQ(entry.m_nID, c.id) << c.line;
        EXPECT_EQ(entry.m_nVersion, c.version) << c.line;
        EXPECT_EQ(entry.m_sName, c.name) << c.line;
        EXPECT_EQ(entry.RelPath(), c.rel) << c.line;
        EXPECT_EQ(entry.m_sSHA256, c.sha) << c.line;
    }
    CUpdateFileList list;
    // Mixes both kinds of line end, a blank line and an indented one. '*' gives the label, '+' a
    // note and '|' a file.
    ASSERT_EQ(list.Read("*Version 3\r\n+First note\n\n  +Second\r\n|0101%a\n"), kErrNone);
    EXPECT_EQ(list.m_sVersionLabel, "Version 3");
    EXPECT_EQ(list.m_aNotes, (std::vector<std::string>{"First note", "Second"}));
    ASSERT_EQ(list.m_aFiles.size(), 1u);
    // The same format as UTF-16 with its byte order mark, reading "|0102%b". The length 16 is
    // given because the text holds zero bytes, and the literals are split because a digit right
    // after \0 would join the escape.
    ASSERT_EQ(list.Read(std::string("\xFF\xFE|\0" "0\0" "1\0" "0\0" "2\0" "%\0" "b\0", 16)), kErrNone);
    ASSERT_EQ(list.m_aFiles.size(), 1u) << "a list read again starts empty";
    EXPECT_EQ(list.m_aFiles[0].m_sName, "b");
    EXPECT_EQ(list.m_aFiles[0].m_nVersion, 2);
}

TEST(CUpdateFileListTest, OnlyPathsInsideTheDataFolderAreTaken)
{
    // An empty path means refusal. Colons become slashes, while "..", empty folder parts, slashes
    // or backslashes within a part and an empty name are refused.
    struct Case {
        const char* dir;
        const char* name;
        const char* path;
    } cases[] = {
        {"Brushes:Oils", "a.dat", "Brushes/Oils/a.dat"},
        {"", "a.dat", "a.dat"},
        {"..", "a.dat", ""},
        {"Brushes:..:..", "a.dat", ""},
        {":etc", "passwd", ""},
        {"", "/etc/passwd", ""},
        {"Brushes", "..", ""},
        {"Brushes", "a/b", ""},
        {"Bru\\shes", "a", ""},
        {"Brushes", "", ""},
        {"Brushes::x", "a", ""},
    };
    for (const Case& c : cases) {
        CFileData entry;
        // The fields are set directly, so the path rule is checked apart from the line parser.
        entry.m_sDir = c.dir;
        entry.m_sName = c.name;
        EXPECT_EQ(entry.SafeRelativePath(), c.path) << c.dir << " " << c.name;
    }
}

TEST(CUpdateFileListTest, ListsAreBelievedOnlyWithTheServicesSignature)
{
    ListSigner service, other;
    const std::string list = "*V2\n|0712%Brushes.dat%00\n|0901%New.dat%00\n";
    CPVUTransferManager transfers;
    transfers.SetListKey(service.PublicKey());
    // Three ways to fail: a stranger's key, a list altered by one blank after signing, and a
    // signature that cannot be decoded.
    EXPECT_EQ(transfers.FileDefsReceived(list, other.Sign(list)), kErrOutOfRange);
    EXPECT_EQ(transfers.FileDefsReceived(list + " ", service.Sign(list)), kErrOutOfRange);
    EXPECT_EQ(transfers.FileDefsReceived(list, "not base64!"), kErrOutOfRange);
    EXPECT_TRUE(transfers.NewFiles().m_aFiles.empty()) << "nothing of a refused list is taken";
    // The same manager takes the proper list after those refusals, so a refusal leaves it usable.
    ASSERT_EQ(transfers.FileDefsReceived(list, service.Sign(list)), kErrNone);
    EXPECT_EQ(transfers.NewFiles().m_sVersionLabel, "V2");
    ASSERT_EQ(transfers.NewFiles().m_aFiles.size(), 2u);

    CPVUTransferManager unkeyed;
    EXPECT_NE(unkeyed.FileDefsReceived(list, service.Sign(list)), kErrNone) << "no key, no list";
}

TEST(CUpdateFileListTest, FilesAreStoredOnlyWithTheirHashAndTheListThenBecomesInstalled)
{
    // Made before the data folder is asked for and kept to the end of the test, so the files
    // written below land in the scratch folder.
    ScratchUserFolders home;
    const std::string data = platform::GetUserFolder(platform::UserFolder::Data);
    // Searching backwards from position 0 can match only at the start, so this asks whether data
    // begins with the scratch path. It stops the test before anything is written elsewhere.
    ASSERT_EQ(data.rfind(home.Path(), 0), 0u) << "the data folder lies in the scratch folder";
    ListSigner service;
    const std::string brushes = "brush bytes", paper = "paper bytes";
    // The hashes are those of the real contents, so the third entry can fail only by its folder.
    const std::string list = "Brushes|0713%Oils.dat%" + CUpdateFileList::SHA256Hex(brushes) + "\n" +
                             "Papers|0801%Rough.dat%" + CUpdateFileList::SHA256Hex(paper) + "\n" +
                             "..|0901%Escape.dat%" + CUpdateFileList::SHA256Hex(paper) + "\n";
    CPVUTransferManager transfers;
    transfers.SetListKey(service.PublicKey());
    ASSERT_EQ(transfers.FileDefsReceived(list, service.Sign(list)), kErrNone);
    EXPECT_EQ(transfers.StoreDownloadedFile(0, brushes + "!"), kErrOutOfRange) << "bytes that do not match their hash";
    // The bytes match their hash here, so the different error code comes from the path.
    EXPECT_EQ(transfers.StoreDownloadedFile(2, paper), kErrBadParam) << "a folder outside the data folder";
    // The refused attempt above leaves entry 0 open, and the right bytes are still taken.
    EXPECT_EQ(transfers.StoreDownloadedFile(0, brushes), kErrNone);
    EXPECT_EQ(FileText(data + "/Brushes/Oils.dat"), brushes);
    EXPECT_EQ(transfers.AllFilesUpdated(), kErrBusy) << "Rough.dat is still missing";
    EXPECT_EQ(transfers.StoreDownloadedFile(1, paper), kErrNone);
    // The escaping entry is never stored; leave it out of the update.
    CPVUTransferManager next;
    next.SetListKey(service.PublicKey());
    // Cuts the text where the third line begins. The shorter text needs a signature of its own.
    const std::string good = list.substr(0, list.rfind("..|"));
    ASSERT_EQ(next.FileDefsReceived(good, service.Sign(good)), kErrNone);
    ASSERT_EQ(next.StoreDownloadedFile(0, brushes), kErrNone);
    ASSERT_EQ(next.StoreDownloadedFile(1, paper), kErrNone);
    ASSERT_EQ(next.AllFilesUpdated(), kErrNone);
    // The installed list is the received text, byte for byte.
    EXPECT_EQ(FileText(data + "/" + CPVUTransferManager::kInstalledList), good);

    // The installed list now decides: the same versions need nothing, a newer one does.
    CPVUTransferManager later;
    later.SetListKey(service.PublicKey());
    // Must come before the newer list is received, as entries are compared with the installed list
    // at that point.
    ASSERT_EQ(later.GetCurrentFileDefs(), kErrNone);
    // Oils.dat goes from version 13 to 14 and Rough.dat stays at 1. The hash 00 differs from the
    // installed one, yet Rough.dat needs nothing: the version decides, not the hash.
    const std::string newer = "Brushes|0714%Oils.dat%00\nPapers|0801%Rough.dat%00\n|0501%Other.dat%00\n";
    ASSERT_EQ(later.FileDefsReceived(newer, service.Sign(newer)), kErrNone);
    ASSERT_EQ(later.NewFiles().m_aFiles.size(), 3u);
    EXPECT_EQ(later.NewFiles().m_aFiles[0].m_fNeedsUpdate, 1);
    EXPECT_EQ(later.NewFiles().m_aFiles[1].m_fNeedsUpdate, 0);
    EXPECT_EQ(later.NewFiles().m_aFiles[2].m_fNeedsUpdate, 1) << "an id not installed";
}
