#pragma once
#include "toolbox/CPV4ToolboxObject.h"

struct CPV4CreatePresetData;
class gCFRef;
class CPV3ResourceCollection;

// An item of a resource collection, named by its category and its name.
class CPV4ToolboxCollectionObject : public CPV4ToolboxObject {
public:
    static constexpr uint32_t kTagCategory = 1000, kTagItem = 1001;
    using CPV4ToolboxObject::CPV4ToolboxObject;

    int SetSourceData(const gCString& category, const gCString& item);
    gCString LocalObjectName() const override { return m_csItem; }
    int LocalMatches(const CPV4ToolboxObject& other) const override;
    int ManagedByToolbox() const override { return 1; }
    int LocalWritePersistencyData(gCStream& stream) const override;
    int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) override;

    gCString m_csCategory;
    gCString m_csItem;

protected:
    // The item's file in the collection: null when the category or the item is missing.
    gCFRef* ItemFile(CPV3ResourceCollection* collection) const;
};

// A tool preset: the tool's command and the preset's category and name,
// with the preset's own icon when it has one.
class CPV4ToolboxPreset : public CPV4ToolboxCollectionObject {
public:
    // Its records: the stored tool id of older files, category, name, icon, command name.
    static constexpr uint32_t kTagStoredTool = 1000, kTagCategory = 1001, kTagItem = 1002, kTagIcon = 1003,
                              kTagCommand = 1004;
    static constexpr uint32_t kStrPresetDetail = 3000000734u, kStrNoCollection = 3000000238u,
                              kStrNoPreset = 3000000237u;

    CPV4ToolboxPreset();
    ~CPV4ToolboxPreset() override;

    // The record's name and category, a copy of its preview, and the tool: 0, or 6 without a record.
    int SetCreationData(const CPV4CreatePresetData* data, uint32_t toolCommand);
    // A tool id stored by older files as today's tool command (-1: none).
    static int64_t ToolCommandIDFromStoredPV4ID(uint32_t storedID);

    std::unique_ptr<CImage> MakePreview(int32_t side) const override;
    int CanOverrideName() const override { return 0; }
    int ActivateUserObject() override;
    int LocalMatches(const CPV4ToolboxObject& other) const override;
    int LocalWritePersistencyData(gCStream& stream) const override;
    int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) override;

    // The tool's command id (such as 3001000054, the oil brush), -1 for none.
    int64_t m_nToolCommand = -1;
    std::unique_ptr<CImage> m_pIcon;
};

// A custom colour picker of the picker collection.
class CPV4ToolboxPicker : public CPV4ToolboxCollectionObject {
public:
    CPV4ToolboxPicker() : CPV4ToolboxCollectionObject(kPicker) {}
    std::unique_ptr<CImage> MakePreview(int32_t side) const override;
    int CanOverrideName() const override { return 0; }
    int ActivateUserObject() override;
};
