/*
 * Builds a backdrop from its resource record in stages. ParseResData takes each chunk: plain
 * settings go straight into the backdrop's members, while names of images, gradients and cursors
 * wait in a holder local to SetFromResData. Once all chunks are read, the child widgets are
 * constructed, LoadRecordResources turns the held names into objects, and the full-screen size is
 * applied last. A non-zero code from a stage ends the load there, leaving what earlier stages set
 * in place.
 */
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "framework/ErrorReport.h"
#include "raster/CGradient.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidgetConstructor.h"
#include "widgets/CWidgetRecord.h"

// A backdrop record is a widget record with chunks of its own: the
// background, the gradient, the stored cursors and the full-screen layout.

namespace {

const CWidgetRecord::STexts kBackdropTexts = {
    u"Error reading backdrop data block size.", u"Error setting backdrop memfile size",
    u"Error reading backdrop data block.",      u"Error rewinding backdrop data block.",
    u"Error reading backdrop data chunk type.", u"Error parsing backdrop data chunk type."};

// "Backdrop " and the chunk's code, as a failed payload is reported.
int FailChunk(int rc, uint32_t code)
{
    gCString text, stop;
    text = u"Backdrop ";
    stop = u".";
    return CWidgetRecord::Fail(rc, text + CWidgetRecord::CodeText(code) + stop);
}

// The reported code and the returned code differ: rc goes to the error report, while the caller
// gets kErrResourceRead whatever rc was.
int Fail(int rc, const char16_t* text)
{
    gCString detail;
    detail = text;
    ReportError(rc, detail);
    return kErrResourceRead;
}

} // namespace

int CBackdrop::SetFromResData(gCFile* file)
{
    CBWidgetDataHolder holder;
    // The lambda captures the holder by reference, so chunks fill the same object that the later
    // stages read.
    const int rc = CWidgetRecord::ReadChunks(
        file, kBackdropTexts, [this, &holder](int code, gCMemFile* stream) { return ParseResData(code, stream, &holder); });
    if (rc)
        return rc;
    // Unlike the resource failures below, this returns the code from ConstructHierarchy itself;
    // kErrCreateObject appears only in the report.
    if (const int built = ConstructHierarchy(&holder, file)) {
        gCString text;
        text = u"Error constructing backdrop hierarchy.";
        ReportError(kErrCreateObject, text);
        return built;
    }
    if (const int loaded = LoadRecordResources(holder, file))
        return loaded;
    // Reached only when everything has loaded; it replaces whatever width and height the
    // positioner held.
    if (holder.m_fFullScreen) {
        Positioner().m_rWidth = kFullScreenSize;
        Positioner().m_rHeight = kFullScreenSize;
    }
    return kErrNone;
}

// An empty name means that the record asked for no such resource, so that step is skipped without
// an error. The result is either kErrNone or the kErrResourceRead that Fail returns.
int CBackdrop::LoadRecordResources(CBWidgetDataHolder& holder, gCFile* file)
{
    if (!holder.m_strImage.IsEmpty()) {
        CImage* image = CImage::CreateFromRes(holder.m_strImage, file, nullptr, 1.0f);
        if (!image)
            return Fail(kErrCreateObject, u"Backdrop image load failed!");
        SetBackgroundImage(image);
    }
    if (!holder.m_strGradient.IsEmpty()) {
        CGradient* gradient = CGradient::CreateFromRes(holder.m_strGradient, nullptr, nullptr);
        if (!gradient)
            return Fail(kErrCreateObject, u"Backdrop gradient load failed!");
        SetGradient(gradient);
    }
    // Names and hot spots are parallel arrays filled by ParseCursor, so index i must mean the same
    // cursor in both.
    for (int i = 0; i < holder.m_aCursorNames.GetSize(); ++i) {
        CWidget* cursor = CWidgetConstructor::ConstructFromName(holder.m_aCursorNames[i], nullptr, 1.0f);
        if (!cursor)
            return Fail(kErrCreateObject, u"Backdrop cursor create failed!");
        if (AddCursorToArray(cursor, holder.m_aCursorHotSpots[i]) != kErrNone) {
            // The cursor is still owned here until the array has accepted it, so a failed store
            // has to delete it.
            delete cursor;
            return Fail(kErrCreateObject, u"Backdrop cursor store failed!");
        }
    }
    // This must follow the loop, because the default is picked by name and the record's cursors
    // have to be in the array first.
    if (!holder.m_strDefaultCursor.IsEmpty() && SetCursorByName(holder.m_strDefaultCursor) != kErrNone)
        return Fail(kErrBadParam, u"Backdrop default cursor init failed!");
    return kErrNone;
}

// Works in two passes over the code: the first switch reads the payload by its type, the second
// stores it. A failed read therefore leaves the numeric members untouched. A new numeric chunk
// needs a case in both switches.
int CBackdrop::ParseResData(int code, gCMemFile* stream, CBWidgetDataHolder* holder)
{
    const uint32_t c = uint32_t(code);
    int32_t n = 0;
    float r = 0;
    int rc = kErrNone;
    switch (c) {
    case gFourCC("colr"):
    case gFourCC("fscr"):
    case gFourCC("grac"):
    case gFourCC("grop"):
    case gFourCC("whsb"):
        rc = stream->ReadInt32(n);
        break;
    case gFourCC("gran"):
    case gFourCC("grcx"):
    case gFourCC("grcy"):
        rc = stream->ReadReal(r);
        break;
    case gFourCC("dcur"):
        rc = CWidgetRecord::ReadString(stream, holder->m_strDefaultCursor);
        break;
    case gFourCC("grad"):
        rc = CWidgetRecord::ReadString(stream, holder->m_strGradient);
        break;
    case gFourCC("imag"):
        rc = CWidgetRecord::ReadString(stream, holder->m_strImage);
        break;
    case gFourCC("curs"):
        rc = ParseCursor(stream, holder);
        break;
    default:
        // Chunks not listed here go to the base reader with the same holder, and its code is
        // returned as it is, without FailChunk's backdrop text.
        return CWidget::ParseResData(code, stream, holder);
    }
    if (rc)
        return FailChunk(rc, c);
    // A record's own gradient is created only after all its chunks are read, so this is true only
    // if the backdrop already had a gradient before the load.
    const bool invalidate = m_pGradient != nullptr;
    switch (c) {
    case gFourCC("colr"): m_pxBackgroundColour = CPixel(uint32_t(n)); break;
    // Only exactly 1 turns this flag or the radial one on, so 2 counts as off; the border flag
    // below accepts any non-zero value.
    case gFourCC("fscr"): holder->m_fFullScreen = n == 1; break;
    case gFourCC("grac"): m_fRadialGradient = n == 1; break;
    case gFourCC("grop"): m_nGradientOpacity = n; break;
    case gFourCC("whsb"): m_fWindowHasBorder = n != 0; break;
    case gFourCC("gran"): m_rGradientAngle = r; break;
    case gFourCC("grcx"): m_rGradientCentreX = r; break;
    case gFourCC("grcy"): m_rGradientCentreY = r; break;
    // String and cursor chunks end here, since the first switch has already put them into the
    // holder.
    default: return kErrNone;
    }
    if (invalidate && (c == gFourCC("grac") || c == gFourCC("grcx") || c == gFourCC("grcy")))
        InvalidateClient(0);
    return kErrNone;
}

// "name|x,y": the cursor's record name and its hot spot in UI units.
int CBackdrop::ParseCursor(gCMemFile* stream, CBWidgetDataHolder* holder)
{
    // For "arrow|3,4" the first split gives "arrow" and "3,4", and the second gives "3" and "4",
    // stored as the hot spot (3, 4).
    gCString text, name, point, xText, yText, bar, comma;
    bar = u"|";
    comma = u",";
    if (const int rc = CWidgetRecord::ReadString(stream, text))
        return rc;
    if (const int rc = text.SplitString(name, point, bar, 0))
        return rc;
    if (const int rc = point.SplitString(xText, yText, comma, 0))
        return rc;
    // The name goes in first and the point only if that worked, which keeps the two arrays in step
    // on success.
    if (holder->m_aCursorNames.Add(name) != kErrNone ||
        holder->m_aCursorHotSpots.Add(gCPoint{TruncToInt(xText.Real()), TruncToInt(yText.Real())}) != kErrNone)
        return kErrOutOfMemory;
    return kErrNone;
}
