#pragma once
// A canvas with the transform overlay, the image codec installed, the
// headless desktop's clipboard, and a backbone that hands the canvas the
// requests the layer clipboard sends it (the layer image, the clear, the
// image import) as the document chain does.
#include "LayerTransformFixture.h"
#include "base/gCImageCodec.h"
#include "canvas/CLayerClipboard.h"
#include "canvas/LayerMessageIDs.h"
#include "formats/gCImageIO.h"
#include "platform/headless/HeadlessClipboard.h"
#include <algorithm>
#include <string>

class CClipboardBus : public CXFormBus {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        (void)CXFormBus::ProcessData(id, data, size, set);
        const uint32_t message = uint32_t(id);
        if (set)
            m_aSet.push_back(message);
        const bool forward = message == 0xff001019 || message == kLayerMsgClear || message == 0xff00101b;
        return forward && m_pCanvas ? m_pCanvas->ProcessData(id, data, size, set) : kErrNone;
    }
    int SetCount(uint32_t id) const { return int(std::count(m_aSet.begin(), m_aSet.end(), id)); }
    CCanvas* m_pCanvas = nullptr;
    std::vector<uint32_t> m_aSet;
};

// The canvas's undo records, with the clear's.
class CClipboardUndo : public CXFormUndo {
public:
    int ProtectClearedLayer(int32_t index, CLayerBase*, gCProgress*) override
    {
        m_aLog.push_back("cleared " + std::to_string(index));
        return kErrNone;
    }
};

class LayerClipboardFixture : public LayerTransformFixture {
protected:
    void SetUp() override
    {
        LayerTransformFixture::SetUp();
        gCImageCodec::Install(&gCImageIO::Codec());
        m_ClipBus.m_pCanvas = &m_Canvas;
        gCCmdTarget::SetBackboneModule(&m_ClipBus);
        m_Canvas.SetUndo(&m_ClipUndo);
    }
    void TearDown() override
    {
        m_Canvas.SetUndo(nullptr);
        gCImageCodec::Install(nullptr);
        LayerTransformFixture::TearDown();
    }
    platform::HeadlessClipboard& Clipboard() { return m_pDesktop->Clipboard(); }
    // The bytes offered under the type; empty when it is not offered.
    std::vector<uint8_t> Offered(const std::string& type)
    {
        for (const auto& [offered, bytes] : Clipboard().Offered())
            if (offered == type)
                return bytes;
        return {};
    }
    // Selects the rectangle by the mask value and nothing else.
    void Select(const gCRect& rect, uint16_t value = 0)
    {
        CImNav16 all(m_Canvas.MaskImage());
        all.Fill(0xFFFF);
        CImNav16 part(m_Canvas.MaskImage(), &rect);
        part.Fill(value);
        m_Canvas.m_fHasSelectionMask = 1;
    }
    bool SawNotice(uint32_t id) const { return m_UIBus.Saw(id); }

    CClipboardBus m_ClipBus;
    CClipboardUndo m_ClipUndo;
};
