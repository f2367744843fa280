#pragma once
#include <cstdint>

#include "base/gCString.h"
#include "documents/CStickerSheetBase.h"

class gCCmdTarget;

// What the sticker manager asks of the interface: the string prompt of the
// sticker menu, and a sheet shown floating. These belong to the interface,
// above the stickers, which registers an implementation with the sticker
// manager while it runs.
class IStickerPrompts {
public:
    virtual ~IStickerPrompts() = default;
    // A whole-number prompt that starts from the text and carries the
    // opacity question with the layer and sticker index; it answers the
    // target with 0xFF001065 (the prompt as sender, the text's address as value).
    virtual int AskOpacity(const gCString& percent, int32_t layer, int32_t sticker, gCCmdTarget* target) = 0;
    // Whether the sender of an answer is a prompt that asked the opacity question.
    virtual bool IsOpacityPrompt(const void* sender) const = 0;
    // Shows the sheet of the identifier in a floating sticker sheet: 0, or 6
    // when no sheet of the library or a painting has it.
    virtual int ShowFloatingSheet(const CStickerSheetBase::SheetID& id) = 0;
};
