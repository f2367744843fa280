#pragma once
// A recording script as the tools, aids and stencils see it, for tests that
// watch what they record: it records, plays nothing and takes strokes
// without keeping them. A test overrides the events it watches, and a
// CRecorderInstalled makes it the recorder while it lives.
#include "base/ErrorCodes.h"
#include "tools/CStrokeRecorder.h"

class CRecorderStub : public CStrokeRecorder {
public:
    int Recording() const override { return 1; }
    int Playing() const override { return 0; }
    int RecordStrokeEventStart(const CStrokeHeaderInfo&) override { return kErrNone; }
    int RecordStrokeEventMove(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    void ScriptToolResetFirstUse(CToolBase*) override {}
};

class CRecorderInstalled {
public:
    explicit CRecorderInstalled(CStrokeRecorder& recorder) : m_pSaved(CToolBase::m_pRecorder)
    {
        CToolBase::m_pRecorder = &recorder;
    }
    ~CRecorderInstalled() { CToolBase::m_pRecorder = m_pSaved; }
    CRecorderInstalled(const CRecorderInstalled&) = delete;
    CRecorderInstalled& operator=(const CRecorderInstalled&) = delete;

private:
    CStrokeRecorder* m_pSaved;
};
