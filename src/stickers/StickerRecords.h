#pragma once
#include <cstdint>
#include <functional>

class CImageBase;
class gCMemFile;
class gCStream;

// The tagged records that sticker sheets, placed stickers and their blocks
// are made of (uint32 tag, int64 payload length, payload), read from files,
// packages and peers: every length is checked against what remains before
// anything is allocated or read.

// The whole payload of length bytes into memory: 5 for an empty payload,
// 16 for one longer than what remains of the stream.
int ReadStickerPayload(gCStream& stream, int64_t length, gCMemFile& bytes);

// The image as a PNG file in a record of the tag.
int WriteStickerPng(gCStream& stream, uint32_t tag, CImageBase* pImage);

// Hands every child block between the stream's position and end to parse
// (at its payload), moving on by each child's stored length whatever parse
// read or returned. A child whose header does not fit or whose length is
// negative or runs past end moves to end and gives 16; otherwise the
// result of the final move to end.
using StickerBlockParser = std::function<int(gCStream&, uint32_t tag, int64_t length)>;
int WalkStickerBlocks(gCStream& stream, int64_t end, const StickerBlockParser& parse);
