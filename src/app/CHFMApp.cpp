#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gFourCC.h"
#include "formats/gCImageIO.h"
#include "framework/gCStringTable.h"
#include "framework/CWindowBase.h"
#include "raster/CImNav.h"
#include "text/CTextRenderer.h"
#include "text/gCFont.h"
#include "widgets/CBackdrop.h"

namespace {

// The tile on the main backdrop: one colour, the other after each click.
constexpr uint32_t kTileColours[2] = {0xFF4E79A7, 0xFFE0904A};

int RenderTile(void*, CWidget* tile, const gCRect& area, CImage* target, uint32_t)
{
    CImNav nav(target, &area);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    nav.Fill(CPixel(kTileColours[tile->GetUserData(0) & 1]));
    return kErrNone;
}

int ClickTile(void*, CWidget* tile, CWidget*& taker, gCPoint&)
{
    tile->SetUserData(0, tile->GetUserData(0) ^ 1);
    tile->InvalidateClient(1);
    taker = tile;
    return kErrNone;
}

// The main backdrop as its resource record builds it.
CBackdrop* MakeMainBackdrop()
{
    gCString name, tileName;
    name = u"Main backdrop";
    tileName = u"Start tile";
    CBackdrop* backdrop = CBackdrop::CreateFromRes(name, nullptr, nullptr, 1.0f);
    if (!backdrop)
        return nullptr;
    if (CWidget* tile = backdrop->FindByName(tileName)) {
        tile->SetRenderProc(RenderTile, nullptr);
        tile->SetButtonDownL(ClickTile, nullptr);
    }
    return backdrop;
}

} // namespace

// The framework's constructors have run. The image codec serves the layers
// below the formats; the text services start with the application object
// and end with it.
CBackdropBase* CHFMApp::NewBackdrop() {
    return new CBackdrop;
}

CHFMApp::CHFMApp() {
    gCImageCodec::Install(&gCImageIO::Codec());
    gCFont::InitializeManager();
    CTextRenderer::BuildGammaLUT(1.3f);
    SetMacType(int(gFourCC("PVTG")));
    gCString folder;
    folder = u"Resources";
    SetResourceFolderName(folder);
}

CHFMApp::~CHFMApp() {
    gCFont::ShutDownManager();
}

int CHFMApp::Message(uint32_t id, void*, uint64_t) {
    if (id == kMsgStartupFinished)
        SetBackboneData(int(kMsgStartupFinished), nullptr, 0);
    return 0;
}

int CHFMApp::InitResFile() {
    gCString immutable;
    immutable = u"Resources:Languages:ImmutableStrings.tsf";
    if (int r = StringTable().AppendFromRes(immutable, 1))
        return r;
    return CApp::InitResFile();
}

// Builds the main window around its backdrop and starts the heartbeat.
int CHFMApp::Initialize(gCString commandLine) {
    CBackdrop* backdrop = MakeMainBackdrop();
    if (!backdrop)
        return kErrResourceRead;
    int r = MakeWindow(backdrop, 0, 0x20, gCRPoint{kStartWidth, kStartHeight}, gCRPoint{0, 0}, "Pictova", 1);
    if (r != 0) {
        if (!m_pMainWnd || m_pMainWnd->Backdrop() != backdrop)
            delete backdrop;
        return r;
    }
    StartHeartbeat();
    return kErrNone;
}
