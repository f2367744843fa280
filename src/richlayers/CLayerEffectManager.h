#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "base/CMutex.h"
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerEffects.h"
#include "framework/gCCmdTarget.h"
#include "raster/CGaussianPyramid.h"
#include "raster/CImage8.h"
#include "richlayers/CLayerEffectMap.h"

class CCanvas;
class CImageBase;
class CImNavBase;
class CLayer;
class CStrokeTool;
class gCStream;

// The six effects of one paint, text or sticker layer, in a fixed order: 0
// drop shadow, 1 inner shadow, 2 outer glow, 3 inner glow, 4 emboss, 5
// stroke. Each is drawn from a 16-bit map of the layer's size, computed from
// the layer's paint coverage, and composited with the paint wherever the
// layer is drawn (render, merge, flatten). The manager keeps the settings,
// answers the effect messages of panes, scripts and peers, keeps the state
// of an effect edit for undo, and reads and writes the effect record.
//
// Map values: kinds 0 to 3 the effect's alpha 0..255 with its opacity in;
// the emboss its intensity in bits 0..7, bit 12 set on the shaded side, the
// opacity in; the stroke its intensity in bits 0..7, bit 14 where the paint
// is partly covering, bit 15 on the outer side of the paint's edge, the
// opacity not in.
class CLayerEffectManager : public gCCmdTarget, public CLayerEffects {
public:
    enum EKind : int32_t { kDropShadow, kInnerShadow, kOuterGlow, kInnerGlow, kEmboss, kStroke, kKinds };
    // Data ids: the effect edit and the undo point, then each setting.
    enum EDataID : int32_t {
        kDataPreserve = int32_t(0xff00121e),
        kDataFinalize = int32_t(0xff00121f),
        kDataStoreUndoPoint = int32_t(0xff001220),
        kDataUndoRedo = int32_t(0xff001221),
        kDataVisible = int32_t(0xff001222),
        kDataOpacity = int32_t(0xff001228),
        kDataRadius = int32_t(0xff00122e),
        kDataOffset = int32_t(0xff001234),
        kDataDirection = int32_t(0xff00123a),
        kDataColour = int32_t(0xff001240),
        kDataBlendMode = int32_t(0xff001246),
        kDataUseGlobalDirection = int32_t(0xff00124c),
        kDataEmbossStyle = int32_t(0xff001252),
        kDataEmbossContour = int32_t(0xff001253),
        kDataEmbossDepth = int32_t(0xff001254),
        kDataEmbossSoften = int32_t(0xff001255),
        kDataEmbossLightColour = int32_t(0xff001256),
        kDataEmbossLightBlendMode = int32_t(0xff001257),
        kDataEmbossTexture = int32_t(0xff001258),
        kDataEmbossTextureScale = int32_t(0xff001259),
        kDataEmbossTextureDepth = int32_t(0xff00125b),
        kDataStrokeStyle = int32_t(0xff00125c),
        kDataGlobalDirection = int32_t(0xff00125d),
    };
    // Backbone data: the layer's effects changed in an effect edit
    // ({int32 layer index, int32 global direction changed}), for the peers;
    // and the data ids of a canvas's render request and of a layer change.
    static constexpr int kDataEffectsChanged = int(0xff001292);
    static constexpr int kDataLayerChanged = int(0xff000011);
    // The record: one group, a group per kind, the canvas's light direction.
    enum ETag : uint32_t {
        kTagRecord = 0xff004a00,
        kTagKind = 0xff004a01,
        kTagVisible = 0xff004a11,
        kTagOpacity = 0xff004a12,
        kTagRadius = 0xff004a13,
        kTagOffset = 0xff004a14,
        kTagDirection = 0xff004a15,
        kTagColour = 0xff004a16,
        kTagBlendMode = 0xff004a17,
        kTagUseGlobalDirection = 0xff004a50,
        kTagEmbossStyle = 0xff004a41,
        kTagEmbossContour = 0xff004a42,
        kTagEmbossDepth = 0xff004a43,
        kTagEmbossSoften = 0xff004a44,
        kTagEmbossLightColour = 0xff004a45,
        kTagEmbossLightBlendMode = 0xff004a46,
        kTagEmbossTexture = 0xff004a47,
        kTagEmbossTextureScale = 0xff004a48,
        kTagEmbossTextureOffset = 0xff004a49,
        kTagEmbossTextureDepth = 0xff004a4a,
        kTagStrokeStyle = 0xff004a61,
        kTagGlobalDirection = 0xff004af0,
    };
    static constexpr int32_t kMaxRadius = 500;
    static constexpr int32_t kMaxSoften = 250;
    static constexpr int32_t kMaxBlendMode = 27;
    // The largest side of the canvas's effect working image.
    static constexpr int32_t kMaxWorkingSide = 2000;
    // Map value bits of the emboss and the stroke.
    static constexpr uint16_t kShadedSide = 0x1000;
    static constexpr uint16_t kPartlyCovered = 0x4000;
    static constexpr uint16_t kOutside = 0x8000;

    // The settings of one effect.
    struct CShadowGlowEffectData {
        int32_t m_fVisible = 0;
        float m_rOpacity = 0.75f;
        // Size in pixels, 0..500.
        int32_t m_nRadius = 5;
        // Displacement in pixels, 0..500 (the shadows).
        int32_t m_nOffset = 5;
        // Turns clockwise from straight up (the shadows and the emboss).
        float m_rDirection = 0.375f;
        CPixel m_pxColour{0xFF000000};
        int32_t m_nBlendMode = CLayerBlend::kMultiply;
        // Whether the canvas's light direction takes the place of m_rDirection.
        int32_t m_fUseGlobalDirection = 0;

        // The displacement of a shadow under the light direction, rounded
        // half away from zero: (offset x sin d, -offset x cos d).
        gCPoint CalcOffset(float rGlobalDirection) const;
    };

    // Every setting of the six effects.
    struct SSettings {
        CShadowGlowEffectData m_aEffects[kKinds];
        int32_t m_nEmbossStyle = 0;
        int32_t m_nEmbossContour = 0;
        float m_rEmbossDepth = 0.5f;
        int32_t m_nEmbossSoften = 0;
        CPixel m_pxEmbossLightColour{0xFFFFFFFF};
        int32_t m_nEmbossLightBlendMode = CLayerBlend::kScreen;
        std::unique_ptr<CImage8> m_pEmbossTexture;
        float m_rEmbossTextureScale = 0.5f;
        gCPoint m_ptEmbossTextureOffset;
        float m_rEmbossTextureDepth = 0.5f;
        int32_t m_nStrokeStyle = 1;

        // The settings of a new manager.
        static SSettings Defaults();
    };

    CLayerEffectManager();
    ~CLayerEffectManager() override;
    CLayerEffectManager(const CLayerEffectManager&) = delete;
    CLayerEffectManager& operator=(const CLayerEffectManager&) = delete;

    // The program's layers get managers, and their canvases' effect
    // messages reach them; the undo manager restores effect records.
    static void InstallLayer();

    // --- Life cycle ---
    // Every setting back to its default; the maps go.
    void SetDefaultEffects();
    void Unload() override;
    void ClearLayerEffectMaps() override;
    void SetCanvas(CCanvas* pCanvas, CLayer* pLayer) override;
    CCanvas* Canvas() const { return m_pCanvas; }
    CLayer* Layer() const { return m_pLayer; }
    const SSettings& Settings() const { return m_Settings; }
    const CShadowGlowEffectData& Effect(int32_t nKind) const { return m_Settings.m_aEffects[nKind]; }
    // The kind's map; null until built.
    CLayerEffectMap* Map(int32_t nKind) const { return m_apMaps[nKind].get(); }
    // Whether the setters changed the kind since the effect edit began.
    int32_t Changed(int32_t nKind) const { return m_afChanged[nKind]; }

    // --- Setters: the value, and 1 to redraw the canvas at once; 0, 6 for
    // a kind the setting does not apply to, or the map rebuild's error ---
    int SetEffectVisible(int32_t nKind, int fVisible, int fRedraw);
    int SetEffectOpacity(int32_t nKind, float rOpacity, int fRedraw);
    int SetEffectRadius(int32_t nKind, int32_t nRadius, int fRedraw);
    int SetEffectOffset(int32_t nKind, int32_t nOffset, int fRedraw);
    int SetEffectDirection(int32_t nKind, float rDirection, int fRedraw);
    int SetEffectColour(int32_t nKind, CPixel pxColour, int fRedraw);
    int SetEffectBlendMode(int32_t nKind, int32_t nMode, int fRedraw);
    int SetEffectUseGlobalDirection(int32_t nKind, int fUse, int fRedraw);
    int SetEffectEmbossStyle(int32_t nStyle, int fRedraw);
    int SetEffectEmbossContour(int32_t nContour, int fRedraw);
    int SetEffectEmbossDepth(float rDepth, int fRedraw);
    int SetEffectEmbossSofen(int32_t nSoften, int fRedraw);
    int SetEffectEmbossLightColour(CPixel pxColour, int fRedraw);
    int SetEffectEmbossLightBlendMode(int32_t nMode, int fRedraw);
    // The manager keeps a copy of the texture (null: none); the caller keeps
    // its own. The pyramid's error is returned with the texture kept.
    int SetEffectEmbossTextureMap(const CImage8* pTexture, int fRedraw);
    int SetEffectEmbossTextureScale(float rScale, int fRedraw);
    int SetEffectEmbossTextureOffset(const gCPoint& offset, int fRedraw);
    int SetEffectEmbossTextureDepth(float rDepth, int fRedraw);
    int SetEffectStrokeStyle(int32_t nStyle, int fRedraw);

    // --- Messages ---
    // A setting message's record: the layer's index, then the value.
    struct SParam {
        int32_t m_nLayer = 0;
        int32_t m_nPad = 0;
        int64_t m_nValue = 0;
    };
    // The ids kDataPreserve..kDataStrokeStyle; 0 for others.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    // The ids kFirstDataID..kLastDataID that reach a canvas: the global
    // light direction (a float record), the rest to the manager of the layer
    // the record names. 6 for a missing record.
    static int ProcessDataFilter(CCanvas* pCanvas, int id, const void* data, int64_t size, int set);

    // --- The effect edit and the undo point ---
    int PreserveInitialLayerState();
    // Ends the edit: back to its start when fRevert is set, else one undo
    // step, the notices of the change and its event in a running script
    // recording (whose failure is returned, the edit kept). Without an open
    // edit nothing.
    int FinalizeLayerState(int fRevert);
    int StoreUndoPoint();
    // Swaps the settings with the undo point's.
    int DoUndoRedo();

    // --- The record ---
    int SaveData(gCStream& stream, int fWithGlobalDirection) override;
    int LoadData(gCStream& stream, int64_t nLength) override;
    static gCString NameForEffectID(int32_t nKind);
    static gCString NameForEmbossStyle(int32_t nStyle);
    static gCString NameForStrokeStyle(int32_t nStyle);
    static int32_t EmbossStyleFromStringID(int32_t nID);
    static int32_t StrokeStyleFromStringID(int32_t nID);

    // --- Maps ---
    int UpdateLayerEffects(gCRect& rect, CStrokeTool* pTool) override;
    // One map over the area, which grows by where the map changed.
    int UpdateLayerEffect(int32_t nKind, gCRect& area, CStrokeTool* pTool);
    int RebuildLayerEffectMap(int32_t nKind, const gCRect& rect);
    int RebuildLayerEffectMaps(const gCRect& rect) override;
    // The maps that follow the light direction after it changed; changed
    // receives where they did.
    int GlobalDirectionChanged(gCRect& changed, const gCRect& oldArea);
    gCRect GetLayerEffectInvalidationArea() const override;
    gCRect GetLayerEffectInvalidationArea(int32_t nKind) const;
    gCRect GetLayerEffectInvalidationArea(int32_t nKind, const gCRect& paintArea) const;
    void BlockEffectsForMerge() override;
    int RestoreBlockedEffectsAfterMerge() override;
    float GlobalDirection() const;

    // --- Compositing ---
    class CompositeNav;
    bool AnyEffect() const override;
    void CompositeRow(CPixel* pDest, const CPixel* pSource, uint8_t* pHandled, const SRow& row) const override;

private:
    // Where a setter redraws: nothing extra, or where the effect was.
    enum EArea { kAreaEmpty, kAreaBefore };
    // Stores the value when it differs, marks the kind and rebuilds its map.
    template <class T>
    int Set(int32_t nKind, T& field, T value, EArea eArea, int fRedraw);
    // The same for a field of the kind's record, when the kind is one of
    // the set (a bit per kind), else 6.
    static constexpr uint32_t kEveryKind = 0x3F, kShadowKinds = 0x03, kDirectedKinds = 0x13;
    template <class T>
    int SetOfKind(int32_t nKind, uint32_t nKinds, T CShadowGlowEffectData::*pField, T value, EArea eArea,
                  int fRedraw);
    void Redraw() const;
    // A value of the message record into a setting, or the setting into it.
    int SetFromMessage(int id, SParam& param);
    int GetForMessage(int id, SParam& param) const;
    static int ChangeGlobalDirection(CCanvas& canvas, float rDirection);
    // The message's kind (id - first) when it lies in the row of six.
    static int32_t KindOf(int id, int first) { return id >= first && id < first + kKinds ? id - first : -1; }
    void TakeSettings(SSettings&& settings);
    // The layer's area with paint, (0, 0, 0, 0) without a layer.
    gCRect ActiveArea() const;
    void SendRenderArea(const gCRect& area) const;
    int32_t LayerIndex() const;
    // The committed change into the running recording, when one runs and a
    // kind changed (a turn of the light alone writes nothing).
    int ScriptChange(int32_t nIndex, int fLightTurned);

    // --- Map building (CLayerEffectManagerMaps.cpp and friends) ---
    struct SChunkPlan;
    int PrepareMap(int32_t nKind, gCRect& area, CStrokeTool* pTool);
    int BuildChunk(int32_t nKind, const SChunkPlan& plan, gCRect& chunk, CStrokeTool* pTool);
    int FillSource(const gCRect& source, CImNavBase& nav, int fHighHalf, CStrokeTool* pTool);
    // The working mode of a kind (16-bit blur or 32-bit distance), its
    // distance e and the margin M a chunk is grown by.
    void Distances(int32_t nKind, bool& f16, float& e, int32_t& M) const;
    // How far beyond a chunk the kind's values reach, and how far they are
    // displaced (the shadows by their offset).
    int32_t Reach(int32_t nKind) const;
    gCPoint Displacement(int32_t nKind) const;
    // The layer's coverage 0..255 of columns x0..x1 of row y.
    void CoverageRow(int32_t y, int32_t x0, int32_t x1, uint8_t* pOut) const;
    // The part of the layer the kind's map holds.
    gCRect MapExtent(int32_t nKind) const;
    int CloneCoverage(const gCRect& rect, CImNavBase& nav, CStrokeTool& tool, bool& fDone);
    void ReportChanged(int32_t y, int32_t x0, int32_t x1) const;

public:
    int CreateBlurSourceFromPaint(const gCRect& rect, CImNavBase& nav, int fHighHalf);
    int CreateEffectFromWorkingMap(int32_t nKind, CImage16* pWorking, gCRect& chunk);
    int CreateEmbossFromWorkingMap(CImageBase* pWorking, gCRect& chunk);
    int CreateStrokeFromWorkingMap(CImageBase* pWorking, gCRect& chunk);

private:
    // The target's values, row by row from fillRow (y, values), written into
    // the kind's map: tiles made only for values other than 0, changes told
    // to the canvas's render range. 0, or 5 when a tile cannot be made.
    int WriteTarget(int32_t nKind, const gCRect& target, const std::function<void(int32_t, uint16_t*)>& fillRow);

    CCanvas* m_pCanvas = nullptr;
    CLayer* m_pLayer = nullptr;
    CMutex m_Mutex;
    SSettings m_Settings;
    std::unique_ptr<CLayerEffectMap> m_apMaps[kKinds];
    int32_t m_afMergeBlocked[kKinds] = {};
    CGaussianPyramid m_TexturePyramid;
    // The settings when the effect edit began, and the light direction then.
    gCMemFile m_InitialState;
    float m_rInitialGlobalDirection = 0;
    int32_t m_fEditOpen = 0;
    gCMemFile m_UndoPoint;
    int32_t m_afChanged[kKinds] = {};
};
