// The layer messages of a running paint session as a peer sends them: the
// layer list, parameters, block data, hashes, block requests, deletions,
// ownership, effects, the paper and coloured paper, replicated commands,
// renames and conversions, handled in order by the joining side, whose
// pending blocks leave (as block data) after every record.
//
// Record: selector (1 byte: low five bits the type, kSessionTypes, others a
// heartbeat; bit 5 the payload already holds its project preamble, else the
// side's own is put before it), length (2 bytes, little-endian), the payload.
#include "FuzzSupport.h"
#include "SessionSide.h"
#include "collab/CCollabMessage.h"
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CSessionSide side(false);
    size_t at = 0;
    uint32_t transfer = 0;
    while (at + 3 <= size) {
        const uint8_t selector = data[at];
        const size_t length = std::min<size_t>(size_t(data[at + 1]) | size_t(data[at + 2]) << 8, size - at - 3);
        const uint8_t* payload = data + at + 3;
        at += 3 + length;
        side.m_aSent.clear();
        if ((selector & 0x1F) >= fuzz::kSessionTypeCount) {
            (void)side.m_cLayers.Heartbeat();
            continue;
        }
        const uint32_t type = CCollabMessage::Type(fuzz::kSessionTypes[selector & 0x1F]);
        std::vector<uint8_t> bytes;
        if (!(selector & fuzz::kSessionOwnPreamble))
            side.m_cProject.WritePreamble(bytes);
        bytes.insert(bytes.end(), payload, payload + length);
        if (CCollabLayerMessages::IsLayerMessage(type)) {
            (void)side.m_cLayers.Receive(type, bytes, ++transfer);
        } else {
            CCollabMessage::CReader reader(bytes);
            if (side.m_cProject.ConfirmPreamble(reader))
                (void)side.m_cCommands.Receive(type, reader);
        }
        (void)side.m_cLayers.Heartbeat();
    }
    return 0;
}
