#pragma once
// ImageMagick's library as the peer of the file benchmarks: started once
// with room for large images in memory (the system's policy caps the pixel
// cache far below a 8192 x 8192 image, so a policy of our own raises the
// caps before the library starts) and its threads held to a count, and blobs
// read in a named format.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <magick/MagickCore.h>

namespace peermagick {

class CLibrary {
public:
    CLibrary()
    {
        const std::string folder = "/tmp/pictova-magick-bench-" + std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
        std::ofstream(folder + "/policy.xml")
            << "<policymap>\n"
               "<policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
               "<policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
               "<policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
               "<policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
               "<policy domain=\"resource\" name=\"area\" value=\"4GP\"/>\n"
               "<policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
               "</policymap>\n";
        setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);
        MagickCoreGenesis("pictova_bench", MagickFalse);
        SetMagickResourceLimit(MemoryResource, MagickResourceInfinity);
        SetMagickResourceLimit(AreaResource, MagickResourceInfinity);
        SetMagickResourceLimit(MapResource, MagickResourceInfinity);
        SetMagickResourceLimit(WidthResource, 1 << 20);
        SetMagickResourceLimit(HeightResource, 1 << 20);
    }
    ~CLibrary() { MagickCoreTerminus(); }
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;
};

// Starts the library once and holds it to nThreads threads from now on.
inline void Start(int nThreads)
{
    static CLibrary s_Library;
    SetMagickResourceLimit(ThreadResource, MagickSizeType(nThreads));
}

// The image list the library reads from the bytes in the format; null when
// it cannot.
inline Image* Read(const std::string& bytes, const char* format, ExceptionInfo* ex)
{
    ImageInfo* info = AcquireImageInfo();
    CopyMagickString(info->magick, format, MaxTextExtent);
    Image* image = BlobToImage(info, bytes.data(), bytes.size(), ex);
    DestroyImageInfo(info);
    return image;
}

} // namespace peermagick
