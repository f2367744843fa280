#pragma once
#include "framework/CAppMac.h"
#include <cstdint>

// The view and the window set flags of the application object that it may
// not offer yet (the key-event flags and the menu-bar flags). These helpers
// compile to nothing until it does.
namespace app_hooks {

template <class App = CAppBase>
void SetNumericPad(int on, App* app = CAppBase::m_pApp) {
    if constexpr (requires { app->SetNumericPad(on); })
        if (app)
            app->SetNumericPad(on);
}

// The command-key flag of the key event being handled; Ctrl sets it here.
template <class App = CAppMac>
void SetCommandKey(int on, App* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp)) {
    if constexpr (requires { app->SetCommandKey(on); })
        if (app)
            app->SetCommandKey(on);
}

template <class App = CAppMac>
void HideMenuBar(App* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp)) {
    if constexpr (requires { app->SetMBarWasHidden(1); app->HideMBar(); })
        if (app) {
            app->SetMBarWasHidden(1);
            app->HideMBar();
        }
}

} // namespace app_hooks
