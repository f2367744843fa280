#pragma once
#include "UITestKit.h"
#include "canvas/SLayerProp.h"
#include "ui/CCommandEvent.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstring>
#include <functional>
#include <map>

// What the command tests share: a backbone that records every call of the
// bus and answers gets as the test sets, an object on the interface's bus
// that records what reaches it, and a sink for the events commands report.

// One call of the bus as the recorder saw it: the id, whether it was a set,
// the size argument, and the first bytes of the record as an int32, a float
// and a layer record.
struct SBusCall {
    unsigned nID = 0;
    int fSet = 0;
    int64_t nSize = 0;
    const void* pData = nullptr;
    int32_t nInt = 0;
    float rReal = 0;
    SLayerProp prop;

    // The call as it came, its value read as an int32, a float and a layer
    // property where it is long enough.
    static SBusCall Of(int id, const void* data, int64_t size, int set)
    {
        SBusCall call;
        call.nID = unsigned(id);
        call.fSet = set;
        call.nSize = size;
        call.pData = data;
        if (data && size >= 4) {
            std::memcpy(&call.nInt, data, 4);
            std::memcpy(&call.rReal, data, 4);
        }
        if (data && size >= int64_t(sizeof(SLayerProp)))
            std::memcpy(&call.prop, data, sizeof(SLayerProp));
        return call;
    }
};

class BusRecorder : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        const SBusCall call = SBusCall::Of(id, data, size, set);
        m_aCalls.push_back(call);
        if (m_Inspect)
            m_Inspect(call);
        if (const auto reply = m_aReplies.find(unsigned(id)); !set && data && size > 0 && reply != m_aReplies.end())
            std::memcpy(const_cast<void*>(data), reply->second.data(), std::min(size_t(size), reply->second.size()));
        const auto answer = m_aAnswers.find(unsigned(id));
        return answer == m_aAnswers.end() ? int(kErrNone) : answer->second;
    }
    using gCCmdTarget::ProcessData;

    // What a get of the id writes into the caller's record.
    template <class T> void Reply(unsigned id, const T& value)
    {
        std::string bytes(sizeof(T), '\0');
        std::memcpy(bytes.data(), &value, sizeof(T));
        m_aReplies[id] = bytes;
    }
    // The sets of the id, in order.
    std::vector<SBusCall> Sets(unsigned id) const
    {
        std::vector<SBusCall> sets;
        for (const SBusCall& call : m_aCalls)
            if (call.nID == id && call.fSet)
                sets.push_back(call);
        return sets;
    }
    // The ids set, in order, without the end of a transform every command sends.
    std::vector<unsigned> SetIDs() const
    {
        std::vector<unsigned> ids;
        for (const SBusCall& call : m_aCalls)
            if (call.fSet && call.nID != 0xFF00114Fu)
                ids.push_back(call.nID);
        return ids;
    }

    std::vector<SBusCall> m_aCalls;
    // Sees each call while it is made, its records still alive.
    std::function<void(const SBusCall&)> m_Inspect;
    std::map<unsigned, std::string> m_aReplies;
    std::map<unsigned, int> m_aAnswers;
};

// An object on the interface's bus: the ids and sizes that reach it.
class BusListener : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        m_aCalls.push_back(SBusCall::Of(id, data, size, set));
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    bool Heard(unsigned id) const
    {
        return std::any_of(m_aCalls.begin(), m_aCalls.end(), [id](const SBusCall& c) { return c.nID == id; });
    }
    std::vector<SBusCall> m_aCalls;
};

class EventSink : public CCommandEventSink {
public:
    void CommandApplied(const SCommandEvent& event) override { m_aEvents.push_back(event); }
    void BinaryStarted(uint32_t command) override { m_aBinary.push_back({command, {}, {}}); }
    void BinaryContinued(const gCString& piece) override { m_aBinary.back().aPieces.push_back(Units(piece)); }
    void BinaryEnded(const gCString& piece) override { m_aBinary.back().sLast = Units(piece); }
    static std::u16string Units(const gCString& text)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(text.Units()), size_t(text.Length()));
    }
    struct SBinary {
        uint32_t nCommand;
        std::vector<std::u16string> aPieces;
        std::u16string sLast;
    };
    std::vector<SCommandEvent> m_aEvents;
    std::vector<SBinary> m_aBinary;
};

// The manager over the recording backbone, with the events collected and a
// listener on the interface's bus.
class CommandFixture : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        gCCmdTarget::SetBackboneModule(&m_Bus);
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        ZER3AVAzoride::AddCommandEventSink(&m_Events);
        m_pListener = std::make_unique<BusListener>();
    }
    void TearDown() override
    {
        m_pListener.reset();
        ZER3AVAzoride::RemoveCommandEventSink(&m_Events);
        UIFixture::TearDown();
    }
    void Run(uint32_t command, int64_t value = 0) { m_pUI->ExecuteCommand(command, value); }
    // The alerts' messages shown so far.
    std::vector<std::string> AlertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& alert : m_pDesktop->Alerts())
            messages.push_back(alert.message);
        return messages;
    }
    std::vector<std::string> PanesLog() const { return m_Factory.m_aLog; }

    BusRecorder m_Bus;
    FakeFactory m_Factory;
    EventSink m_Events;
    std::unique_ptr<BusListener> m_pListener;
};
