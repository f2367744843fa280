#pragma once
#include <cstdint>

class CImageBase;
class gCStream;

// Reads the preview image that a painting file (".ptg") carries, so that the
// image I/O module, the thumbnailer and the open dialog treat painting files
// like image files. Only the fixed header and the tagged blocks are looked
// at; the rest of the format belongs to the documents. Callers make a
// short-lived instance to read; the static operations keep no state.
class gCPVPtgIO {
public:
    static constexpr char csCorvaneHeader[] = "Corvane Studio Project file. ";
    static constexpr char csVersion[] = "Pictova 2";
    static constexpr char csVersion1A[] = "Pictova";
    static constexpr char csVersion1B[] = "Hueframe";

    // Block tags: the background colour, the preview of a version-1 file,
    // and the small and the larger preview of a version-2 file.
    static constexpr uint32_t kTagBackground = 0xFF003007;
    static constexpr uint32_t kTagPreviewV1 = 0xFF00300B;
    static constexpr uint32_t kTagSmallPreview = 0xFF003081;
    static constexpr uint32_t kTagPreview = 0xFF003B00;

    gCPVPtgIO() = default;
    virtual ~gCPVPtgIO() = default;

    // Reads the preview into a 32-bit or 8-bit image, laid over the file's
    // background colour when that colour is not fully transparent (8-bit
    // images receive the average of red, green and blue). kErrNone, also
    // when the file has no preview or a damaged block length ends the walk
    // (the image is then untouched); kErrBadParam without an image;
    // kErrInvalidFile when the header is not a painting file's or the
    // preview is itself a painting file; the stream's read errors and the
    // image reader's codes.
    virtual int ReadImage(gCStream& stream, CImageBase* pImage);
    // Writes the image as a painting file of version 2 that holds only its
    // preview, a PNG file. kErrNone; kErrBadParam without an image; the image
    // writer's or the stream's errors.
    virtual int WriteImage(gCStream& stream, CImageBase* pImage);

    // Reads the header from the stream's position: 2 or 1 (the file version)
    // with the stream at the first block; -1 when the maker text matched but
    // the version text is missing or unknown; -2 when fewer than 30 bytes are
    // left or the maker text does not match.
    static int ReadFileVersion(gCStream& stream);
    // 1 when the data at the stream's position is a painting file, else 0;
    // the position is left as it was.
    static int TypeOf(gCStream& stream);
};
