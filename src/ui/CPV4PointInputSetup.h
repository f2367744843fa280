#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

// What the point input pane is shown with: its title (a string id, or -1
// for the text), the keyed items that tell the receiver of the answer what
// was asked, and the size entry's set-up.
class CPV4PointInputSetup {
public:
    CPV4PointInputSetup(int32_t titleID, gCPoint position)
        : m_nTitleID(titleID), m_Position(position), m_pMeasureSetup(std::make_unique<CPV4XYMeasureSetup>())
    {
    }
    virtual ~CPV4PointInputSetup() = default;

    int32_t m_nTitleID;
    gCPoint m_Position;
    gCString m_csTitle;
    std::vector<CPV4DialogCustomData> m_aCustomData;
    std::unique_ptr<CPV4XYMeasureSetup> m_pMeasureSetup;
};
