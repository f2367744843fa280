#pragma once
#include "app/CBackboneTool.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>

class CDocumentHost;
class CPV3PersistencyManager;
class gCStream;

// The lit renderer as the backbone owns it.
class CBackboneRenderer : public gCCmdTarget {
public:
    virtual int SetupRenderer() { return kErrNone; }
};

// A manager on the backbone's chain that a higher layer provides.
class CBackboneModule : public gCCmdTarget {
public:
    virtual int Heartbeat() { return kErrNone; }
    // Start-up once the main window exists, before the interface's last
    // set-up; and the application's close, before the backbone goes.
    virtual int StartAfterWindow() { return kErrNone; }
    virtual void SetShuttingDown() {}
};

// Makes the parts the backbone owns that higher layers provide: tools, the
// renderer, the document manager and the chain modules that have not a
// home of their own yet. The default makes no tool, a renderer that only
// sets itself up, a document manager without documents and modules that
// answer nothing, so that a missing part behaves as the absent one.
class CBackboneParts {
public:
    virtual ~CBackboneParts() = default;
    // The tool of a type, or null for a type with no tool.
    virtual std::unique_ptr<CBackboneTool> NewTool(int32_t) { return nullptr; }
    virtual std::unique_ptr<CBackboneRenderer> NewRenderer() { return std::make_unique<CBackboneRenderer>(); }
    virtual std::unique_ptr<CDocumentHost> NewDocumentHost();
    // One of the modules of the chain (the transform overlay, stickers,
    // plug-ins, gradients, textures, collaboration): by default one that
    // answers no id, but for collaboration the stored login (CCollabLogin).
    virtual std::unique_ptr<CBackboneModule> NewModule(int module);
    // The parts' own preferences: read once the backbone is set up, and
    // written with the application's records.
    virtual void ReadPreferences(CPV3PersistencyManager&) {}
    virtual void WritePreferences(gCStream&) {}
};
