#pragma once
#include "base/gCGeometry.h"

// What the image import asks of a script that plays: the global scale that
// its recorded image sizes are multiplied by. The script player implements
// it and installs it; with none installed no script plays.
class CImportScaleSource {
public:
    virtual ~CImportScaleSource() = default;
    // The global scale on each axis while a script plays back, else (1, 1).
    virtual gCRPoint GlobalImageScale() const = 0;

    static void Install(CImportScaleSource* source) { m_pInstalled = source; }
    // (1, 1) when nothing is installed.
    static gCRPoint CurrentScale() { return m_pInstalled ? m_pInstalled->GlobalImageScale() : gCRPoint{1, 1}; }

private:
    static inline CImportScaleSource* m_pInstalled = nullptr;
};
