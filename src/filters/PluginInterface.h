#pragma once
// The filter plug-in interface as this host serves it: the records a plug-in
// receives, the procedures it may call back and the table through which a
// plug-in file offers its property lists. Host and plug-ins are built from
// this one header, so the layouts are ours; the names, codes and meanings
// are those of the published filter plug-in interface.
//
// A plug-in is a shared object ("*.so") in a plug-in folder. It exports the
// data symbol "PluginPiPLTable" (a PIPLTable) and, for each filter, the
// function named by that filter's 'mach' property.
#include <cstddef>
#include <cstdint>

extern "C" {

typedef int16_t OSErr;
typedef int32_t SPErr;
typedef int32_t Fixed; // 16.16

// Selectors the host calls the entry point with.
enum : int16_t {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5,
};

// Results.
enum : int32_t {
    noErr = 0,
    userCanceledErr = -128,
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    paramErr = -50,
    readErr = -19,
    writErr = -20,
    dskFulErr = -34,
    ioErr = -36,
    eofErr = -39,
    fnfErr = -43,
    fLckdErr = -45,
    vLckdErr = -46,
    openErr = -23,
    errPlugInHostInsufficient = -30900,
    errNotImplemented = -40, // resource and property procedures the host does not keep
    kSPOutOfMemoryError = -148,
};

// Four-character answers of the suites.
constexpr SPErr kSPBadParameterError = 0x5061726D;   // 'Parm'
constexpr SPErr kSPUnimplementedError = 0x21494D50;  // '!IMP'
constexpr SPErr kSPSuiteNotFoundError = 0x53214664;  // 'S!Fd'
constexpr SPErr kSPHostMissingError = 0x66626172;    // 'fbar': no filter is running
constexpr SPErr kSPBufferTooSmallError = 0x42554646; // 'BUFF'

// Image modes and filter cases.
enum : int16_t { plugInModeGrayScale = 1, plugInModeRGBColor = 3 };
enum : int16_t {
    filterCaseFlatImageNoSelection = 1,
    filterCaseFlatImageWithSelection = 2,
    filterCaseEditableTransparencyNoSelection = 4,
    filterCaseEditableTransparencyWithSelection = 5,
};

struct Point16 {
    int16_t v, h;
};
struct Rect16 {
    int16_t top, left, bottom, right;
};
struct VPoint {
    int32_t v, h;
};
struct VRect {
    int32_t top, left, bottom, right;
};
struct RGBColor16 {
    uint16_t red, green, blue;
};

// A movable block: the first word is the address of its bytes, so a plug-in
// may read *handle as the published interface allows.
struct PIHandleBlock;
typedef PIHandleBlock* Handle;

struct FilterRecord;
typedef void (*PluginEntryProc)(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

typedef int16_t (*TestAbortProc)();
typedef void (*ProgressProc)(int32_t done, int32_t total);
typedef void (*HostProc)(int16_t selector, intptr_t* data);
typedef int16_t (*ProcessEventProc)(void* event);
typedef OSErr (*AdvanceStateProc)();
typedef OSErr (*GetPropertyProc)(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple, Handle* complex);

// Pixels for display: a planar or interleaved 8-bit map.
struct PSPixelMask {
    PSPixelMask* next;
    void* maskData;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t maskDescription; // 4: inverted (0 opaque)
};
struct PSPixelOverlay {
    PSPixelOverlay* next;
    void* data;
    int32_t rowBytes;
    int32_t colBytes;
    uint8_t r, g, b, opacity;
    int32_t overlayAlgorithm; // 1: the value is the colour's weight
};
struct PSPixelMap {
    int32_t version;
    VRect bounds;
    int32_t imageMode;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t planeBytes;
    void* baseAddr;
    PSPixelMask* mat;
    PSPixelMask* masks;
    int32_t maskPhaseRow, maskPhaseCol;
    PSPixelOverlay* pixelOverlays; // version 2 and later
    uint32_t colorManagementOptions;
};
typedef OSErr (*DisplayPixelsProc)(const PSPixelMap* source, const VRect* srcRect, int32_t dstRow, int32_t dstCol,
                                   void* platformContext);

struct ColorServicesInfo {
    int32_t infoSize; // above 55
    int16_t selector; // 0 choose, 1 convert, 2 sample point, 3 get foreground and background
    int16_t sourceSpace, resultSpace;
    uint8_t resultGamutInfoValid;
    uint8_t resultInGamut;
    void* reservedSourceSpaceInfo;
    void* reservedResultSpaceInfo;
    int16_t colorComponents[4];
    void* reserved;
    void* selectorParameter;
};
typedef OSErr (*ColorServicesProc)(ColorServicesInfo* info);

// Callback tables: a version and a count, then the procedures.
struct BufferProcs {
    int16_t bufferProcsVersion, numBufferProcs;
    OSErr (*allocateProc)(int32_t size, void** buffer);
    void* (*lockProc)(void* buffer, uint8_t moveHigh);
    void (*unlockProc)(void* buffer);
    void (*freeProc)(void* buffer);
    int32_t (*spaceProc)();
};
struct ResourceProcs {
    int16_t resourceProcsVersion, numResourceProcs;
    int16_t (*countProc)(uint32_t type);
    Handle (*getProc)(uint32_t type, int16_t index);
    void (*deleteProc)(uint32_t type, int16_t index);
    OSErr (*addProc)(uint32_t type, Handle data);
};
struct HandleProcs {
    int16_t handleProcsVersion, numHandleProcs;
    Handle (*newProc)(int32_t size);
    void (*disposeProc)(Handle h);
    int32_t (*getSizeProc)(Handle h);
    OSErr (*setSizeProc)(Handle h, int32_t size);
    char* (*lockProc)(Handle h, uint8_t moveHigh);
    void (*unlockProc)(Handle h);
    void (*recoverSpaceProc)(int32_t size);
    void (*disposeRegularHandleProc)(Handle h);
};
struct ImageServicesProcs {
    int16_t imageServicesProcsVersion, numImageServicesProcs;
    void* interpolate[6];
};
struct PropertyProcs {
    int16_t propertyProcsVersion, numPropertyProcs;
    GetPropertyProc getPropertyProc;
    OSErr (*setPropertyProc)(uint32_t signature, uint32_t key, int32_t index, intptr_t simple, Handle complex);
};

// Channels and ports.
struct PixelMemoryDesc {
    void* data;
    int32_t rowBits;
    int32_t colBits;
    int32_t bitOffset;
    int32_t depth;
};
struct PSScaling {
    VRect sourceRect;
    VRect destinationRect;
};
typedef struct ReadChannelDesc* PIChannelPort;
struct ReadChannelDesc {
    int32_t minVersion, maxVersion;
    ReadChannelDesc* next;
    PIChannelPort port;
    VRect bounds;
    int32_t depth;
    VPoint tileSize, tileOrigin;
    uint8_t target, shown;
    int16_t channelType; // 0 unspecified, 1 red, 2 green, 3 blue, 19 selection
    void* contextInfo;
    const char* name;
    PIChannelPort writePort;
    const char16_t* unicodeName;
};
struct ChannelPortProcs {
    int16_t channelPortProcsVersion, numChannelPortProcs;
    OSErr (*readPixelsProc)(PIChannelPort port, const PSScaling* scaling, const VRect* writeRect,
                            const PixelMemoryDesc* destination, VRect* wroteRect);
    OSErr (*writeBasePixelsProc)(PIChannelPort port, const VRect* writeRect, const PixelMemoryDesc* source);
    OSErr (*readPortForWritePortProc)(PIChannelPort* readPort, PIChannelPort writePort);
};
struct ReadLayerDesc {
    int32_t version;
    ReadLayerDesc* next;
    ReadChannelDesc* compositeChannelsList;
    ReadChannelDesc* transparency;
    ReadChannelDesc* layerMask;
    int32_t layerIndex;
    int32_t isPixelLayer;
    const char16_t* unicodeName;
    const char* name;
};
struct ReadImageDocumentDesc {
    int32_t minVersion, maxVersion;
    int32_t imageMode;
    int32_t depth;
    VRect bounds;
    Fixed hResolution, vResolution;
    ReadChannelDesc* targetCompositeChannels;
    ReadChannelDesc* targetTransparency;
    ReadChannelDesc* selection;
    ReadChannelDesc* mergedCompositeChannels;
    ReadChannelDesc* mergedTransparency;
    ReadLayerDesc* layersDescriptor;
};

struct BigDocumentStruct {
    int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;
    VRect filterRect32;
    VRect inRect32, outRect32, maskRect32;
    VPoint floatCoord32, wholeSize32;
};

// The basic suite: further suites by name and version, and memory.
struct SPBasicSuite {
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
    int32_t (*IsEqual)(const char* a, const char* b);
    SPErr (*AllocateBlock)(size_t size, void** block);
    SPErr (*FreeBlock)(void* block);
    SPErr (*ReallocateBlock)(void* block, size_t size, void** newBlock);
    SPErr (*Undefined)();
};

// "Photoshop Buffer Suite for Plug-ins", version 1.
struct PSBufferSuite1 {
    char* (*New)(uint32_t* requestedSize, uint32_t minimumSize);
    void (*Dispose)(char** buffer);
    uint32_t (*GetSize)(char* buffer);
    uint32_t (*GetSpace)();
};
// "Photoshop Handle Suite for Plug-ins", version 2.
struct PSHandleSuite2 {
    Handle (*New)(int32_t size);
    void (*Dispose)(Handle h);
    void (*DisposeRegularHandle)(Handle h);
    void (*SetLock)(Handle h, uint8_t lock, char** address, uint8_t* oldLock);
    int32_t (*GetSize)(Handle h);
    OSErr (*SetSize)(Handle h, int32_t size);
    void (*RecoverSpace)(int32_t size);
};

// "Photoshop ChannelPorts Suite for Plug-ins", version 3.
typedef SPErr (*PIChannelOperationProc)(PIChannelPort source, PIChannelPort destination, PIChannelPort mask,
                                        void* parameters, const VRect* rect, intptr_t refCon);
struct PSChannelPortsSuite1 {
    SPErr (*CountLevels)(PIChannelPort port, int32_t* count);
    SPErr (*GetDepth)(PIChannelPort port, int32_t level, int32_t* depth);
    SPErr (*GetDataBounds)(PIChannelPort port, int32_t level, VRect* bounds);
    SPErr (*GetWriteLimit)(PIChannelPort port, int32_t level, VRect* limit);
    SPErr (*GetTilingGrid)(PIChannelPort port, int32_t level, VPoint* origin, VPoint* size);
    SPErr (*GetSupportRect)(PIChannelPort port, int32_t level, const VRect* rect, int32_t* supportLevel,
                            VRect* supportRect);
    SPErr (*GetDependentRect)(PIChannelPort port, int32_t sourceLevel, const VRect* rect, int32_t level,
                              VRect* dependentRect);
    SPErr (*CanRead)(PIChannelPort port, uint8_t* canRead);
    SPErr (*CanWrite)(PIChannelPort port, uint8_t* canWrite);
    SPErr (*ReadPixelsFromLevel)(PIChannelPort port, int32_t level, const VRect* rect,
                                 const PixelMemoryDesc* destination);
    SPErr (*WritePixelsToBaseLevel)(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* source);
    SPErr (*ReadScaledPixels)(PIChannelPort port, const VRect* rect, const PSScaling* scaling,
                              const PixelMemoryDesc* destination);
    SPErr (*FindSourceForScaledRead)(PIChannelPort port, const VRect* rect, const PSScaling* scaling,
                                     int32_t level, int32_t* sourceLevel, VRect* sourceRect, VRect* area);
    SPErr (*New)(PIChannelPort* port, const VRect* rect, int32_t depth);
    SPErr (*Dispose)(PIChannelPort* port);
    SPErr (*SupportsOperation)(const char* name, uint8_t* supported);
    SPErr (*ApplyOperation)(const char* name, PIChannelPort source, PIChannelPort destination, PIChannelPort mask,
                            void* parameters, const VRect* rect);
    SPErr (*AddOperation)(const char* name, PIChannelOperationProc proc, intptr_t refCon);
    SPErr (*RemoveOperation)(const char* name, intptr_t* refCon);
    SPErr (*NewCopyOnWrite)(PIChannelPort* port, PIChannelPort source);
    SPErr (*Freeze)(PIChannelPort port);
    SPErr (*Restore)(PIChannelPort port);
};

// "Photoshop ColorSpace Suite for Plug-ins", version 1. A colour is opaque.
typedef struct PSColorRecord* ColorID;
struct PSColorSpaceSuite1 {
    SPErr (*Make)(ColorID* colour);
    SPErr (*Delete)(ColorID* colour);
    SPErr (*StuffComponents)(ColorID colour, int16_t space, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3);
    SPErr (*ExtractComponents)(ColorID colour, int16_t space, uint8_t* c0, uint8_t* c1, uint8_t* c2, uint8_t* c3,
                               uint8_t* gamut);
    SPErr (*StuffXYZ)(ColorID colour, const void* xyz);
    SPErr (*ExtractXYZ)(ColorID colour, void* xyz);
    SPErr (*Convert8)(int16_t from, int16_t to, void* colours, int16_t count);
    SPErr (*Convert16)(int16_t from, int16_t to, void* colours, int16_t count);
    SPErr (*GetNativeSpace)(ColorID colour, int16_t* space);
    SPErr (*IsBookColor)(ColorID colour, uint8_t* isBook);
    SPErr (*ExtractColorName)(ColorID colour, void** name);
    SPErr (*PickColor)(ColorID* colour, void* prompt);
    SPErr (*Convert8to16)(void* in, void* out, int16_t count);
    SPErr (*Convert16to8)(void* in, void* out, int16_t count);
    SPErr (*ConvertToMonitorRGB)(int16_t space, const void* in, void* out, int32_t count);
    SPErr (*Convert32to8)(void* in, void* out, int16_t count);
};

// "AS ZString Suite", version 1: counted strings of UTF-16 units.
typedef struct PSZString* ASZString;
struct ASZStringSuite1 {
    SPErr (*MakeFromUnicode)(const char16_t* text, size_t units, ASZString* out);
    SPErr (*MakeFromCString)(const char* text, size_t bytes, ASZString* out);
    SPErr (*MakeFromPascalString)(const uint8_t* text, size_t bytes, ASZString* out);
    SPErr (*MakeRomanizationOfInteger)(int32_t value, ASZString* out);
    SPErr (*MakeRomanizationOfFixed)(Fixed value, int16_t places, uint8_t trim, uint8_t separators, ASZString* out);
    SPErr (*MakeRomanizationOfDouble)(double value, ASZString* out);
    ASZString (*GetEmpty)();
    SPErr (*Copy)(ASZString source, ASZString* out);
    SPErr (*Replace)(ASZString target, uint32_t index, ASZString with);
    SPErr (*TrimEllipsis)(ASZString s);
    SPErr (*TrimSpaces)(ASZString s);
    SPErr (*RemoveAccelerators)(ASZString s);
    SPErr (*AddRef)(ASZString s);
    SPErr (*Release)(ASZString s);
    uint8_t (*IsAllWhiteSpace)(ASZString s);
    uint8_t (*IsEmpty)(ASZString s);
    uint8_t (*WillReplace)(ASZString s, uint32_t index);
    uint32_t (*LengthAsUnicodeCString)(ASZString s);
    SPErr (*AsUnicodeCString)(ASZString s, char16_t* buffer, uint32_t units, uint8_t checkForBuffer);
    uint32_t (*LengthAsCString)(ASZString s);
    SPErr (*AsCString)(ASZString s, char* buffer, uint32_t bytes, uint8_t checkForBuffer);
    uint32_t (*LengthAsPascalString)(ASZString s);
    SPErr (*AsPascalString)(ASZString s, uint8_t* buffer, uint32_t bytes, uint8_t checkForBuffer);
};
// "AS ZString Dictionary Suite", version 1.
struct ASZStringDictionarySuite1 {
    SPErr (*AddTags)(void* plugin, const char* const* tags, int32_t count);
    SPErr (*AddTagsFromResource)(void* plugin, int32_t id);
    SPErr (*MakeFromTag)(void* plugin, const char* tag, ASZString* out);
};

// Scripting parameters: the host records and plays none, so every procedure
// answers 0 and every open gives no descriptor.
typedef void* PIWriteDescriptor;
typedef void* PIReadDescriptor;
typedef OSErr (*PIDescriptorProc)();
struct WriteDescriptorProcs {
    int16_t writeDescriptorProcsVersion, numWriteDescriptorProcs;
    PIWriteDescriptor (*openWriteDescriptorProc)();
    OSErr (*closeWriteDescriptorProc)(PIWriteDescriptor descriptor, Handle* out);
    PIDescriptorProc put[14];
};
struct ReadDescriptorProcs {
    int16_t readDescriptorProcsVersion, numReadDescriptorProcs;
    PIReadDescriptor (*openReadDescriptorProc)(Handle descriptor, const uint32_t* keys);
    OSErr (*closeReadDescriptorProc)(PIReadDescriptor descriptor);
    PIDescriptorProc get[16];
};
struct PIDescriptorParameters {
    int16_t descriptorParametersVersion;
    int16_t playInfo;
    int16_t recordInfo;
    Handle descriptor;
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
};

// The record a filter works through, one per run.
struct FilterRecord {
    uint32_t serialNumber;
    TestAbortProc abortProc;
    ProgressProc progressProc;
    Handle parameters; // the plug-in's own, kept between runs of one filter

    Point16 imageSize;
    int16_t planes;
    Rect16 filterRect;
    RGBColor16 background, foreground;
    int32_t maxSpace;
    int32_t bufferSpace;

    // What the plug-in asks for before each continue call.
    Rect16 inRect;
    int16_t inLoPlane, inHiPlane;
    Rect16 outRect;
    int16_t outLoPlane, outHiPlane;
    // What the host hands over for it.
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;

    uint8_t isFloating, haveMask, autoMask;
    Rect16 maskRect;
    void* maskData;
    int32_t maskRowBytes;

    uint8_t backColor[4], foreColor[4];
    uint32_t hostSig;
    HostProc hostProc;
    int16_t imageMode;
    Fixed imageHRes, imageVRes;
    Point16 floatCoord, wholeSize;
    void* platformData;
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    ProcessEventProc processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;
    ImageServicesProcs* imageServicesProcs;
    PropertyProcs* propertyProcs;
    ChannelPortProcs* channelPortProcs;
    AdvanceStateProc advanceState;
    ColorServicesProc colorServices;
    GetPropertyProc getPropertyObsolete;

    int16_t inLayerPlanes, inTransparencyMask, inLayerMasks, inInvertedLayerMasks, inNonLayerPlanes;
    int16_t outLayerPlanes, outTransparencyMask, outLayerMasks, outInvertedLayerMasks, outNonLayerPlanes;
    int16_t absLayerPlanes, absTransparencyMask, absLayerMasks, absInvertedLayerMasks, absNonLayerPlanes;
    int16_t inColumnBytes, inPlaneBytes, outColumnBytes, outPlaneBytes;
    Point16 inTileSize, absTileSize, outTileSize, maskTileSize;

    uint8_t* errorString; // a plug-in may point it at a length-prefixed text
    PIDescriptorParameters* descriptorParameters;
    ReadImageDocumentDesc* documentInfo;
    SPBasicSuite* sSPBasic;
    void* plugInRef;
    int32_t depth;
    int16_t filterCase;
    int16_t samplingSupport; // 1: integral sampling
    Fixed inputRate, maskRate;
    BigDocumentStruct* bigDocumentData;
};

// What a plug-in file exports as "PluginPiPLTable": its property lists, each
// in the published big-endian form (version, count, then properties of
// vendor, key, id, length and data padded to 4 bytes).
struct PIPLBlock {
    const uint8_t* bytes;
    uint32_t length;
};
struct PIPLTable {
    uint32_t count;
    const PIPLBlock* blocks;
};

} // extern "C"
