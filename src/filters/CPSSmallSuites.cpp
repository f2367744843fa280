// The suites a plug-in may look for but that this host backs with little:
// colour spaces, strings, the string dictionary and the scripting
// descriptors. Every procedure that gives a string or colour sets its out,
// and nothing a plug-in hands back is used before it is found among the
// host's own objects.
#include "filters/CPSFilterRunState.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_map>

// Backs a ColorID. The procedures here use only its address, as the key in Owned; the bytes start
// at zero and stay as they are.
struct PSColorRecord {
    uint8_t aBytes[20] = {};
};

// Backs an ASZString. nRefs starts at 1 for whoever asked for the string, and the Release that
// brings it to 0 destroys the record.
struct PSZString {
    std::u16string sText;
    int32_t nRefs = 1;
};

namespace {

// One table per record type, with each record held under its own address. The table is the sole
// owner, so erasing an entry frees the record.
template <typename T> std::unordered_map<T*, std::unique_ptr<T>>& Owned()
{
    static std::unordered_map<T*, std::unique_ptr<T>> owned;
    return owned;
}

template <typename T> T* Make()
{
    auto made = std::make_unique<T>();
    T* raw = made.get();
    Owned<T>()[raw] = std::move(made);
    return raw;
}

// Looks p up by address alone and never reads through it, so a null or foreign pointer simply
// yields null. Callers must test the result before they touch the record.
template <typename T> T* Find(T* p)
{
    return p && Owned<T>().count(p) ? p : nullptr;
}

// --- Colour space ---

SPErr ColourMake(ColorID* colour)
{
    // Tested before Make, since a record made without an out would stay in the table with nobody
    // knowing its address.
    if (!colour)
        return kSPBadParameterError;
    *colour = Make<PSColorRecord>();
    return 0;
}

// An unknown colour still gives success, and the caller's variable is cleared either way, so a
// second call with the same variable finds null and does nothing.
SPErr ColourDelete(ColorID* colour)
{
    if (colour && Find(*colour))
        Owned<PSColorRecord>().erase(*colour);
    if (colour)
        *colour = nullptr;
    return 0;
}

SPErr ColourNothing()
{
    return 0;
}

// Hands the colours through unchanged at four bytes each: a count of 3 moves 12 bytes. memmove
// lets in and out overlap or be the same buffer. A count of 0 or less copies nothing and still
// succeeds.
SPErr ConvertToMonitorRGB(int16_t, const void* in, void* out, int32_t count)
{
    if (in && out && count > 0)
        std::memmove(out, in, size_t(count) * 4);
    return 0;
}

// Builds a do-nothing procedure with exactly the signature a suite slot needs. The lambda captures
// nothing, so it converts to a plain function pointer, and R() makes the result 0 for an error
// code.
template <typename R, typename... A> R (*Nothing())(A...)
{
    return [](A...) -> R { return R(); };
}

// Filled by position, so the entries must stay in the order of the suite's members.
PSColorSpaceSuite1 s_ColourSpace{&ColourMake,
                                 &ColourDelete,
                                 Nothing<SPErr, ColorID, int16_t, uint8_t, uint8_t, uint8_t, uint8_t>(),
                                 Nothing<SPErr, ColorID, int16_t, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*>(),
                                 Nothing<SPErr, ColorID, const void*>(),
                                 Nothing<SPErr, ColorID, void*>(),
                                 Nothing<SPErr, int16_t, int16_t, void*, int16_t>(),
                                 Nothing<SPErr, int16_t, int16_t, void*, int16_t>(),
                                 Nothing<SPErr, ColorID, int16_t*>(),
                                 Nothing<SPErr, ColorID, uint8_t*>(),
                                 Nothing<SPErr, ColorID, void**>(),
                                 Nothing<SPErr, ColorID*, void*>(),
                                 Nothing<SPErr, void*, void*, int16_t>(),
                                 Nothing<SPErr, void*, void*, int16_t>(),
                                 &ConvertToMonitorRGB,
                                 Nothing<SPErr, void*, void*, int16_t>()};

// --- Strings ---

SPErr MakeString(std::u16string text, ASZString* out)
{
    if (!out)
        return kSPBadParameterError;
    *out = Make<PSZString>();
    (*out)->sText = std::move(text);
    return 0;
}

// The length is taken from units, not from a terminator, so zero units inside the text are kept. A
// null text gives an empty string.
SPErr FromUnicode(const char16_t* text, size_t units, ASZString* out)
{
    return MakeString(text ? std::u16string(text, units) : std::u16string(), out);
}

// Widens each byte to one unit and stops at the first zero byte or after the given number of
// bytes. The cast to uint8_t matters where char is signed: without it 0xE9 would become 0xFFE9
// instead of 0x00E9.
std::u16string Latin(const char* text, size_t bytes)
{
    std::u16string units;
    for (size_t i = 0; text && i < bytes && text[i]; ++i)
        units.push_back(char16_t(uint8_t(text[i])));
    return units;
}

SPErr FromCString(const char* text, size_t bytes, ASZString* out)
{
    return MakeString(Latin(text, bytes), out);
}

SPErr FromPascal(const uint8_t* text, size_t bytes, ASZString* out)
{
    // The length byte is held to what the buffer can contain: a length byte of 10 in a buffer of 5
    // bytes gives 4 characters. A null or zero-sized buffer gives none.
    const size_t length = text && bytes > 0 ? std::min<size_t>(text[0], bytes - 1) : 0;
    return MakeString(Latin(reinterpret_cast<const char*>(text ? text + 1 : nullptr), length), out);
}

SPErr FromInteger(int32_t value, ASZString* out)
{
    const std::string text = std::to_string(value);
    return MakeString(Latin(text.c_str(), text.size()), out);
}

// A Fixed has 16 fraction bits, so 0x18000 becomes 1.5 and the text "1.500000", as std::to_string
// writes six decimals. The three parameters between value and out are ignored.
SPErr FromFixed(Fixed value, int16_t, uint8_t, uint8_t, ASZString* out)
{
    const std::string text = std::to_string(value / 65536.0);
    return MakeString(Latin(text.c_str(), text.size()), out);
}

SPErr FromDouble(double value, ASZString* out)
{
    const std::string text = std::to_string(value);
    return MakeString(Latin(text.c_str(), text.size()), out);
}

// Null stands for the empty string: IsEmpty answers 1 for it, and Copy turns it into a real, empty
// record.
ASZString GetEmpty()
{
    return nullptr;
}

// The copy is a record of its own with its own count of 1, so releasing either string leaves the
// other alone.
SPErr Copy(ASZString source, ASZString* out)
{
    const PSZString* s = Find(source);
    return MakeString(s ? s->sText : std::u16string(), out);
}

// Leaves the string as it is, which agrees with WillReplace answering 0.
SPErr Replace(ASZString, uint32_t, ASZString)
{
    return 0;
}

SPErr AddRef(ASZString s)
{
    if (Find(s))
        ++s->nRefs;
    return 0;
}

SPErr Release(ASZString s)
{
    // The lookup comes first, so the count of an unknown pointer is never touched. A string made
    // and then given one AddRef needs two calls before it goes.
    if (Find(s) && --s->nRefs <= 0)
        Owned<PSZString>().erase(s);
    return 0;
}

uint8_t Never(ASZString)
{
    return 0;
}

uint8_t IsEmpty(ASZString s)
{
    return !Find(s) || s->sText.empty() ? 1 : 0;
}

uint8_t WillReplace(ASZString, uint32_t)
{
    return 0;
}

// Unicode and 8-bit copies hold one unit per character and a terminator.
uint32_t TerminatedLength(ASZString s)
{
    return Find(s) ? uint32_t(s->sText.size() + 1) : 0;
}

SPErr AsUnicode(ASZString s, char16_t* buffer, uint32_t units, uint8_t)
{
    if (!Find(s) || !buffer)
        return paramErr;
    // The terminator needs room too: three characters take a buffer of 4 units. A buffer that is
    // too small is left unwritten.
    if (units < s->sText.size() + 1)
        return kSPBufferTooSmallError;
    std::copy(s->sText.begin(), s->sText.end(), buffer);
    buffer[s->sText.size()] = 0;
    return 0;
}

// 8-bit text: characters beyond one byte become '?'.
SPErr AsC(ASZString s, char* buffer, uint32_t bytes, uint8_t)
{
    if (!Find(s) || !buffer)
        return paramErr;
    if (bytes < s->sText.size() + 1)
        return kSPBufferTooSmallError;
    // Each UTF-16 unit yields one byte, so U+00E9 is written as 0xE9 and U+20AC as '?', while a
    // surrogate pair gives two '?'. This keeps TerminatedLength right for this form as well.
    for (size_t i = 0; i < s->sText.size(); ++i)
        buffer[i] = s->sText[i] < 0x100 ? char(s->sText[i]) : '?';
    buffer[s->sText.size()] = 0;
    return 0;
}

// The length byte plus at most 255 characters, so never more than 256; 0 for an unknown string.
uint32_t PascalLength(ASZString s)
{
    return Find(s) ? uint32_t(std::min<size_t>(s->sText.size(), 255) + 1) : 0;
}

SPErr AsPascal(ASZString s, uint8_t* buffer, uint32_t bytes, uint8_t)
{
    if (!Find(s) || !buffer)
        return paramErr;
    // One length byte can count no further than 255, so longer text is cut there without an error,
    // in step with PascalLength.
    const size_t length = std::min<size_t>(s->sText.size(), 255);
    if (bytes < length + 1)
        return kSPBufferTooSmallError;
    buffer[0] = uint8_t(length);
    for (size_t i = 0; i < length; ++i)
        buffer[i + 1] = s->sText[i] < 0x100 ? uint8_t(s->sText[i]) : uint8_t('?');
    return 0;
}

SPErr TrimNothing(ASZString)
{
    return 0;
}

// Also filled by position. TrimNothing serves three slots, and TerminatedLength serves both the
// Unicode and the 8-bit length, as either form has one element per unit plus the terminator.
ASZStringSuite1 s_ZString{&FromUnicode, &FromCString, &FromPascal,   &FromInteger, &FromFixed,   &FromDouble,
                          &GetEmpty,    &Copy,        &Replace,      &TrimNothing, &TrimNothing, &TrimNothing,
                          &AddRef,      &Release,     &Never,        &IsEmpty,     &WillReplace, &TerminatedLength,
                          &AsUnicode,   &TerminatedLength, &AsC,          &PascalLength, &AsPascal};

// --- String dictionary ---

SPErr AddTags(void*, const char* const*, int32_t)
{
    return 0;
}

SPErr AddTagsFromResource(void*, int32_t)
{
    return 0;
}

// The dictionary itself is not consulted: the text comes from the tag, after its first '='.
// "a/b=x=1" gives "x=1", and a tag without '=' is returned whole. At most 4096 bytes of the tag
// are read.
SPErr MakeFromTag(void*, const char* tag, ASZString* out)
{
    const std::string text = tag ? std::string(tag, strnlen(tag, 4096)) : std::string();
    const size_t equals = text.find('=');
    const std::string value = equals == std::string::npos ? text : text.substr(equals + 1);
    return MakeString(Latin(value.c_str(), value.size()), out);
}

ASZStringDictionarySuite1 s_Dictionary{&AddTags, &AddTagsFromResource, &MakeFromTag};

// --- Scripting descriptors: nothing recorded, nothing played ---

PIWriteDescriptor OpenWrite()
{
    return nullptr;
}

// The handle is set to null so that the caller does not go on with whatever its variable held
// before.
OSErr CloseWrite(PIWriteDescriptor, Handle* out)
{
    if (out)
        *out = nullptr;
    return noErr;
}

PIReadDescriptor OpenRead(Handle, const uint32_t*)
{
    return nullptr;
}

OSErr CloseRead(PIReadDescriptor)
{
    return noErr;
}

OSErr DescriptorNothing()
{
    return noErr;
}

// The put table, like the get table below, starts out empty; FillDescriptorProcs must run before a
// plug-in gets at them.
WriteDescriptorProcs s_Write{0, 16, &OpenWrite, &CloseWrite, {}};
ReadDescriptorProcs s_Read{0, 18, &OpenRead, &CloseRead, {}};
PIDescriptorParameters s_Descriptor{0, 1, 1, nullptr, &s_Write, &s_Read};

} // namespace

namespace filtersuites {

// Points the record at the shared static tables, so they must outlive its use and every record
// filled here sees the same ones. The descriptor is cleared each time, so one left by an earlier
// run is not handed on.
void FillDescriptorProcs(FilterRecord& record)
{
    std::fill(std::begin(s_Write.put), std::end(s_Write.put), &DescriptorNothing);
    std::fill(std::begin(s_Read.get), std::end(s_Read.get), &DescriptorNothing);
    s_Descriptor.descriptor = nullptr;
    record.descriptorParameters = &s_Descriptor;
}

const void* FindSmallSuite(const char* name, int32_t version)
{
    if (!name)
        return nullptr;
    // The memory suites are asked first, so a name they answer never reaches the comparisons
    // below.
    if (const void* suite = FindMemorySuite(name, version))
        return suite;
    // Names match without regard to case. A version above the one backed gives null rather than a
    // table of another layout: here 3 is answered and 4 is not.
    if (strcasecmp(name, "Photoshop ChannelPorts Suite for Plug-ins") == 0)
        return version <= 3 ? ChannelPortSuite() : nullptr;
    if (strcasecmp(name, "AS ZString Suite") == 0)
        return version <= 1 ? &s_ZString : nullptr;
    if (strcasecmp(name, "AS ZString Dictionary Suite") == 0)
        return version <= 1 ? &s_Dictionary : nullptr;
    if (strcasecmp(name, "Photoshop ColorSpace Suite for Plug-ins") == 0)
        return version <= 1 ? &s_ColourSpace : nullptr;
    return nullptr;
}

} // namespace filtersuites
