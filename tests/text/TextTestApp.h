#pragma once
#include <gtest/gtest.h>

#include "framework/CAppMac.h"

// The application object the font pool belongs to.
class TextTest : public ::testing::Test {
protected:
    CApp m_App;
};
