#pragma once
// A backbone for the event families' tests: it answers what replay asks
// (the current tool, the tools by type, the layer count, the paper) and
// keeps the records that replay sends, so that a test can read them back.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "cells/CDynamicTransformInfo.h"
#include "formats/gCImageIO.h"
#include "base/gCMemFile.h"
#include "framework/SDocResize.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace scripttest {

// The bytes of a grain image as PNG, to compare two images.
inline std::string PngBytes(CImage8* image)
{
    gCMemFile file;
    if (!image || gCImageIO::WriteImage(file, image, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams) != 0)
        return {};
    std::string bytes(size_t(file.Length()), '\0');
    (void)file.Rewind();
    (void)file.ReadBlock(bytes.data(), int64_t(bytes.size()));
    return bytes;
}

class CEventBus : public gCCmdTarget {
public:
    struct SSent {
        int id;
        int64_t size;
        std::string bytes;
    };

    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (set)
            return Take(id, data, size);
        if (!data)
            return 0;
        void* out = const_cast<void*>(data);
        switch (uint32_t(id)) {
        case 0xFF001113: *static_cast<CBackboneTool**>(out) = m_pCurrent; break;
        case 0xFF00114C: *static_cast<CCanvas**>(out) = m_pCanvas; break;
        case 0xFF001117: {
            auto* request = static_cast<SToolRequest*>(out);
            request->pTool = m_Tools.count(request->nType) ? m_Tools[request->nType] : nullptr;
            break;
        }
        case kLayerMsgCount: *static_cast<int32_t*>(out) = m_nLayers; break;
        case uint32_t(CLayerManager::kDataPlaceImported): *static_cast<int32_t*>(out) = m_nPlacing; break;
        case kLayerMsgCanvasInfo: *static_cast<CCanvasInfo*>(out) = m_Paper; break;
        case kLayerMsgNameAndType: {
            auto* entry = static_cast<SLayerNameQuery*>(out);
            if (entry->m_nLayerIndex >= 0 && size_t(entry->m_nLayerIndex) < m_aTypes.size())
                entry->m_nLayerType = m_aTypes[size_t(entry->m_nLayerIndex)];
            break;
        }
        default: break;
        }
        return 0;
    }

    // What was sent with the id, in order.
    std::vector<SSent> Sent(int id) const
    {
        std::vector<SSent> found;
        for (const SSent& sent : m_aSent)
            if (sent.id == id)
                found.push_back(sent);
        return found;
    }
    template <class T> T Record(const SSent& sent) const
    {
        T record{};
        std::memcpy(static_cast<void*>(&record), sent.bytes.data(), std::min(sizeof record, sent.bytes.size()));
        return record;
    }

    std::map<int32_t, CBackboneTool*> m_Tools;
    CBackboneTool* m_pCurrent = nullptr;
    CCanvas* m_pCanvas = nullptr;
    bool m_fSelects = true; // whether selecting a tool makes it the current one
    int32_t m_nLayers = 3;
    int32_t m_nPlacing = -1; // the layer whose placing is open
    std::vector<int32_t> m_aTypes; // the layers' types, bottom first, when a test gives them
    CCanvasInfo m_Paper;
    std::vector<SSent> m_aSent;
    // What the replayed records pointed at, copied while they lived.
    std::vector<CDynamicTransformInfo> m_aTransforms;
    std::vector<std::u16string> m_aNames;
    std::vector<CCanvasInfo> m_aPapers;
    std::vector<std::string> m_aGrains;

private:
    int Take(int id, const void* data, int64_t size)
    {
        SSent sent{id, size, {}};
        if (data && size > 0 && size < (1 << 20))
            sent.bytes.assign(static_cast<const char*>(data), size_t(size));
        m_aSent.push_back(sent);
        if (id == int(0xFF000039) && data && m_fSelects) {
            const int32_t type = *static_cast<const int32_t*>(data);
            if (m_Tools.count(type))
                m_pCurrent = m_Tools[type];
        } else if ((id == CLayerManager::kDataTransformAtIndex || id == CLayerManager::kDataPlaceImported) && data) {
            m_aTransforms.push_back(*static_cast<const CDynamicTransformInfo*>(static_cast<const SLayerProp*>(data)->m_pValue));
        } else if (id == int(kLayerMsgName) && data) {
            const auto* name = static_cast<const gCString*>(static_cast<const SLayerProp*>(data)->m_pValue);
            m_aNames.emplace_back(reinterpret_cast<const char16_t*>(name->Units()), size_t(name->Length()));
        } else if (id == int(kLayerMsgCanvasInfo) && data) {
            m_aPapers.push_back(*static_cast<const CCanvasInfo*>(data));
            m_aGrains.push_back(PngBytes(m_aPapers.back().m_pPaperTexture));
            m_aPapers.back().m_pPaperTexture = nullptr;
        }
        return 0;
    }
};

// Recorded lines as UTF-8 script text, one line each.
inline std::string ScriptOf(const std::vector<std::u16string>& lines)
{
    std::string script;
    for (const std::u16string& line : lines) {
        for (char16_t unit : line) {
            if (unit < 0x80) {
                script += char(unit);
            } else if (unit < 0x800) {
                script += char(0xC0 | (unit >> 6));
                script += char(0x80 | (unit & 0x3F));
            } else {
                script += char(0xE0 | (unit >> 12));
                script += char(0x80 | ((unit >> 6) & 0x3F));
                script += char(0x80 | (unit & 0x3F));
            }
        }
        script += "\n";
    }
    return script;
}

} // namespace scripttest
