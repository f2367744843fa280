/*
 * Keeps the state that the entries of a layer list share, such as size, opacity, modes, lock flags
 * and group properties, and gives each new entry its UID. There are no pixels at this level: Load,
 * Unload and SetSize are virtual, and the methods here go through them so that derived layers can
 * act on the change. UIDs come from one static counter, which DrawUID advances and NoteLoadedUID
 * lifts past loaded values. Group properties arrive already worked out, and the effective
 * visibility among them decides whether the paint is loaded or swapped out.
 */
#include "canvas/CLayerBase.h"

#include "canvas/CCollabLayerData.h"
#include "framework/SDocResize.h"

// The last UID drawn, or one past a loaded UID that had caught up with it; DrawUID steps beyond
// this value before returning.
uint32_t CLayerBase::m_nNextLayerUID = 1;
int32_t CLayerBase::m_fGenEvenUID = 0;
int32_t CLayerBase::m_fOverrideOwned = 0;
int32_t CLayerBase::m_fLoadingCollab = 0;
uint32_t CLayerBase::m_pxCheckerA = 0xFFF0F0F0;
uint32_t CLayerBase::m_pxCheckerB = 0xFFE0E0E0;
int32_t CLayerBase::m_nCheckerSize = 4;
int32_t CLayerBase::m_eRenderThumbnailAgainst = 2;
gCPoint CLayerBase::m_szDefaultThumbnailSize;
int32_t CLayerBase::m_fBackChanged = 0;

CLayerBase::CTmpLayerLoader::CTmpLayerLoader(CLayerBase* pLayer) : m_pLayer(pLayer)
{
    if (!m_pLayer)
        return;
    // Must be asked before Load, since afterwards a swapped-out layer could no longer be told from
    // one that was in all along.
    m_fWasLoaded = m_pLayer->IsLoaded();
    m_nResult = m_pLayer->Load();
}

CLayerBase::CTmpLayerLoader::~CTmpLayerLoader()
{
    if (m_pLayer && !m_fWasLoaded)
        m_pLayer->Unload();
}

CLayerBase::CLayerBase() : m_nUID(DrawUID()) {}

CLayerBase::~CLayerBase()
{
    delete m_pCollabData;
}

uint32_t CLayerBase::DrawUID()
{
    // Loaded UIDs near the top are renumbered, so only billions of new
    // layers reach it; starting again from the bottom never yields 0.
    const uint32_t n = m_nNextLayerUID > kMaxUID ? 1 : m_nNextLayerUID;
    // Brings n to the wanted parity and adds 2, so the result is above n: from 11 the odd draw is
    // 13 and the even one 14.
    m_nNextLayerUID = m_fGenEvenUID ? ((n + 1) & ~1u) + 2 : (n | 1u) + 2;
    return m_nNextLayerUID;
}

bool CLayerBase::IsLoadableUID(uint32_t uid)
{
    return uid != 0 && uid <= kMaxUID;
}

void CLayerBase::NoteLoadedUID(uint32_t uid)
{
    if (IsLoadableUID(uid) && uid >= m_nNextLayerUID)
        m_nNextLayerUID = uid + 1;
}

int CLayerBase::Resize(const SDocResize& resize)
{
    return SetSize(uint32_t(resize.m_nWidth), uint32_t(resize.m_nHeight));
}

int CLayerBase::RotateDocument90(int direction)
{
    // Both arguments are read before SetSize stores either, so the swap needs no temporary. The
    // direction does not matter for the size: 300 x 200 becomes 200 x 300 both ways.
    return SetSize(uint32_t(Height()), uint32_t(Width()));
}

int CLayerBase::SetSize(uint32_t width, uint32_t height)
{
    m_nWidth = int32_t(width);
    m_nHeight = int32_t(height);
    return kErrNone;
}

int CLayerBase::Copy(CLayerBase* pOther)
{
    if (!pOther || pOther->m_nLayerType != m_nLayerType)
        return kErrBadParam;
    // The size goes first, so a failing SetSize returns before the properties below are touched.
    const int rc = SetSize(uint32_t(pOther->Width()), uint32_t(pOther->Height()));
    if (rc)
        return rc;
    m_rOpacity = pOther->m_rOpacity;
    m_fVisible = pOther->m_fVisible;
    m_nBlendMode = pOther->m_nBlendMode;
    m_nBumpBlendMode = pOther->m_nBumpBlendMode;
    m_fPreserveTransparency = pOther->m_fPreserveTransparency;
    m_fPreservePixels = pOther->m_fPreservePixels;
    m_fPreservePosition = pOther->m_fPreservePosition;
    m_fLockAll = pOther->m_fLockAll;
    m_fReservedFlag = pOther->m_fReservedFlag;
    return kErrNone;
}

CRenderLayer::SGroupProperties CLayerBase::GroupProperties() const
{
    SGroupProperties props;
    props.m_fVisible = m_fEffectivelyVisible;
    props.m_rOpacity = m_rEffectiveOpacity;
    props.m_nGroup = m_nGroupStartIndex;
    return props;
}

void CLayerBase::GetLayerGroupProperties(CLayerGroupProperties& props) const
{
    props.m_nLayerType = m_nLayerType;
    props.m_nGroupDepth = m_nGroupDepth;
    props.m_nGroupStartIndex = m_nGroupStartIndex;
    props.m_rEffectiveOpacity = m_rEffectiveOpacity;
    props.m_fShownInList = m_fShownInList;
    props.m_fEffectivelyVisible = m_fEffectivelyVisible;
}

int CLayerBase::SetLayerGroupProperties(const CLayerGroupProperties& props)
{
    // The layer type in props is not taken over; an entry keeps its own.
    m_nGroupDepth = props.m_nGroupDepth;
    m_nGroupStartIndex = props.m_nGroupStartIndex;
    m_rEffectiveOpacity = props.m_rEffectiveOpacity;
    m_fShownInList = props.m_fShownInList;
    m_fEffectivelyVisible = props.m_fEffectivelyVisible;
    return m_fEffectivelyVisible ? Load() : Unload();
}

void CLayerBase::SetCollabLayerData(CCollabLayerData* pData)
{
    // Setting the same pointer again must not delete the object that stays in use.
    if (pData == m_pCollabData)
        return;
    delete m_pCollabData;
    m_pCollabData = pData;
}

int CLayerBase::SendLayerLockedNotice()
{
    return SetUIData(kLayerLockedNotice, nullptr, 0);
}
