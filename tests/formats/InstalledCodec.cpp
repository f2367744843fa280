// Every test of the formats runs with the image I/O module installed as the
// image codec, as the application installs it, so that the images, the
// tagged image record and the clipboard below the formats reach it.
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include <gtest/gtest.h>

namespace {

class InstalledCodec : public ::testing::Environment {
public:
    void SetUp() override { gCImageCodec::Install(&gCImageIO::Codec()); }
    void TearDown() override { gCImageCodec::Install(nullptr); }
};

::testing::Environment* const g_pCodec = ::testing::AddGlobalTestEnvironment(new InstalledCodec);

} // namespace
