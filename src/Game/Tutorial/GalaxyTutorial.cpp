/*
 * Runs a tutorial as a list of states, one current at a time, each with a window. Start or
 * StartScript prepares the galaxy, fills the list and shows the first state. Between steps, game
 * and settings callbacks raise events in m_Events; RunStep lets the current state read them,
 * advances when it is done, and then resets them. Passing the last state quits the game.
 * OnGalaxyShutdown empties the list, which has to happen before destruction.
 */
#include "Game/Tutorial/GalaxyTutorial.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Tutorial/GalaxyTutorialScripts.h"
#include "Game/Tutorial/GalaxyTutorialState.h"
#include "Game/Tutorial/GalaxyTutorialView.h"

#include <array>

namespace Kvar
{
    namespace
    {
        // Stands in when no view is set, so m_pView is not null and its users need no check.
        // constinit has it ready before any dynamic initialisation runs.
        constinit GalaxyTutorialView s_NeutralView;

        // Indexed by tutorial type, so the order must follow the type numbers: type 2 gives
        // Tutorial-AdvancedResourcing, while -1 and 4 give no name.
        constexpr std::array<const char16_t*, 4> SCENARIO_FILE_NAMES = {
            u"Tutorial-BasicGameplay",
            u"Tutorial-Resourcing",
            u"Tutorial-AdvancedResourcing",
            u"Tutorial-AdvancedInterface",
        };

        constexpr int TUTORIAL_PLAYER_COUNT = 10;
    }

    GalaxyTutorial::GalaxyTutorial(Galaxy* galaxy)
        : m_pGalaxy(galaxy), m_pView(&s_NeutralView), m_pSelection(&g_Selection)
    {
        Reset();
    }

    GalaxyTutorial::~GalaxyTutorial()
    {
        // Reset, normally through OnGalaxyShutdown, must have emptied the list by now.
        VerifyText(m_States.empty(), u"states.Size() == 0");
        // Without this, g_Settings would keep a pointer to a destroyed object if no shutdown came
        // first.
        if (m_IsRegistered)
        {
            g_Settings.RemoveCallback(this);
        }
    }

    const char16_t* GalaxyTutorial::GetScenarioFileName(int type)
    {
        return type >= 0 && type < static_cast<int>(SCENARIO_FILE_NAMES.size()) ? SCENARIO_FILE_NAMES[type] : nullptr;
    }

    void GalaxyTutorial::GetTutorialSetup(GalaxySetup& setup, int type)
    {
        // Starts from a fresh setup, so whatever the caller had in it is lost.
        setup = GalaxySetup();
        setup.arePlayerIndicesRandomized = false;
        setup.gameOptions.arePiratesActive = false;
        setup.gameOptions.useQuickStart = false;
        setup.gameOptions.diplomaticVictoryEnabled = false;
        setup.gameOptions.numberOfVictors = NumberOfVictors::One;
        setup.tutorialType = type;
        setup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
        const char16_t* name = GetScenarioFileName(type);
        // An unknown type is reported and the scenario name stays at the fresh setup's value,
        // though tutorialType already holds the number.
        if (VerifyText(name != nullptr, u"false"))
        {
            setup.scenarioFileName = name;
        }
    }

    void GalaxyTutorial::SetView(GalaxyTutorialView* view) { m_pView = view != nullptr ? view : &s_NeutralView; }
    void GalaxyTutorial::SetSelection(Selection* selection)
    {
        m_pSelection = selection != nullptr ? selection : &g_Selection;
    }

    void GalaxyTutorial::Start(int type)
    {
        // None is tested first because PrepareStart has effects: it marks the tutorial running and
        // changes players and orbit bodies.
        if (type == GalaxyTutorialType::None || !PrepareStart())
        {
            return;
        }
        const int localPlayerIndex = m_pGalaxy->GetGame().GetLocalPlayerIndex();
        if (VerifyText(type >= 0 && type <= GalaxyTutorialType::AdvancedInterface, u"false"))
        {
            const auto script = static_cast<GalaxyTutorialType::Enum>(type);
            GalaxyTutorialScripts::Prepare(script, *m_pView);
            GalaxyTutorialScripts::Build(script, *m_pGalaxy, localPlayerIndex, m_States);
        }
        ShowFirstState();
    }

    // Takes ownership of the states and appends them in order; the caller's list is moved from or
    // copied into the parameter, which unique pointers allow only as a move.
    void GalaxyTutorial::StartScript(std::vector<std::unique_ptr<GalaxyTutorialState>> states)
    {
        if (!PrepareStart())
        {
            return;
        }
        for (std::unique_ptr<GalaxyTutorialState>& state : states)
        {
            m_States.push_back(std::move(state));
        }
        ShowFirstState();
    }

    bool GalaxyTutorial::PrepareStart()
    {
        // Steps read this machine's local player: a networked game would
        // drift apart at the first step, so it plays without its script.
        if (m_pGalaxy->GetGame().IsNetworkGame())
        {
            return false;
        }
        // Leftover states are reported but do not stop the start. The index is not set back here
        // either: it is expected to be -1 from the last Reset.
        VerifyText(m_States.empty(), u"states.Size() == 0");
        m_IsRunning = true;
        SwitchOffComputerPlayers();
        CloseHyperspaceNodes();
        return true;
    }

    void GalaxyTutorial::ShowFirstState()
    {
        // At index -1 no state reads events; this Update only advances to state 0 and opens its
        // window. The reset then keeps earlier events from counting toward that first state.
        Update();
        ResetEvents();
    }

    // Stays true after the last state, until Reset; Update does nothing from then on.
    bool GalaxyTutorial::IsActive() const { return m_IsRunning && m_pGalaxy->IsStartedUp(); }

    // Does not test IsActive itself, so the caller must. Before a start the list is empty and the
    // index is -1, and Update would go straight on to QuitGame.
    void GalaxyTutorial::RunStep(Galaxy&)
    {
        Update();
        ResetEvents();
    }

    // Moves on by at most one state per call. A state shown by this call is first updated in the
    // next one, so the events that finished its predecessor do not reach it.
    void GalaxyTutorial::Update()
    {
        const int count = GetStateCount();
        if (m_CurrentStateIndex >= count)
        {
            return;
        }
        if (m_CurrentStateIndex >= 0)
        {
            // Built anew for each update, so a view or selection set between steps is used from
            // the next one.
            GalaxyTutorialContext context{*m_pGalaxy, *m_pView, *m_pSelection,
                                          m_pGalaxy->GetGame().GetLocalPlayerIndex()};
            m_States[m_CurrentStateIndex]->Update(m_Events, context);
        }
        if (m_CurrentStateIndex == -1 || m_States[m_CurrentStateIndex]->m_IsDone)
        {
            Advance();
        }
    }

    void GalaxyTutorial::Advance()
    {
        m_pView->CloseTutorialWindow();
        // With three states the index runs -1, 0, 1, 2, 3. The final 3 equals the count, which
        // makes later updates return early and keeps QuitGame from being called again. An empty
        // list quits on the first advance.
        ++m_CurrentStateIndex;
        if (m_CurrentStateIndex >= GetStateCount())
        {
            m_pView->QuitGame();
            return;
        }
        m_pView->ShowTutorialWindow(m_States[m_CurrentStateIndex]->GetWindowContent());
    }

    void GalaxyTutorial::Reset()
    {
        m_States.clear();
        m_CurrentStateIndex = -1;
        m_IsRunning = false;
    }

    const GalaxyTutorialState* GalaxyTutorial::GetState(int index) const
    {
        return index >= 0 && index < GetStateCount() ? m_States[index].get() : nullptr;
    }

    // The name and player fields hold one value each, so a second event before the next Update
    // overwrites the data of the first.
    void GalaxyTutorial::NotifyEvent(int type, const EntityDefName& name, int playerIndex)
    {
        m_Events.Raise(type);
        m_Events.m_EntityDefName = name;
        m_Events.m_PlayerIndex = playerIndex;
    }

    void GalaxyTutorial::SetUserActionExecuted(int userInputID)
    {
        m_Events.Raise(GalaxyTutorialEventType::UserActionExecuted);
        m_Events.m_UserInputID = userInputID;
    }

    // Leaves m_EntityDefName as it was, so a state handling these events should rely on the player
    // index alone.
    void GalaxyTutorial::NotifyTutorialPlayerEvent(int event, int playerIndex)
    {
        m_Events.Raise(event);
        m_Events.m_PlayerIndex = playerIndex;
    }

    void GalaxyTutorial::OnTutorialHyperspaceBegun(int playerIndex)
    {
        NotifyTutorialPlayerEvent(GalaxyTutorialEventType::HyperspaceStarted, playerIndex);
    }

    void GalaxyTutorial::OnTutorialHyperspaceExited(int playerIndex)
    {
        NotifyTutorialPlayerEvent(GalaxyTutorialEventType::HyperspaceExited, playerIndex);
    }

    void GalaxyTutorial::OnGalaxyStartup()
    {
        // The flag keeps a repeated startup from registering twice and tells shutdown and the
        // destructor whether there is a callback to remove.
        if (!m_IsRegistered)
        {
            g_Settings.AddCallback(this);
            m_IsRegistered = true;
        }
    }

    void GalaxyTutorial::OnGalaxyShutdown()
    {
        if (m_IsRegistered)
        {
            g_Settings.RemoveCallback(this);
            m_IsRegistered = false;
        }
        Reset();
    }

    void GalaxyTutorial::OnSettingChanged(int settingID)
    {
        // Only a change that leaves the setting on raises the event; turning it off raises
        // nothing.
        if (settingID == Settings::Index::IsCameraZoomToCursor && g_Settings.GetBool(settingID))
        {
            m_Events.Raise(GalaxyTutorialEventType::ZoomToCursorEnabled);
        }
    }

    // Goes through the player slots without asking who is local or human. Empty slots and entities
    // without IPlayer are skipped.
    void GalaxyTutorial::SwitchOffComputerPlayers()
    {
        for (int i = 0; i < TUTORIAL_PLAYER_COUNT; ++i)
        {
            Entity* player = m_pGalaxy->GetPlayer(i);
            if (IPlayer* settings = player != nullptr ? player->GetIPlayerPtr() : nullptr)
            {
                settings->SetPlayerAIControlActive(false);
            }
        }
    }

    // Applies to each orbit body present when the tutorial starts; a body added later is not
    // touched.
    void GalaxyTutorial::CloseHyperspaceNodes()
    {
        const EntityList* bodies = m_pGalaxy->GetOrbitBodyEntities();
        if (bodies == nullptr)
        {
            return;
        }
        for (Entity* body : *bodies)
        {
            if (IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr)
            {
                orbitBody->SetAvailableHyperspaceNode(false);
            }
        }
    }
}
