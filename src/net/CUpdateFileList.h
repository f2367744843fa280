#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One entry of an update file list: a data file of the service, its folder
// relative to the user's data folder (':' between folders), its two-digit
// id, its version and the SHA-256 of its bytes (64 hexadecimal digits).
struct CFileData {
    std::string m_sDir;
    std::string m_sName;
    int32_t m_nVersion = 0;
    int32_t m_nID = 0;
    int32_t m_fNeedsUpdate = 0;
    int32_t m_fDone = 0;
    std::string m_sSHA256;

    // m_sDir, ':' and m_sName, or the name alone.
    std::string RelPath() const;
    // The path below the data folder ('/' between folders), or empty when
    // the entry would leave it: an absolute folder, a "." or ".." part, a
    // separator, a backslash or a control character in a part, or no name.
    std::string SafeRelativePath() const;
};

// An update file list as the service sends it: one definition a line,
//   +note           a note for the user
//   *label          the version label
//   folder|IIVV…%name%sha256
// with II the id and the rest of the code the version. Lists are signed:
// the service's Ed25519 signature of the list's bytes travels beside it and
// is checked against the public key of the settings before a line is read.
class CUpdateFileList {
public:
    enum ELine { kEmpty, kNote, kLabel, kFile };
    static constexpr size_t kMaxListBytes = 1 << 20;
    static constexpr size_t kMaxEntries = 10000;

    // One trimmed line: what it is; a file definition fills entry, a note
    // or label fills text.
    static ELine ParseFileDefLine(const std::string& line, CFileData& entry, std::string& text);
    // Reads a whole list (8-bit, or UTF-16 behind the mark FF FE), emptied
    // first: 0, or 16 when it is too large or holds too many entries.
    int Read(const std::string& bytes);

    // 0 when the signature (base64) of data checks out with the public key
    // (base64 of its 32 bytes); 6 for a key or signature that does not read,
    // 12 when the signature does not match.
    static int VerifySignature(const std::string& data, const std::string& signature, const std::string& publicKey);
    static std::string SHA256Hex(const std::string& bytes);

    std::vector<CFileData> m_aFiles;
    std::vector<std::string> m_aNotes;
    std::string m_sVersionLabel;
};
