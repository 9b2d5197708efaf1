#pragma once
// The lobby login screen (screen 9): a tab window with the one login page
// (OrvixLoginContentWindow). Its three dialogs are children of the screen so
// that they cover it. The tab window's close button disconnects as the
// user's own act and goes back to the main menu. It is its own definition,
// registered as "OrvixLoginScreen" with the dialogs' definitions.

#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/OrvixLoginContentWindow.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class FrontEnd;
    class OrvixScreenServices;
    class WindowDefs;

    class OrvixLoginScreen final : public WindowDef, public FrontEndScreen, public TabWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixLoginScreen";

        OrvixLoginScreen(FrontEnd& frontEnd, OrvixScreenServices& services);
        ~OrvixLoginScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // "tabWindow", "textEntryDef", "loginContentWindow".
        void Read(Archive& archive) override;
        void OnScreenOpened() override;
        void OnTabWindowClosed() override;

        TabWindow tabWindow{this, 1};
        ScreenTextEntryDef textEntryDef;
        OrvixLoginContentWindow loginContentWindow;

    private:
        FrontEnd& m_FrontEnd;
    };
}
