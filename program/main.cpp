#include "app/CHFMApp.h"
#include "ui/ZER3AVAzoride.h"
#include "canvas/CScrapCanvas.h"
#include "collab/CCollabPanesFactory.h"
#include "collab/CCollabParts.h"
#include "filters/CFilterParts.h"
#include "filters/CFilterPanesFactory.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3CustomPickerManager.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CStickerCollection.h"
#include "stickers/CStickerParts.h"
#include "documents/CScrapDocumentSupport.h"
#include "menus/CPV2CursorManager.h"
#include "menus/CPV3ShortcutManager.h"
#include "framework/PictovaAppDelegate.h"
#include "gradients/CGradientControlMaker.h"
#include "gradients/CGradientPanesFactory.h"
#include "gradients/CGradientParts.h"
#include "gradients/CPV3PrefStyleEntry.h"
#include "gradients/CPV3SwatchManager.h"
#include "net/CNetPanesFactory.h"
#include "net/CPVUTransferManager.h"
#include "net/CTCPAppSocket.h"
#include "panels/CAllPanesFactory.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformStartupTrace.h"
#include "richlayers/CLayerEffectManager.h"
#include "guides/CDrawingAids.h"
#include "guides/CGridControlMaker.h"
#include "guides/CGuidePanesFactory.h"
#include "stencils/CStencilPanesFactory.h"
#include "guides/CPV4Workbench.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CTracingManager.h"
#include "stencils/CTracingPanesFactory.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CToolboxPanesFactory.h"
#include "script/CScriptManager.h"
#include "tools/CSelectionMarquee.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV5CommandHost.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The one application object is built before main runs and torn down when
// main returns, while the rest of the program's static state still exists;
// a plain global would be destroyed after the statics its shutdown touches.
alignas(CHFMApp) unsigned char g_AppStorage[sizeof(CHFMApp)];
CHFMApp* const g_pApp = new (g_AppStorage) CHFMApp;

struct CAppTeardown {
    ~CAppTeardown() { g_pApp->~CHFMApp(); }
};

bool HeadlessChosenByUser() {
    const char* requested = std::getenv("PICTOVA_BACKEND");
    return requested && std::strcmp(requested, "headless") == 0;
}

} // namespace

int main(int argc, char** argv) {
    platform::TraceStartup("main");
    CAppTeardown teardown;
    // The application's networking runs on the framework's TCP sockets.
    CTCPAppSocket::InstallLayer();
    // The backbone's tools and the other parts of the higher layers.
    CHFMApp::SetPartsMaker(&CStickerParts::Make);
    CStickerParts::InstallLayer();
    // Gradients and fill textures join the backbone's parts; the fill takes
    // its gradient and texture from their managers.
    CGradientParts::InstallLayer();
    // Live painting's manager joins the backbone's parts.
    CCollabParts::InstallLayer();
    // The filter plug-in host keeps the plug-in folders.
    CFilterParts::InstallLayer();
    // The version check and downloads go through the networking library's transfer manager.
    CPVUTransferManager::InstallLayer();
    // The canvas's selection messages and marquee are served by the tools.
    CSelectionMarquee::InstallLayer();
    // Every content layer gets its shadows, glows, emboss and stroke, which
    // the canvas draws, the undo manager restores and the layer record keeps.
    CLayerEffectManager::InstallLayer();
    // Every document's grid, guides and symmetry axes snap and show.
    CDrawingAids::InstallLayer();
    // Reference image windows, kept with their paintings.
    CPV3ReferenceManager::InstallLayer();
    // The user's toolbox, its files and the toolbox block of paintings.
    CPV4Toolbox::InstallLayer();
    // The tray interface's frame round the canvas.
    CPV4Workbench::InstallLayer();
    // Stencils over the canvas mask paint and guide strokes.
    CPV3FrisketManager::InstallLayer();
    // Every painting's canvas keeps a tracing image veiling its view.
    CTracingManager::InstallLayer();
    // The user interface's manager, and its panes made by the pane framework's factory.
    CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
    static CAllPanesFactory panelFactory;
    static CGradientPanesFactory gradientPanes(panelFactory);
    static CNetPanesFactory netPanes(gradientPanes);
    static CGuidePanesFactory guidePanes(netPanes);
    static CCollabPanesFactory collabPanes(guidePanes);
    static CFilterPanesFactory filterPanes(collabPanes);
    static CToolboxPanesFactory toolboxPanes(filterPanes);
    static CTracingPanesFactory tracingPanes(toolboxPanes);
    static CStencilPanesFactory stencilPanes(tracingPanes);
    ZER3AVAzoride::SetPanelFactory(&stencilPanes);
    // The tool settings panel shows choice grids and the fill's gradient strip.
    CGridControlMaker::InstallLayer();
    CGradientControlMaker::InstallLayer();
    // Commands chosen in the panes' popup menus run as the manager's commands.
    static CPV5CommandHost commandHost;
    CUICommandHost::Install(&commandHost);
    // Scratch canvases keep their own undo history and are saved as painting streams.
    static CScrapDocumentSupport scrapSupport;
    CScrapCanvas::SetSupport(&scrapSupport);
    // The user interface's manager makes the cursor manager and the canvas
    // preset manager in its set-up.
    CPV2CursorManager::InstallLayer();
    // The keyboard shortcuts and their key handler.
    CPV3ShortcutManager::InstallLayer();
    CPV3CanvasPresetManager::InstallLayer();
    // The sticker manager keeps its library in a resource collection.
    CStickerCollection::InstallLayer();
    CPV3CustomPickerManager::InstallLayer();
    CPV4PatternManager::InstallLayer();
    CPV5BrushBitmapManager::InstallLayer();
    CPV3PresetManager::InstallLayer();
    // Resource package files dropped or chosen go to the package installer.
    CPV3PackageFile::InstallLayer();
    // Resources friends send are filed when the user takes them.
    CPV3ResourceCollection::InstallLayer();
    CPV3SwatchManager::InstallLayer();
    CPV3PrefStyleEntry::InstallLayer();
    // The pods frame the canvas in the pods mode.
    CPV3PodManager::InstallLayer();
    // Every painting's script manager, and the scripts the user plays.
    CScriptManager::InstallLayer();
    platform::PlatformBackend& backend = platform::PlatformBackend::Choose();
    platform::TraceStartup("desktop");
    if (std::strcmp(backend.Name(), "headless") == 0 && !HeadlessChosenByUser()) {
        std::fprintf(stderr, "pictova: no display found; start it on a virtual display with  xvfb-run ./run\n");
        return 1;
    }
    PictovaAppDelegate delegate(backend);
    return delegate.RunApplication(argc, argv);
}
