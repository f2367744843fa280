/*
 * Fills in the channel and layer descriptors that plug-ins read, and keeps the set of live channel
 * descriptors. A channel enters the set on construction and leaves it on destruction, so FromPort
 * can recognise a port by its address alone. CPSLayerDesc gives its channels their port ids, then
 * chains the colour channels through Link. The plain pointers in the descriptors lead into the
 * objects' own strings or to channels the layer owns, so they last only as long as those do.
 */
#include "filters/CPSChannelDesc.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

std::unordered_set<const ReadChannelDesc*>& Live()
{
    static std::unordered_set<const ReadChannelDesc*> live;
    return live;
}

gCString Literal(const char16_t* s)
{
    gCString text;
    text = s;
    return text;
}

// The 8-bit form of a name, at most 254 characters and a 0.
void EightBitName(const gCString& name, char (&out)[255])
{
    std::strncpy(out, name.Ascii(), sizeof out - 1);
    // strncpy writes no terminator when the name has 254 characters or more, so the last byte is
    // set by hand.
    out[sizeof out - 1] = 0;
}

std::u16string Units(const gCString& name)
{
    return std::u16string(reinterpret_cast<const char16_t*>(name.Units()), size_t(name.Length()));
}

} // namespace

namespace channelports {
void Register(CPSChannelDesc* channel)
{
    Live().insert(channel);
}
void Unregister(CPSChannelDesc* channel)
{
    Live().erase(channel);
}
} // namespace channelports

CPSChannelDesc::CPSChannelDesc() : ReadChannelDesc{}
{
    channelports::Register(this);
}

CPSChannelDesc::~CPSChannelDesc()
{
    channelports::Unregister(this);
}

CPSChannelDesc* CPSChannelDesc::FromPort(PIChannelPort port)
{
    // The pointer is looked up before anything reads through it, so a stale or foreign one is
    // merely compared. The cast holds because Register takes only CPSChannelDesc objects.
    return port && Live().count(port) ? static_cast<CPSChannelDesc*>(port) : nullptr;
}

int CPSChannelDesc::Setup(const VRect& rect, int32_t depthBits, int16_t type, uint32_t portID, bool readOnly,
                          const gCString& name)
{
    minVersion = 0;
    maxVersion = 3;
    port = this;
    bounds = rect;
    depth = depthBits;
    tileSize = {256, 256};
    tileOrigin = {0, 0};
    target = 1;
    shown = 1;
    channelType = type;
    contextInfo = nullptr;
    m_nPortID = portID;
    // Merged and selection ids lie at or above 0xFFFFFF00 and get no write port; scratch ids end
    // at 0xFFFFFEFF, just below.
    writePort = portID < kFirstMergedPort && !readOnly ? this : nullptr;
    SetName(name);
    if (!IsCustom())
        return kErrNone;
    if (depthBits != 8 && depthBits != 16)
        return kErrBadParam;
    m_pBuffer = std::make_unique<CPSFilterImageBuffer>();
    return m_pBuffer->SetSize(rect.right - rect.left, rect.bottom - rect.top, 1, depthBits / 8,
                              depthBits == 16 ? CPSFilterImageBuffer::eGrey16 : CPSFilterImageBuffer::eGrey8);
}

void CPSChannelDesc::SetName(const gCString& text)
{
    m_sName = text;
    m_sUnicode = Units(text);
    // Points into m_sUnicode, so it has to be taken again after an assignment, which may move the
    // text.
    unicodeName = m_sUnicode.c_str();
    EightBitName(text, m_szName);
    name = m_szName;
}

CPSLayerDesc::CPSLayerDesc() : ReadLayerDesc{}
{
    isPixelLayer = 1;
}

void CPSLayerDesc::Setup(const VRect& rect, int32_t bitsPerPixel, int32_t bitsPerChannel, int32_t layer,
                         bool writable, bool paintLayer, const gCString& text)
{
    // Destroying the old channels also takes them out of the live set; m_Transparency is reused
    // and keeps its address.
    m_aChannels.clear();
    // Layer 2 gives base 512: its green channel is port 513 and its transparency 766.
    const uint32_t base = uint32_t(layer) * 256;
    (void)m_Transparency.Setup(rect, bitsPerChannel, 0, base + CPSChannelDesc::kTransparency, !writable,
                               Literal(u"Alpha"));
    const bool colour = (bitsPerPixel == 32 && bitsPerChannel == 8) || bitsPerPixel == 64;
    const bool gray = bitsPerPixel == 8 || bitsPerPixel == 16 || (bitsPerPixel == 32 && bitsPerChannel == 16);
    const char16_t* names[] = {u"Red", u"Green", u"Blue"};
    for (int i = 0; i < (colour ? 3 : gray ? 1 : 0); ++i) {
        auto channel = std::make_unique<CPSChannelDesc>();
        (void)channel->Setup(rect, bitsPerChannel, int16_t(colour ? i + 1 : 0), base + uint32_t(i), !writable,
                             Literal(colour ? names[i] : u"Gray"));
        m_aChannels.push_back(std::move(channel));
    }
    Link();
    // Sixteen bits per pixel is gray plus alpha at 8 bits per channel, but a lone gray sample at
    // 16, which leaves no transparency to show.
    transparency = bitsPerPixel == 16 && bitsPerChannel == 16 ? nullptr : &m_Transparency;
    version = 1;
    next = nullptr;
    layerMask = nullptr;
    layerIndex = layer;
    isPixelLayer = paintLayer ? 1 : 0;
    m_sName = text;
    m_sUnicode = Units(text);
    unicodeName = m_sUnicode.c_str();
    EightBitName(text, m_szName);
    name = m_szName;
}

void CPSLayerDesc::SetupMerged(const VRect& rect, int32_t bitsPerPixel, int32_t bitsPerChannel)
{
    m_aChannels.clear();
    (void)m_Transparency.Setup(rect, bitsPerChannel, 0, CPSChannelDesc::kMergedAlphaPort, true, Literal(u"Alpha"));
    // Unlike Setup, which makes no colour channels for a pixel size it does not list, this takes
    // whatever is not gray as colour.
    const bool colour = !(bitsPerPixel == 8 || bitsPerPixel == 16 || (bitsPerPixel == 32 && bitsPerChannel == 16));
    const char16_t* names[] = {u"Red", u"Green", u"Blue"};
    for (int i = 0; i < (colour ? 3 : 1); ++i) {
        auto channel = std::make_unique<CPSChannelDesc>();
        (void)channel->Setup(rect, 8, int16_t(colour ? i + 1 : 0), CPSChannelDesc::kFirstMergedPort + uint32_t(i),
                             true, Literal(colour ? names[i] : u"Gray"));
        m_aChannels.push_back(std::move(channel));
    }
    Link();
    transparency = &m_Transparency;
}

void CPSLayerDesc::Link()
{
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < m_aChannels.size(); ++i)
        m_aChannels[i]->next = m_aChannels[i + 1].get();
    compositeChannelsList = m_aChannels.empty() ? nullptr : m_aChannels.front().get();
}
