#pragma once
#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include <cstdint>

// One setting as a tool describes it to the tool settings pane: which
// setting, which control shows it, and up to three control parameters (for
// choice controls: the number of choices and the text lists of their names).
class CToolProperty : public gCBaseObject {
public:
    // Control types the pane knows; above kCtlLast is not a control.
    enum EControl : int32_t {
        kCtlSlider = 0, kCtlNone = 1, kCtlToggle = 2, kCtlButton = 3, kCtlChoiceGrid = 4, kCtlSlider2 = 5,
        kCtlHidden = 6, kCtlPopup = 7, kCtlFontSize = 8, kCtlStickerSheets = 9, kCtlGradient = 10,
        kCtlPattern = 11, kCtlTabs = 12, kCtlFont = 13, kCtlSeparator = 14, kCtlSample = 15,
        kCtlBorderSample = 16, kCtlAngle = 17, kCtlNone2 = 18, kCtlLast = 18
    };
    static constexpr int32_t kSeparatorId = int32_t(0xFFFFFFFFu);

    CToolProperty(int32_t id, int32_t type) : m_nId(id), m_nType(type) {}
    virtual ~CToolProperty() = default;

    // A list belongs to whoever asked for it; this deletes its properties and
    // empties it.
    static void FreeList(gCArray<CToolProperty*>& list);

    int32_t m_nId;
    int32_t m_nType;
    int32_t m_nParam1 = 0;
    int32_t m_nParam2 = 0;
    int32_t m_nParam3 = 0;
};
