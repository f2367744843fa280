/*
 * Turns the stored log-in account into tagged records and back. Writing puts out the user name,
 * then the server and port only where they are set, so a missing record stands for the default.
 * Reading goes through a reader object that fills an account of its own record by record, checks
 * each known record against its limit and remembers the first failure. The caller's account is
 * assigned only after the loader, the remembered failure and the name have all been checked.
 */
#include "collab/CCollabLoginFile.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "collab/CCollabContactList.h"
#include "collab/CollabText.h"
#include <algorithm>

namespace {

// Takes the records of the file into an account of its own, and remembers
// the first record that breaks a limit.
class CLoginFileReader : public gCPersistencyUtils {
public:
    // Every known tag passes its result through Take, so a bad record is remembered even if the
    // loader carries on after it.
    int ParseLoadBlock(gCStream& stream, int tag, long long length) override
    {
        using F = CCollabLoginFile;
        // The tag arrives as a signed int while the constants lie above the int range (0xFF004C01
        // is negative as an int), so it is compared unsigned.
        switch (uint32_t(tag)) {
        case F::kTagUserName:
            return Take(ReadText(stream, length, F::kMaxNameBytes, m_Account.sUserName));
        case F::kTagServer: {
            gCString host;
            if (const int rc = ReadText(stream, length, F::kMaxHostBytes, host))
                return Take(rc);
            m_Account.sServer = host.Utf8();
            // An empty host passes here and means the same as no server record.
            return Take(F::ValidHost(m_Account.sServer) ? kErrNone : kErrInvalidFile);
        }
        case F::kTagPort:
            if (length != int64_t(sizeof(int32_t)))
                return Take(kErrInvalidFile);
            if (const int rc = stream.ReadInt32(m_Account.nPort))
                return Take(rc);
            // ValidPort accepts -1, but Write leaves the record out for it, so a stored -1 counts
            // as damage.
            return Take(F::ValidPort(m_Account.nPort) && m_Account.nPort != -1 ? kErrNone : kErrInvalidFile);
        default:
            // Records with other tags are passed over without a failure.
            return kErrNone;
        }
    }
    // The first failure of the records, kErrNone while there is none.
    int Failure() const { return m_nFailure; }
    SCollabAccount m_Account;

private:
    // A string record's text, refused beyond the bytes of UTF-8 (each unit
    // of UTF-16 may take three) before anything is read.
    static int ReadText(gCStream& stream, long long length, size_t limit, gCString& text)
    {
        // The record ends its text with CR LF.
        if (length < 0 || uint64_t(length) > 2 * (limit + 2))
            return kErrInvalidFile;
        // The bound above counts UTF-16 bytes: for a name it is 2 * (1023 + 2) = 2050, which is
        // 1023 units plus CR LF.
        if (const int rc = CCollabContactList::ReadRecordText(stream, length, text))
            return rc;
        TrimBlanks(text);
        // The limit itself is in UTF-8: 400 characters of three bytes pass the first bound with
        // 804 bytes, but make 1200 here and are refused for a name.
        return text.Utf8().size() > limit ? int(kErrInvalidFile) : int(kErrNone);
    }
    // Keeps the first failure for Failure() and hands this record's own code back to the loader.
    int Take(int rc)
    {
        if (m_nFailure == kErrNone)
            m_nFailure = rc;
        return rc;
    }
    int m_nFailure = kErrNone;
};

} // namespace

bool CCollabLoginFile::ValidHost(const std::string& host)
{
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
    };
    // Only length and characters are checked, not the form of the name; all_of holds for an empty
    // string.
    return host.size() <= kMaxHostBytes && std::all_of(host.begin(), host.end(), allowed);
}

bool CCollabLoginFile::ValidPort(int32_t port)
{
    return port == -1 || (port >= 1 && port <= 65535);
}

int CCollabLoginFile::Write(gCStream& stream, const SCollabAccount& account)
{
    using U = gCPersistencyUtils;
    if (const int rc = U::WritePersistencyData(&stream, int(kTagUserName), account.sUserName))
        return rc;
    if (!account.sServer.empty())
        if (const int rc = U::WritePersistencyData(&stream, int(kTagServer), CollabText(account.sServer)))
            return rc;
    // Without this record Read leaves the port of its fresh account at -1, which is how the
    // default survives a round trip.
    if (account.nPort != -1)
        return U::WritePersistencyData(&stream, int(kTagPort), int(account.nPort));
    return kErrNone;
}

int CCollabLoginFile::Read(gCStream& stream, int64_t length, SCollabAccount& account)
{
    if (length < 0 || length > kMaxFileBytes)
        return kErrInvalidFile;
    CLoginFileReader reader;
    if (const int rc = reader.LoadPersistencyData(stream, length))
        return rc;
    // A record's failure counts even when the loader itself returned 0.
    if (reader.Failure() != kErrNone)
        return reader.Failure();
    // Blanks were trimmed on reading, so a name of blanks alone is refused here too.
    if (reader.m_Account.sUserName.IsEmpty())
        return kErrInvalidFile;
    account = reader.m_Account;
    return kErrNone;
}
