// The canvas preset manager's files: saving the canvas as a preset,
// importing presets and grains into categories, and the canvas grain and
// pattern taken from image files.
#include "collections/CPV3CanvasPresetManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CColouredPaperInfo.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CategoryImport.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "ui/ZER3AVAzoride.h"

namespace {

CPV3FileLocationManager* Locations()
{
    return CPV3FileLocationManager::Current();
}

// A failure the user is shown; the operation then answers 0.
int Refuse(uint32_t text)
{
    // The reported code is the same for each refusal, so the text alone tells the user what went
    // wrong.
    ReportError(kErrFileReadWrite, AppString(text));
    return kErrNone;
}

// The file opened for reading when it exists and holds an image.
bool OpenImage(gCFRef* pRef, gCFile& file)
{
    // The checks run left to right, so a missing file is never opened. The image test reads from
    // the stream, and the position goes back to 0 so that the decoding that follows starts at the
    // first byte.
    return pRef->Exists() && file.Open(pRef, kOpenReadOnly) == kErrNone && gCImageIO::IsImage(file) &&
           file.SetFilePos(0) == kErrNone;
}

} // namespace

// A UID of -1 means that no category was named: the last used one is tried by its name, then the
// first in the collection, and null is returned when the collection is empty. A UID that was named
// gets no such fallback.
CPV3ResourceCategory* CPV3CanvasPresetManager::CategoryForNewPreset(int categoryUID)
{
    if (categoryUID != -1)
        return m_Collection.CategoryByUID(categoryUID);
    if (CPV3ResourceCategory* last = m_Collection.CategoryByName(m_Collection.LastCategory()))
        return last;
    return m_Collection.CategoryCount() > 0 ? m_Collection.CategoryByIndex(0) : nullptr;
}

// A null info or paper is taken from the current canvas, and a null target makes the user choose
// the file. A cancelled choice and a failure already shown both answer kErrNone, so a caller
// cannot tell them from a saved preset.
int CPV3CanvasPresetManager::AddPreset(int categoryUID, CCanvasInfo* pInfo, CColouredPaperInfo* pPaper,
                                       gCFRef* pTarget)
{
    // These two stand outside the blocks that fill them because pInfo and pPaper may point at them
    // until the preset is written.
    CCanvasInfo current;
    CColouredPaperInfo currentPaper;
    if (!pPaper) {
        (void)gCCmdTarget::GetBackboneData(kDataPaper, &currentPaper, 0);
        pPaper = &currentPaper;
    }
    if (!pInfo) {
        (void)gCCmdTarget::GetBackboneData(kDataCanvasInfo, &current, -1);
        pInfo = &current;
    }
    CPV3ResourceCategory* category = CategoryForNewPreset(categoryUID);
    // The folder is looked up before the user is asked for a file name, so a missing category ends
    // the call without a chooser.
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    if (!folder)
        return kErrCreateObject;
    // A preset carries its grain: one saved without could never be applied.
    if (!pInfo->m_pPaperTexture)
        return Refuse(kStrNotSaved);
    gCFRef file;
    if (pTarget) {
        file = *pTarget;
    } else {
        gCString name = AppString(kStrDefaultName);
        // When the default name has no text the proposal is "Canvas" plus the extension, so the
        // chooser does not start with a bare extension.
        if (IsMissingText(name))
            name.CopyString("Canvas");
        name = name + AppString(kStrExtension);
        CPV3FileLocationManager* locations = Locations();
        // The file in the category's folder is the chooser's starting proposal, and the same
        // variable is then used as the file to write.
        if (folder->GetFileRef(name, file) != kErrNone || !locations)
            return Refuse(kStrNotSaved);
        const int rc = locations->ChooseSaveReference(kPresetLocation, &file);
        // kErrHandled ends the save quietly. The other non-zero results are shown to the user.
        if (rc == kErrHandled)
            return kErrNone;
        if (rc)
            return Refuse(kStrNotSaved);
    }
    CPV3CanvasPreset preset;
    // The file is written only after the preset has taken over the canvas values. The category is
    // then brought up to date before kDataPresetAdded goes out, so that those who receive it find
    // the new file listed.
    if (preset.InitialiseFromCanvasInfo(pInfo, pPaper) != kErrNone || preset.CreatePreset(file) != kErrNone)
        return Refuse(kStrNotSaved);
    (void)category->InitialiseCategoryContents(0);
    (void)SetUIData(kDataPresetAdded, this, category->UID());
    return kErrNone;
}

int CPV3CanvasPresetManager::ImportPreset(int categoryUID)
{
    // A missing file counts as no preset, so the test never passes null on to the header check.
    auto isPreset = [](gCFile* file, gCFRef*) { return file ? CPV3CanvasPreset::FileIsCanvasPreset(file) : 0; };
    return ImportIntoCategory(&m_Collection, categoryUID,
                              SCategoryImport{kPresetLocation, isPreset, kStrNotSaved, kStrWrongKind,
                                              kDataPresetAdded, this});
}

int CPV3CanvasPresetManager::AddNewGrain(int categoryUID)
{
    return ImportIntoCategory(m_pGrainCollection.get(), categoryUID,
                              SCategoryImport{kGrainLocation, &IsGrainValid, kStrNotSaved, kStrWrongKind,
                                              kDataGrainAdded, this});
}

// The stream must already stand at the start of the image. When the canvas info cannot be had the
// answer is kErrNone, with nothing read or changed.
int CPV3CanvasPresetManager::SetGrainFromStream(gCStream& stream)
{
    CCanvasInfo info;
    // The whole info is read first because the whole info is written back: the colour, opacity and
    // other settings have to survive a change of grain.
    if (gCCmdTarget::GetBackboneData(kDataCanvasInfo, &info, -1) != kErrNone)
        return kErrNone;
    CImage8 grain;
    if (gCImageIO::ReadImage(stream, grain, nullptr) != kErrNone || !grain.IsValid())
        return kErrFileReadWrite;
    // The canvas keeps its own copy.
    info.m_pPaperTexture = &grain;
    return gCCmdTarget::SetBackboneData(kDataCanvasInfo, &info, -1);
}

// Failures here come back as codes and nothing is shown. The stream overload below reports them
// and answers kErrNone instead.
int CPV3CanvasPresetManager::LoadCanvasGrain(gCFRef* pRef)
{
    if (!pRef)
        return kErrBadParam;
    gCFile file;
    if (!OpenImage(pRef, file))
        return kErrFileReadWrite;
    return SetGrainFromStream(file);
}

// With a stream the grain is loaded from it at once. With null the user chooses a file, and its
// stream goes through a command that RunCommand turns back into a call of this method, now with a
// stream, so the chooser is not shown twice.
int CPV3CanvasPresetManager::LoadCanvasGrain(gCStream* pStream)
{
    if (pStream) {
        if (!gCImageIO::IsImage(*pStream) || pStream->SetFilePos(0) != kErrNone ||
            SetGrainFromStream(*pStream) != kErrNone)
            return Refuse(kStrWrongKind);
        return kErrNone;
    }
    // A missing location manager is treated as a file not found and so ends in the refusal below.
    CPV3FileLocationManager* locations = Locations();
    gCFRef chosen;
    const int rc = locations ? locations->GetFileReferenceForID(kGrainLocation, 1, &chosen, gCString(), 0)
                             : int(kErrFileNotFound);
    if (rc == kErrHandled)
        return kErrNone;
    gCFile file;
    if (rc || !OpenImage(&chosen, file))
        return Refuse(kStrWrongKind);
    // The command carries the address of the local file, which is valid only until this method
    // returns, so it has to be carried out before ExecuteCommand comes back. Without a user
    // interface the stream is loaded directly.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdGrainFromStream, int64_t(intptr_t(static_cast<gCStream*>(&file))))
              : LoadCanvasGrain(&file);
}

int CPV3CanvasPresetManager::ClearCanvasGrain()
{
    CCanvasInfo info;
    if (gCCmdTarget::GetBackboneData(kDataCanvasInfo, &info, -1) == kErrNone) {
        // AddPreset refuses a canvas without a grain, so after this no preset can be saved from
        // the canvas until a grain is set again.
        info.m_pPaperTexture = nullptr;
        (void)gCCmdTarget::SetBackboneData(kDataCanvasInfo, &info, -1);
    }
    return kErrNone;
}

int CPV3CanvasPresetManager::LoadCanvasPattern(gCFRef* pRef)
{
    if (!pRef)
        return kErrBadParam;
    gCFile file;
    if (!OpenImage(pRef, file))
        return kErrFileReadWrite;
    CColouredPaperInfo paper;
    // The scale and strength are fetched with the rest of the paper, so that writing it back
    // changes the image alone.
    if (gCCmdTarget::GetBackboneData(kDataPaper, &paper, 0) != kErrNone)
        return kErrNone;
    CImage pattern;
    // A decoding failure keeps its own code here, while SetGrainFromStream turns it into
    // kErrFileReadWrite.
    if (const int rc = gCImageIO::ReadImage(file, pattern, nullptr))
        return rc;
    if (!pattern.IsValid())
        return kErrFileReadWrite;
    // The canvas keeps its own copy.
    paper.m_pImage = &pattern;
    return gCCmdTarget::SetBackboneData(kDataPaper, &paper, 1);
}

int CPV3CanvasPresetManager::ClearCanvasPattern()
{
    // The data handed over is the pointer itself, hence its address and the size of a pointer; its
    // null value stands for no pattern.
    CImageBase* none = nullptr;
    (void)gCCmdTarget::SetBackboneData(kDataPattern, &none, sizeof none);
    return kErrNone;
}

// kErrHandled is the answer to a command that is not one of these three.
int CPV3CanvasPresetManager::RunCommand(uint32_t command, int64_t argument)
{
    switch (command) {
    case kCmdAddPreset:
        return AddPreset(-1, nullptr, nullptr, nullptr);
    case kCmdAddPresetForCategory:
        // An argument of 0 becomes -1, so it selects the fallback category and cannot name a
        // category whose UID is 0.
        return AddPreset(argument ? int(argument) : -1, nullptr, nullptr, nullptr);
    case kCmdGrainFromStream:
        // An argument of 0 becomes a null stream, which makes LoadCanvasGrain ask the user for a
        // file.
        return LoadCanvasGrain(reinterpret_cast<gCStream*>(intptr_t(argument)));
    default:
        return kErrHandled;
    }
}
