#pragma once

class CImageBase;
class gCStream;
class gCString;

// Encoding images into streams in a named image format.
class gCImageIO {
public:
    struct CParamsForWriteImage {
    };

    static const CParamsForWriteImage m_sDefaultSaveParams;

    // Encodes the image at the stream's position and leaves the position after
    // the encoded bytes. 0; 6 for a missing image or an image in
    // its compressed form; 10 while no encoder is available for the format.
    static int WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage& params);
};
