#pragma once
#include "base/gCString.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "filters/PluginInterface.h"
#include <memory>
#include <string>
#include <vector>

// One channel as a plug-in sees it (the published read-channel descriptor),
// and at the same time the port the channel ports suite receives. The port
// id names the channel:
//   layer index x 256 + n     composite channel n of a layer (0 gray or red, 1 green, 2 blue)
//   layer index x 256 + 0xFE  a layer's transparency
//   0xFFFFFF00 + n            merged composite channel n
//   0xFFFFFFFE                merged transparency
//   0xFFFFFE00 + n            scratch channel n that the plug-in made
//   0xFFFFFFFD                the selection
class CPSChannelDesc : public ReadChannelDesc {
public:
    static constexpr uint32_t kSelectionPort = 0xFFFFFFFDu, kMergedAlphaPort = 0xFFFFFFFEu;
    static constexpr uint32_t kFirstMergedPort = 0xFFFFFF00u, kFirstCustomPort = 0xFFFFFE00u;
    static constexpr uint32_t kTransparency = 0xFE;

    CPSChannelDesc();
    virtual ~CPSChannelDesc();
    CPSChannelDesc(const CPSChannelDesc&) = delete;
    CPSChannelDesc& operator=(const CPSChannelDesc&) = delete;

    // Bounds, depth, type, port id and name; writable only when asked and
    // the port is no merged or selection port. A scratch channel gets its
    // buffer (8 or 16 bits, else 6).
    int Setup(const VRect& rect, int32_t depthBits, int16_t type, uint32_t portID, bool readOnly,
              const gCString& name);
    void SetName(const gCString& name);

    uint32_t PortID() const { return m_nPortID; }
    bool IsCustom() const { return m_nPortID >= kFirstCustomPort && m_nPortID <= kFirstCustomPort + 0xFF; }
    CPSFilterImageBuffer* Buffer() const { return m_pBuffer.get(); }
    // The live descriptor of a port a plug-in passed in, or null: ports are
    // checked against the run's channels before they are used.
    static CPSChannelDesc* FromPort(PIChannelPort port);

private:
    gCString m_sName;
    std::u16string m_sUnicode;
    char m_szName[255] = {};
    uint32_t m_nPortID = 0xFFFFFFFFu;
    std::unique_ptr<CPSFilterImageBuffer> m_pBuffer;
};

// One layer of the document (the published read-layer descriptor) with its
// channels; only the target layer's channels are writable.
class CPSLayerDesc : public ReadLayerDesc {
public:
    CPSLayerDesc();
    CPSLayerDesc(const CPSLayerDesc&) = delete;
    CPSLayerDesc& operator=(const CPSLayerDesc&) = delete;

    // bitsPerPixel and bitsPerChannel of the target; rect is its bounds.
    void Setup(const VRect& rect, int32_t bitsPerPixel, int32_t bitsPerChannel, int32_t layer, bool writable,
               bool paintLayer, const gCString& name);
    // The merged channels, read-only, 8 bits.
    void SetupMerged(const VRect& rect, int32_t bitsPerPixel, int32_t bitsPerChannel);

    std::vector<std::unique_ptr<CPSChannelDesc>>& Channels() { return m_aChannels; }
    CPSChannelDesc& Transparency() { return m_Transparency; }

private:
    void Link();

    gCString m_sName;
    std::u16string m_sUnicode;
    char m_szName[255] = {};
    std::vector<std::unique_ptr<CPSChannelDesc>> m_aChannels;
    CPSChannelDesc m_Transparency;
};

// Every channel descriptor alive in this run, for FromPort.
namespace channelports {
void Register(CPSChannelDesc* channel);
void Unregister(CPSChannelDesc* channel);
} // namespace channelports
