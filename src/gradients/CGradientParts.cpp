/*
 * Connects gradients and fill textures to the rest of the program. InstallLayer registers the
 * parts maker and the handlers for fills, painting blocks, gradient files and resource packages.
 * The backbone's modules are then made through NewModule, and the preferences are read into and
 * written from them. Gradients and Textures look the managers up in the registered backbone at
 * each call, so nothing here holds a pointer to them.
 */
#include "gradients/CGradientParts.h"
#include "collections/CPV3PackageFileGroup.h"

#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCMemFile.h"
#include "canvas/CXFormOverlayModule.h"
#include "collections/CTextureFillManager.h"
#include "gradients/CGradientFileDelivery.h"
#include "gradients/CGradientFillSources.h"
#include "gradients/CGradientManager.h"
#include "gradients/CGradientPaintingBlocks.h"

namespace {

// Gives null when no backbone is registered, and also when the module in that place is of another
// type, because of the dynamic_cast.
template <class T>
T* ModuleOf(int module)
{
    const CHFMBackbone* pBackbone = CHFMBackbone::Registered();
    return pBackbone ? dynamic_cast<T*>(pBackbone->Module(CHFMBackbone::EModule(module))) : nullptr;
}

// A record of the preferences handed to a reader of its payload; records
// that are missing or damaged leave what is there.
template <class F>
void ReadRecord(CPV3PersistencyManager& prefs, uint32_t nID, F&& read)
{
    gCMemFile payload;
    if (prefs.GetPersistedData(nID, &payload) == kErrNone && payload.Length() > 0)
        read(payload, payload.Length());
}

} // namespace

void CGradientParts::InstallLayer()
{
    CHFMApp::SetPartsMaker(&Make);
    // The handlers are installed by address. Being function statics, they are made once and stay
    // alive until the program ends, so those addresses remain good.
    static CGradientFillSources s_Sources;
    IFillSources::Install(&s_Sources);
    static CGradientPaintingBlocks s_Blocks;
    IPaintingBlocks::Install(&s_Blocks);
    static CGradientFileDelivery s_Files;
    IGradientFileReader::Install(&s_Files);
    // Gradient files go into resource packages through the gradient library.
    package_kinds::Provide(kPackageGradients, &CGradientManager::IsObjectValid, [](int64_t) {
        // The manager is looked up when a package asks for the library, not at installation, so a
        // backbone registered later is found.
        CGradientManager* manager = Gradients();
        return manager ? manager->Collection() : nullptr;
    });
}

std::unique_ptr<CBackboneModule> CGradientParts::NewModule(int module)
{
    if (module == CHFMBackbone::kGradients) {
        auto pManager = std::make_unique<CGradientManager>();
        // Without its folders the manager runs without a library.
        (void)pManager->Initialise();
        return pManager;
    }
    if (module == CHFMBackbone::kTextures)
        return std::make_unique<CTextureFillManager>();
    if (module == CHFMBackbone::kOverlay)
        return std::make_unique<CXFormOverlayModule>();
    // Modules other than these three are left to the base class.
    return CStickerParts::NewModule(module);
}

void CGradientParts::ReadPreferences(CPV3PersistencyManager& prefs)
{
    CStickerParts::ReadPreferences(prefs);
    if (CGradientManager* pGradients = Gradients()) {
        // The preferences hold the global set under the same tag that a painting's block uses for
        // its local set, so the kGlobal argument decides where the gradients go.
        ReadRecord(prefs, CGradientManager::kTagSet, [&](gCStream& s, int64_t n) {
            pGradients->LoadGradients(s, n, CGradientManager::kGlobal);
        });
        ReadRecord(prefs, CGradientManager::kTagCurrent,
                   [&](gCStream& s, int64_t n) { pGradients->LoadCurrentGradient(s, n); });
    }
    if (CTextureFillManager* pTextures = Textures())
        ReadRecord(prefs, CTextureFillManager::kTagTexture,
                   [&](gCStream& s, int64_t n) { pTextures->LoadCurrentTexture(s, n); });
}

void CGradientParts::WritePreferences(gCStream& records)
{
    CStickerParts::WritePreferences(records);
    // The stream travels as the data pointer of ProcessData, and each manager writes its own
    // records after those of the base class.
    if (CGradientManager* pGradients = Gradients())
        pGradients->ProcessData(CGradientManager::kIdWritePreferences, &records, 0, 1);
    if (CTextureFillManager* pTextures = Textures())
        pTextures->ProcessData(CTextureFillManager::kIdWritePreferences, &records, 0, 1);
}

CGradientManager* CGradientParts::Gradients() { return ModuleOf<CGradientManager>(CHFMBackbone::kGradients); }

CTextureFillManager* CGradientParts::Textures() { return ModuleOf<CTextureFillManager>(CHFMBackbone::kTextures); }
