#pragma once
#include "base/gCString.h"
#include <cstdint>

// A command that changed something, as a script records it and the peers of
// a live paint session receive it: the command's id, the value's type name
// and the value as text (both empty for a command without a value).
struct SCommandEvent {
    // Where the event goes: most go both ways; a few view changes only to
    // the peers; the tool selection only into a recording.
    enum EUse : int32_t { kRecordAndSend, kSendOnly, kRecordOnly };

    uint32_t nCommand = 0;
    gCString sType;
    gCString sValue;
    // What the peers receive when it differs from sValue (a merged layer's
    // unique id in place of its index); empty otherwise.
    gCString sPeerValue;
    EUse eUse = kRecordAndSend;
};

// The value of an event read back from its type name and text, for the
// commands that scripts and peers run. Numbers are read in the C locale and
// must fill the whole text.
struct SCommandValue {
    enum EType : int32_t { kNone, kUInt32, kInt32, kReal, kFlag, kPixel, kLayerTwoOp, kLayerProp, kToolID };

    EType eType = kNone;
    int64_t nFirst = 0;  // the number, the flag (0 or 1), the pixel, the pair's or the layer's first
    int64_t nSecond = 0; // the pair's second (a layer index or a mode's string id)
    float rValue = 0;    // the real, the layer property's value (always finite)

    // The value of the type from its parts.
    static SCommandValue Of(EType type, int64_t first, int64_t second = 0, float real = 0);
    // The type's name as events carry it ("uint32", "real", "LayerProp" ...).
    static const char16_t* TypeName(EType type);
    // 0 with the value; kErrBadParam for an unknown type name or a text
    // that is not exactly a value of the type.
    int Parse(const gCString& type, const gCString& text);
    // The event of the command with this value.
    SCommandEvent Event(uint32_t command) const;
};

// Where the events go besides the peers (whom a live paint session reaches
// through its CCollabCommandChannel): the script recording installs one.
class CCommandEventSink {
public:
    virtual ~CCommandEventSink() = default;
    virtual void CommandApplied(const SCommandEvent& event) = 0;
    // A command's raw bytes for the recording only (never the peers): it
    // starts, its text comes in pieces, the last with what is left.
    virtual void BinaryStarted(uint32_t command) {}
    virtual void BinaryContinued(const gCString& piece) {}
    virtual void BinaryEnded(const gCString& piece) {}
};
