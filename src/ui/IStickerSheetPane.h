#pragma once
#include "documents/CStickerSheetBase.h"

// A pane that shows one sticker sheet, as the interface's manager asks it
// which sheet that is, so that a sheet shown once is not shown twice.
class IStickerSheetPane {
public:
    virtual ~IStickerSheetPane() = default;
    virtual bool ShowsSheet(const CStickerSheetBase::SheetID& id) const = 0;
};
