#pragma once
// A script manager over a 64×48 painting whose backbone is a recording bus:
// the event families' tests record what a writer puts down and play lines
// back into the painting.
#include "ScriptEventBus.h"
#include "ScriptTestKit.h"
#include "app/CProjectInfo.h"
#include <optional>
#include <string>
#include <vector>

namespace scripttest {

template <class Bus> class ScriptCanvasTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        CProjectInfo project;
        project.m_nWidth = 64;
        project.m_nHeight = 48;
        ASSERT_EQ(m_Canvas.CreateProject(&project), 0);
        m_Backbone.m_pCanvas = &m_Canvas;
    }
    void TearDown() override
    {
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    // The lines that the writer puts into a fresh recording.
    template <class F> std::vector<std::u16string> Record(F write) { return RecordLines(write, 1); }
    // Plays the event lines, with the playback transform scaled when a
    // scale is given: the messages (script errors) raised.
    size_t Play(const std::string& events, std::optional<float> scale = std::nullopt)
    {
        Messages().clear();
        m_Backbone.m_aSent.clear();
        EXPECT_EQ(Load(events + "flag global_done = true;\n"), 0);
        if (scale)
            m_Manager.Events().transform.rScaleX = m_Manager.Events().transform.rScaleY = *scale;
        Run();
        return Messages().size();
    }
    static std::string Event(const std::string& fields) { return "Wait: 0\tEvType: Command\tCommandID: " + fields + "\n"; }

    Bus m_Backbone;
    gCCmdTarget* m_pSavedBackbone = nullptr;
    CCanvas m_Canvas;
};

} // namespace scripttest
