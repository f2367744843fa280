#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CCollabProject;
namespace CCollabMessage { class CReader; }

// An image of the shared painting that travels beside the layers, the paper
// grain ("ppr0".."ppr3") or the coloured paper ("clp0".."clp3"): a header
// (type 0: its checksum, size, length and the paper's settings) and the
// image's bytes in chunks of at most 58 000 (type 2). The receiver answers
// the header (type 1) and each chunk by its own index (type 3); the sender
// sends again what is not confirmed, every two seconds, the header at most
// 2000 times and each chunk at most 5.
class CCollabImageExchange {
public:
    static constexpr size_t kChunk = 58000;
    static constexpr int64_t kResendMicros = 2000000;
    static constexpr uint32_t kHeaderSends = 2000, kChunkSends = 5;
    // A peer's image larger than this is refused before anything is made.
    static constexpr uint32_t kMaxImage = 64u << 20;
    using Sender = std::function<int(uint32_t type, std::vector<uint8_t> payload)>;
    // Applies a received header (settings bytes; no image for length 0) and,
    // once every chunk is there, the image bytes.
    using HeaderSink = std::function<int(const uint8_t* settings, size_t length, bool image)>;
    using ImageSink = std::function<int(const std::vector<uint8_t>& image)>;

    // first: the header's type; the three that follow it are the others.
    CCollabImageExchange(const CCollabProject& project, uint32_t first, Sender sender);
    // Whether the type is one of this exchange's four.
    bool Handles(uint32_t type) const { return type - m_nFirst < 4; }

    // The image to send (empty for none) with its settings and size; all is
    // sent at once and then as the heartbeat finds it unconfirmed.
    int Offer(std::vector<uint8_t> settings, std::vector<uint8_t> image, int32_t width, int32_t height, int64_t now);
    int Heartbeat(int64_t now);
    // One of the four types, the reader after the project preamble.
    int Receive(uint32_t type, CCollabMessage::CReader& reader, const HeaderSink& header, const ImageSink& image);
    // Whether the peer confirmed the header and every chunk.
    bool Confirmed() const;
    void Reset();

private:
    struct SOut {
        bool fConfirmed = false;
        int64_t nSentMicros = 0;
        uint32_t nSends = 0;
    };
    int SendHeader(int64_t now);
    int SendChunk(uint32_t index, int64_t now);
    int ReceiveHeader(CCollabMessage::CReader& reader, const HeaderSink& header);
    int ReceiveChunk(CCollabMessage::CReader& reader, const ImageSink& image);
    int ReceiveConfirmation(uint32_t place, CCollabMessage::CReader& reader);
    uint32_t Chunks(size_t length) const { return uint32_t((length + kChunk - 1) / kChunk); }

    const CCollabProject& m_rProject;
    uint32_t m_nFirst;
    Sender m_fnSend;
    // Sending side.
    uint32_t m_nCRC = 0;
    int32_t m_nWidth = 0, m_nHeight = 0;
    std::vector<uint8_t> m_aSettings, m_aImage;
    // Nothing offered yet is nothing to send again: an empty header would
    // take the peer's paper grain away.
    SOut m_cHeader{true};
    std::vector<SOut> m_aChunks;
    // Receiving side.
    bool m_fReceiving = false;
    uint32_t m_nInCRC = 0;
    std::vector<uint8_t> m_aIn;
    std::vector<uint8_t> m_aArrived;
};
