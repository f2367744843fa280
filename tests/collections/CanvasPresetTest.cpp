// Canvas presets: the file's round trip, the header check, damaged records
// and the preset's own copies of its images.
#include "app/AppStrings.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/CPV3CanvasPreset.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "ui/UiAppTest.h"
#include <cstring>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// An image whose pixels count up from seed.
template <class TImage>
std::unique_ptr<TImage> Ramp(int width, int height, uint32_t seed)
{
    auto image = std::make_unique<TImage>(width, height);
    void* p = nullptr;
    // Lock hands out the address of the pixels, which is good until Unlock. The image is unlocked
    // before it passes to the caller, who owns it.
    image->Lock(p);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The row's start is computed from RowBytes, as a row may take more bytes than its
            // pixels need. Stepping by the width would then slant the picture.
            auto* row = reinterpret_cast<typename TImage::Pixel*>(static_cast<uint8_t*>(p) + ptrdiff_t(y) * image->RowBytes());
            // One-byte images step by 7: seed 10 at 3 by 2 gives 10, 17, 24, 31, 38, 45. Four-byte
            // ones step by 0x010305 with the top byte held at FF, so seed 0x102030 gives
            // 0xFF102030, then 0xFF112335. Neighbours differ, so a shifted or swapped pixel shows
            // up in a comparison.
            if constexpr (sizeof(typename TImage::Pixel) == 1)
                row[x] = uint8_t(seed + uint32_t(y * width + x) * 7);
            else
                row[x] = CPixel(0xFF000000u | (seed + uint32_t(y * width + x) * 0x010305u));
        }
    image->Unlock();
    return image;
}

// Reads the pixels row by row without any padding, widened to 32 bits so that both image types
// compare as the same kind of list. A null image or a failed lock gives an empty list.
template <class TImage>
std::vector<uint32_t> PixelsOf(TImage* image)
{
    std::vector<uint32_t> pixels;
    void* p = nullptr;
    if (!image || image->Lock(p) || !p)
        return pixels;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            auto* row = reinterpret_cast<typename TImage::Pixel*>(static_cast<uint8_t*>(p) + ptrdiff_t(y) * image->RowBytes());
            if constexpr (sizeof(typename TImage::Pixel) == 1)
                pixels.push_back(row[x]);
            else
                pixels.push_back(row[x].m_nValue);
        }
    image->Unlock();
    return pixels;
}

// The header line as the file holds it: UTF-16 units and CR LF.
Bytes HeaderLine(const std::u16string& text)
{
    Bytes bytes;
    // The low byte goes first: 'A' becomes 41 00, and the line end 0D 00 0A 00.
    for (char16_t unit : text + u"\r\n") {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

// Copies a value's bytes as they lie in memory, so numbers land in the machine's own byte order;
// on a little-endian one the tag 3 becomes 03 00 00 00.
void Append(Bytes& bytes, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// One record with the stored length given apart from the payload.
void Record(Bytes& bytes, uint32_t tag, int64_t length, const Bytes& payload)
{
    // A record is a 4-byte tag, an 8-byte signed length and then the payload. The length is
    // written as given, which lets a test store one that does not fit the payload.
    Append(bytes, &tag, 4);
    Append(bytes, &length, 8);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

// The well-formed case: the stored length is the payload's true size.
void Record(Bytes& bytes, uint32_t tag, const Bytes& payload)
{
    Record(bytes, tag, int64_t(payload.size()), payload);
}

// Callers name the type, since it decides the size of the payload: an int32_t of 77 makes 4 bytes,
// while another type could make a record of the wrong length.
template <class T>
Bytes ValueBytes(T value)
{
    Bytes bytes;
    Append(bytes, &value, sizeof value);
    return bytes;
}

// A PNG file of the image, as the writer makes it.
Bytes PngOf(CImageBase* image)
{
    gCMemFile file;
    EXPECT_EQ(gCImageCodec::Write(file, image, PaperImageFormat()), kErrNone);
    // The bytes are copied out because the memory file goes away with this function.
    return Bytes(file.Data(), file.Data() + file.Length());
}

// Puts preset files together byte by byte, so the reader can be tested with input the writer would
// not produce.
class CanvasPresetTest : public UiAppTest {
protected:
    std::u16string Header() const
    {
        const gCString header = CPV3CanvasPreset::HeaderText();
        // Copied with its explicit length while the local string is still alive, as Units() points
        // into it.
        return std::u16string(reinterpret_cast<const char16_t*>(header.Units()), size_t(header.Length()));
    }
    // A memory stream holding the bytes, at its start.
    std::unique_ptr<gCMemFile> StreamOf(const Bytes& bytes)
    {
        auto file = std::make_unique<gCMemFile>();
        EXPECT_EQ(file->WriteBlock(bytes.data(), (long long)bytes.size()), kErrNone);
        // Writing leaves the position at the end, so without this a reader would start where there
        // is nothing left.
        file->Rewind();
        return file;
    }
    // The header and a grain record: the least a preset file holds.
    Bytes MinimalFile(const std::u16string& header)
    {
        Bytes bytes = HeaderLine(header);
        // The grain is what makes the file loadable: LoadPreset answers kErrCreateObject when it
        // finds none.
        auto grain = Ramp<CImage8>(3, 2, 10);
        Record(bytes, CPV3CanvasPreset::kGrain, PngOf(grain.get()));
        return bytes;
    }

    // Settings unlike the defaults in every field, with both images.
    void FillPreset(CPV3CanvasPreset& preset)
    {
        CCanvasInfo info;
        info.m_pxPaperColour = CPixel(0xFF336699);
        info.m_nPaperOpacity = 200;
        info.m_rGrainScale = 0.75f;
        info.m_rGrainDepth = -0.25f;
        info.m_rShine = 0.6f;
        info.m_rReflect = 0.2f;
        info.m_fLighting = 0;
        info.m_rLightParameter = 0.4f;
        info.m_rLightAngle = 0.1f;
        info.m_sPresetPath = Text("/somewhere/Rough.pvcp");
        // The fixture owns both images, since the two info structs merely point at them and one
        // test needs the originals to compare with and then to destroy.
        m_pGrain = Ramp<CImage8>(5, 4, 3);
        m_pPattern = Ramp<CImage>(3, 2, 0x102030);
        info.m_pPaperTexture = m_pGrain.get();
        CColouredPaperInfo paper;
        paper.m_pImage = m_pPattern.get();
        paper.m_rScale = 0.3f;
        paper.m_rStrength = 0.65f;
        // From here the preset has its own images, so the local structs may go. A failed ASSERT
        // leaves just this function, not the test that called it.
        ASSERT_EQ(preset.InitialiseFromCanvasInfo(&info, &paper), kErrNone);
    }

    std::unique_ptr<CImage8> m_pGrain;
    std::unique_ptr<CImage> m_pPattern;
};

void ExpectSameSettings(CPV3CanvasPreset& a, CPV3CanvasPreset& b)
{
    const CCanvasInfo& x = *a.CanvasInfo();
    const CCanvasInfo& y = *b.CanvasInfo();
    EXPECT_EQ(x.m_pxPaperColour.m_nValue, y.m_pxPaperColour.m_nValue);
    EXPECT_EQ(x.m_nPaperOpacity, y.m_nPaperOpacity);
    // Floats are compared exactly: a value that has gone through a file or a copy must come back
    // bit for bit, with no tolerance for rounding.
    EXPECT_EQ(x.m_rGrainScale, y.m_rGrainScale);
    EXPECT_EQ(x.m_rGrainDepth, y.m_rGrainDepth);
    EXPECT_EQ(x.m_rShine, y.m_rShine);
    EXPECT_EQ(x.m_rReflect, y.m_rReflect);
    EXPECT_EQ(x.m_fLighting, y.m_fLighting);
    EXPECT_EQ(x.m_rLightParameter, y.m_rLightParameter);
    EXPECT_EQ(x.m_rLightAngle, y.m_rLightAngle);
    EXPECT_EQ(x.m_sPresetPath, y.m_sPresetPath);
    EXPECT_EQ(a.ColouredPaperInfo()->m_rScale, b.ColouredPaperInfo()->m_rScale);
    EXPECT_EQ(a.ColouredPaperInfo()->m_rStrength, b.ColouredPaperInfo()->m_rStrength);
    // Images are compared by their pixels, as each preset has its own objects. Two missing images
    // give two empty lists and count as equal, so tests that rely on images first assert that they
    // exist.
    EXPECT_EQ(PixelsOf(a.GrainImage()), PixelsOf(b.GrainImage()));
    EXPECT_EQ(PixelsOf(a.PatternImage()), PixelsOf(b.PatternImage()));
}

// The tags of the records after the header line, in file order.
std::vector<uint32_t> TagsOf(const Bytes& bytes, size_t headerSize)
{
    std::vector<uint32_t> tags;
    // Goes on while a whole 12-byte record head fits in what is left.
    for (size_t at = headerSize; at + 12 <= bytes.size();) {
        uint32_t tag = 0;
        int64_t length = 0;
        // Copied and not read through a cast pointer, because payloads of odd length leave later
        // records unaligned.
        std::memcpy(&tag, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 4], 8);
        tags.push_back(tag);
        // Steps over head and payload: a record at 40 with a 4-byte payload is followed by one at
        // 56.
        at += 12 + size_t(length);
    }
    return tags;
}

} // namespace

TEST_F(CanvasPresetTest, FileRoundTripKeepsEverySetting)
{
    CPV3CanvasPreset preset;
    FillPreset(preset);
    const gCString path = Text(m_Folders / "Rough.pvcp");
    ASSERT_EQ(preset.CreatePreset(gCFRef(path)), kErrNone);

    gCFRef ref(path);
    CPV3CanvasPreset read;
    ASSERT_EQ(read.LoadPreset(&ref), kErrNone);
    EXPECT_EQ(read.Version(), CPV3CanvasPreset::kFormatVersion);
    ASSERT_NE(read.GrainImage(), nullptr);
    ASSERT_NE(read.PatternImage(), nullptr);
    ExpectSameSettings(preset, read);
    // The settings read back must point at the images of the preset that holds them, not at other
    // objects or at nothing.
    EXPECT_EQ(read.CanvasInfo()->m_pPaperTexture, read.GrainImage());
    EXPECT_EQ(read.CanvasInfo()->m_pColouredPaper, read.ColouredPaperInfo());
    EXPECT_EQ(read.ColouredPaperInfo()->m_pImage, read.PatternImage());

    // Every record the format has, in tag order, after the header line.
    gCMemFile file;
    // The file is loaded again as raw bytes, because a round trip alone would not notice the
    // writer and the reader changing the layout together.
    ASSERT_EQ(gCFileIO::LoadMemFile(file, &ref), kErrNone);
    const Bytes bytes(file.Data(), file.Data() + file.Length());
    const Bytes header = HeaderLine(Header());
    // Guards the comparison below, which reads as many bytes from the file as the header has.
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // Sixteen records: tag 0, then 3 to 17 without a gap; 1 and 2 are not written. A record added
    // to the writer has to be added here as well.
    EXPECT_EQ(TagsOf(bytes, header.size()),
              (std::vector<uint32_t>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(CanvasPresetTest, MemoryStreamRoundTripAndLenientReading)
{
    CPV3CanvasPreset preset;
    FillPreset(preset);
    gCMemFile stream;
    ASSERT_EQ(CPV3CanvasPreset::WritePersistencyData(&stream, preset.CanvasInfo(), preset.ColouredPaperInfo()),
              kErrNone);
    CPV3CanvasPreset read;
    // The stream is handed over as the write left it and is read a second time below, with no
    // Rewind in between. The reader has to find the start by itself.
    ASSERT_EQ(read.InitialiseFromPresetFile(&stream, gCString()), kErrNone);
    ExpectSameSettings(preset, read);

    CPV3CanvasPreset named;
    // A path given by the caller takes the place of the one stored in the stream, here
    // /somewhere/Rough.pvcp.
    ASSERT_EQ(named.InitialiseFromPresetFile(&stream, Text("/presets/Other.pvcp")), kErrNone);
    EXPECT_EQ(named.CanvasInfo()->m_sPresetPath, Text("/presets/Other.pvcp"));
}

TEST_F(CanvasPresetTest, HeaderIsReadInAnyCaseButForBlanksAtTheEnds)
{
    std::u16string lower = Header();
    for (char16_t& unit : lower)
        unit = (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 32) : unit;
    struct Case {
        std::u16string header;
        // What FileIsCanvasPreset should answer, 1 or 0.
        int isPreset;
        // The result expected of LoadPreset; the lenient reader's result is derived from isPreset
        // instead, as it reports a wrong header with another code.
        int strict;
    } cases[] = {
        {Header(), 1, kErrNone},
        {Header() + u"  \t", 1, kErrNone},
        {u" " + Header(), 1, kErrNone},
        {lower, 1, kErrNone},
        {u"SOMETHING ELSE", 0, kErrBadParam},
    };
    for (const Case& c : cases) {
        // One stream serves all three readers in turn, so none may depend on where the one before
        // it stopped.
        auto stream = StreamOf(MinimalFile(c.header));
        EXPECT_EQ(CPV3CanvasPreset::FileIsCanvasPreset(stream.get()), c.isPreset);
        CPV3CanvasPreset preset;
        EXPECT_EQ(preset.LoadPreset(stream.get()), c.strict);
        CPV3CanvasPreset lenient;
        EXPECT_EQ(lenient.InitialiseFromPresetFile(stream.get(), gCString()), c.isPreset ? kErrNone : kErrFileReadWrite);
    }
}

TEST_F(CanvasPresetTest, MissingGrainFailsStrictButLenientKeepsSettings)
{
    Bytes bytes = HeaderLine(Header());
    // Two plain settings and no grain, so nothing but the missing image can make the strict reader
    // fail.
    Record(bytes, CPV3CanvasPreset::kOpacity, ValueBytes<int32_t>(77));
    Record(bytes, CPV3CanvasPreset::kShine, ValueBytes<float>(0.9f));
    auto stream = StreamOf(bytes);
    CPV3CanvasPreset strict;
    EXPECT_EQ(strict.LoadPreset(stream.get()), kErrCreateObject);
    CPV3CanvasPreset lenient;
    // The same bytes are accepted here with the grain left null, so a caller of the lenient reader
    // has to check GrainImage() before using it.
    ASSERT_EQ(lenient.InitialiseFromPresetFile(stream.get(), gCString()), kErrNone);
    EXPECT_EQ(lenient.GrainImage(), nullptr);
    EXPECT_EQ(lenient.CanvasInfo()->m_nPaperOpacity, 77);
    EXPECT_EQ(lenient.CanvasInfo()->m_rShine, 0.9f);
}

TEST_F(CanvasPresetTest, DamagedRecordsAreRefused)
{
    struct Case {
        const char* what;
        uint32_t tag;
        // Written as it stands, whatever the payload's size. The value -12 matters because it
        // cancels the 12-byte head, so a reader that simply added it would stay on the same record
        // for ever; INT64_MAX would overflow when added to a position.
        int64_t storedLength;
        Bytes payload;
        int expected;
    } cases[] = {
        {"length 0", CPV3CanvasPreset::kOpacity, 0, {}, kErrInvalidFile},
        {"negative length", CPV3CanvasPreset::kOpacity, -12, ValueBytes<int32_t>(1), kErrInvalidFile},
        {"past the end", CPV3CanvasPreset::kOpacity, 400, ValueBytes<int32_t>(1), kErrInvalidFile},
        {"huge length", CPV3CanvasPreset::kGrain, INT64_MAX, ValueBytes<int32_t>(1), kErrInvalidFile},
        {"truncated value", CPV3CanvasPreset::kColour, 2, {1, 2}, kErrInvalidFile},
        {"truncated string", CPV3CanvasPreset::kPresetPath, 3, {'a', 0, 'b'}, kErrNone},
        {"unknown tag", 99, 3, {1, 2, 3}, kErrNone},
        {"reserved holds any bytes", CPV3CanvasPreset::kReserved, 4, {0xFF, 0xFF, 0xC0, 0x7F}, kErrNone},
    };
    for (const Case& c : cases) {
        // Starts from a file that loads, so a failure can come from the added record alone.
        Bytes bytes = MinimalFile(Header());
        Record(bytes, c.tag, c.storedLength, c.payload);
        // A good record behind the doubtful one. Opacity 9 at the end proves that the reader
        // stepped over an unknown, reserved or odd-sized record by its stored length and found the
        // next one.
        Record(bytes, CPV3CanvasPreset::kOpacity, ValueBytes<int32_t>(9));
        auto stream = StreamOf(bytes);
        CPV3CanvasPreset preset;
        EXPECT_EQ(preset.LoadPreset(stream.get()), c.expected) << c.what;
        if (c.expected == kErrNone) {
            EXPECT_EQ(preset.CanvasInfo()->m_nPaperOpacity, 9) << c.what;
        }
    }
}

TEST_F(CanvasPresetTest, GrainThatDoesNotDecodeIsIgnored)
{
    Bytes bytes = HeaderLine(Header());
    // The record itself is well formed, with a true length, but its content merely begins like a
    // PNG. The image is dropped and the load ends as if no grain had been given: kErrCreateObject,
    // not kErrInvalidFile.
    Record(bytes, CPV3CanvasPreset::kGrain, Bytes{0x89, 'P', 'N', 'G', 1, 2, 3, 4});
    auto stream = StreamOf(bytes);
    CPV3CanvasPreset preset;
    EXPECT_EQ(preset.LoadPreset(stream.get()), kErrCreateObject);
    EXPECT_EQ(preset.GrainImage(), nullptr);
}

TEST_F(CanvasPresetTest, GrainByNameNeverReadsAPath)
{
    // An image file on the disk, named by its full path in an older
    // record: a preset from outside must not pull it in.
    auto image = Ramp<CImage8>(4, 4, 1);
    // The file on disk is a real image that would decode, so the null grain at the end means the
    // path was not followed.
    const Bytes png = PngOf(image.get());
    const std::string path = m_Folders / "secret.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);

    Bytes bytes = HeaderLine(Header());
    gCMemFile name;
    // The string record is made by the library's own writer, so it is refused for its content and
    // not for a faulty layout.
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&name, CPV3CanvasPreset::kGrainName, Text(path)), kErrNone);
    bytes.insert(bytes.end(), name.Data(), name.Data() + name.Length());
    auto stream = StreamOf(bytes);
    CPV3CanvasPreset preset;
    EXPECT_EQ(preset.LoadPreset(stream.get()), kErrCreateObject);
    EXPECT_EQ(preset.GrainImage(), nullptr);
}

TEST_F(CanvasPresetTest, InitialiseFromCanvasInfoCopiesTheImages)
{
    CPV3CanvasPreset preset;
    FillPreset(preset);
    ASSERT_NE(preset.GrainImage(), nullptr);
    ASSERT_NE(preset.PatternImage(), nullptr);
    EXPECT_NE(preset.GrainImage(), m_pGrain.get());
    EXPECT_NE(preset.PatternImage(), m_pPattern.get());
    // Taken while the caller's images still exist; after the reset these lists are all there is to
    // compare with.
    const auto grain = PixelsOf(m_pGrain.get());
    const auto pattern = PixelsOf(m_pPattern.get());
    EXPECT_EQ(PixelsOf(preset.GrainImage()), grain);
    EXPECT_EQ(PixelsOf(preset.PatternImage()), pattern);
    // The caller's images may go; the preset keeps its own.
    m_pGrain.reset();
    m_pPattern.reset();
    // Had the preset kept the caller's pointers, this would read freed memory.
    EXPECT_EQ(PixelsOf(preset.GrainImage()), grain);
    EXPECT_EQ(PixelsOf(preset.PatternImage()), pattern);

    CPV3CanvasPreset copy;
    ASSERT_EQ(copy.InitialiseFromPreset(&preset), kErrNone);
    // A copy of a preset gets its own images too, so either of the two can be destroyed first.
    EXPECT_NE(copy.GrainImage(), preset.GrainImage());
    ExpectSameSettings(preset, copy);
    EXPECT_EQ(copy.InitialiseFromPreset(nullptr), kErrBadParam);
    EXPECT_EQ(copy.InitialiseFromCanvasInfo(nullptr, nullptr), kErrBadParam);
}

TEST_F(CanvasPresetTest, MissingFilesAndStreams)
{
    CPV3CanvasPreset preset;
    gCFRef missing(Text(m_Folders / "none.pvcp"));
    EXPECT_EQ(preset.InitialiseFromPresetFile(&missing), kErrBadParam);
    // The cast picks the overload, as a bare null would fit both the file reference and the
    // stream.
    EXPECT_EQ(preset.InitialiseFromPresetFile(static_cast<gCFRef*>(nullptr)), kErrBadParam);
    // Any error will do here; the exact code for a file that cannot be opened is left open.
    EXPECT_NE(preset.LoadPreset(&missing), kErrNone);
    EXPECT_EQ(preset.LoadPreset(static_cast<gCStream*>(nullptr)), kErrBadParam);
    EXPECT_EQ(CPV3CanvasPreset::FileIsCanvasPreset(nullptr), 0);
    gCMemFile stream;
    // The canvas settings are required, even when the coloured paper is given.
    EXPECT_EQ(CPV3CanvasPreset::WritePersistencyData(&stream, nullptr, preset.ColouredPaperInfo()), kErrBadParam);
}
