/*
 * Reads the text list of an update into file entries, notes and a version label, and supplies the
 * checks that go with it. Read splits the bytes into lines and ParseFileDefLine sorts each one; an
 * entry can then turn its folder and name into a relative path. VerifySignature and SHA256Hex work
 * only on the bytes handed to them and do not depend on a list having been read.
 */
#include "net/CUpdateFileList.h"
#include "net/NetText.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <charconv>
#include <gnutls/abstract.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>

using nettext::Trimmed;
using nettext::IntegerOf;

namespace {

constexpr size_t kEd25519KeyBytes = 32;

// Judges a single path component. The bytes are compared as unsigned, so the bytes of UTF-8
// letters, 0x80 and up, are not mistaken for control characters.
bool SafePart(const std::string& part)
{
    return !part.empty() && part != "." && part != ".." &&
           std::none_of(part.begin(), part.end(), [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20; });
}

// UTF-16 units behind the mark as UTF-8.
std::string WideToUtf8(const std::string& bytes)
{
    std::string out;
    // Starts behind the two-byte mark and takes the low byte first; an odd byte at the end is
    // dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        uint32_t unit = uint8_t(bytes[i]) | uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = uint8_t(bytes[i + 2]) | uint32_t(uint8_t(bytes[i + 3])) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
                // extra step of i skips the second half.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (unit < 0x80) {
            out += char(unit);
        } else if (unit < 0x800) {
            out += char(0xC0 | unit >> 6);
            out += char(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            out += char(0xE0 | unit >> 12);
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        } else {
            out += char(0xF0 | unit >> 18);
            out += char(0x80 | ((unit >> 12) & 0x3F));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

bool DecodeBase64(const std::string& text, gnutls_datum_t& out)
{
    const gnutls_datum_t in{reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), unsigned(text.size())};
    // On success the library allocates out.data, and the caller must release it with gnutls_free.
    return gnutls_base64_decode2(&in, &out) == 0;
}

} // namespace

std::string CFileData::RelPath() const
{
    return m_sDir.empty() ? m_sName : m_sDir + ":" + m_sName;
}

// Turns folder a:b and name c.txt into a/b/c.txt. An empty result means that some part was
// refused, so callers must test for it before using the path.
std::string CFileData::SafeRelativePath() const
{
    if (!SafePart(m_sName) || (!m_sDir.empty() && m_sDir[0] == ':'))
        return std::string();
    std::string path;
    size_t at = 0;
    // The test is at <= size so that a trailing colon still yields an empty last part and is
    // refused: for a: the second round starts at 2, the size.
    while (!m_sDir.empty() && at <= m_sDir.size()) {
        const size_t colon = std::min(m_sDir.find(':', at), m_sDir.size());
        const std::string part = m_sDir.substr(at, colon - at);
        if (!SafePart(part))
            return std::string();
        path += part + "/";
        at = colon + 1;
    }
    return path + m_sName;
}

CUpdateFileList::ELine CUpdateFileList::ParseFileDefLine(const std::string& line, CFileData& entry, std::string& text)
{
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty())
        return kEmpty;
    if (trimmed[0] == '+' || trimmed[0] == '*') {
        text = trimmed.substr(1);
        return trimmed[0] == '+' ? kNote : kLabel;
    }
    // The first percent sign ends the folder and code, the last one in the rest starts the hash.
    // From docs|3112 % a%b.txt % ab12 come folder docs, ID digits 31, version digits 12, name
    // a%b.txt and hash ab12. The name may thus hold a percent sign only when a hash follows.
    const size_t percent = trimmed.find('%');
    const std::string left = Trimmed(trimmed.substr(0, percent));
    std::string right = percent == std::string::npos ? std::string() : Trimmed(trimmed.substr(percent + 1));
    std::string folder, code;
    if (!left.empty() && left[0] == '|') {
        code = left.substr(1);
    } else {
        const size_t bar = left.find('|');
        folder = left.substr(0, bar);
        code = bar == std::string::npos ? std::string() : left.substr(bar + 1);
    }
    code = Trimmed(code);
    const size_t hash = right.rfind('%');
    entry.m_sSHA256 = hash == std::string::npos ? std::string() : Trimmed(right.substr(hash + 1));
    entry.m_sName = hash == std::string::npos ? right : Trimmed(right.substr(0, hash));
    entry.m_sDir = Trimmed(folder);
    // The first two characters of the code are the ID, whatever follows is the version; a code of
    // two or fewer leaves the version text empty.
    entry.m_nID = IntegerOf(code.substr(0, 2));
    entry.m_nVersion = IntegerOf(code.size() > 2 ? code.substr(2) : std::string());
    return kFile;
}

int CUpdateFileList::Read(const std::string& bytes)
{
    // Lists are read afresh: entries of an earlier list must not decide.
    m_aFiles.clear();
    m_aNotes.clear();
    // The limit applies to the raw bytes, before any conversion to UTF-8.
    if (bytes.size() > kMaxListBytes)
        return kErrFileReadWrite;
    const bool wide = bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE;
    const std::string text = wide ? WideToUtf8(bytes) : bytes;
    size_t at = 0;
    while (at < text.size()) {
        // Either character ends a line, so CR LF produces an extra empty line, which is skipped as
        // kEmpty.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        CFileData entry;
        std::string note;
        switch (ParseFileDefLine(text.substr(at, end - at), entry, note)) {
        case kNote:
            m_aNotes.push_back(note);
            break;
        case kLabel:
            m_sVersionLabel = note;
            break;
        case kFile:
            // Entries read so far stay in the list on this failure, so the return code must be
            // checked before they are used.
            if (m_aFiles.size() >= kMaxEntries)
                return kErrFileReadWrite;
            m_aFiles.push_back(entry);
            break;
        case kEmpty:
            break;
        }
        at = end + 1;
    }
    return kErrNone;
}

// Answers 0 for a matching signature, kErrOutOfRange for one that does not match, and kErrBadParam
// when the key or signature cannot be decoded or the key cannot be loaded. Key and signature are
// trimmed, but data is checked byte for byte, so even a changed line end breaks the match.
int CUpdateFileList::VerifySignature(const std::string& data, const std::string& signature,
                                     const std::string& publicKey)
{
    gnutls_datum_t key{}, sig{};
    int result = kErrBadParam;
    gnutls_pubkey_t pubkey = nullptr;
    if (DecodeBase64(Trimmed(publicKey), key) && key.size == kEd25519KeyBytes && DecodeBase64(Trimmed(signature), sig) &&
        gnutls_pubkey_init(&pubkey) == 0 &&
        gnutls_pubkey_import_ecc_raw(pubkey, GNUTLS_ECC_CURVE_ED25519, &key, nullptr) == 0) {
        const gnutls_datum_t signed_{reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())),
                                     unsigned(data.size())};
        result = gnutls_pubkey_verify_data2(pubkey, GNUTLS_SIGN_EDDSA_ED25519, 0, &signed_, &sig) >= 0
                     ? int(kErrNone)
                     : int(kErrOutOfRange);
    }
    if (pubkey)
        gnutls_pubkey_deinit(pubkey);
    // Both were zeroed at the start, so this also works when decoding stopped early and left one
    // unset.
    gnutls_free(key.data);
    gnutls_free(sig.data);
    return result;
}

std::string CUpdateFileList::SHA256Hex(const std::string& bytes)
{
    unsigned char digest[32];
    // An empty result means the hash failed. An entry listed without a hash has an empty m_sSHA256
    // as well, so two equal empty texts are no match.
    if (gnutls_hash_fast(GNUTLS_DIG_SHA256, bytes.data(), bytes.size(), digest) != 0)
        return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : digest) {
        // High half first, in lowercase: byte 0xAB becomes ab, and 32 bytes give 64 digits. A
        // comparison with a listed hash in capitals needs the case evened out.
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}
