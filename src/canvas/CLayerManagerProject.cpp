// New paintings and the document geometry of the layer stack.
#include "app/AppStrings.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CLayerManager.h"
#include "app/CProjectInfo.h"
#include "framework/SDocResize.h"
#include <algorithm>
#include <cmath>

namespace {

// The string table's word for a new layer.
constexpr uint32_t kNewLayerWordID = 3000000294u;
// The built-in grain texture.
constexpr int kDefaultGrainResource = 80;

} // namespace

// CreateProject falls back on these two shared records when the caller brings no canvas info or no
// coloured paper.
CCanvasInfo CLayerManager::m_ciDefaultCanvasInfo;
CColouredPaperInfo CLayerManager::m_cpDefaultColouredPaper;

// Copies the plain settings but not the texture, which callers set apart because a null one means
// different things to them. Opacity goes from 0..255 to a fraction, so 51 becomes 0.2.
void CLayerManager::TakePaperSettings(const CCanvasInfo& info)
{
    m_PaperColour = info.m_pxPaperColour;
    m_rPaperShine = info.m_rShine;
    m_rPaperDepth = info.m_rGrainDepth;
    m_rPaperReflect = info.m_rReflect;
    m_rPaperScale = info.m_rGrainScale;
    m_rPaperOpacity = float(info.m_nPaperOpacity) / 255.0f;
    m_PresetName = info.PresetName();
}

// With set the record is applied to the manager, otherwise it is filled from it. The texture
// handed out is a bare pointer that the manager still owns.
void CLayerManager::HandleCanvasInfoRequest(CCanvasInfo* info, int set)
{
    if (!info)
        return;
    if (set) {
        TakePaperSettings(*info);
        // A record without a texture keeps the present one, unlike in CreateProject, which then
        // loads the built-in grain.
        if (info->m_pPaperTexture)
            SetPaperTexture(info->m_pPaperTexture);
    } else {
        info->m_pxPaperColour = m_PaperColour;
        info->m_rShine = m_rPaperShine;
        info->m_rGrainDepth = m_rPaperDepth;
        info->m_rReflect = m_rPaperReflect;
        info->m_rGrainScale = m_rPaperScale;
        // Rounding rather than truncating lets an opacity survive the trip through the fraction:
        // 51 is kept as 0.2 and comes back as 51.
        info->m_nPaperOpacity = int32_t(std::lround(m_rPaperOpacity * 255.0f));
        info->m_pPaperTexture = m_pPaperTexture.get();
        info->m_sPresetPath = m_PresetName;
    }
    ColourPaperBitmapInfo(info->m_pColouredPaper, set, 1);
}

int CLayerManager::CreateProject(CProjectInfo* project)
{
    if (!project)
        return kErrBadParam;
    CCanvasInfo* info = project->m_pCanvasInfo ? project->m_pCanvasInfo : &m_ciDefaultCanvasInfo;
    // This writes into the caller's record, or into the shared default, and the pointer stays
    // there after the call.
    if (!info->m_pColouredPaper)
        info->m_pColouredPaper = &m_cpDefaultColouredPaper;
    // The first layer gets its cells before the old stack goes, so that a
    // painting too large for memory leaves the old one whole.
    auto layer = std::make_unique<CLayer>();
    layer->SetLayerEffectCanvas(m_pCanvas);
    if (int rc = layer->SetSize(uint32_t(project->m_nWidth), uint32_t(project->m_nHeight)))
        return rc;
    m_aLayers.clear();
    m_rGlobalLightDirection = kDefaultLightDirection;
    ColourPaperBitmapInfo(info->m_pColouredPaper, 1, 1);
    SetPaperCanvasSize({project->m_nWidth, project->m_nHeight});
    if (m_fNameNewLayers)
        layer->m_sName = WithNumber(AppString(kNewLayerWordID), 1);
    layer->m_nLayerType = CLayerBase::kPaint;
    // The unique_ptr is empty once it is pushed, so the later steps reach the layer through this
    // reference; the object itself does not move.
    CLayer& first = *layer;
    m_aLayers.push_back(std::move(layer));
    m_nActiveLayer = 0;
    if (int rc = ResizeTempMaskLayer(project->m_nWidth, project->m_nHeight))
        return rc;
    TakePaperSettings(*info);
    // Forces the alpha byte to 255, so a paper colour of 0x00F0E0D0 is kept as 0xFFF0E0D0. It has
    // to follow TakePaperSettings, which overwrites the colour.
    m_PaperColour.m_nValue |= 0xFF000000u;
    if (info->m_pPaperTexture) {
        SetPaperTexture(info->m_pPaperTexture);
    } else {
        std::unique_ptr<CImage8> grain(CImage8::CreateFromRes(kDefaultGrainResource));
        SetPaperTexture(grain.get());
    }
    // These copy the manager's values, so TakePaperSettings must have run by now.
    first.m_rPaperDepth = m_rPaperDepth;
    first.m_rPaperScale = m_rPaperScale;
    first.RebuildThumbnail();
    first.MarkWholeThumbnailChanged();
    return kErrNone;
}

// Stops at the first step that returns nonzero and passes that code on; layers already stepped
// keep their change.
template <class F>
int CLayerManager::ForEachLayer(F&& step)
{
    for (auto& layer : m_aLayers) {
        if (int rc = step(*layer))
            return rc;
    }
    return kErrNone;
}

// The layers go first, and the paper's position, scale and recorded size change only when each of
// them succeeded. oldSize must be the size before the resize.
int CLayerManager::ResizeDocument(const SDocResize* resize, gCPoint oldSize)
{
    if (!resize)
        return kErrBadParam;
    const int rc = ForEachLayer([&](CLayerBase& layer) {
        const int result = layer.Resize(*resize);
        if (!result)
            layer.UpdatePaperOffset(*resize, oldSize);
        return result;
    });
    if (rc)
        return rc;
    // Half the size lost on each axis: going from 1000 to 800 wide gives 100, growing to 1200
    // gives -100.
    const float growX = float(oldSize.x - resize->m_nWidth) * 0.5f;
    const float growY = float(oldSize.y - resize->m_nHeight) * 0.5f;
    if (resize->m_fScale) {
        // The paper has a single scale, so the two axis ratios are averaged: 1000x500 to 2000x1500
        // gives (2 + 3) / 2 = 2.5. The max keeps an old size of zero from dividing.
        const float g = (float(resize->m_nWidth) / float(std::max(oldSize.x, 1)) +
                         float(resize->m_nHeight) / float(std::max(oldSize.y, 1))) * 0.5f;
        MovePaper(growX, growY);
        m_rPaperScale = ScaledPaperSlider(m_rPaperScale, g);
        m_ColouredPaper.m_rScale = ScaledPaperSlider(m_ColouredPaper.m_rScale, g);
    } else {
        MovePaper(float(resize->m_nOffsetX) + growX, float(resize->m_nOffsetY) + growY);
    }
    return ResizeTempMaskLayer(resize->m_nWidth, resize->m_nHeight);
}

// The recorded canvas size is still the old one when the arguments are read, so swapping its axes
// gives the turned size: 1000x600 becomes 600x1000.
int CLayerManager::RotateDocument90(int direction)
{
    if (int rc = ForEachLayer([direction](CLayerBase& layer) { return layer.RotateDocument90(direction); }))
        return rc;
    // The mask layer follows the turned canvas.
    return ResizeTempMaskLayer(PaperCanvasSize().y, PaperCanvasSize().x);
}

int CLayerManager::RotateDocument180()
{
    if (int rc = ForEachLayer([](CLayerBase& layer) { return layer.RotateDocument180(); }))
        return rc;
    // The size does not change here, so a mask that already fits is just cleared.
    return ResizeTempMaskLayer(PaperCanvasSize().x, PaperCanvasSize().y);
}

// Leaves a mask of the given size and records that size for the paper too. A mask that already
// fits keeps its cells' memory and is zeroed; otherwise a new layer replaces it.
int CLayerManager::ResizeTempMaskLayer(int32_t width, int32_t height)
{
    SetPaperCanvasSize({width, height});
    if (m_pTempMaskLayer && m_pTempMaskLayer->Width() == width && m_pTempMaskLayer->Height() == height) {
        m_pTempMaskLayer->m_Cells.Zero();
        return kErrNone;
    }
    m_pTempMaskLayer = std::make_unique<CLayer>();
    m_pTempMaskLayer->SetLayerEffectCanvas(m_pCanvas);
    return m_pTempMaskLayer->SetSize(uint32_t(width), uint32_t(height));
}
