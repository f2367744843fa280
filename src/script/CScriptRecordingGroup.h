#pragma once
#include <cstdint>
#include <set>
#include <string>

class gCStream;

// A recording in progress as a painting file carries it: one tagged group
// (uint32 tag, int64 payload length, payload; little-endian) whose children
// hold the record file's bytes and what the recorder needs to go on. A
// group is read whole before any of it is used, so one that does not read
// cleanly changes nothing.
class CScriptRecordingGroup {
public:
    static constexpr uint32_t kTag = 0xFF004280u;
    enum EChild : uint32_t {
        kRecording = 0xFF004281u,    // the record file, whole
        kPaused = 0xFF004282u,       // int32: 1 paused, 0 recording
        kAuthorPos = 0xFF004283u,    // int64: where the author block goes
        kFeatureFlags = 0xFF004284u, // uint32
        kToolIDs = 0xFF004286u,      // uint32 count, then the ids
        kStrokeOpen = 0xFF004287u,   // int32: a stroke block is open
    };
    // The record file travels in pieces of this many bytes.
    static constexpr int64_t kCopyPiece = 10000;

    int32_t fPaused = 0;
    int64_t nAuthorPos = 0;
    uint32_t nFeatureFlags = 0;
    std::set<uint32_t> toolIDs;
    int32_t fStrokeOpen = 0;
    // The bytes of the recording read into the record file.
    int64_t nRecordingBytes = 0;

    // Writes the group with the record file's bytes (read from its start):
    // 0 or the first failing code.
    int Write(gCStream& stream, const std::string& recordPath) const;
    // Reads a group's payload of length bytes from the stream's position,
    // the recording into recordFd (an empty file). 16 for a payload longer
    // than the stream, a child of length 0 or past the group, a child too
    // short for its value, no recording, or an author position outside the
    // recording (or not on a character); else the stream's or the file's
    // code. The stream is left after the group whenever it fits the stream.
    int Read(gCStream& stream, int64_t length, int recordFd);

private:
    int ReadChild(gCStream& stream, uint32_t tag, int64_t length, int recordFd);
    int CopyRecording(gCStream& stream, int64_t length, int recordFd);
};
