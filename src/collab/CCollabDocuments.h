#pragma once
#include "base/ErrorCodes.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCanvas;
class CImage;
class gCMemFile;
class gCString;

// The paintings a paint session shares, as the collaboration manager sees
// them: each painting carries a 16-byte identifier, all zero until it is
// first offered to a friend, by which a friend who already holds it from an
// earlier session recognises it. The default works on the program's open
// documents; tests give their own.
class CCollabDocuments {
public:
    using ID = std::array<uint8_t, 16>;
    virtual ~CCollabDocuments() = default;

    // The active painting's identifier, made when it has none yet: 0, or
    // kErrCancelled without an active painting.
    virtual int OfferedID(ID& id) = 0;
    // The active painting's identifier as it is (never made here): 0, or
    // kErrCancelled without an active painting.
    virtual int ActiveID(ID& id) = 0;
    // 1 when an open painting carries the identifier (all zero never
    // matches); that painting becomes the active one. Else 0.
    virtual int ResumeDocument(const ID& id) = 0;
    // The active painting as the painting file holds it: 0, kErrCancelled
    // without an active painting, or the writer's code.
    virtual int WriteActive(std::vector<uint8_t>& bytes) = 0;
    // A new painting read from the bytes (a painting file), carrying the
    // identifier, and named for the session when the file gives no name:
    // 0, or the reader's code (the new painting is closed again then).
    virtual int OpenShared(const uint8_t* bytes, size_t length, const ID& id) = 0;

    // The canvas of the open painting that carries the identifier, null when
    // none does (all zero never matches); and that painting's number among
    // the program's documents, 0 when none.
    virtual CCanvas* SharedCanvas(const ID& id) { return nullptr; }
    virtual int32_t SharedNumber(const ID& id) { return 0; }
    // The active painting's image as its canvas shows it (not owned) and
    // its name: 0, or kErrBadParam without an active painting.
    virtual int ActivePicture(CImage*& image, gCString& /*name*/)
    {
        image = nullptr;
        return kErrBadParam;
    }

    // The active painting's drawing aid of an asset kind (the symmetry
    // 'symy', the grid 'grid', the guides 'guid') as it travels to a friend:
    // 0, kErrCancelled without a painting, kErrBadParam for another kind.
    virtual int WriteActiveAid(uint32_t /*kind*/, gCMemFile& /*bytes*/) { return kErrCancelled; }
    // A friend's drawing aid of that kind used in the active painting, in
    // place of its own: 0, kErrCancelled without a painting, or the reader's
    // code, the painting then as it was.
    virtual int UseAid(uint32_t /*kind*/, gCMemFile& /*bytes*/) { return kErrCancelled; }

    // The one over the program's documents.
    static std::unique_ptr<CCollabDocuments> MakeDefault();
};
