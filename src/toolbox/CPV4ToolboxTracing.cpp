/*
 * Keeps toolbox entries that refer to a file on disk, and the tracing image built on them. Setting
 * a source copies the file reference, then lets the subclass take the path into its definition and
 * make a small preview. Saving writes the definition and the preview as separate records, and
 * loading rebuilds the file reference from the path in the definition. Activation passes the
 * definition to the backbone once the file is found to exist.
 */
#include "toolbox/CPV4ToolboxTracing.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "stencils/CTracingImageDef.h"
#include "toolbox/ToolboxPreview.h"
#include "toolbox/ToolboxRecords.h"
#include <new>

namespace rec = toolboxrecords;

// --- CPV4ToolboxFileObject ---

CPV4ToolboxFileObject::~CPV4ToolboxFileObject() = default;

// A null reference is refused before anything changes. An existing reference object is reused and
// overwritten, and the subclass hook runs last, when the new source is in place.
int CPV4ToolboxFileObject::SetSourceFile(const gCFRef* ref)
{
    if (!ref)
        return kErrBadParam;
    if (!m_pSourceFile)
        m_pSourceFile.reset(new (std::nothrow) gCFRef);
    if (!m_pSourceFile)
        return kErrOutOfMemory;
    *m_pSourceFile = *ref;
    return LocalSetSource(ref);
}

gCString CPV4ToolboxFileObject::LocalObjectName() const
{
    return m_pSourceFile ? m_pSourceFile->FileName() : gCString();
}

int CPV4ToolboxFileObject::LocalMatches(const CPV4ToolboxObject& other) const
{
    const auto& them = static_cast<const CPV4ToolboxFileObject&>(other);
    // Entries without a source file match nothing, not even each other.
    return m_pSourceFile && them.m_pSourceFile &&
           SameTextNoCase(m_pSourceFile->FileReference(), them.m_pSourceFile->FileReference());
}

// --- CPV4ToolboxTracing ---

CPV4ToolboxTracing::CPV4ToolboxTracing()
    : CPV4ToolboxFileObject(kTracing), m_pTracingDef(new (std::nothrow) CTracingImageDef)
{
}

CPV4ToolboxTracing::~CPV4ToolboxTracing() = default;

int CPV4ToolboxTracing::LocalSetSource(const gCFRef* ref)
{
    if (m_pTracingDef)
        m_pTracingDef->m_csName = ref ? ref->FileReference() : gCString();
    if (!ref)
        return kErrNone;
    // The old preview is dropped before reading, so an unreadable image leaves none instead of the
    // previous file's. The source is accepted all the same.
    m_pPreview.reset();
    CImage image;
    if (gCImageIO::ReadImageFile(ref->FileReference(), image) == kErrNone)
        m_pPreview = FittedPreview(image, kPreviewSide);
    return kErrNone;
}

std::unique_ptr<CImage> CPV4ToolboxTracing::MakePreview(int32_t side) const
{
    return m_pPreview ? FittedPreview(*m_pPreview, side) : nullptr;
}

int CPV4ToolboxTracing::ActivateUserObject()
{
    const gCString path = m_pSourceFile ? m_pSourceFile->FileReference() : gCString();
    // A missing definition, an empty path and a vanished file all end in the same error; the text
    // shows the path, or a substitute string when there is none.
    if (!m_pTracingDef || path.IsEmpty() || !platform::PathExists(path.Utf8())) {
        const gCString detail = AppString(kStrFileMissing) + (path.IsEmpty() ? AppString(kStrFileMissing, 1) : path);
        ReportError(kErrFileNotFound, detail);
        return kErrFileNotFound;
    }
    return SetBackboneData(kDataDefinition, m_pTracingDef.get(), int64_t(sizeof(CTracingImageDef)));
}

int CPV4ToolboxTracing::LocalMatches(const CPV4ToolboxObject& other) const
{
    const auto& them = static_cast<const CPV4ToolboxTracing&>(other);
    const CTracingImageDef* a = m_pTracingDef.get();
    const CTracingImageDef* b = them.m_pTracingDef.get();
    // The settings count as well as the file, so one image at two opacities makes two different
    // entries. Numbers are compared exactly, without a tolerance.
    return CPV4ToolboxFileObject::LocalMatches(other) && a && b && SameTextNoCase(a->m_csName, b->m_csName) &&
           a->m_fVisible == b->m_fVisible && a->m_fCloneColour == b->m_fCloneColour &&
           a->m_nFitMode == b->m_nFitMode && a->m_rOpacity == b->m_rOpacity && a->m_rValue4 == b->m_rValue4 &&
           a->m_rScale == b->m_rScale && a->m_ptOffset.x == b->m_ptOffset.x && a->m_ptOffset.y == b->m_ptOffset.y;
}

int CPV4ToolboxTracing::LocalWritePersistencyData(gCStream& stream) const
{
    if (!m_pTracingDef)
        return kErrInvalidObject;
    // The definition is first written to memory, then stored as a single record from there.
    gCMemFile definition;
    int rc = m_pTracingDef->PersistTracingDef(&definition, 0);
    rc = rc ? rc : rec::WriteRecord(stream, kTagDefinition, definition);
    return rc ? rc : rec::WritePNG(stream, kTagPreview, m_pPreview.get());
}

int CPV4ToolboxTracing::LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream)
{
    if (tag == kTagPreview) {
        CImage* preview = nullptr;
        m_pPreview.reset();
        const int rc = rec::ReadImage(stream, length, preview);
        m_pPreview.reset(preview);
        return rc;
    }
    if (tag != kTagDefinition)
        return kErrNone;
    // Parsed into a fresh object, so a failure on the way leaves the present definition and source
    // untouched.
    auto definition = std::unique_ptr<CTracingImageDef>(new (std::nothrow) CTracingImageDef);
    gCMemFile payload;
    if (!definition)
        return kErrOutOfMemory;
    // InitialiseFromStream is not told the length, so it gets a copy of this record's payload
    // instead of the stream that holds the other records.
    if (const int rc = rec::CopyPayload(stream, length, payload))
        return rc;
    // Settings and name only: an image in the record never reaches the canvas.
    if (const int rc = definition->InitialiseFromStream(&payload, 0))
        return rc;
    m_pTracingDef = std::move(definition);
    // The source is the file the definition names, found again by its path.
    m_pSourceFile.reset();
    // Set directly and not through SetSourceFile, which would read the image file again and
    // replace a preview already loaded from its record. An empty name leaves the entry without a
    // source.
    if (!m_pTracingDef->m_csName.IsEmpty())
        m_pSourceFile.reset(new (std::nothrow) gCFRef(m_pTracingDef->m_csName));
    return kErrNone;
}
