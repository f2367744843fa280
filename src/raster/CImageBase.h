#pragma once

// The base of all images. Only what the lower subsystems need of it so far:
// whether the image is held in its run-length (compressed) form.
class CImageBase {
public:
    CImageBase() = default;
    CImageBase(const CImageBase&) = delete;
    CImageBase& operator=(const CImageBase&) = delete;
    virtual ~CImageBase() = default;

    virtual int IsCompressed() const { return 0; }
};
