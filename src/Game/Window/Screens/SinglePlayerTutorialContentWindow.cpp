/*
 * Maps each button of the page to a tutorial type, builds the galaxy and player setups for it and
 * starts the game without going through the lobby. Buttons, archive keys and tutorial types are
 * parallel lists joined by the index, so they must keep the same length and order.
 */
#include "Game/Window/Screens/SinglePlayerTutorialContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Tutorial/GalaxyTutorial.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    namespace
    {
        // Each string serves twice: as the button's window name and as the key it is read under.
        constexpr const char16_t* BUTTON_KEYS[SinglePlayerTutorialContentWindow::BUTTON_COUNT] = {
            u"basicGameplayButton", u"resourcingButton", u"advancedInterfaceButton", u"advancedLogisticsButton"};
        // The tutorial type of each button, in button order (basic 0,
        // resourcing 1, advanced interface 3, advanced logistics 2).
        constexpr int BUTTON_TYPES[SinglePlayerTutorialContentWindow::BUTTON_COUNT] = {0, 1, 3, 2};
    }

    // The buttons are initialized one by one, so a new one needs an entry here besides its key,
    // its type and a larger BUTTON_COUNT.
    SinglePlayerTutorialContentWindow::SinglePlayerTutorialContentWindow(LobbyScreenSetup& setup)
        : FixedIconAndTextTabContentWindow(u"SinglePlayerTutorialContentWindow"),
          buttons{{BUTTON_KEYS[0], this}, {BUTTON_KEYS[1], this}, {BUTTON_KEYS[2], this}, {BUTTON_KEYS[3], this}},
          m_Setup(setup)
    {
        AddChild(&titleLabel);
        for (FixedIconAndTextScreenButton& button : buttons)
        {
            AddChild(&button);
        }
    }

    SinglePlayerTutorialContentWindow::~SinglePlayerTutorialContentWindow()
    {
        // Unlinks the member buttons before they are destroyed, ahead of the base window.
        for (FixedIconAndTextScreenButton& button : buttons)
        {
            RemoveChild(&button);
        }
        RemoveChild(&titleLabel);
    }

    void SinglePlayerTutorialContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"titleLabel", titleLabel);
        for (int i = 0; i < BUTTON_COUNT; ++i)
        {
            io.Object(BUTTON_KEYS[i], buttons[i]);
        }
    }

    void SinglePlayerTutorialContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        for (int i = 0; i < BUTTON_COUNT; ++i)
        {
            if (screenButton != &buttons[i])
            {
                continue;
            }
            GalaxySetup galaxy;
            // The index is translated, not passed on: the third button has index 2 but asks for
            // type 3, and the fourth has index 3 but asks for type 2.
            GalaxyTutorial::GetTutorialSetup(galaxy, BUTTON_TYPES[i]);
            GalaxyScenario scenario;
            // If the scenario cannot be obtained, no game is started and the page stays open.
            if (!galaxy.GetScenario(scenario))
            {
                return;
            }
            PlayerSetup players;
            // The scenario argument is fixed at 0, where the new-game page passes a random value.
            players.SetUpTutorial(scenario.GetPlayerSetupScenario(0), m_Setup.GetPanelServices().GetLocalPlayerName());
            m_Setup.SetupAndStartGame(galaxy, players);
            return;
        }
    }
}
