#pragma once
#include <deque>
#include <functional>
#include <utility>

// An application whose every keep-alive inside a modal loop plays the next
// step of a script (moving the pointer, releasing the button).
template <class TApp>
class ScriptedApp : public TApp {
public:
    void KeepAlive() override
    {
        if (m_aScript.empty())
            return;
        auto step = std::move(m_aScript.front());
        m_aScript.pop_front();
        step();
    }
    std::deque<std::function<void()>> m_aScript;
};
