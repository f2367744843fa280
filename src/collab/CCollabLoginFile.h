#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <string>

class gCStream;

// The account of live painting as it is kept between runs: the user name
// (a bare name, or an address naming its domain) and the server that serves
// it. The password is never part of it: it stays in the keyring.
struct SCollabAccount {
    gCString sUserName;
    std::string sServer; // empty: the domain's own server
    int32_t nPort = -1;  // -1: the domain's advertised port
};

// The stored log-in file: a run of records, the user name (a string), the
// server's host name (a string) and its port (an int32). A file of an
// earlier run holds the name alone. Every record is checked against its
// limits before the account takes anything from the file.
class CCollabLoginFile {
public:
    static constexpr uint32_t kTagUserName = 0xFF004C01, kTagServer = 0xFF004C05, kTagPort = 0xFF004C06;
    // Larger files are damaged, not log-ins.
    static constexpr int64_t kMaxFileBytes = 16384;
    // Bytes of UTF-8: an address's at most, a host name's at most.
    static constexpr size_t kMaxNameBytes = 1023, kMaxHostBytes = 253;

    // A host name or address a connection may go to: letters, digits, ".",
    // "-", ":" (an IPv6 address), and at most kMaxHostBytes. Empty is valid
    // (the domain's own server).
    static bool ValidHost(const std::string& host);
    // A port of TCP, 1 to 65535, or -1 for the domain's own.
    static bool ValidPort(int32_t port);

    // The account's records: the name, then the server and port when set.
    static int Write(gCStream& stream, const SCollabAccount& account);
    // 0 with the account read; kErrFileReadWrite for records that run past
    // the file (a truncated file); kErrInvalidFile for a file longer than
    // kMaxFileBytes, a text longer than its limit, a server that is no host
    // name, a port out of range or no user name. On failure the account is
    // left as it was.
    static int Read(gCStream& stream, int64_t length, SCollabAccount& account);
};
