#pragma once
#include "window/WindowSession.h"

#include <string>

// A stroke painted across the canvas's middle, then a click on the zoom
// read-out at the point and 200 typed into the prompt it asks: how thick the
// stroke showed before and after. False, with what did not happen in why,
// when a step failed; the prompt is kept as `<shots>-prompt.png` and the
// canvas afterwards as `<shots>-200.png` among the kept shots.
struct STypedZoom {
    int nThin = 0, nThick = 0;
    std::string sWhy;
    // Whether the stroke showed about twice as thick, and what it showed.
    bool Doubled() const { return nThick * 10 >= nThin * 17 && nThick * 10 <= nThin * 24; }
    std::string Rows() const
    {
        return std::to_string(nThin) + " rows at 100 %, " + std::to_string(nThick) + " at 200 %";
    }
};
bool TypeZoomOnTheReadout(const WindowSession& session, int readoutX, int readoutY, const std::string& shots,
                          STypedZoom& out);
