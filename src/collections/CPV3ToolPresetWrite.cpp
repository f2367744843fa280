// Writing a tool preset file: the blocks in their order, the tool's
// settings block as the tool writes it, the program's current colours.
#include "collections/CPV3ToolPreset.h"

#include "app/BackboneRecords.h"
#include "app/CBackboneTool.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CColouredPaperInfo.h"
#include "raster/CImage.h"
#include "ui/cidPV3Commands.h"
#include <climits>
#include <vector>

namespace {

using Records = gCPersistencyUtils;

// The text as UTF-16 units and CR LF, no closing zero.
int WriteTextBlock(gCStream* pStream, int nTag, const gCString& text)
{
    // The block length is counted in bytes, two for each unit: a text of 5 units gains CR and LF,
    // makes 7 units and is written as 14 bytes. An empty text still gives a block of 4 bytes.
    std::vector<uint16_t> units(text.Units(), text.Units() + text.Length());
    units.push_back(13);
    units.push_back(10);
    return Records::WritePersistencyBlock(pStream, nTag, units.data(), int(units.size() * sizeof(uint16_t)));
}

int WriteFloats(gCStream* pStream, int nTag, int nData, int nCount)
{
    // Room for three floats, the largest count asked for below; a greater nCount would run past
    // the array. The zeroes are what gets written for a value the backbone does not fill in.
    float values[3] = {};
    gCCmdTarget::GetBackboneData(nData, values, sizeof(float) * nCount);
    return Records::WritePersistencyBlock(pStream, nTag, values, int(sizeof(float)) * nCount);
}

// The icon as a PNG file; one that cannot be encoded is left out.
int WriteIcon(gCStream* pStream, CImage* pIcon)
{
    gCMemFile encoded;
    // These cases return kErrNone, so a preset without a usable icon is still written. The INT_MAX
    // test comes before the length is cast to int below.
    if (!pIcon || gCImageCodec::Write(encoded, pIcon, PaperImageFormat()) != kErrNone || encoded.Length() <= 0 ||
        encoded.Length() > INT_MAX)
        return kErrNone;
    return Records::WritePersistencyBlock(pStream, CPV3ToolPreset::kIcon, encoded.Data(), int(encoded.Length()));
}

} // namespace

int CPV3ToolPreset::WritePreset(gCStream* pStream, CBackboneTool* pTool)
{
    if (!pStream)
        return kErrBadParam;
    // Each later step runs only while rc is 0, so the first failure is what the caller gets.
    // Blocks written before it stay in the stream.
    int rc = WriteTextBlock(pStream, kHeader, HeaderText());
    if (!rc)
        rc = Records::WritePersistencyBlock(pStream, kVersion, &kFormatVersion, sizeof kFormatVersion);
    if (!rc)
        rc = WriteIcon(pStream, m_pIcon.get());
    if (rc)
        return rc;
    // A null pTool stands for the current tool. The backbone copies out a pointer, hence the
    // address and size of pTool itself.
    if (!pTool)
        gCCmdTarget::GetBackboneData(kDataCurrentTool, &pTool, sizeof pTool);
    if (!pTool)
        return kErrCreateObject;
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(pTool->Type());
    gCMemFile settings;
    rc = WriteTextBlock(pStream, kCommand, cidPV3Commands::GetCommandStringForCommandID(command));
    if (!rc)
        rc = pTool->SaveToolData(settings);
    // The tool writes to memory first, so the length is known and checked before the block is
    // begun.
    if (!rc && settings.Length() > INT_MAX)
        rc = kErrOutOfRange;
    // With no settings the block is still written, with length 0 and this byte's address in place
    // of the empty file's data pointer.
    static constexpr unsigned char kNothing = 0;
    if (!rc)
        rc = Records::WritePersistencyBlock(pStream, kSettings, settings.Length() ? settings.Data() : &kNothing,
                                            int(settings.Length()));
    if (!rc)
        rc = Records::WritePersistencyData(pStream, kIncludeSize, int(m_fIncludeSize));
    if (!rc)
        rc = Records::WritePersistencyData(pStream, kIncludeColour, int(m_fIncludeColour));
    if (!rc)
        rc = WriteFloats(pStream, kPrimary, kDataPrimaryHLS, 3);
    if (!rc)
        rc = WriteFloats(pStream, kSecondary, kDataSecondaryHLS, 3);
    if (!rc)
        rc = WriteFloats(pStream, kMetallic, kDataMetallic, 1);
    return rc;
}
