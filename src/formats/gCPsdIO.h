#pragma once
#include <cstdint>
#include <memory>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "formats/CRichText.h"

class CImage;
class CImageBase;
class CImNav;
class CImNav8;
class CMemBlock;
struct CPixel;
class gCMemFile;
class gCStream;

// The framework's own reader and writer of layered PSD files (version 1,
// greyscale or RGB, 8 or 16 bits per channel; every number big-endian).
// ReadImage reads the merged image; the document-level import and export
// and the text layers use the static building blocks. PSD files come from
// anywhere: every length and count is checked against the bytes left before
// it is used, and a damaged file gives kErrInvalidFile, kErrNotImplemented
// or kErrFileReadWrite, never a read past its end.
class gCPsdIO : public gCBaseObject {
public:
    // One channel of a layer.
    struct CChannelLengthInfo {
        // -1 transparency, 0 red (grey is stored as 3), 1 green, 2 blue.
        int16_t m_nChannelID = 0;
        // Bytes of the channel's data in the file, its compression field included.
        uint32_t m_nLength = 0;
        // The writer's: where the length field stands, for patching.
        int64_t m_nLengthPos = 0;
    };

    // The resolution record (image resource 1005), in native byte order;
    // resolutions are 16.16 fixed point.
    struct CPSDResolutionInfo {
        uint32_t m_nHRes = 0x004B0000;
        uint16_t m_nHResUnit = 1;
        uint16_t m_nWidthUnit = 5;
        uint32_t m_nVRes = 0x004B0000;
        uint16_t m_nVResUnit = 1;
        uint16_t m_nHeightUnit = 5;
    };

    // The text of a text layer, where it stands and how it is turned.
    struct CTextLayerData {
        CRichText m_Text;
        float m_rX = 0;
        float m_rY = 0;
        // A fraction of a full turn, 0 to 1.
        float m_rRotation = 0;
        // The whole type tool block as it stood in the file (signature, key
        // and length big-endian, then its data); null when none was read.
        std::unique_ptr<gCMemFile> m_pRawBlock;

        CTextLayerData();
        ~CTextLayerData();
    };

    // One layer of a file.
    class CLayerRecord : public gCBaseObject {
    public:
        CLayerRecord();
        virtual ~CLayerRecord();

        gCRect m_rcBounds;
        gCArray<CChannelLengthInfo> m_aChannels;
        uint32_t m_nBlendKey = 0x6E6F726D; // 'norm'
        uint32_t m_nSectionType = 0;
        uint8_t m_nOpacity = 255;
        uint8_t m_nFlags = 0;
        gCString m_sName;
        std::unique_ptr<CTextLayerData> m_pText;
    };

    // The most layers, channels per layer and string units a file may hold.
    static constexpr int kMaxLayerChannels = 1000;
    static constexpr uint32_t kMaxStringUnits = 32000;
    static constexpr int kMaxSide = 30000;
    static constexpr int kMaxChannels = 24;

    // The last resolution record that ProcessImageResourceChunk read; 75
    // dots per inch before any.
    static CPSDResolutionInfo m_ResInfo;

    gCPsdIO() = default;
    virtual ~gCPsdIO() = default;

    // Reads the merged image of the file at the stream's position into a
    // 32-bit or 8-bit image. The header is checked first, in this order:
    // colour mode (kErrNotImplemented unless grey or RGB), depth (8 or 16,
    // else kErrNotImplemented), height and width above kMaxSide
    // (kErrInvalidFile), below 1 (kErrNotImplemented), channels above
    // kMaxChannels (kErrInvalidFile); then a size the bytes left cannot hold
    // gives kErrInvalidFile. Only then is the image resized; a later failure
    // leaves it with partly read contents. kErrBadParam without an image.
    virtual int ReadImage(gCStream& stream, CImageBase* pImage);
    // Writes the image as a whole file: 8-bit RGB from a 32-bit image (with a
    // "Background " layer holding the alpha when any pixel is not opaque),
    // 8-bit greyscale from an 8-bit image. kErrBadParam for a null image, one
    // without pixels or another depth; the stream's errors.
    virtual int WriteImage(gCStream& stream, CImageBase* pImage, const CPSDResolutionInfo& resolution);

    // 1 when the next four bytes are "8BPS", else 0; the position is kept.
    static int TypeOf(gCStream& stream);

    // The fields of a file's header that the readers check.
    struct CFileHeader {
        uint16_t m_nChannels = 0;
        int32_t m_nHeight = 0;
        int32_t m_nWidth = 0;
        uint16_t m_nDepth = 0;
        uint16_t m_nMode = 0;
    };
    // The header from the stream's position: kErrInvalidFile for a wrong
    // signature or version, else the stream's code.
    static int ReadFileHeader(gCStream& stream, CFileHeader& header);

    // --- Reading, for the document-level import ---
    // From the 16-bit layer count on: the records in file order (the caller
    // owns them; on an error those made so far stay) and whether the merged
    // image's first alpha channel is the transparency.
    static int ReadLayerRecords(gCStream& stream, gCArray<CLayerRecord*>& records, int nColourMode,
                                int& fTransparency);
    // The merged image data from its compression field on.
    static int ReadFlatImage(gCStream& stream, CImageBase* pImage, int nColourMode, int nBytesPerChannel,
                             int nHeaderChannels, int fTransparency);
    // Unpacks one PackBits row of nPacked bytes into the row block. The
    // packets count bytes whatever the bytes per sample (every writer packs
    // 16-bit rows byte by byte); a 16-bit sample is then two bytes of the row.
    static int DeRLE(gCStream& stream, CMemBlock& row, unsigned int nBytesPerSample, unsigned int nPacked);
    // Reads one image resource's data; 1005 goes into m_ResInfo.
    static int ProcessImageResourceChunk(gCStream& stream, unsigned int nID, unsigned int nLength);
    // A Unicode string of at most nMax units (more: kErrFileReadWrite).
    static int ReadUniString(gCStream& stream, gCString& s, unsigned int nMax);

    // --- Writing, for the document-level export ---
    static int WriteImageResource(gCStream& stream, unsigned short nID, CImageBase* pImage,
                                  const CPSDResolutionInfo& resolution);
    static int WriteLayerInfo(gCStream& stream, CImage* pImage, CLayerRecord& record);
    static int WriteLayerPixelData(gCStream& stream, CImage* pImage, CLayerRecord& record);
    // Bytes of one channel in PackBits form, its row table included.
    static uint64_t CalcCompressedSize(CImNav& nav, int nChannel);
    static uint64_t CalcCompressedSize(CImNav8& nav);
    // One channel's rows (without the compression field), packed or raw.
    static int WriteChannel(gCStream& stream, CImNav& nav, unsigned int nChannel, int fCompress);
    static unsigned short CalcRLERowLength(const unsigned char* pRow, int nWidth);
    static unsigned short CalcRLERowLength(const CPixel* pRow, int nWidth, int nShift);
    // Packs one row; a packet that would not fit ends the row. The bytes written.
    static int WriteCompressedRowToBuffer(const unsigned char* pRow, int nWidth, unsigned char* pBuffer,
                                          int nBufferSize);
    static int WriteCompressedRowToBuffer(const CPixel* pRow, int nWidth, int nShift, unsigned char* pBuffer,
                                          int nBufferSize);
    static int WriteUniString(gCStream& stream, const gCString& s);

    // --- Text layers ('TySh' and the older 'tySh') ---
    static int ReadTextLayerInfo(gCStream& stream, CLayerRecord& record, unsigned int nKey);
    // A descriptor key into the code and the text (256 bytes).
    static int ReadDescriptorKey(gCStream& stream, unsigned int& nCode, char* pText);
    static int ReadObjDescriptorHeader(gCStream& stream, gCString& className, unsigned int nClassID, char* pText,
                                       unsigned int& nCount);
    // A whole descriptor of kind 'TxLr' or 'warp'; its engine data fills the
    // record's rich text. At most kMaxDescriptorDepth nested descriptors.
    static int ReadDescriptor(gCStream& stream, CLayerRecord& record, unsigned int nKind, int nDepth = 0);
    static int WriteDescriptorKey(gCStream& stream, unsigned int nCode, unsigned int nLength, const char* pText);
    static int WriteTextLayerInfo(gCStream& stream, CLayerRecord& record);
    static int WriteTextLayerInfoV5(gCStream& stream, CLayerRecord& record);

    static constexpr int kMaxDescriptorDepth = 32;
};
