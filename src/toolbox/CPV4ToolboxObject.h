#pragma once
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage.h"
#include <cstdint>
#include <memory>
#include <vector>

class CTextList;
class gCStream;

// One entry of the toolbox: it names something the user wants at hand,
// knows what to call itself, whether it equals another entry, what a click
// on it does, how its preview looks and how it is saved and read back.
class CPV4ToolboxObject : public gCCmdTarget {
public:
    // Object types; 1 names the document's swatches in the panel, 7 only the
    // file writer's mask.
    enum EType : int32_t {
        kPreset = 0,
        kSwatches = 1,
        kLayer = 2,
        kStencil = 3,
        kReference = 4,
        kTracing = 5,
        kPicker = 6,
        kType7 = 7,
    };
    // The object's data record and its two own records.
    static constexpr uint32_t kTagData = 2, kTagName = 0, kTagSlot = 1;
    // The name shown for a layer, stencil or window without one.
    static constexpr uint32_t kStrUnnamed = 3000000534u;

    explicit CPV4ToolboxObject(int32_t type);
    ~CPV4ToolboxObject() override;
    CPV4ToolboxObject(const CPV4ToolboxObject&) = delete;
    CPV4ToolboxObject& operator=(const CPV4ToolboxObject&) = delete;

    // The entry's preview (null: none), at most side pixels a side.
    virtual std::unique_ptr<CImage> MakePreview(int32_t side) const { return nullptr; }
    virtual gCString LocalObjectName() const { return gCString(); }
    virtual int CanOverrideName() const { return 1; }
    // What a click on the entry does: 0 or the failure (shown already).
    virtual int ActivateUserObject() { return 0; }
    virtual int LocalMatches(const CPV4ToolboxObject& other) const { return 1; }
    // The object's own items for its entry's menu appended (a submenu as
    // its "Title>List name" item), with the items to tick and to grey: 2
    // when it added any, else 0.
    virtual int AppendRightClickItems(CTextList& menu, std::vector<int32_t>& checked,
                                      std::vector<int32_t>& disabled) const
    {
        return 0;
    }
    // A choice of those items from the list menuID: 0 leaves it to the
    // menu manager (which runs commands), else it was handled here.
    virtual int HandleRightClickChoice(int32_t menuID, uint32_t itemID) { return 0; }
    virtual int ManagedByToolbox() const = 0;
    virtual int LocalWritePersistencyData(gCStream& stream) const { return 0; }
    // One record of the class at its payload: 0 (also when skipped), else
    // the failure that drops the object.
    virtual int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) { return 0; }

    // 0 for null or another type, else LocalMatches.
    int Matches(const CPV4ToolboxObject* other) const;
    // The object's records as one record of tag 2: 0, 6 without a stream,
    // or the first failing step's code (nothing written then).
    int WritePersistencyData(gCStream* stream, int) const;
    // The records of a tag-2 payload up to the stream's end: 0, 17 for a
    // damaged record, or the class's failure.
    int ReadPersistencyData(gCStream* stream);
    // The user's name, else the object's own.
    gCString ShownName() const;

    int32_t m_nType = -1;
    uint32_t m_nUID;
    gCString m_csName;
    int32_t m_nPinboardSlot = -1;

    // Drawn afresh in every run; the first object made has 0.
    static inline uint32_t m_nNextUserObjectUID = 0;
};

// Equal ignoring case (two empty texts are equal).
bool SameTextNoCase(const gCString& a, const gCString& b);
