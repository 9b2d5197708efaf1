#pragma once
// The seams through which the program reaches the game's HUD: the galaxy's
// notices and chat lines, the user actions', the network's and the lobby's
// chat, the device layer's screenshot notice, the selection's second
// listener, the game events' screens, the tutorial's view and the saved
// part "hud". Install points each at the HUD (the selection's first
// listener stays the user actions'); Restore gives each back. Without a HUD
// (a test's stand-in) every seam keeps its neutral answer.

namespace Kvar
{
    class DetailedInfoCardDisplay;
    class Galaxy;
    class GameEventFocusAnswers;
    class GameMainViewAnswers;
    class GameSaveSystem;
    class HUD;
    class InfoCardWindow;
    class NetworkSystem;

    class GameHUDSeams
    {
    public:
        struct Targets
        {
            Galaxy& galaxy;
            NetworkSystem& network;
            GameSaveSystem& saves;
            GameEventFocusAnswers& events;
            GameMainViewAnswers& mainView;
            InfoCardWindow& infoCard;
        };

        void Install(HUD* hud, const Targets& targets);
        // Does nothing without an Install.
        void Restore(const Targets& targets);

    private:
        bool m_IsInstalled = false;
        DetailedInfoCardDisplay* m_pPreviousCardDisplay = nullptr;
    };
}
