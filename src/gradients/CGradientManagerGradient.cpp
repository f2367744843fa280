// The gradient's points: two lists kept in position order, looked up,
// moved and deleted by the ids the editor gives them.
#include "gradients/CGradientManager.h"

#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"

namespace {

float ClampPosition(float v) { return ClampUnit(v); }

template <class T>
int32_t ComparePositions(const T& a, const T& b)
{
    if (a.m_rPosition < b.m_rPosition)
        return 1;
    if (a.m_rPosition > b.m_rPosition)
        return -1;
    return 0;
}

// The lists are sorted by position and not by id, so the search goes through them one by one. The
// first match wins, which matters for freshly loaded points, as these all have id 0.
template <class T>
int IndexWithID(const gCDictionary<T>& list, uint32_t nID)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].m_nUniqueID == nID)
            return i;
    return -1;
}

template <class T>
int MoveWithID(gCDictionary<T>& list, uint32_t nID, float rPosition)
{
    const int nIndex = IndexWithID(list, nID);
    if (nIndex < 0)
        return kErrHandled;
    // The point is taken out and added again because changing its position in place could leave
    // the list unsorted. With points at 0, 0.5 and 1, moving the first to 0.7 changes its index
    // from 0 to 1, so indexes and pointers obtained earlier must be looked up again.
    T point = list[nIndex];
    list.RemoveAt(nIndex);
    point.m_rPosition = ClampPosition(rPosition);
    return list.AddKey(point);
}

// Sets no minimum, so the last point can be deleted too.
template <class T>
int DeleteWithID(gCDictionary<T>& list, uint32_t nID)
{
    const int nIndex = IndexWithID(list, nID);
    if (nIndex < 0)
        return kErrHandled;
    list.RemoveAt(nIndex);
    return kErrNone;
}

template <class T>
void PrepareList(gCDictionary<T>& list)
{
    list.SetCompareCallback(&T::CompareProc, nullptr);
    // Two points may share a position, as a hard step between two colours needs.
    list.SetAllowEqualKeys(1);
}

const CColourHi& BackboneColour()
{
    // Static, so that the returned reference stays valid when no backbone is registered.
    static const CColourHi s_NoBackbone;
    const CHFMBackbone* pBackbone = CHFMBackbone::Registered();
    return pBackbone ? pBackbone->CurrentColour() : s_NoBackbone;
}

// Shared by all gradients and never null, since SetColourStateProc puts the default back when
// given null.
CGradientManager::ColourStateProc s_pColourState = &BackboneColour;

} // namespace

void CGradientManager::SetColourStateProc(ColourStateProc pProc) { s_pColourState = pProc ? pProc : &BackboneColour; }

const CColourHi& CGradientManager::ColourState() { return s_pColourState(); }

void CGradientManager::CPVGradientPoint::ActualColour(float aRGB[3]) const
{
    if (m_nColourType == kOwnColour) {
        aRGB[0] = m_aColour[0], aRGB[1] = m_aColour[1], aRGB[2] = m_aColour[2];
        return;
    }
    // The state is read at each call, so these points follow a change of the main or secondary
    // colour without being edited.
    const CColourHi& state = ColourState();
    const CColourHi::CColourPoint& c = m_nColourType == kMainColour ? state.m_cPrimary : state.m_cSecondary;
    aRGB[0] = c.r, aRGB[1] = c.g, aRGB[2] = c.b;
}

int32_t CGradientManager::CPVGradientPoint::CompareProc(const CPVGradientPoint& a, const CPVGradientPoint& b, void*)
{
    return ComparePositions(a, b);
}

int32_t CGradientManager::CPVAlphaPoint::CompareProc(const CPVAlphaPoint& a, const CPVAlphaPoint& b, void*)
{
    return ComparePositions(a, b);
}

CGradientManager::CPVGradient::CPVGradient()
{
    PrepareList(m_aColourPoints);
    PrepareList(m_aAlphaPoints);
}

// The default constructor runs first, so the lists have their compare callback before points are
// copied in.
CGradientManager::CPVGradient::CPVGradient(const CPVGradient& other) : CPVGradient() { *this = other; }

CGradientManager::CPVGradient& CGradientManager::CPVGradient::operator=(const CPVGradient& other)
{
    if (this == &other)
        return *this;
    m_Name = other.m_Name;
    m_rSmooth = other.m_rSmooth;
    m_aColourPoints.Copy(other.m_aColourPoints);
    m_aAlphaPoints.Copy(other.m_aAlphaPoints);
    return *this;
}

// Leaves the shared id seed alone.
void CGradientManager::CPVGradient::Reset()
{
    m_aColourPoints.RemoveAll();
    m_aAlphaPoints.RemoveAll();
    m_rSmooth = 1;
    m_Name = u"";
}

// Restarts the shared seed and numbers both lists in one run: 2 colour and 3 alpha points get 0, 1
// and 2, 3, 4, and the seed ends at 5. PointWithID relies on the lists having no id in common.
// Points of different gradients can have equal ids.
void CGradientManager::CPVGradient::SetUniqueIDs()
{
    m_nUniqueIDSeed = 0;
    for (int i = 0; i < m_aColourPoints.GetSize(); ++i)
        m_aColourPoints[i].m_nUniqueID = m_nUniqueIDSeed++;
    for (int i = 0; i < m_aAlphaPoints.GetSize(); ++i)
        m_aAlphaPoints[i].m_nUniqueID = m_nUniqueIDSeed++;
}

// The pointer leads into the list itself. A position changed through it is not sorted again, so
// use MoveGradientPointWithID for that.
CGradientManager::CPVGradientPoint* CGradientManager::CPVGradient::ColourPointWithID(uint32_t nID)
{
    const int nIndex = IndexWithID(m_aColourPoints, nID);
    return nIndex < 0 ? nullptr : &m_aColourPoints[nIndex];
}

CGradientManager::CPVAlphaPoint* CGradientManager::CPVGradient::AlphaPointWithID(uint32_t nID)
{
    const int nIndex = IndexWithID(m_aAlphaPoints, nID);
    return nIndex < 0 ? nullptr : &m_aAlphaPoints[nIndex];
}

CGradientManager::CPVGradientPointBase* CGradientManager::CPVGradient::PointWithID(uint32_t nID)
{
    if (CPVGradientPoint* pColour = ColourPointWithID(nID))
        return pColour;
    return AlphaPointWithID(nID);
}

// Returns -1 for an unknown id. An index holds only until points are added, moved or deleted.
int CGradientManager::CPVGradient::ColourPointIndexWithID(uint32_t nID) const
{
    return IndexWithID(m_aColourPoints, nID);
}

int CGradientManager::CPVGradient::AlphaPointIndexWithID(uint32_t nID) const { return IndexWithID(m_aAlphaPoints, nID); }

int CGradientManager::CPVGradient::MoveGradientPointWithID(uint32_t nID, float rPosition)
{
    return MoveWithID(m_aColourPoints, nID, rPosition);
}

int CGradientManager::CPVGradient::MoveAlphaPointWithID(uint32_t nID, float rPosition)
{
    return MoveWithID(m_aAlphaPoints, nID, rPosition);
}

int CGradientManager::CPVGradient::DeleteGradientPointWithID(uint32_t nID) { return DeleteWithID(m_aColourPoints, nID); }

int CGradientManager::CPVGradient::DeleteAlphaPointWithID(uint32_t nID) { return DeleteWithID(m_aAlphaPoints, nID); }
