#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The short text in which a link describes itself to its peer over XMPP:
// its ICE user fragment and password, its default address and up to eight
// candidates, one a line:
//   u=<fragment>
//   p=<password>
//   m=0 <port>  <address>
//   a=cand:<foundation> <component> UDP <priority> <address> <port> typ <host|srflx|relay>
namespace CCollabCandidateText {

constexpr size_t kMaxCandidates = 8;
constexpr size_t kMaxCredential = 79;
constexpr size_t kMaxFoundation = 32;

struct SCandidate {
    std::string sFoundation;
    uint32_t nComponent = 1;
    uint32_t nPriority = 0;
    std::string sAddress; // numeric, IPv4 or IPv6
    uint16_t nPort = 0;
    std::string sType;    // "host", "srflx", "relay" (a local "prflx" is written too)
};

struct SDescription {
    std::string sFragment, sPassword;
    std::string sDefaultAddress;
    uint16_t nDefaultPort = 0;
    uint32_t nComponents = 0;
    std::vector<SCandidate> aCandidates;
};

std::string Write(const SDescription& description);

// Reads a peer's text: 0, or kErrNetworkNonFatal with `error` saying why
// (the description then empty). Fields are read only up to their widths;
// a longer field, a ninth candidate, an unknown type or an address that is
// not numeric refuses the text.
int Read(const std::string& text, SDescription& description, std::string& error);

} // namespace CCollabCandidateText
