// One open painting: its canvas and script manager, and its sticker sheets.
#include "documents/CDocument.h"
#include "app/CProjectInfo.h"
#include "tools/CTransToolBase.h"
#include <algorithm>

namespace {

// The document's canvas was replaced (the record's value: the new canvas, or 0).
constexpr int kIdCanvasReplaced = int(0xFF001007);

void SendCanvasReplaced(CDocument* document, const CCanvas* canvas)
{
    const SDocumentNotice notice{document, int64_t(reinterpret_cast<intptr_t>(canvas))};
    gCCmdTarget::SetBackboneData(kIdCanvasReplaced, &notice, sizeof notice);
}

} // namespace

CDocument::ScriptMaker CDocument::m_pfnScriptMaker = nullptr;
uint64_t CDocument::m_nUniqueIDSeed = 1;
int32_t CDocument::m_fPasteWithPerspective = 0;

CDocument::CDocument(CPV3Renderer* renderer)
    : m_pRenderer(renderer), m_nID(m_nUniqueIDSeed++), m_pCanvas(std::make_unique<CCanvas>())
{
    m_pCanvas->SetRenderer(renderer);
    m_pCanvas->SetSnap(&m_CanvasSnap);
    m_pCanvas->SetPerspectiveManager(&m_Perspective);
    CTransToolBase::m_pPasteWithPerspective = &m_fPasteWithPerspective;
    for (int kind = 0; kind < CDrawingAidSet::kKindCount; ++kind)
        m_aLive[kind] = std::make_unique<CDrawingAidSet>(CDrawingAidSet::EKind(kind));
    m_Undo.SetDocument(this);
    m_Symmetry.SetCanvas(m_pCanvas.get());
    // Without a maker, or when it answers null, the base CSnapAids steps in, as SetSnapAids
    // dereferences what it is given.
    std::unique_ptr<CSnapAids> aids = m_pfnSnapAidsMaker ? m_pfnSnapAidsMaker(*this) : nullptr;
    SetSnapAids(aids ? std::move(aids) : std::make_unique<CSnapAids>());
}

CDocument::~CDocument()
{
    for (auto& stored : m_aStored)
        stored.clear();
    m_pScript.reset();
    // The canvas was handed the addresses of m_CanvasSnap and m_Perspective, which are declared
    // after it and would be destroyed before it; resetting it here makes it go while they still
    // exist.
    m_pCanvas.reset();
}

int CDocument::Initialize()
{
    // The script manager is set up first, so its failure returns with the present canvas
    // untouched.
    m_pScript.reset();
    if (m_pfnScriptMaker) {
        m_pScript = m_pfnScriptMaker();
        const int rc = m_pScript ? m_pScript->Initialise() : int(kErrCreateObject);
        if (rc) {
            m_pScript.reset();
            return rc;
        }
    }
    // The first run keeps the constructor's canvas; later runs replace it. The widget is fetched
    // before the old canvas goes, and the bus carries 0 before the new canvas is built, then the
    // new one at the end.
    if (m_fInitialised) {
        CWidget* widget = m_pCanvas->CanvasWidget();
        m_pCanvas.reset();
        SendCanvasReplaced(this, nullptr);
        m_pCanvas = std::make_unique<CCanvas>();
        m_pCanvas->SetRenderer(m_pRenderer);
        m_pCanvas->SetSnap(&m_CanvasSnap);
        m_pCanvas->SetPerspectiveManager(&m_Perspective);
        // A canvas that replaces one on the widget takes its place there.
        if (widget)
            m_pCanvas->SetupCanvasWidget(widget);
    }
    m_fInitialised = true;
    // The live aids and the symmetry may still have the old canvas's address, so they are pointed
    // at the present one before the notice goes out.
    for (auto& live : m_aLive)
        live->SetCanvas(m_pCanvas.get());
    m_Symmetry.SetCanvas(m_pCanvas.get());
    RestartGridGuideLoad();
    SendCanvasReplaced(this, m_pCanvas.get());
    return kErrNone;
}

int CDocument::ChangeMDIState(int active)
{
    if (active != 1)
        return kErrNone;
    if (CWidget* widget = m_pCanvas->CanvasWidget())
        m_pCanvas->SetCanvasEventHandlers(widget);
    else if (m_pCanvas->Width() > 0)
        (void)ShowOnCanvasWidget(); // without a window there is nothing to show it on
    return kErrNone;
}

int CDocument::CreateProject()
{
    // The canvas is created from the info first, then the undo manager is set up for the same
    // size; it is attached only when both succeeded.
    if (const int rc = m_pCanvas->CreateProject(&m_Info))
        return rc;
    if (const int rc = m_Undo.Initialise(m_Info.m_nWidth, m_Info.m_nHeight, m_pCanvas.get()))
        return rc;
    m_pCanvas->SetUndo(&m_Undo);
    return m_pCanvas->CanvasWidget() ? ShowOnCanvasWidget() : m_pCanvas->PrelightLayer(-1, 0, 0);
}

int CDocument::ShowOnCanvasWidget()
{
    // The first call attaches the widget, the second fits the view to it.
    if (const int rc = m_pCanvas->SetupCanvasWidget(nullptr))
        return rc;
    if (const int rc = m_pCanvas->SetupCanvasWidget(nullptr))
        return rc;
    if (const int rc = m_pCanvas->PrelightLayer(-1, 0, 0))
        return rc;
    return m_pCanvas->InvalidateAndRender(gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()}, 1);
}

int CDocument::DoUndoRedo(int fUndo)
{
    const int rc = m_Undo.DoUndoRedo(fUndo);
    // Only the cells the undo changed (the range it left pending) are shown again.
    CCanvas& canvas = *m_pCanvas;
    // A first row or column beyond the last means that nothing is pending.
    if (canvas.FirstRow() > canvas.LastRow() || canvas.MinColumn() > canvas.MaxColumn())
        return rc;
    // The range includes its last row and column, while the rectangle ends one past them: columns
    // 2 to 4 and row 1 give 2, 1, 5, 2.
    const gCRect changed{canvas.MinColumn(), canvas.FirstRow(), canvas.MaxColumn() + 1, canvas.LastRow() + 1};
    const int rcShow = canvas.InvalidateAndRender(changed, 1);
    // Changed cells are shown even after a failed undo, whose code wins over that of the redraw.
    return rc ? rc : rcShow;
}

// --- The sticker sheet pool ---------------------------------------------------------

int CDocument::AddStickerSheetToDocumentPool(CStickerSheetBase* sheet)
{
    if (!sheet)
        return kErrBadParam;
    // A sheet whose ID is already pooled is not added, yet the answer is 0, so the caller's object
    // may not be the one in the pool.
    const auto sameID = [sheet](const CStickerSheetBase* each) { return each->ID() == sheet->ID(); };
    if (std::any_of(m_aStickerSheets.begin(), m_aStickerSheets.end(), sameID))
        return kErrNone;
    // Loading comes before adding, so a sheet that fails to load never enters the pool.
    if (const int rc = sheet->LoadSheet())
        return rc;
    m_aStickerSheets.push_back(sheet);
    return kErrNone;
}

void CDocument::RemoveStickerSheetFromDocumentArray(int32_t index, int32_t fDelete)
{
    if (index < 0 || size_t(index) >= m_aStickerSheets.size())
        return;
    if (fDelete)
        delete m_aStickerSheets[size_t(index)];
    // Sheets behind the index move down by one, so an index kept from before may name another
    // sheet.
    m_aStickerSheets.erase(m_aStickerSheets.begin() + index);
}

void CDocument::ClearStickerSheetArray(int32_t fDelete)
{
    if (fDelete)
        for (CStickerSheetBase* sheet : m_aStickerSheets)
            delete sheet;
    m_aStickerSheets.clear();
}

int CDocument::SetStickerSheetInDocument(int32_t index, CStickerSheetBase* sheet, int32_t fDelete)
{
    if (!sheet || index < 0 || size_t(index) >= m_aStickerSheets.size())
        return kErrBadParam;
    CStickerSheetBase*& entry = m_aStickerSheets[size_t(index)];
    // Putting a sheet into its own place again must not delete it.
    if (fDelete && entry != sheet)
        delete entry;
    entry = sheet;
    return kErrNone;
}
