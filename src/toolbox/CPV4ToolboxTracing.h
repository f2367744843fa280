#pragma once
#include "toolbox/CPV4ToolboxObject.h"

class CTracingImageDef;
class gCFRef;

// An entry that refers to a file.
class CPV4ToolboxFileObject : public CPV4ToolboxObject {
public:
    using CPV4ToolboxObject::CPV4ToolboxObject;
    ~CPV4ToolboxFileObject() override;

    // A copy of the reference becomes the source: 0, 6 for null, or LocalSetSource's result.
    int SetSourceFile(const gCFRef* ref);
    virtual int LocalSetSource(const gCFRef* ref) { return 0; }
    gCString LocalObjectName() const override;
    int LocalMatches(const CPV4ToolboxObject& other) const override;
    int ManagedByToolbox() const override { return 1; }
    const gCFRef* SourceFile() const { return m_pSourceFile.get(); }

protected:
    std::unique_ptr<gCFRef> m_pSourceFile;
};

// A tracing image: its settings and the name of its source file (never the
// image itself, which stays with the canvas), and a small preview.
class CPV4ToolboxTracing : public CPV4ToolboxFileObject {
public:
    static constexpr uint32_t kTagDefinition = 1000, kTagPreview = 1001;
    static constexpr int kDataDefinition = int(0xFF000038);
    static constexpr int32_t kPreviewSide = 50;
    static constexpr uint32_t kStrFileMissing = 3000000733u;

    CPV4ToolboxTracing();
    ~CPV4ToolboxTracing() override;

    // The definition's source name becomes the reference's path; the file
    // is read for the preview.
    int LocalSetSource(const gCFRef* ref) override;
    std::unique_ptr<CImage> MakePreview(int32_t side) const override;
    // The canvas's tracing image set from the definition (only a regular
    // file opens); a missing source is reported with error 9.
    int ActivateUserObject() override;
    int LocalMatches(const CPV4ToolboxObject& other) const override;
    int LocalWritePersistencyData(gCStream& stream) const override;
    int LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream) override;

    CTracingImageDef* Definition() const { return m_pTracingDef.get(); }
    const CImage* Preview() const { return m_pPreview.get(); }
    // Read from a file or painting that came from someone else: its path is
    // opened only once the user agreed.
    int32_t m_fFromElsewhere = 0;

private:
    std::unique_ptr<CTracingImageDef> m_pTracingDef;
    std::unique_ptr<CImage> m_pPreview;
};
