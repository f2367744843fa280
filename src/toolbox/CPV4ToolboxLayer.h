#pragma once
#include "toolbox/CPV4ToolboxObject.h"

class CLayerBase;

// An entry that stands for something of the open painting by its UID: a
// layer, a stencil or a reference window. Its target may go; the entry
// then keeps its place and does nothing.
class CPV4ToolboxSourceObject : public CPV4ToolboxObject {
public:
    static constexpr uint32_t kTagSource = 1000;
    CPV4ToolboxSourceObject(int32_t type, uint32_t sourceUID) : CPV4ToolboxObject(type), m_nSourceUID(sourceUID) {}

    int LocalMatches(const CPV4ToolboxObject& other) const override
    {
        return static_cast<const CPV4ToolboxSourceObject&>(other).m_nSourceUID == m_nSourceUID;
    }
    int ManagedByToolbox() const override { return 1; }

    uint32_t m_nSourceUID;
};

// A layer of the active painting, stored by its place in the stack.
class CPV4ToolboxLayer : public CPV4ToolboxSourceObject {
public:
    explicit CPV4ToolboxLayer(uint32_t layerUID = 0) : CPV4ToolboxSourceObject(kLayer, layerUID) {}
    // The layer's index, -1 when it is gone.
    int32_t LayerIndex() const;
    gCString LocalObjectName() const override;
    std::unique_ptr<CImage> MakePreview(int32_t side) const override;
    int ActivateUserObject() override;
    // The layer row's menu: its commands act on the entry's layer.
    int AppendRightClickItems(CTextList& menu, std::vector<int32_t>& checked,
                              std::vector<int32_t>& disabled) const override;
    int LocalWritePersistencyData(gCStream& stream) const override;
    int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) override;
    static constexpr int32_t kLayerRowMenu = 100030;
    // The UID of the layer at the index, 0 when there is none.
    static uint32_t LayerUIDAt(int32_t index);

private:
    // The layer, or null when it is gone.
    CLayerBase* Layer() const;
};

// A stencil of the active painting, stored by the UID the painting gave it.
class CPV4ToolboxStencil : public CPV4ToolboxSourceObject {
public:
    explicit CPV4ToolboxStencil(uint32_t stencilUID = 0) : CPV4ToolboxSourceObject(kStencil, stencilUID) {}
    gCString LocalObjectName() const override;
    // The stencil as it shows over the painting.
    std::unique_ptr<CImage> MakePreview(int32_t side) const override;
    int ActivateUserObject() override;
    // The stencil's own menu, ticked and greyed as on the stencil.
    int AppendRightClickItems(CTextList& menu, std::vector<int32_t>& checked,
                              std::vector<int32_t>& disabled) const override;
    int HandleRightClickChoice(int32_t menuID, uint32_t itemID) override;
    int LocalWritePersistencyData(gCStream& stream) const override;
    int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) override;
};

// A reference window, stored by the UID the painting gave it.
class CPV4ToolboxRef : public CPV4ToolboxSourceObject {
public:
    explicit CPV4ToolboxRef(uint32_t windowUID = 0) : CPV4ToolboxSourceObject(kReference, windowUID) {}
    gCString LocalObjectName() const override;
    std::unique_ptr<CImage> MakePreview(int32_t side) const override;
    int ActivateUserObject() override;
    // The window's own menu; Hide ticked while it is hidden.
    int AppendRightClickItems(CTextList& menu, std::vector<int32_t>& checked,
                              std::vector<int32_t>& disabled) const override;
    int HandleRightClickChoice(int32_t menuID, uint32_t itemID) override;
    int LocalWritePersistencyData(gCStream& stream) const override;
    int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) override;
};
