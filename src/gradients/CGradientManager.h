#pragma once
#include <cstdint>
#include <memory>

#include "app/CBackboneParts.h"
#include "app/CColourHi.h"
#include "base/gCArray.h"
#include "base/gCDictionary.h"
#include "base/gCString.h"
#include "tools/IFillRamp.h"

class CImage;
class CImNav;
class CPV3ResourceCollection;
class gCFile;
class gCFRef;
class gCStream;
struct SGradientLanes;

// The keeper of gradients: the current gradient (the one the fill lays down
// and the gradient panes show), a global set kept in the preferences, a
// local set read from paintings, and the library of gradient files.
class CGradientManager : public CBackboneModule {
public:
    // The part both kinds of point share.
    struct CPVGradientPointBase {
        float m_rPosition = 0;
        float m_rMidpoint = 0.5f;
        uint32_t m_nUniqueID = 0;
        int32_t m_nArrayType = 0;
    };

    // A colour point: its own colour, or one of the colour state's colours,
    // read at every evaluation.
    struct CPVGradientPoint : CPVGradientPointBase {
        enum EColourType : int32_t { kOwnColour = 0, kMainColour = 1, kSecondaryColour = 2 };
        int32_t m_nColourType = kMainColour;
        float m_aColour[3] = {0, 0, 0};

        CPVGradientPoint() { m_nArrayType = 0; }
        // The colour in effect, channels as they stand.
        void ActualColour(float aRGB[3]) const;
        int SaveData(gCStream& stream) const;
        int LoadData(gCStream& stream, int64_t nLength);
        int ParseLoadBlock(gCStream& stream, uint32_t nTag, int64_t nLength);
        static int32_t CompareProc(const CPVGradientPoint& a, const CPVGradientPoint& b, void* pContext);
    };

    struct CPVAlphaPoint : CPVGradientPointBase {
        float m_rOpacity = 1;

        CPVAlphaPoint() { m_nArrayType = 1; }
        int SaveData(gCStream& stream) const;
        int LoadData(gCStream& stream, int64_t nLength);
        int ParseLoadBlock(gCStream& stream, uint32_t nTag, int64_t nLength);
        static int32_t CompareProc(const CPVAlphaPoint& a, const CPVAlphaPoint& b, void* pContext);
    };

    // Red, green, blue and alpha, each 0..1.
    using SColour = SFillColour;

    class CPVGradient {
    public:
        CPVGradient();
        CPVGradient(const CPVGradient& other);
        CPVGradient& operator=(const CPVGradient& other);

        void Reset();
        void SetUniqueIDs();

        CPVGradientPoint* ColourPointWithID(uint32_t nID);
        CPVAlphaPoint* AlphaPointWithID(uint32_t nID);
        // The colour point with the id, else the alpha point, else null.
        CPVGradientPointBase* PointWithID(uint32_t nID);
        int ColourPointIndexWithID(uint32_t nID) const;
        int AlphaPointIndexWithID(uint32_t nID) const;
        // 2 for an id no point of the list has; else the point keeps every
        // field but its position (clamped to 0..1) and takes its sorted place.
        int MoveGradientPointWithID(uint32_t nID, float rPosition);
        int MoveAlphaPointWithID(uint32_t nID, float rPosition);
        int DeleteGradientPointWithID(uint32_t nID);
        int DeleteAlphaPointWithID(uint32_t nID);

        // The colour at a position (reversed when fReverse is not 0). Reads
        // only, allocates nothing: the fill calls it from several threads.
        SColour PointAt(float rPosition, int fReverse) const;
        // The colours at n positions, the same bits as PointAt gives for
        // each, a vector of positions at a time. The gradient is laid out
        // for each call; rows that follow one another take LayOutLanes once
        // and GradientLanes' rows.
        void PointsAt(const float* pPositions, int32_t n, int fReverse, SColour* pOut) const;
        // The gradient laid out for rows of positions (GradientLanes), with
        // the colour state as it stands; the lanes' storage is reused.
        void LayOutLanes(SGradientLanes& lanes) const;
        // Draws the gradient over a grey checkerboard into the navigator's
        // locked area: 0; 8 without a lock or for a run-length image; 5 for
        // an empty area or when the samples cannot be had.
        int RenderProxy(CImNav& nav, int fReverse, int fHorizontal, int fKeepAlpha) const;

        // --- The gradient block (the payload wherever a gradient is kept) ---
        int SaveGradient(gCStream& stream) const;
        // Reads a block of nLength bytes at the position and leaves the
        // position after it: 0; 16 when fewer bytes remain; 17 for point
        // counts that do not match the points or for a child whose length is
        // negative or runs past the block (the gradient keeps what was read).
        int LoadGradient(gCStream& stream, int64_t nLength);
        // The block's size in bytes.
        int64_t BlockSize() const;

        // --- The gradient file ---
        int ExportToPVGrad(gCStream* pStream) const;
        int InitialiseFromPVGrad(gCStream& stream);
        static int IsPVGrad(gCStream* pStream);
        static int GetPreviewFromPVGrad(gCStream* pStream, CImage* pImage);

        gCString m_Name;
        float m_rSmooth = 1;
        gCDictionary<CPVGradientPoint> m_aColourPoints;
        gCDictionary<CPVAlphaPoint> m_aAlphaPoints;

        // Shared by all gradients: whoever makes a point takes the value and
        // increments it.
        static inline uint32_t m_nUniqueIDSeed = 0;
    };

    // Where colour points of colour types 1 and 2 read the main and the
    // secondary colour: by default the backbone's current colour.
    using ColourStateProc = const CColourHi& (*)();
    static void SetColourStateProc(ColourStateProc pProc);
    static const CColourHi& ColourState();

    // The largest set and gradient a set record may hold; writers and
    // imports keep to them too, so what is written can be read back.
    static constexpr uint32_t kMaxSetCount = 100000;
    static constexpr int64_t kMaxSetBytes = 1000000;
    static constexpr int64_t kMaxGradientBytes = 10000;

    static constexpr uint32_t kTagSet = 0xff004380u;
    static constexpr uint32_t kTagSetGradient = 0xff004382u;
    static constexpr uint32_t kTagCurrent = 0xff004383u;
    static constexpr int kIdCurrentGradient = int(0xff00119d);
    static constexpr int kIdGradientChanged = int(0xff00119c);
    static constexpr int kIdWritePreferences = int(0xff001118);
    static constexpr uint32_t kFileLocation = 0xff00411au;
    static constexpr uint32_t kPersistenceID = 0xff003708u;
    enum EWhich { kLocal = 0, kGlobal = 1 };

    CGradientManager();
    ~CGradientManager() override;

    int Initialise();
    static int IsObjectValid(gCFile* pFile, gCFRef* pRef);
    int ProcessData(int id, const void* data, int64_t size, int set) override;

    int SaveGradients(gCStream& stream, int nWhich) const;
    int SaveCurrentGradient(gCStream& stream) const;
    int LoadGradients(gCStream& stream, int64_t nLength, int nWhich);
    int LoadCurrentGradient(gCStream& stream, int64_t nLength);
    int SetLocalGradient(const gCArray<CPVGradient>& aGradients, int fAppend);
    int SetGlobalGradient(const gCArray<CPVGradient>& aGradients, int fAppend);
    void Reset();
    // Reads a Photoshop gradient file (or one chosen in an open dialog) into
    // the array, or, without one, into the global set with its first
    // gradient made current.
    int ImportGradient(gCFRef* pRef, gCArray<CPVGradient>* pArray);
    static int ReadGradient(gCStream& stream, gCArray<CPVGradient>& aGradients);

    const CPVGradient& CurrentGradient() const { return m_Current; }
    const gCArray<CPVGradient>& LocalGradients() const { return m_aLocal; }
    const gCArray<CPVGradient>& GlobalGradients() const { return m_aGlobal; }
    CPV3ResourceCollection* Collection() const { return m_pCollection.get(); }

private:
    gCArray<CPVGradient>& Set(int nWhich) { return nWhich == kGlobal ? m_aGlobal : m_aLocal; }
    const gCArray<CPVGradient>& Set(int nWhich) const { return nWhich == kGlobal ? m_aGlobal : m_aLocal; }
    int SetCurrentGradient(const CPVGradient& gradient);

    CPVGradient m_Current;
    gCArray<CPVGradient> m_aLocal;
    gCArray<CPVGradient> m_aGlobal;
    std::unique_ptr<CPV3ResourceCollection> m_pCollection;
};
