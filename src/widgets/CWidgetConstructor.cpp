/*
 * Builds widgets from resource records: a table maps each type code to a pair of makers, one keyed
 * by name and one by id. Both Construct overloads lead into Build, which limits nesting, finds the
 * table row, runs the maker and then attaches the widget to the parent, if there is one.
 * ConstructFromName has no type to start from, so it scans the file's records for the name and
 * passes the type it finds to Construct. A row with null makers yields no widget until
 * RegisterClass fills it.
 */
#include "widgets/CWidgetConstructor.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gFourCC.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CFrameWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CShadWidget.h"
#include "widgets/CWidget.h"

namespace {

struct SClass {
    uint32_t nType;
    const char16_t* pszFailure;
    CWidgetConstructor::CreateByName pByName;
    CWidgetConstructor::CreateByID pByID;
};

template <class TWidget>
constexpr CWidgetConstructor::CreateByName ByName = CWidgetConstructor::ByNameOf<TWidget>;
template <class TWidget>
constexpr CWidgetConstructor::CreateByID ByID = CWidgetConstructor::ByIDOf<TWidget>;

// Not const, because RegisterClass overwrites the makers in place. It cannot add rows, so a new
// type code needs its own row here.
SClass g_aClasses[] = {
    {gFourCC("bkdp"), u"Widget Constructor backdrop create failed.", ByName<CBackdrop>, ByID<CBackdrop>},
    {gFourCC("cowg"), u"Widget Constructor cowidget create failed.", ByName<CCoWidget>, ByID<CCoWidget>},
    {gFourCC("fmwg"), u"Widget Constructor framewidget create failed.", ByName<CFrameWidget>, ByID<CFrameWidget>},
    {gFourCC("imwg"), u"Widget Constructor imwidget create failed.", ByName<CImWidget>, ByID<CImWidget>},
    {gFourCC("mkwg"), u"Widget Constructor maskwidget create failed.", ByName<CMaskWidget>, ByID<CMaskWidget>},
    {gFourCC("riwg"), u"Widget Constructor richtextwidget create failed.", nullptr, nullptr},
    {gFourCC("rrwg"), u"Widget Constructor rorectwidget create failed.", ByName<CRoRectWidget>, ByID<CRoRectWidget>},
    {gFourCC("shwg"), u"Widget Constructor shadwidget create failed.", ByName<CShadWidget>, ByID<CShadWidget>},
    {gFourCC("tewg"), u"Widget Constructor txedwidget create failed.", nullptr, nullptr},
    {gFourCC("tiwg"), u"Widget Constructor tximwidget create failed.", nullptr, nullptr},
    {gFourCC("txwg"), u"Widget Constructor txwidget create failed.", nullptr, nullptr},
    {gFourCC("wdgt"), u"Widget Constructor widget create failed.", ByName<CWidget>, ByID<CWidget>},
};

// Returns a pointer into the table itself, so that RegisterClass can change the row through it.
SClass* FindClass(uint32_t type)
{
    for (SClass& c : g_aClasses)
        if (c.nType == type)
            return &c;
    return nullptr;
}

void Report(int code, const char16_t* text)
{
    gCString detail;
    detail = text;
    ReportError(code, detail);
}

// How deep the records being built name children right now.
int g_nDepth = 0;

// Counts one level for as long as it lives, so every return from Build gives the level back. A
// copy would lower the count twice for one raise, hence the deleted copies.
class CDepth {
public:
    CDepth() { ++g_nDepth; }
    ~CDepth() { --g_nDepth; }
    CDepth(const CDepth&) = delete;
    CDepth& operator=(const CDepth&) = delete;
};

// Still null when no file was given and there is no application object.
gCFile* FileOrMain(gCFile* file)
{
    return file || !CAppBase::m_pApp ? file : &CAppBase::m_pApp->MainResourceFile();
}

// A missing maker gives null just like a maker that failed, so Build reports both with the row's
// own text.
CWidget* Create(const SClass& c, const gCString& name, gCFile* file, float scale)
{
    return c.pByName ? c.pByName(name, file, nullptr, scale) : nullptr;
}

CWidget* Create(const SClass& c, int id, gCFile* file, float scale)
{
    return c.pByID ? c.pByID(id, file, nullptr, scale) : nullptr;
}

// The shared road of both keys, once the name (if any) was checked.
template <class TKey>
CWidget* Build(const TKey& key, uint32_t type, CWidget* parent, gCFile* file, float scale)
{
    // Tested before the level is counted: depths 0 to 63 pass, so 64 builds can be nested and the
    // 65th is refused.
    if (g_nDepth >= CWidgetConstructor::kMaxDepth) {
        Report(kErrCreateObject, u"Widget hierarchy too deep.");
        return nullptr;
    }
    const CDepth depth;
    const SClass* c = FindClass(type);
    if (!c) {
        Report(kErrCreateObject, u"Unrecognised type in widget constructor.");
        return nullptr;
    }
    CWidget* widget = Create(*c, key, FileOrMain(file), scale);
    if (!widget) {
        Report(kErrCreateObject, c->pszFailure);
        return nullptr;
    }
    if (parent) {
        if (const int rc = parent->AddChild(widget, 0)) {
            Report(rc, u"Widget Constructor parent add failed.");
            // A failed layout leaves the child in the list: take it out with it.
            if (parent->GetChildIndex(widget) >= 0)
                parent->RemoveChild(widget, 0);
            else
                delete widget;
            return nullptr;
        }
    }
    return widget;
}

} // namespace

// Replaces both makers, so a later registration of the same code wins and passing null disables
// that key. An unknown code leaves the table unchanged.
int CWidgetConstructor::RegisterClass(uint32_t type, CreateByName byName, CreateByID byID)
{
    SClass* c = FindClass(type);
    if (!c)
        return kErrBadParam;
    c->pByName = byName;
    c->pByID = byID;
    return kErrNone;
}

CWidget* CWidgetConstructor::Construct(const gCString& name, uint32_t type, CWidget* parent, gCFile* file,
                                       float scale)
{
    if (name.IsEmpty()) {
        Report(kErrBadParam, u"No res name in widget constructor.");
        return nullptr;
    }
    return Build(name, type, parent, file, scale);
}

// Ids are passed on unchecked, zero included; what counts as a valid id is left to the maker.
CWidget* CWidgetConstructor::Construct(int id, uint32_t type, CWidget* parent, gCFile* file, float scale)
{
    return Build(id, type, parent, file, scale);
}

// The first record with a matching name decides the type; later ones of the same name are not
// looked at.
CWidget* CWidgetConstructor::ConstructFromName(const gCString& name, gCFile* file, float)
{
    if (name.IsEmpty()) {
        Report(kErrBadParam, u"No res name in widget constructor.");
        return nullptr;
    }
    file = FileOrMain(file);
    // Without a file the error code keeps the loop from starting, and the report at the end covers
    // this case too.
    int rc = file ? file->Rewind() : kErrInvalidFile;
    const int64_t length = file ? file->GetFileLength() : 0;
    for (int64_t at = 0; rc == kErrNone && !gCResourceIndex::AtRecordsEnd(at, length); at = file->GetFilePos()) {
        gCResourceIndex::SRecord record;
        rc = gCResourceIndex::ReadRecordHeader(*file, length, record);
        if (rc == kErrNone && record.m_nType != gCResourceIndex::kVersionType) {
            int id = 0;
            gCString recordName;
            // The id is read just to move the file position on to the name behind it.
            rc = file->ReadInt32(id);
            if (rc == kErrNone)
                rc = gCResourceIndex::ReadRecordName(*file, record.m_nEnd, recordName);
            if (rc == kErrNone && recordName == name) {
                file->Rewind();
                return Construct(name, record.m_nType, nullptr, file, 1.0f);
            }
        }
        // Skips whatever is left of the record. If the name stopped at 40 and the record ends at
        // 500, the position becomes 500, and the loop step takes that as the next record's start.
        if (rc == kErrNone)
            rc = file->SetFilePos(record.m_nEnd);
    }
    // A scan that reaches the end without a match has no error code, so the caller gets null with
    // no report.
    if (rc) {
        gCString detail;
        detail = u"Widget construct input error";
        ReportError(rc, detail);
    }
    return nullptr;
}
