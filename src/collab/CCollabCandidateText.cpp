/*
 * Writes and parses the line-based text that carries a link's credentials, default address and
 * candidates. Read trims each line and passes it to ReadLine, which picks a parser by the first
 * letter; these fill one shared description and set the error text. The first bad line ends the
 * reading and clears the description, so a caller never gets a half-filled one. After the last
 * line, Read also requires both credentials and at least one candidate.
 */
#include "collab/CCollabCandidateText.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <sstream>

namespace CCollabCandidateText {

std::string Write(const SDescription& description)
{
    std::string text = "u=" + description.sFragment + "\np=" + description.sPassword + "\n";
    text += "m=0 " + std::to_string(description.nDefaultPort) + "  " + description.sDefaultAddress + "\n";
    // Candidates past the eighth are left out, because Read refuses a text that has more.
    for (size_t i = 0; i < description.aCandidates.size() && i < kMaxCandidates; ++i) {
        const SCandidate& c = description.aCandidates[i];
        text += "a=cand:" + c.sFoundation + " " + std::to_string(c.nComponent) + " UDP " +
                std::to_string(c.nPriority) + " " + c.sAddress + " " + std::to_string(c.nPort) + " typ " + c.sType +
                "\n";
    }
    return text;
}

namespace {

std::string Trim(const std::string& line)
{
    const char* kBlank = "\t \n\r";
    const size_t first = line.find_first_not_of(kBlank);
    // The end is searched only once a non-blank character is known to exist, so both positions are
    // valid. Carriage returns are removed too, which lets lines ending in CR LF parse.
    return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

bool Number(const std::string& word, uint64_t limit, uint64_t& value)
{
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be digits: "80x" stops early and fails, as do a minus sign and a number
    // too large for 64 bits. Since the limit is applied here, callers can narrow the value without
    // losing bits.
    return ec == std::errc() && end == word.data() + word.size() && value <= limit;
}

bool NumericAddress(const std::string& address)
{
    unsigned char bytes[16];
    // A colon occurs only in IPv6 addresses, so it decides the family; the 16 bytes hold either
    // result. inet_pton takes numeric forms only, so a host name is refused without any lookup.
    const int family = address.find(':') != std::string::npos ? AF_INET6 : AF_INET;
    return address.size() < 64 && inet_pton(family, address.c_str(), bytes) == 1;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    // Stopping at 16 words bounds the list however long the line is; the parsers need 8 at most.
    for (std::string word; stream >> word && words.size() < 16;)
        words.push_back(word);
    return words;
}

// The default line after "m=": component index 0, port, address.
bool ReadDefault(const std::string& rest, SDescription& description, std::string& error)
{
    const std::vector<std::string> words = Words(rest);
    uint64_t index = 0, port = 0;
    // A limit of 0 means that only the index 0 is accepted.
    if (words.size() < 3 || !Number(words[0], 0, index)) {
        error = "Invalid component index in c= line";
        return false;
    }
    if (!Number(words[1], 65535, port) || !NumericAddress(words[2])) {
        error = "Invalid IP address in m= line";
        return false;
    }
    description.nDefaultPort = uint16_t(port);
    description.sDefaultAddress = words[2];
    return true;
}

bool ReadCandidate(const std::string& rest, SDescription& description, std::string& error)
{
    const std::vector<std::string> words = Words(rest);
    uint64_t component = 0, priority = 0, port = 0;
    // The words are foundation, component, transport, priority, address, port, "typ" and type,
    // numbered from 0. The count is tested first, so the indexing after it stays in range. Words
    // after the eighth are ignored.
    if (words.size() < 8 || words[6] != "typ" || !Number(words[1], 255, component) || component == 0 ||
        !Number(words[3], UINT32_MAX, priority) || !Number(words[5], 65535, port) ||
        words[0].size() > kMaxFoundation) {
        error = "error: Invalid ICE candidate line";
        return false;
    }
    if (words[7] != "host" && words[7] != "srflx" && words[7] != "relay") {
        // Only a short piece of the peer's word is quoted, which keeps the message small.
        error = "Error: invalid candidate type '" + words[7].substr(0, 16) + "'";
        return false;
    }
    if (!NumericAddress(words[4])) {
        error = "Error: invalid IP address '" + words[4].substr(0, 64) + "'";
        return false;
    }
    // Tested before the push, so the list never grows past kMaxCandidates.
    if (description.aCandidates.size() == kMaxCandidates) {
        error = "Error: too many candidates";
        return false;
    }
    description.aCandidates.push_back({words[0], uint32_t(component), uint32_t(priority), words[4],
                                       uint16_t(port), words[7]});
    // This is the highest component number seen, not a count of candidates: four candidates for
    // components 1 and 2 give 2.
    description.nComponents = std::max(description.nComponents, uint32_t(component));
    return true;
}

bool ReadLine(const std::string& line, SDescription& description, std::string& error)
{
    // Read passes only lines of at least two characters, so substr(2) cannot throw; a bare "u="
    // gives an empty rest.
    const std::string rest = line.substr(2);
    switch (line[0]) {
    case 'u':
    case 'p':
        if (rest.size() > kMaxCredential) {
            error = "Error: credential too long";
            return false;
        }
        (line[0] == 'u' ? description.sFragment : description.sPassword) = rest;
        return true;
    case 'm':
        return ReadDefault(rest, description, error);
    case 'a':
        // Attributes other than "cand:" are accepted and skipped, like lines with an unknown first
        // letter, so additional lines do not refuse the text.
        return rest.rfind("cand:", 0) != 0 || ReadCandidate(rest.substr(5), description, error);
    default:
        return true;
    }
}

} // namespace

int Read(const std::string& text, SDescription& description, std::string& error)
{
    description = SDescription();
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = Trim(raw);
        if (line.size() >= 2 && !ReadLine(line, description, error)) {
            description = SDescription();
            return kErrNetworkNonFatal;
        }
    }
    // Credentials may come in any order among the lines, so whether they are there can only be
    // judged once all lines were read.
    if (description.aCandidates.empty() || description.sFragment.empty() || description.sPassword.empty() ||
        description.nComponents == 0) {
        error = "Error: not enough info";
        description = SDescription();
        return kErrNetworkNonFatal;
    }
    return kErrNone;
}

} // namespace CCollabCandidateText
