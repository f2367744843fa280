#pragma once
#include <string_view>

class CScriptManager;

// Replays one sticker event (StickerAdded, StickerParam, StickerXForm,
// StickerDelete) of the kind from its command text: 0, or the code that
// stops the playback.
int ReplayStickerEvent(CScriptManager& manager, std::u16string_view kind, std::u16string_view text);
