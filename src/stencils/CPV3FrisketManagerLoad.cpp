// Stencils from image files: the command that asks the user for an image,
// the command that makes a stencil from an open image, and a stencil's
// image kept in the library.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3ResourceCategory.h"
#include "formats/gCImageIO.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketConstructionInfo.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/ZER3AVAzoride.h"
#include <memory>
#include <new>

namespace {

// Turns image files into stencils and stencils back into library images. The disk command only
// chooses and checks a file, then hands it on through the stream command, which decodes it and
// creates the stencil. Saving takes two steps linked by a remembered stencil id: AskForLibraryFile
// puts the request, and SaveAskedMaskToLibrary looks the id up again and writes the image. The
// library behind both is set up on first use.
constexpr uint32_t kCmdLoadStencilFromDisk = 3001000221u, kCmdLoadStencilFromStream = 3001000505u,
                   kCmdShowAddToCategory = 3001000434u, kCmdCreateRulerAtPoint = 3001000452u;
// The image could not be saved into the library.
constexpr uint32_t kStrNotSaved = 3000000602u;
// The stencil images' file location.
constexpr uint32_t kLocationStencils = 0xFF004108u;
// The stencil library: its images' location, its stored state's id in the
// preferences, and the notice after an image was added.
constexpr CImageLibraryManager::SLibrary kLibrary{kLocationStencils, int32_t(0xFF003701), int(0xFF001142)};
// "could not be read", "is not an image".
constexpr uint32_t kStrNotRead = 3000000235u, kStrNotAnImage = 3000000239u;

} // namespace

// The argument carries a pointer to a construction info, which must stay alive for the whole call.
// Commands not listed here return kErrHandled.
int CPV3FrisketManager::RunCommand(uint32_t command, int64_t argument)
{
    switch (command) {
    case kCmdLoadStencilFromDisk:
        return LoadStencilFromDisk();
    case kCmdLoadStencilFromStream:
        // Loading cannot do without an info, as it names the image source; creating a ruler can.
        return argument ? LoadStencil(*reinterpret_cast<CFrisketConstructionInfo*>(static_cast<intptr_t>(argument)))
                        : int(kErrBadParam);
    case kCmdCreateRulerAtPoint: {
        // Stands in when no info was passed; the result written into it is dropped on return.
        CFrisketConstructionInfo atRandom;
        return CreateRuler(argument ? *reinterpret_cast<CFrisketConstructionInfo*>(static_cast<intptr_t>(argument))
                                    : atRandom);
    }
    default:
        return kErrHandled;
    }
}

CPV3ResourceCollection* CPV3FrisketManager::Collection()
{
    if (!m_pLibrary) {
        // The member is set only after the setup succeeded, so a failure leaves it null and the
        // next call tries again.
        auto library = std::make_unique<CImageLibraryManager>(kLibrary);
        if (library->SetupManager() != kErrNone)
            return nullptr;
        m_pLibrary = std::move(library);
    }
    return m_pLibrary->Collection();
}

int CPV3FrisketManager::AddNewStencil(int32_t categoryUID)
{
    // The call to Collection also makes sure that m_pLibrary is set before it is used.
    return Collection() ? m_pLibrary->AddImage(categoryUID) : int(kErrCreateObject);
}

int CPV3FrisketManager::LoadStencilFromDisk()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!ui || !locations)
        return kErrInvalidObject;
    gCFRef chosen;
    const int rc = locations->GetFileReferenceForID(kLocationStencils, 1, &chosen, gCString(), 0);
    // The user backing out of the choice is no error, so nothing is reported.
    if (rc == kErrHandled || rc == kErrCancelled)
        return kErrNone;
    if (rc != kErrNone)
        return int(kStrNotRead);
    // Only a regular file of a sane size is opened: a pipe or a device
    // named like an image would hold the program up.
    gCFile file;
    if (ZER3AVAzoride::OpenImageFile(chosen, file) != kErrNone)
        return int(kStrNotRead);
    if (!gCImageIO::IsImage(file))
        return int(kStrNotAnImage);
    // The info and the file it points to live in this call's frame, so neither pointer may be kept
    // once ExecuteCommand has returned.
    CFrisketConstructionInfo info;
    info.m_pSource = &file;
    info.m_csName = chosen.FileName();
    // Made by the command, so that a recording or a peer sees it.
    return ui->ExecuteCommand(kCmdLoadStencilFromStream, int64_t(reinterpret_cast<intptr_t>(&info)), this,
                              ECommandOrigin::kUser);
}

int CPV3FrisketManager::LoadStencil(CFrisketConstructionInfo& info)
{
    // Cleared first, so that after a failure the caller does not find an older stencil here.
    info.m_pResult = nullptr;
    if (!info.m_pSource)
        return kErrBadParam;
    auto mask = std::unique_ptr<CImage8>(new (std::nothrow) CImage8);
    if (!mask)
        return kErrOutOfMemory;
    // An image that decodes but has no pixels is refused as well, so a stencil is not made from an
    // empty mask.
    if (gCImageIO::ReadImage(*info.m_pSource, *mask, nullptr) != kErrNone || !mask->IsValid() || mask->Width() < 1 ||
        mask->Height() < 1)
        return int(kStrNotAnImage);
    // The mask's ownership passes to CreateFrisket; the info gets only a plain pointer to the new
    // stencil.
    info.m_pResult = CreateFrisket(std::move(mask), CFrisketWidget::kKindImage, info.m_nMode, info.m_ptWhere,
                                   info.m_csName);
    if (!info.m_pResult)
        return kErrCreateObject;
    // Scripted only once the stencil exists, so a failed load leaves no entry.
    ScriptAdded(*info.m_pResult, info.m_pSource);
    return kErrNone;
}

int CPV3FrisketManager::CreateRuler(CFrisketConstructionInfo& info)
{
    // A ruler has no image, hence the null mask here and the null source in its script entry.
    info.m_pResult = CreateFrisket(nullptr, CFrisketWidget::kKindRuler, CFrisketWidget::kModeMaskAndGuide,
                                   info.m_ptWhere, gCString());
    if (!info.m_pResult)
        return kErrCreateObject;
    ScriptAdded(*info.m_pResult, nullptr);
    return kErrNone;
}

int CPV3FrisketManager::AskForLibraryFile(CFrisketWidget& stencil)
{
    // Rulers and stencils without an image level have nothing to save and end quietly with
    // kErrNone.
    if (!Takes(stencil) || stencil.Type() == CFrisketWidget::kKindRuler || stencil.Levels().empty())
        return kErrNone;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui || !Collection())
        return kErrInvalidObject;
    // The id is kept rather than the pointer, because the stencil may be gone by the time the
    // answer arrives.
    m_nLibraryAsked = stencil.UniqueID();
    CPV4AddToCategorySetup request;
    request.m_nLocationID = kLocationStencils;
    request.m_nRequestID = kRequestAddToLibrary;
    request.m_csPrompt = AppString(kRequestAddToLibrary);
    request.m_csExtension = TextOf(u".png");
    request.m_pCategories = Collection();
    request.m_csName = stencil.Name();
    const int rc = ui->ExecuteCommand(kCmdShowAddToCategory, int64_t(intptr_t(&request)), this, ECommandOrigin::kUser);
    // A request that was put returns kErrHandled, which tells it apart from the kErrNone of a
    // stencil with nothing to save.
    return rc ? rc : int(kErrHandled);
}

int CPV3FrisketManager::SaveAskedMaskToLibrary(const gCFRef& file)
{
    const CFrisketWidget* stencil = m_nLibraryAsked ? GetFrisketByUniqueIDForActiveDocument(m_nLibraryAsked) : nullptr;
    // Reset before anything can fail, so one request saves at most once; 0 means that none is
    // pending.
    m_nLibraryAsked = 0;
    if (!stencil)
        return kErrNone;
    if (const int rc = SaveFrisketMaskToFile(*stencil, file)) {
        ShowAppError(rc, kStrNotSaved);
        return rc;
    }
    CPV3ResourceCollection* library = Collection();
    gCFolderRef folder;
    // The image is already written here, so a missing library or folder only skips the update of
    // the display.
    if (!library || file.GetParentDirectory(folder) != kErrNone)
        return kErrNone;
    // The category is found by the name of the folder the file was saved in.
    const int32_t categoryUID = library->CategoryUIDByName(folder.Name());
    if (CPV3ResourceCategory* category = library->CategoryByUID(categoryUID)) {
        (void)category->InitialiseCategoryContents(0);
        (void)SetUIData(CPV3ResourceCollection::kDataShowCategory, nullptr, categoryUID);
    }
    return kErrNone;
}

int CPV3FrisketManager::SaveFrisketMaskToFile(const CFrisketWidget& stencil, const gCFRef& file)
{
    // The first level is the one written; a ruler or an empty stencil gives null and ends in an
    // error before a file is created.
    CImage8* mask = stencil.Type() == CFrisketWidget::kKindRuler || stencil.Levels().empty()
                        ? nullptr
                        : stencil.Levels().front().get();
    if (!mask)
        return kErrCreateObject;
    // Open takes a pointer to a reference it may change, so it gets a copy of the const one.
    gCFRef target(file);
    gCFile out;
    int rc = out.Open(&target, kOpenWriteNew);
    rc = rc ? rc : gCImageIO::WriteImage(out, mask, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams);
    // Closed even after a failed write, and the earlier error wins. If writing succeeded but
    // closing fails, the closing error is returned, since the file may be incomplete.
    const int closed = out.Close();
    return rc ? rc : closed;
}
