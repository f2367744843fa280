// The open paintings: making, activating, cycling and closing them, and
// naming new ones.
#include "documents/CDocumentManager.h"
#include "documents/IPaintingBlocks.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CStrokeTool.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include <string>

namespace {

constexpr int kIdDocumentChanged = int(0xFF001215);
constexpr int kIdDocumentClosed = int(0xFF00121B);
constexpr int kIdToolChanged = int(0xFF000039);
constexpr uint32_t kDefaultNameText = 3000000534u;

// The main window's root widget, null without one.
CBackdrop* MainBackdrop()
{
    CWindowBase* window = CAppBase::m_pMainWnd;
    return window ? dynamic_cast<CBackdrop*>(window->Backdrop()) : nullptr;
}

// Marks the whole main window dirty, redrawn at once with redraw.
void InvalidateBackdrop(int redraw)
{
    if (CBackdrop* backdrop = MainBackdrop())
        backdrop->InvalidateTotal(redraw);
}

// The number after the prefix: false unless the rest is all digits.
bool NumberAfter(const gCString& name, int64_t prefixLength, int64_t& number)
{
    const std::string digits = name.GetMid(prefixLength, name.Length() - prefixLength).Utf8();
    // Eighteen digits always fit an int64_t, so stoll cannot overflow; a longer run of digits is
    // treated as not being a number.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = std::stoll(digits);
    return true;
}

} // namespace

// Null also when the backbone's document host is of another class, since the cast then fails.
CDocumentManager* CDocumentManager::Registered()
{
    CHFMBackbone* backbone = CHFMBackbone::Registered();
    return backbone ? dynamic_cast<CDocumentManager*>(&backbone->Documents()) : nullptr;
}

CDocument* CDocumentManager::RegisteredActive()
{
    CDocumentManager* manager = Registered();
    return manager ? manager->ActiveDocument() : nullptr;
}

CDocumentManager::~CDocumentManager()
{
    // The documents were constructed with a pointer to m_Renderer, so they go while the renderer
    // still exists.
    m_aDocuments.clear();
}

int CDocumentManager::Initialise()
{
    if (const int rc = m_Renderer.SetupRenderer())
        return rc;
    // A repeated call drops the open documents first. The notice follows the clearing, so a
    // listener asking for the active document gets null.
    if (!m_aDocuments.empty()) {
        m_aDocuments.clear();
        Notify(int(0xFF001007), nullptr, 0);
    }
    auto document = std::make_unique<CDocument>(&m_Renderer);
    CDocument* first = document.get();
    m_aDocuments.push_back(std::move(document));
    if (const int rc = first->Initialize())
        return rc;
    TellPaintingBlocks();
    return kErrNone;
}

// The new document goes to the front before Initialize, so ActiveDocument already names it while
// it sets itself up. On failure it is taken out again, which makes the former document active as
// before, and whatever code it gave becomes kErrOutOfMemory.
int CDocumentManager::CreateNewDocument()
{
    auto document = std::make_unique<CDocument>(&m_Renderer);
    CDocument* made = document.get();
    m_aDocuments.insert(m_aDocuments.begin(), std::move(document));
    if (made->Initialize()) {
        m_aDocuments.erase(m_aDocuments.begin());
        return kErrOutOfMemory;
    }
    // The insertion pushed the former active document to index 1.
    if (m_aDocuments.size() >= 2)
        m_aDocuments[1]->ChangeMDIState(0);
    TellPaintingBlocks();
    return kErrNone;
}

// The parts that keep blocks of the painting hear which painting is active.
void CDocumentManager::TellPaintingBlocks(uint64_t nClosed) const
{
    IPaintingBlocks* pBlocks = IPaintingBlocks::Installed();
    if (!pBlocks)
        return;
    // An identifier of 0 stands for no active painting. The new active one is told before the
    // closed one, so a listener has already switched when it hears of the closing.
    pBlocks->PaintingActive(Active() ? Active()->ID() : 0);
    if (nClosed)
        pBlocks->PaintingClosed(nClosed);
}

int CDocumentManager::SetActiveDocument(int64_t key, int fByID)
{
    // An unknown identifier becomes -1 and is refused by the same range check as a bad index.
    const int64_t index = fByID ? GetIndexFromID(uint64_t(key)) : key;
    if (index < 0 || index >= DocumentCount())
        return kErrBadParam;
    // The front document is active already: success, without a notice or a redraw.
    if (index == 0)
        return kErrNone;
    // Only the chosen document changes its place in the order: A, B, C with index 2 becomes C, A,
    // B. The former active one thus ends at index 1, whatever the index was.
    auto moved = std::move(m_aDocuments[size_t(index)]);
    m_aDocuments.erase(m_aDocuments.begin() + index);
    m_aDocuments.insert(m_aDocuments.begin(), std::move(moved));
    InvalidateBackdrop(0);
    m_aDocuments[1]->ChangeMDIState(0);
    AnnounceActivation(index);
    return kErrNone;
}

// Turns the list by one place, and value is where the former active document lands. From A, B, C,
// backward gives C, A, B with value 1, and forward gives B, C, A with value 2. The list must not
// be empty; the kIdCycle case calls this only with two or more documents.
int CDocumentManager::CycleDocuments(int fBackward)
{
    int64_t value = 0;
    if (fBackward) {
        auto last = std::move(m_aDocuments.back());
        m_aDocuments.pop_back();
        m_aDocuments.insert(m_aDocuments.begin(), std::move(last));
        value = 1;
    } else {
        auto first = std::move(m_aDocuments.front());
        m_aDocuments.erase(m_aDocuments.begin());
        m_aDocuments.push_back(std::move(first));
        value = DocumentCount() - 1;
    }
    InvalidateBackdrop(0);
    m_aDocuments[size_t(value)]->ChangeMDIState(0);
    AnnounceActivation(value);
    return kErrNone;
}

// The new active document takes the canvas widget and is announced with
// the index its predecessor now has (or came from).
void CDocumentManager::AnnounceActivation(int64_t value)
{
    ShowActiveDocument(&m_aDocuments[size_t(value)]->Canvas());
    // By now the list and the widget are switched, so whoever hears the notice finds the new
    // document active; the redraw comes last to show the outcome.
    TellPaintingBlocks();
    Notify(kIdDocumentChanged, Active(), value);
    InvalidateBackdrop(1);
}

// The widget the former active canvas drew on is the active document's now;
// a document without a painting yet leaves it empty, so that nothing on it
// refers to a canvas that may go.
void CDocumentManager::ShowActiveDocument(const CCanvas* former)
{
    Active()->ChangeMDIState(1);
    CWidget* widget = former ? former->CanvasWidget() : nullptr;
    // When the new canvas holds the same widget, its callbacks must stay; they are cleared only
    // when the widget was left behind.
    if (!widget || (ActiveCanvas() && ActiveCanvas()->CanvasWidget() == widget))
        return;
    widget->SetRenderProc(nullptr, nullptr);
    widget->SetButtonDownL(nullptr, nullptr);
    widget->SetButtonUpL(nullptr, nullptr);
}

// Needs at least two documents, which the kIdClose case checks, because the next one becomes
// active and ShowActiveDocument uses it without a test for null.
int CDocumentManager::CloseActiveDocument()
{
    // The script manager hears of the closing first, while its document is still the active one.
    if (CDocumentScript* script = Active() ? Active()->ScriptManager() : nullptr)
        script->DocumentClosing();
    if (CCanvas* canvas = ActiveCanvas())
        if (CWidget* widget = canvas->CanvasWidget())
            widget->InvalidateClient(0);
    // Ownership moves to a local, so the document is out of the list but alive until both notices
    // are sent. ShowActiveDocument still reads its canvas, and the closed notice carries its
    // pointer, which a listener must not keep beyond the call.
    std::unique_ptr<CDocument> closed = std::move(m_aDocuments.front());
    m_aDocuments.erase(m_aDocuments.begin());
    if (CCanvas* canvas = ActiveCanvas())
        canvas->RenderView().Updater().InvalidateVCanvasTotal(0);
    ShowActiveDocument(&closed->Canvas());
    TellPaintingBlocks(closed->ID());
    Notify(kIdDocumentChanged, Active(), 1);
    Notify(kIdDocumentClosed, closed.get(), 0);
    closed.reset();
    return kErrNone;
}

int CDocumentManager::GetIndexFromID(uint64_t id) const
{
    for (int32_t i = 0; i < DocumentCount(); ++i)
        if (m_aDocuments[size_t(i)]->ID() == id)
            return i;
    return -1;
}

gCString CDocumentManager::CreateUniqueName(gCString base) const
{
    if (base.IsEmpty())
        base = AppString(kDefaultNameText);
    gCString dash;
    dash = u"-";
    const gCString prefix = base + dash;
    // The highest number in use: 0 when the name is free, 1 for the bare base. With base Art, the
    // names Art, art-3 and Art-x give 1, then 3, and the last is ignored, so the result is Art-4;
    // with Art alone it is Art-2. Letter case does not matter.
    int64_t n = 0;
    for (const auto& document : m_aDocuments) {
        const gCString& name = document->Info().m_sName;
        int64_t m = 0;
        if (n == 0 && gCString::CompareStringsNoCase(name, base) == 0)
            n = 1;
        else if (name.Length() > prefix.Length() &&
                 gCString::CompareStringsNoCase(name.GetLeft(prefix.Length()), prefix) == 0 &&
                 NumberAfter(name, prefix.Length(), m) && m > n)
            n = m;
    }
    // Neither the base nor a numbered form of it was found, so the base can be used unchanged.
    if (n == 0)
        return base;
    gCString number;
    number.CopyStringUtf8(std::to_string(n + 1));
    return prefix + number;
}

int CDocumentManager::ScriptHeartbeat()
{
    CDocumentScript* script = Active() ? Active()->ScriptManager() : nullptr;
    return script ? script->Heartbeat() : int(kErrNone);
}

int CDocumentManager::InputInProgress()
{
    return ActiveCanvas() ? ActiveCanvas()->StrokeInProgress() : 0;
}

void CDocumentManager::SetEraser(CBackboneTool* tool)
{
    // A tool that is not a stroke tool reaches the canvas as a null eraser.
    if (CCanvas* canvas = ActiveCanvas())
        canvas->SetEraserPointer(dynamic_cast<CStrokeTool*>(tool));
}

int CDocumentManager::SelectCanvasTool(int32_t type)
{
    CCanvas* canvas = ActiveCanvas();
    return canvas ? canvas->ProcessData(kIdToolChanged, &type, sizeof type, 1) : int(kErrNone);
}

int CDocumentManager::InitialiseUndo(int32_t width, int32_t height)
{
    if (!Active())
        return kErrInvalidObject;
    CProjectInfo& info = Active()->Info();
    // CreateProject takes no size as an argument, so the info is filled in before the call.
    info.m_nWidth = width;
    info.m_nHeight = height;
    return Active()->CreateProject();
}

void CDocumentManager::Notify(int id, CDocument* document, int64_t value)
{
    // The notice is a local, so its address is good only during the call; a receiver that needs it
    // later has to copy it.
    const SDocumentNotice notice{document, value};
    SetBackboneData(id, &notice, sizeof notice);
}
