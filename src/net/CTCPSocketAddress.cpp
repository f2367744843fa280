// The socket's IPv4 helpers: dotted text and numbers, host:port texts, and
// which addresses are local or usable.
#include "net/CTCPSocket.h"
#include <charconv>
#include <string>

namespace {

// The integer of a field as the string type reads it: optional sign and
// digits; anything else ends it; 0 when there are none.
int32_t FieldValue(const std::string& field)
{
    // from_chars leaves value untouched when there are no digits or the number does not fit in 32
    // bits, so both cases give 0. It reads a minus sign itself but not a plus, so a plus has to be
    // stepped over first.
    int32_t value = 0;
    const char* first = field.data();
    if (!field.empty() && field[0] == '+')
        ++first;
    std::from_chars(first, field.data() + field.size(), value);
    return value;
}

bool IsIntegerField(const std::string& field)
{
    size_t i = (!field.empty() && (field[0] == '-' || field[0] == '+')) ? 1 : 0;
    // A sign with nothing behind it is no integer: for a lone minus i is 1 and so is the size.
    if (i >= field.size())
        return false;
    for (; i < field.size(); ++i)
        if (field[i] < '0' || field[i] > '9')
            return false;
    return true;
}

// The four fields before the first three dots and behind the third.
void DottedFields(const std::string& text, std::string fields[4])
{
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = text.find('.', start);
        // With fewer than three dots the rest of the text goes into this field and the later ones
        // stay empty, which FieldValue reads as 0: 10.1 becomes 10.1.0.0.
        if (dot == std::string::npos) {
            fields[i] = text.substr(std::min(start, text.size()));
            start = std::string::npos;
            break;
        }
        fields[i] = text.substr(start, dot - start);
        start = dot + 1;
    }
    if (start != std::string::npos)
        fields[3] = text.substr(start);
}

enum class ERange { kNone, kTen, kOneSevenTwo, kOneNineTwo };

// Tells the three private ranges apart rather than answering yes or no, because the callers
// compare the ranges of two addresses. The second one runs from 172.16 to 172.31.
ERange PrivateRange(uint32_t address)
{
    const uint32_t first = address >> 24, second = (address >> 16) & 0xFF;
    if (first == 10)
        return ERange::kTen;
    if (first == 172 && second >= 16 && second <= 31)
        return ERange::kOneSevenTwo;
    if (first == 192 && second == 168)
        return ERange::kOneNineTwo;
    return ERange::kNone;
}

} // namespace

uint32_t CTCPSocket::ConvertIPAddress(const gCString& text)
{
    std::string fields[4];
    DottedFields(text.Utf8(), fields);
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i)
        address += uint32_t(FieldValue(fields[i])) << (24 - 8 * i);
    return address;
}

gCString CTCPSocket::ConvertIPAddress(uint32_t address)
{
    const std::string text = std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
                             std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
    gCString result;
    result.CopyStringUtf8(text);
    return result;
}

bool CTCPSocket::IsNumericAddress(const gCString& text)
{
    const std::string s = text.Utf8();
    std::string fields[4];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = s.find('.', start);
        if (dot == std::string::npos || dot == start)
            return false;
        fields[i] = s.substr(start, dot - start);
        start = dot + 1;
    }
    // Without a fourth dot, npos minus start is still more than the text holds, and substr stops
    // at its end.
    fields[3] = s.substr(start, s.find('.', start) - start);
    for (const std::string& field : fields)
        if (!IsIntegerField(field))
            return false;
    return true;
}

void CTCPSocket::SplitIPPort(const gCString& text, gCString& host, uint16_t& port)
{
    const std::string s = text.Utf8();
    const size_t colon = s.find(':');
    host.CopyStringUtf8(s.substr(0, colon));
    // Without a colon, substr above took the whole text as the host. A port of 65616 comes out as
    // 80.
    port = colon == std::string::npos ? 0 : uint16_t(uint32_t(FieldValue(s.substr(colon + 1))));
}

void CTCPSocket::SplitIPPort(const gCString& text, uint32_t& address, uint16_t& port)
{
    gCString host;
    SplitIPPort(text, host, port);
    address = ConvertIPAddress(host);
}

uint32_t CTCPSocket::GetSegmentFromIPAddress(uint32_t address, int32_t n)
{
    // n counts from 1 at the top byte: for n = 1 the shift is 24, for n = 4 it is 0. The modulo
    // keeps the shift below 32, the width of the number, so n = 0 gives the last byte like n = 4.
    return (address >> ((32 - 8 * uint32_t(n)) % 32)) & 0xFF;
}

int32_t CTCPSocket::IsIPLocal(uint32_t address, uint32_t local)
{
    if ((address >> 24) == 127)
        return 1;
    const ERange range = PrivateRange(address);
    return range != ERange::kNone && range == PrivateRange(local);
}

int32_t CTCPSocket::IsIPLegal(uint32_t address, uint32_t local)
{
    const uint32_t first = address >> 24;
    if (first == 0 || first == 1 || first == 127)
        return 0;
    // A public address passes whatever the own address is; a private one passes only from inside
    // its own range.
    const ERange range = PrivateRange(address);
    return range == ERange::kNone || range == PrivateRange(local);
}

gCString CTCPSocket::GetPeerIPAddressString() const
{
    gCString text = ConvertIPAddress(m_nPeerIP);
    gCString port;
    port.CopyStringUtf8(":" + std::to_string(m_nPeerPort));
    return text + port;
}
