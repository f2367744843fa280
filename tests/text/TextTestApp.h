#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/CAppMac.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"

// The application object the font pool belongs to.
class TextTest : public ::testing::Test {
protected:
    CApp m_App;
};

// A new widget of the class, w x h and visible, in a 200 x 200 backdrop
// that owns it.
template <class TWidget>
TWidget* PlaceInBackdrop(CBackdrop& backdrop, float width, float height)
{
    backdrop.SetSize(200, 200, 0);
    backdrop.CreationComplete();
    auto* widget = new TWidget;
    widget->Positioner().m_rWidth = width;
    widget->Positioner().m_rHeight = height;
    widget->SetVisibility(1, 0);
    backdrop.AddChild(widget, 0);
    widget->SizeChanged();
    return widget;
}

// The image's pixels row by row, to compare one rendering with another.
inline std::vector<uint32_t> Pixels(const CImage& image)
{
    CImNav nav(&const_cast<CImage&>(image));
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            out.push_back(nav.Row(y)[x].m_nValue);
    return out;
}
