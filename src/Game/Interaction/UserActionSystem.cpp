/*
 * Takes a user action id from request to effect. ExecuteUserAction asks IsUserActionBlocked, which
 * weighs open windows, the id range, availability and the enabled state; an id that passes goes to
 * Route, which uses a handler group, a table or a switch. Orders and purchases leave as network
 * commands built from entity ids, while screens, cameras and settings change directly. The HUD,
 * cameras, hot keys, input state and debug menu are installable objects with fallbacks. The grid
 * page is kept here and the pending targeted action in g_UserInterface; OnSelectionChanged
 * re-checks both.
 */
#include "Game/Interaction/UserActionContext.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInterface.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameMessage.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/DebugMenuState.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/UnitQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HotKeyGroups.h"
#include "Game/HUD/UserActionCameras.h"
#include "Game/HUD/UserActionHUD.h"
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Interaction/BuildUserActions.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UpgradeUserActions.h"
#include "Game/Network/ChangeAutoAttackRangeCommand.h"
#include "Game/Network/ChangeCohesionRangeCommand.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/CreateFleetCommand.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/DisbandFleetCommand.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/MoveToRallyPointCommand.h"
#include "Game/Network/RenameEntityCommand.h"
#include "Game/Network/SetCapitalShipUseAbilityCommand.h"
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"
#include "Game/Network/SetCapitalShipsMoveToTargetCommand.h"
#include "Game/Network/SetCapitalShipsStopCommand.h"
#include "Game/Network/SetGroupHyperspaceStateCommand.h"
#include "Game/Network/SetShipsRetreatCommand.h"
#include "Game/Network/ToggleAutoAttackCommand.h"
#include "Game/Network/ToggleAutoJoinFleetCommand.h"
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Program/Game.h"
#include "Game/Research/ResearchField.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"
#include "Game/Window/GameFrontEnd.h"

namespace Kvar
{
    namespace
    {
        using ID = UserInputID;
        using Kind = SelectionActionType::Enum;
        using UserActionContext::UI;
        // The last index of a player that can sit at a machine.
        constexpr int LAST_SEATED_PLAYER_INDEX = PlayerSystem::NORMAL_PLAYER_COUNT - 1;

        // Default-built fallbacks for the five objects that can be installed from outside. The
        // getters at the end of the file return these while nothing is installed, so the code in
        // between uses the references without null checks.
        InputUpdateState s_NeutralInputUpdateState;
        UserActionHUD s_NeutralHUD;
        UserActionCameras s_NeutralCameras;
        HotKeyGroups s_NeutralHotKeyGroups;
        DebugMenuState s_NeutralDebugMenuState;


        // The grid buttons: ten cells each, column first in the name.
        constexpr int GRID_COLUMNS = 5;

        // The NPC screen's pages and the escape menu's.
        constexpr int NPC_PAGE_ANY = -1;
        constexpr int NPC_PAGE_PIRATES = 0;
        constexpr int NPC_PAGE_MARKET = 1;
        constexpr int ESCAPE_MENU_GAME_MENU = 0;
        constexpr int ESCAPE_MENU_NETWORK_STATUS = 3;
        // Follows the convention of NPC_PAGE_ANY: -1 names no tab, while the values of
        // ResearchField name one.
        constexpr int RESEARCH_TAB_ANY = -1;

        // Both ends are included. The id families below are written as first and last member, so
        // an id inserted between them in the enum joins the family without any change here.
        bool InRange(int id, int first, int last)
        {
            return id >= first && id <= last;
        }

        // Null while no game is running. The callers below check for that before they use it.
        Galaxy* RunningGalaxy()
        {
            return Galaxy::GetRunningGalaxy();
        }

        Selection& TheSelection()
        {
            return g_Selection;
        }

        Entity* SubSelected()
        {
            return g_Selection.GetSubSelectedEntity();
        }

        // Judges one entity, usually the sub-selected one. SelectionHas asks the same kind of
        // question of the whole selection, and the choice between them decides whether an action
        // depends on the sub-selection.
        bool CanAct(const Entity* entity, Kind kind)
        {
            return g_Selection.CanEntityPerformAction(nullptr, entity, kind, true);
        }

        // True when at least one selected entity can do it. It builds the full list for that, and
        // the execution later builds its own, so the two agree as long as they use the same kind.
        bool SelectionHas(Kind kind)
        {
            EntityList able;
            g_Selection.GetEntitiesForAction(able, kind);
            return !able.IsEmpty();
        }

        Entity* FirstOf(const EntityList& entities)
        {
            // The loop returns in its first pass. It serves to reach the first element and falls
            // through to null for an empty list.
            for (Entity* entity : entities)
            {
                return entity;
            }
            return nullptr;
        }

        // Commands carry -1 where no entity is meant. This lets an optional target or sub-selected
        // ship be written into a command without a branch at the call.
        int IDOf(const Entity* entity)
        {
            return entity != nullptr ? entity->GetEntityID() : -1;
        }

        // The orbit body an entity counts as being at: itself when it is one.
        Entity* PlanetOf(const Entity* entity)
        {
            // Null for no entity and for one without the child interface. Comparing two results
            // therefore treats two entities without a planet as being at the same place.
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->GetPlanet() : nullptr;
        }

        bool IsUnfinished(const Entity& entity)
        {
            const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
            // An entity without the build interface counts as finished, so only something that is
            // really under construction is sent down the building branch of MoveToTarget.
            return build != nullptr && !build->IsConstructionFinished();
        }

        void PlayUnitSound(Entity* entity, UnitSoundType::Enum type)
        {
            // A null entity and one without sounds are passed over, so callers may hand in FirstOf
            // of a list that could be empty.
            if (IUnitSound* sound = entity != nullptr ? entity->GetIUnitSoundPtr() : nullptr)
            {
                sound->PickSoundIndex(type);
            }
        }

        // The three values of the toggle queries over a list.
        int TriState(int count, int total)
        {
            // Zero is tested first so that an empty list answers NONE; otherwise 0 of 0 would
            // compare equal and answer ALL. With 2 of 3 the answer is SOME.
            if (count == 0)
            {
                return UserActionSystem::STATE_NONE;
            }
            return count == total ? UserActionSystem::STATE_ALL : UserActionSystem::STATE_SOME;
        }

        // The range answer: -1 for an empty list, 0 when the values differ,
        // else the common value (0 to 2) plus one.
        class RangeAnswer
        {
        public:
            // Adding 1 and 1 gives the answer 2; adding 2 after that compares 3 with 2 and turns
            // the answer to mixed. Once mixed, the answer is 0 and stays so, because value + 1 is
            // at least 1 and can neither match it nor reach the empty branch.
            void Add(int value)
            {
                // The range test protects the two special answers: a value of -1 would be stored
                // as 0 and read as mixed, and -2 would be stored as -1 and read as empty. A
                // refused value leaves the answer as it was.
                if (!VerifyText(value >= 0 && value <= 2, u"false"))
                {
                    return;
                }
                if (m_Answer == UserActionSystem::RANGE_EMPTY)
                {
                    m_Answer = value + 1;
                }
                else if (m_Answer != value + 1)
                {
                    m_Answer = UserActionSystem::RANGE_MIXED;
                }
            }
            int Get() const { return m_Answer; }

        private:
            int m_Answer = UserActionSystem::RANGE_EMPTY;
        };

        // The game event an attack status stands for; -1 for none.
        struct AttackStatusMessage
        {
            GameEventType::Enum type;
            const char16_t* textKey;
        };

        // Expects the status of a refusal. 0 means the attack is allowed and has no message;
        // CanAttackTarget returns before it gets here in that case. An unknown status is verified
        // and gives null, and the caller then posts nothing.
        const AttackStatusMessage* FindAttackStatusMessage(int status)
        {
            // Static, as are the rows below, because the function returns a pointer to them that
            // outlives the call.
            static const AttackStatusMessage NO_REASON = {GameEventType::AttackTargetInvalidWithNoReason,
                                                          u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON"};
            static const AttackStatusMessage MESSAGES[] = {
                {GameEventType::AttackTargetInvalidAsNotDamagableDueToBuffs,
                 u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTDAMAGABLEDUETOBUFFS"},
                {GameEventType::AttackTargetInvalidAsNotEnemy, u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTENEMY"},
                {GameEventType::AttackTargetInvalidAsCantFireAtFighters,
                 u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTFIREATFIGHTERS"},
                {GameEventType::AttackTargetInvalidAsCantMoveAndTargetNotInRange,
                 u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVEANDTARGETNOTINRANGE"},
                {GameEventType::AttackTargetInvalidAsCantMoveToTarget,
                 u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVETOTARGET"},
                {GameEventType::AttackTargetInvalidAsCanOnlyAttackStructures,
                 u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANONLYATTACKSTRUCTURES"},
            };
            switch (status)
            {
            // These five share the message without a reason. 1 is also what CanAttackTarget fills
            // in for an attacker without the attacker interface, so that case ends here too.
            case 1:
            case 2:
            case 4:
            case 5:
            case 7:
                return &NO_REASON;
            case 3:
                // The index is the row's position in MESSAGES, not the status: status 6 uses row 1
                // and status 8 row 2. A row inserted in the middle shifts the ones after it and
                // needs these cases changed.
                return &MESSAGES[0];
            case 6:
                return &MESSAGES[1];
            case 8:
                return &MESSAGES[2];
            case 9:
                return &MESSAGES[3];
            case 10:
                return &MESSAGES[4];
            case 11:
                return &MESSAGES[5];
            default:
                VerifyText(false, u"false");
                return nullptr;
            }
        }

        // The id's number within its family (ACTION_..._0 to _n).
        int FamilyIndex(int id, int first)
        {
            // Holds only for a family with consecutive ids. The callers check the range first, so
            // the result starts at 0 and stays within the family.
            return id - first;
        }

        // A settings toggle and what it does after the flip.
        struct SettingToggle
        {
            // The row holds just the id and the setting it flips. Two of the toggles need a
            // further step, which Route does after the flip.
            int id;
            int setting;
        };

        // Route finds a toggle here before it reaches its switch, so a toggle with a row needs no
        // case there.
        constexpr SettingToggle SETTING_TOGGLES[] = {
            {ID::ActionToggleShowInfoCards, Settings::Index::ShowInfoCards},
            {ID::ActionToggleIsAutoPlaceModuleActive, Settings::Index::IsAutoPlaceModuleActive},
            {ID::ActionToggleShowConnections, Settings::Index::ShowConnections},
            {ID::ActionToggleShowNames, Settings::Index::ShowNames},
            {ID::ActionToggleEmpireWindowStacked, Settings::Index::IsEmpireWindowStacked},
            {ID::ActionToggleShowMainViewIcons, Settings::Index::ShowMainViewIcons},
            {ID::ActionToggleTeamColors, Settings::Index::ShowTeamColors},
            {ID::ActionCameraToggleZoomToCursor, Settings::Index::IsCameraZoomToCursor},
            {ID::ActionCameraToggleFreeLook, Settings::Index::IsCameraFreeRotateEnabled},
        };

        const SettingToggle* FindSettingToggle(int id)
        {
            for (const SettingToggle& toggle : SETTING_TOGGLES)
            {
                if (toggle.id == id)
                {
                    return &toggle;
                }
            }
            return nullptr;
        }

        // The pages the open and close actions of the grid lead to.
        struct PageAction
        {
            // The open and the close action share a row, and Route tells them apart by comparing
            // the id with openID. Opening leads to the row's page and closing leads back to the
            // main page.
            int openID;
            int closeID;
            ActionGridState::Enum page;
            // The planet and star-base pages change at most once per input update.
            bool isLatched;
        };

        // For a close id the row also decides availability: the action is there while its page is
        // showing. The open ids are judged case by case in IsAvailableByGroup.
        constexpr PageAction PAGE_ACTIONS[] = {
            {ID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, ID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS,
             ActionGridState::ManageSquadrons, false},
            {ID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, ID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS,
             ActionGridState::ManageInternals, false},
            {ID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, ID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS,
             ActionGridState::ManageTactics, false},
            {ID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, ID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT,
             ActionGridState::CapitalShipManagement, true},
            {ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, ID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0,
             ActionGridState::FrigateManagement0, true},
            {ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, ID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1,
             ActionGridState::FrigateManagement1, true},
            {ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, ID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0,
             ActionGridState::PlanetModuleManagement0, true},
            {ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, ID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1,
             ActionGridState::PlanetModuleManagement1, true},
            {ID::ActionPlanetOpenUpgradeManagement, ID::ActionPlanetCloseUpgradeManagement,
             ActionGridState::PlanetUpgradeManagement, true},
            {ID::ActionStarBaseOpenUpgradeManagement, ID::ActionStarBaseCloseUpgradeManagement,
             ActionGridState::StarBaseUpgradeManagement, true},
        };

        const PageAction* FindPageAction(int id)
        {
            for (const PageAction& action : PAGE_ACTIONS)
            {
                if (action.openID == id || action.closeID == id)
                {
                    return &action;
                }
            }
            return nullptr;
        }

        // The handler groups built beside this class.
        enum class Group
        {
            // Own marks the ids this class handles itself; the other three name the class whose
            // IsAvailable, IsEnabled and Execute take over.
            Own,
            Ability,
            Build,
            Upgrade,
        };

        // The availability test, the enabled test and Route all sort ids through this function,
        // which keeps them agreed on who owns an id. An id outside the listed ranges is Own, so a
        // new family for a handler group has no effect there until its range is added.
        Group GroupOf(int id)
        {
            if (InRange(id, ID::ACTION_CAPITALSHIP_ABILITY_0, ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_4) ||
                InRange(id, ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS,
                        ID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL))
            {
                return Group::Ability;
            }
            if (InRange(id, ID::ActionSquadOwnerBuild0, ID::ActionSquadLaunch) ||
                InRange(id, ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, ID::ActionPlanetCancelBuildPlanetModule19))
            {
                return Group::Build;
            }
            if (InRange(id, ID::ActionPlanetUpgradePopulation, ID::ActionCancelBuildResourceAsteroidExtractor) ||
                InRange(id, ID::ActionStarBaseBuildUpgrade0, ID::ActionStarBaseCancelBuildUpgrade9))
            {
                return Group::Upgrade;
            }
            return Group::Own;
        }

        // The ids offered whatever is selected.
        bool IsAlwaysAvailable(int id)
        {
            // Being offered is not being enabled: the playback rule and IsEnabledByGroup still
            // apply. ActionCameraFocus is cut out of the camera range because it depends on a
            // selection, which IsAvailableByGroup tests. The grid buttons are here because the
            // action behind the cell gets its own tests when it is executed.
            return id == ID::ActionTogglePaused || id == ID::ActionCycleSubSelected ||
                   id == ID::ActionCycleSubSelectedReverse || id == ID::ActionDoEscapeAction ||
                   InRange(id, ID::ActionOpenGameMenuScreen, ID::ActionOpenRelationshipsScreen) ||
                   InRange(id, ID::ActionBuyMetal, ID::ActionIncreaseBountyOnHighestEnemy) ||
                   (InRange(id, ID::ActionCameraZoomIn, ID::ActionCameraToggleZoomToCursor) &&
                    id != ID::ActionCameraFocus) ||
                   id == ID::ACTION_RESPOND_TO_GALAXYEVENT ||
                   InRange(id, ID::ActionToggleShowInfoCards, ID::ActionToggleTeamColors) || id == ID::ActionPing ||
                   InRange(id, ID::SelectOwnedColonyShips, ID::SelectPlanetsWithArtifacts) ||
                   InRange(id, ID::ActionMapHotKeyGroup0, ID::ActionSelectHotKeyGroup9) ||
                   InRange(id, ID::LeftClickActionGridButton00, ID::RightClickActionGridButton41);
        }

        // While a recorded game plays back, only these can be enabled.
        bool IsEnabledDuringPlayback(int id)
        {
            // An id outside this list is refused by IsUserActionEnabled before its handler group
            // is asked, so a new action is blocked during playback until it is added here.
            return id == ID::ActionTogglePaused ||
                   InRange(id, ID::ActionDoEscapeAction, ID::ActionOpenRelationshipsScreen) ||
                   InRange(id, ID::ActionCameraZoomIn, ID::ActionCameraStrafeDown) ||
                   id == ID::ActionCameraToggleFreeLook || id == ID::ActionCameraToggleZoomToCursor ||
                   InRange(id, ID::ActionToggleShowInfoCards, ID::ActionPing);
        }

        bool IsPlayingBack()
        {
            // Without a running galaxy there is no playback, and the actions are judged by the
            // ordinary rules.
            const Galaxy* galaxy = RunningGalaxy();
            return galaxy != nullptr && galaxy->GetGame().IsPlayingBackRecording();
        }

        // The game client's connection: single player, a networked game, or
        // on its way to one.
        enum class Connection
        {
            Disconnected,
            Connecting,
            Connected,
        };

        Connection GetConnection()
        {
            const GameNetwork& network = *g_Game.networkSystem;
            // The two questions to the network leave a gap: a client that is neither connected nor
            // disconnected is on its way, and that is what the last branch calls Connecting.
            if (network.IsGameClientConnected())
            {
                return Connection::Connected;
            }
            return network.IsGameClientDisconnected() ? Connection::Disconnected : Connection::Connecting;
        }
    }

    // ---- Dispatch ------------------------------------------------------------

    void UserActionSystem::CollectIDs(const EntityList& entities, EntityIDList& ids)
    {
        // Appends to the list without clearing it. The entities are dereferenced unchecked, so the
        // input must hold no null; the callers pass lists filled by the selection.
        for (const Entity* entity : entities)
        {
            ids.Add(entity->GetEntityID());
        }
    }

    // False means the action was blocked and nothing happened. True means it was routed, which is
    // not a promise of an effect: a second press of the move action, for one, changes nothing and
    // still returns true.
    bool UserActionSystem::ExecuteUserAction(UserInputID::Enum id, bool checkOpenWindows)
    {
        if (IsUserActionBlocked(id, checkOpenWindows))
        {
            return false;
        }
        const bool playsSound = Route(id, checkOpenWindows);
        // Route decides about the sound, because actions such as opening a screen or moving the
        // camera go without the button click.
        if (playsSound)
        {
            g_SoundSystem.PlayStereo(u"BUTTONPRESS");
        }
        m_LastExecutedUserAction = id;
        // The galaxy is fetched after the action has run, so no pointer from before it is used.
        // The tutorial hears only of actions that passed the block test.
        if (Galaxy* galaxy = RunningGalaxy())
        {
            galaxy->GetTutorialNotices().OnUserActionExecuted(id);
        }
        return true;
    }

    bool UserActionSystem::IsUserActionBlocked(UserInputID::Enum id, bool checkOpenWindows)
    {
        // Escape and the game menu stay usable under a modal window so that the player can get out
        // of it. A caller that passes checkOpenWindows as false skips this test and the debug-menu
        // test, but none of the later ones.
        if (checkOpenWindows && GetHUD().IsModalWindowOpen() && id != ID::ActionDoEscapeAction &&
            id != ID::ActionOpenGameMenuScreen)
        {
            return true;
        }
        const DebugMenuState& debug = GetDebugMenuState();
        const bool debugOpen = debug.IsGameDebugMenuOpen() || debug.IsEngineDebugMenuOpen();
        // An open profiler limits the actions just as an open debug menu does.
        if (checkOpenWindows && (debugOpen || debug.IsProfilerVisible()) && !IsAllowedWhileDebugMenuOpen(id))
        {
            return true;
        }
        // Applies whatever checkOpenWindows says. A screen that is merely about to appear blocks
        // too, so no action slips in during the change of screens.
        if (g_Game.frontEnd->IsScreenShownOrPending())
        {
            return true;
        }
        // Tested before the group lookup, so that the tests below see ids from FIRST_ACTION to
        // LAST_ACTION, both included.
        if (!InRange(id, FIRST_ACTION, LAST_ACTION))
        {
            return true;
        }
        // The enabled test runs only for an available action, so a reason is reported for
        // something the player could expect to work and not for an action that has no meaning for
        // the selection. The first false leaves the grid page out of it, which lets shortcuts work
        // from other pages.
        return !IsUserActionAvailable(id, false) || !IsUserActionEnabled(id, true);
    }

    bool UserActionSystem::IsAllowedWhileDebugMenuOpen(UserInputID::Enum id)
    {
        // A list of exceptions: an id that is not named is blocked while a debug menu or the
        // profiler is open.
        switch (id)
        {
        case ID::ActionDoEscapeAction:
        case ID::ActionOpenGameMenuScreen:
        case ID::DEBUG_ATTEMPT_SINGLESTEP:
        case ID::DEBUG_IGNORESENSORS:
        case ID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET:
        case ID::DEBUG_TOGGLEPLAYERAI:
        case ID::DebugToggleProfiler:
        case ID::TakeScreenShot:
        case ID::ActionTogglePaused:
            return true;
        default:
            return false;
        }
    }

    // With requireGridState the question is whether the action belongs on the page now showing;
    // without it, whether the selection allows the action at all. The tests run from the general
    // to the particular, and the first one that applies decides.
    bool UserActionSystem::IsUserActionAvailable(UserInputID::Enum id, bool requireGridState) const
    {
        if (IsAlwaysAvailable(id))
        {
            return true;
        }
        switch (GroupOf(id))
        {
        case Group::Ability:
            return AbilityUserActions::IsAvailable(id, requireGridState);
        case Group::Build:
            return BuildUserActions::IsAvailable(id, requireGridState);
        case Group::Upgrade:
            return UpgradeUserActions::IsAvailable(id, requireGridState);
        case Group::Own:
            break;
        }
        // A close action needs its page to be showing even when requireGridState is false, since
        // there is nothing to close otherwise. An open id fails the second condition and goes on
        // to IsAvailableByGroup.
        if (const PageAction* page = FindPageAction(id); page != nullptr && page->closeID == id)
        {
            return m_ActionGridState == page->page;
        }
        return IsAvailableByGroup(id, requireGridState);
    }

    bool UserActionSystem::IsUserActionEnabled(UserInputID::Enum id, bool reportReason) const
    {
        // Comes before the groups, so the handler classes need no playback rule of their own.
        if (IsPlayingBack() && !IsEnabledDuringPlayback(id))
        {
            return false;
        }
        switch (GroupOf(id))
        {
        case Group::Ability:
            return AbilityUserActions::IsEnabled(id, reportReason);
        case Group::Build:
            return BuildUserActions::IsEnabled(id, reportReason);
        case Group::Upgrade:
            return UpgradeUserActions::IsEnabled(id, reportReason);
        case Group::Own:
            break;
        }
        return IsEnabledByGroup(id, reportReason);
    }

    bool UserActionSystem::IsAvailableByGroup(UserInputID::Enum id, bool requireGridState) const
    {
        // The page the action lives on must show when the grid asks.
        const auto on = [&](ActionGridState::Enum page) { return !requireGridState || m_ActionGridState == page; };
        // May be null. The cases hand it to the selection's tests as it is, and those that read
        // its interfaces directly check it first.
        Entity* sub = SubSelected();
        switch (id)
        {
        case ID::ActionIncreaseGameSpeed:
        case ID::ActionDecreaseGameSpeed:
            // Refused only once the client is connected to a networked game. While it is still
            // connecting the speed can be changed.
            return GetConnection() != Connection::Connected;
        case ID::ActionCameraFocus:
            return !TheSelection().GetSelectedEntities().IsEmpty();

        case ID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS:
            // Asks the whole selection, so the squadron page opens even when the sub-selected ship
            // carries no squadrons. The internals and tactics pages below look at the sub-selected
            // entity alone.
            return SelectionHas(Kind::SquadOwner) && on(ActionGridState::Main);
        case ID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS:
            return sub != nullptr && sub->GetICapitalShipPtr() != nullptr && CanAct(sub, Kind::CapitalShip) &&
                   on(ActionGridState::Main);
        case ID::ACTION_CAPITALSHIP_OPENMANAGETACTICS:
            return CanAct(sub, Kind::Tactics) && on(ActionGridState::Main);
        case ID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT:
            // The builder need not be the sub-selected entity itself: the selection may name
            // another one that acts for it. The build pages therefore test for a non-null result
            // instead of calling CanAct.
            return TheSelection().GetEntityOrActingEntityForAction(sub, Kind::BuildCapitalShips) != nullptr &&
                   on(ActionGridState::Main);
        case ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0:
        case ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1:
            // Both frigate pages depend on the same ability to build frigates. They differ in
            // their page, not in their condition.
            return TheSelection().GetEntityOrActingEntityForAction(sub, Kind::BuildFrigates) != nullptr &&
                   on(ActionGridState::Main);
        case ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0:
        case ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1:
            return TheSelection().GetEntityOrActingEntityForAction(sub, Kind::BuildPlanetModules) != nullptr &&
                   on(ActionGridState::Main);
        case ID::ActionPlanetOpenUpgradeManagement:
            return CanAct(sub, Kind::Planet) && on(ActionGridState::Main);
        case ID::ActionStarBaseOpenUpgradeManagement:
            return CanAct(sub, Kind::StarBase) && on(ActionGridState::Main);

        case ID::ActionOpenRenameWindow:
            // No page test: renaming is offered from whichever page is showing.
            return CanRename();
        case ID::ActionToggleScuttle:
            return CanToggleScuttle();

        // Orders.
        case ID::ACTION_CAPITALSHIP_ATTACK:
            return CanAct(sub, Kind::Attack) && on(ActionGridState::Main);
        case ID::ACTION_CAPITALSHIP_MOVE:
            return CanAct(sub, Kind::Move) && on(ActionGridState::Main);
        case ID::ACTION_CAPITALSHIP_STOP:
            return CanAct(sub, Kind::Stop) && on(ActionGridState::Main);
        case ID::ActionRetreat:
            // Retreat is found on the tactics page, unlike attack, move and stop, which are on the
            // main page.
            return CanAct(sub, Kind::Tactics) && on(ActionGridState::ManageTactics);
        case ID::ActionSetRallyPoint:
        case ID::ActionClearRallyPoint:
            // One ship that can move is enough to withdraw the rally point from a mixed selection,
            // even if a builder is sub-selected.
            return GetRallyBuilder() != nullptr && !SelectionHas(Kind::Move) && on(ActionGridState::Main);
        case ID::ActionPingAllyAttack:
        case ID::ActionPingAllyDefend:
        case ID::ActionPingAllyStop:
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(sub);
            const int local = GetLocalPlayerIndex();
            const Entity* player = GetLocalPlayer();
            const IPlayer* localPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            // The order keeps an absent owner from reaching IsFriendlyPlayer: -1 is refused first,
            // then the player's own entities, then the case without a local player.
            return owner != -1 && owner != local && localPlayer != nullptr && localPlayer->IsFriendlyPlayer(owner) &&
                   on(ActionGridState::Main);
        }

        // Tactics and fleets.
        case ID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
            // The range actions ask the whole selection because their commands go to every entity
            // of the same kind, not just to the sub-selected one.
            return SelectionHas(Kind::Tactics) && on(ActionGridState::ManageTactics);
        case ID::ACTION_FLEET_CHANGECOHESIONRANGE:
            return SelectionHas(Kind::FleetCohesion) && on(ActionGridState::ManageTactics);
        case ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK:
            return SelectionHas(Kind::Attack) && on(ActionGridState::Main);
        case ID::ActionToggleAutoJoinFleet:
            return SelectionHas(Kind::Fleet) && on(ActionGridState::ManageTactics);
        case ID::ActionToggleGroupHyperspaceShortCut:
            return CanAct(sub, Kind::Move) && on(ActionGridState::Main);
        case ID::ActionCreateFleet:
            return CanAct(sub, Kind::Fleet) && on(ActionGridState::ManageTactics);
        case ID::ActionDisbandFleet:
        {
            EntityList members;
            TheSelection().GetEntitiesForAction(members, Kind::Fleet);
            bool inFleet = false;
            for (const Entity* member : members)
            {
                // One member that is in a fleet is enough. The interface is used unchecked, which
                // relies on the Fleet kind letting through only entities that can be fleet
                // members.
                inFleet = inFleet || member->GetIFleetMemberPtr()->GetFleet() != nullptr;
            }
            return inFleet && on(ActionGridState::ManageTactics);
        }
        default:
            // An id without a case is unavailable. IsEnabledByGroup has the opposite default, so a
            // new action of this class needs a case here or a place in IsAlwaysAvailable, but one
            // there only if it has a further condition.
            return false;
        }
    }

    bool UserActionSystem::IsEnabledByGroup(UserInputID::Enum id, bool reportReason) const
    {
        if (InRange(id, ID::ActionBuyMetal, ID::ActionIncreaseBountyOnHighestEnemy))
        {
            const Entity* player = GetLocalPlayer();
            const IPlayer* local = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            // The market and bounty actions are offered in every state, so this is where a player
            // who has lost is kept from using them. Without a local player they are disabled as
            // well.
            return local != nullptr && local->GetVictoryStatus() != IPlayer::VICTORY_LOST;
        }
        switch (id)
        {
        case ID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS:
            // Availability found a squadron owner; the page is enabled only if there is also a
            // squadron slot to show.
            return BuildUserActions::HasSquadSlot();
        case ID::ActionOpenRenameWindow:
            return CanRename();
        case ID::ActionToggleIsPinned:
            return !TheSelection().GetSelectedEntities().IsEmpty();
        case ID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT:
        case ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0:
        case ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1:
            return BuildUserActions::CanOpenBuildPage(id, reportReason);
        default:
            // Whatever has no case needs nothing beyond its availability, which was tested first.
            return true;
        }
    }

    // Returns false for the rows that play no button sound.
    bool UserActionSystem::Route(UserInputID::Enum id, bool checkOpenWindows)
    {
        // Expects an id that has passed IsUserActionBlocked. The groups come first, then the
        // tables and id ranges, and the switch takes what is left, so a case for an id found
        // earlier would not be reached.
        switch (GroupOf(id))
        {
        case Group::Ability:
            AbilityUserActions::Execute(id);
            return true;
        case Group::Build:
            BuildUserActions::Execute(id);
            return true;
        case Group::Upgrade:
            UpgradeUserActions::Execute(id);
            return true;
        case Group::Own:
            break;
        }
        if (const PageAction* page = FindPageAction(id))
        {
            // If one key press yields both the open and the close id of a page, the second is
            // dropped and the page does not flip back at once. The latch is shared by all latched
            // rows and is asked only for them, because the || stops at an unlatched one.
            if (!page->isLatched || TakeOncePerInputUpdate(m_LastGridChangeUpdate))
            {
                SetActionGridState(page->openID == id ? page->page : ActionGridState::Main);
            }
            return true;
        }
        if (const SettingToggle* toggle = FindSettingToggle(id))
        {
            g_Settings.ToggleBool(toggle->setting);
            // Saved at once, so a toggle made during play does not wait for a settings screen.
            g_Settings.Save();
            if (id == ID::ActionToggleIsAutoPlaceModuleActive)
            {
                GetHUD().RefreshActionGrid();
            }
            else if (id == ID::ActionCameraToggleFreeLook)
            {
                // Read back after the flip, so the camera gets the new value.
                GetCameras().SetMainCameraFreeRotate(g_Settings.GetBool(toggle->setting));
            }
            return true;
        }
        if (InRange(id, ID::LeftClickActionGridButton00, ID::RightClickActionGridButton41))
        {
            const bool rightClick = id >= ID::RightClickActionGridButton00;
            // The cell number counts along the rows of five. Cell 7 gives column 7 % 5 = 2 and row
            // 7 / 5 = 1, which is button 21; button 41 is cell 4 + 1 * 5 = 9, the last of the ten.
            const int cell = id - (rightClick ? ID::RightClickActionGridButton00 : ID::LeftClickActionGridButton00);
            const int action = GetHUD().GetActionGridCellAction(cell % GRID_COLUMNS, cell / GRID_COLUMNS, rightClick);
            if (action != -1)
            {
                // The cell's action goes through the whole block test again, since the button
                // itself counts as available whatever is selected. Open windows are checked here
                // even if the outer call did not ask for it. An empty cell answers -1 and is
                // skipped.
                ExecuteUserAction(UserInputID::Enum(action), true);
            }
            return true;
        }
        if (InRange(id, ID::SelectOwnedColonyShips, ID::SelectPlanetsWithArtifacts))
        {
            // The offset in the family is the kind handed to the HUD, so the order of these ids
            // must match the kinds GetEntitiesOfKind expects.
            SelectOwned(FamilyIndex(id, ID::SelectOwnedColonyShips));
            return false;
        }
        if (InRange(id, ID::ActionMapHotKeyGroup0, ID::ActionMapHotKeyGroup9))
        {
            GetHotKeyGroups().MapHotKeyGroup(FamilyIndex(id, ID::ActionMapHotKeyGroup0));
            return true;
        }
        if (InRange(id, ID::ActionSelectHotKeyGroup0, ID::ActionSelectHotKeyGroup9))
        {
            GetHotKeyGroups().SelectHotKeyGroup(FamilyIndex(id, ID::ActionSelectHotKeyGroup0));
            return true;
        }
        UserActionHUD& hud = GetHUD();
        switch (id)
        {
        case ID::ActionTogglePaused:
            TogglePause();
            return true;
        case ID::ActionIncreaseGameSpeed:
        case ID::ActionDecreaseGameSpeed:
            // The two speed ids share a row, and the comparison with the increasing one gives the
            // direction. The paired actions below are folded together in the same way.
            g_Game.ChangeGameSpeed(id == ID::ActionIncreaseGameSpeed);
            return true;
        case ID::ActionCycleSubSelected:
        case ID::ActionCycleSubSelectedReverse:
            TheSelection().CycleSubSelection(id == ID::ActionCycleSubSelected);
            return true;
        case ID::ActionDoEscapeAction:
            // The flag is inverted: the HUD is told that open windows were not to be considered.
            hud.DoEscapeAction(!checkOpenWindows);
            return false;
        case ID::ActionOpenGameMenuScreen:
            // The game menu and the network status share one screen and differ in the page passed
            // to it.
            hud.ToggleEscapeMenu(ESCAPE_MENU_GAME_MENU);
            return false;
        case ID::ActionOpenNetworkStatusScreen:
            hud.ToggleEscapeMenu(ESCAPE_MENU_NETWORK_STATUS);
            return false;
        case ID::ActionOpenPlayerScreen:
            if (hud.IsPlayerScreenShown())
            {
                hud.HidePlayerScreen();
            }
            else
            {
                hud.OpenPlayerScreen(-1);
            }
            return false;
        case ID::ActionOpenRelationshipsScreen:
            hud.ToggleRelationshipsScreen();
            return false;
        case ID::ActionOpenNPCScreen:
            hud.ToggleNPCScreen(NPC_PAGE_ANY);
            return false;
        case ID::ActionOpenMarketScreen:
            hud.ToggleNPCScreen(NPC_PAGE_MARKET);
            return false;
        case ID::ActionOpenPirateScreen:
            hud.ToggleNPCScreen(NPC_PAGE_PIRATES);
            return false;
        case ID::ActionOpenResearchScreen:
            hud.ToggleResearchScreen(RESEARCH_TAB_ANY);
            return false;
        case ID::ActionOpenResearchCombatScreen:
            hud.ToggleResearchScreen(ResearchField::Combat);
            return false;
        case ID::ActionOpenResearchDefenseScreen:
            hud.ToggleResearchScreen(ResearchField::Defense);
            return false;
        case ID::ActionOpenResearchNonCombatScreen:
            hud.ToggleResearchScreen(ResearchField::NonCombat);
            return false;
        case ID::ActionOpenResearchFleetScreen:
            hud.ToggleResearchScreen(ResearchField::Fleet);
            return false;
        case ID::ActionOpenResearchArtifactScreen:
            hud.ToggleResearchScreen(ResearchField::Artifact);
            return false;

        case ID::ActionBuyMetal:
        case ID::ActionBuyCrystal:
            BuyResource(id == ID::ActionBuyMetal ? Resource::Metal : Resource::Crystal);
            return true;
        case ID::ActionSellMetal:
        case ID::ActionSellCrystal:
            SellResource(id == ID::ActionSellMetal ? Resource::Metal : Resource::Crystal);
            return true;
        case ID::ActionIncreaseMarketBucketAmountMetal:
        case ID::ActionDecreaseMarketBucketAmountMetal:
            ChangeMarketBucketAmount(Resource::Metal, id == ID::ActionIncreaseMarketBucketAmountMetal);
            return true;
        case ID::ActionIncreaseMarketBucketAmountCrystal:
        case ID::ActionDecreaseMarketBucketAmountCrystal:
            ChangeMarketBucketAmount(Resource::Crystal, id == ID::ActionIncreaseMarketBucketAmountCrystal);
            return true;
        case ID::ActionIncreaseMarketBucketPriceMetal:
        case ID::ActionDecreaseMarketBucketPriceMetal:
            ChangeMarketBucketPrice(Resource::Metal, id == ID::ActionIncreaseMarketBucketPriceMetal);
            return true;
        case ID::ActionIncreaseMarketBucketPriceCrystal:
        case ID::ActionDecreaseMarketBucketPriceCrystal:
            ChangeMarketBucketPrice(Resource::Crystal, id == ID::ActionIncreaseMarketBucketPriceCrystal);
            return true;
        case ID::ActionIncreaseBountyOnHighestEnemy:
        {
            // The target is worked out at the moment of the press, because bounties and treaties
            // can have changed since the button was drawn. -1 means there is nobody suitable, and
            // nothing is sent.
            const int target = GetBountyTargetPlayer();
            if (target != -1)
            {
                IncreaseBountyOnPlayer(target);
            }
            return true;
        }

        // The camera reads its own inputs.
        case ID::ActionCameraZoomIn:
        case ID::ActionCameraZoomOut:
        case ID::ActionCameraStrafeLeft:
        case ID::ActionCameraStrafeRight:
        case ID::ActionCameraStrafeUp:
        case ID::ActionCameraStrafeDown:
            return false;
        case ID::ActionCameraZoomInstant0:
        case ID::ActionCameraZoomInstant1:
        case ID::ActionCameraZoomInstant2:
            GetCameras().ZoomInstant(FamilyIndex(id, ID::ActionCameraZoomInstant0));
            return false;
        case ID::ActionCameraZoomInstantWithContext:
            GetCameras().ZoomInstantWithContext();
            return false;
        case ID::ActionCameraFocus:
            GetCameras().FocusOnSelection();
            return false;
        case ID::ActionCameraToggleScreenShotMode:
            g_Settings.ToggleOverlays();
            return false;

        case ID::ActionOpenRenameWindow:
            if (hud.IsRenameWindowOpen())
            {
                // Pressing the action again closes the window. The selection has not changed, so
                // no listener runs; the re-check of the pending action and the rebuild of the grid
                // are called by hand.
                hud.CloseRenameWindow();
                OnSelectionChanged();
                hud.RefreshActionGrid();
            }
            else
            {
                hud.OpenRenameWindow(CanRename() ? SubSelected() : nullptr);
            }
            return true;

        // Orders.
        case ID::ACTION_CAPITALSHIP_ATTACK:
            // Nothing is sent yet. The attack, move, rally and ping actions with a target merely
            // set the cursor mode, and the command is built later by the method that receives the
            // target.
            SetCursorActionMode(CursorActionMode::Attack);
            return true;
        case ID::ACTION_CAPITALSHIP_MOVE:
            if (GetCursorActionMode() == CursorActionMode::Move)
            {
                // Already waiting for a move target: the mode stays and the repeated press makes
                // no sound.
                return false;
            }
            SetCursorActionMode(CursorActionMode::Move);
            return true;
        case ID::ACTION_CAPITALSHIP_STOP:
        {
            SetCapitalShipsStopCommand command;
            EntityList movers;
            GetEntitiesForAction(movers, Kind::Stop);
            UserActionSystem::CollectIDs(movers, command.entityIDs);
            SendCommand(command);
            // Stopping also drops a pending targeted action, so that the next click is not taken
            // as the target of an order chosen before the stop.
            SetCursorActionMode(CursorActionMode::None);
            return true;
        }
        case ID::ActionRetreat:
        {
            SetShipsRetreatCommand command;
            EntityList movers;
            // Uses the kind that made the action available, so the order reaches every selected
            // entity with tactics and not just the sub-selected one.
            GetEntitiesForAction(movers, Kind::Tactics);
            UserActionSystem::CollectIDs(movers, command.entityIDs);
            SendCommand(command);
            return true;
        }
        case ID::ActionPing:
            SetCursorActionMode(CursorActionMode::Ping);
            return true;
        case ID::ActionPingAllyAttack:
            SetCursorActionMode(CursorActionMode::PingAllyAttack);
            return true;
        case ID::ActionPingAllyDefend:
            SetCursorActionMode(CursorActionMode::PingAllyDefend);
            return true;
        case ID::ActionPingAllyStop:
            // A request to stop needs no target, so it is sent at once. The null validOut is what
            // makes the call send instead of merely testing.
            RequestAllyAction(nullptr, nullptr, ALLY_REQUEST_STOP);
            return true;
        case ID::ActionSetRallyPoint:
            SetCursorActionMode(CursorActionMode::SetRallyPoint);
            return true;
        case ID::ActionClearRallyPoint:
            // A null target becomes the id -1 in the command, which is how a rally point is
            // cleared.
            SetRallyPoint(nullptr);
            return true;

        // Tactics and fleets.
        case ID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
            // The kind matches the one GetAutoAttackRangeState reads, so the button shows the
            // state of the same entities the command changes. The same pairing holds for cohesion,
            // with FleetCohesion, and for auto attack, with Attack.
            SendForEntities<ChangeAutoAttackRangeCommand>(Kind::Tactics);
            return true;
        case ID::ACTION_FLEET_CHANGECOHESIONRANGE:
            SendForEntities<ChangeCohesionRangeCommand>(Kind::FleetCohesion);
            return true;
        case ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK:
            SendForEntities<ToggleAutoAttackCommand>(Kind::Attack);
            return true;
        case ID::ActionToggleAutoJoinFleet:
            SendForEntities<ToggleAutoJoinFleetCommand>(Kind::Fleet);
            return true;
        case ID::ActionToggleGroupHyperspaceShortCut:
        {
            // Off only when every mover has it on already.
            SetGroupHyperspaceStateCommand command;
            // If 2 of 3 movers have it on, the first press turns it on for all three and the next
            // one turns it off for all three.
            command.isEnabled = GetGroupHyperspaceState() != 2;
            EntityList movers;
            GetEntitiesForAction(movers, Kind::GroupHyperspace);
            UserActionSystem::CollectIDs(movers, command.entityIDs);
            SendCommand(command);
            return true;
        }
        case ID::ActionCreateFleet:
        {
            CreateFleetCommand command;
            // The sub-selected entity leads the new fleet. It is also among the ships when it
            // passes the Fleet kind, which the availability test has required of it.
            command.leaderID = IDOf(SubSelected());
            EntityList ships;
            GetEntitiesForAction(ships, Kind::Fleet);
            UserActionSystem::CollectIDs(ships, command.shipIDs);
            SendCommand(command);
            return true;
        }
        case ID::ActionDisbandFleet:
            SendForEntities<DisbandFleetCommand>(Kind::Fleet);
            return true;

        case ID::ActionToggleScuttle:
            ToggleScuttle();
            return true;
        case ID::ACTION_RESPOND_TO_GALAXYEVENT:
            g_Game.gameEvents.FocusOnSelectedEvent();
            return true;

        case ID::ActionToggleIsPinned:
            TogglePinned();
            return true;
        case ID::ActionSelectAllPinned:
            hud.SelectAllPinned();
            return true;
        case ID::ActionRemoveAllPinned:
            hud.RemoveAllPinned();
            return true;
        case ID::ActionCollapseAllEmpireWindowNodes:
            hud.RequestCollapseAll();
            return true;
        case ID::ActionExpandAllEmpireWindowNodes:
            hud.RequestExpandAll();
            return true;
        case ID::ActionExpandSelectedEmpireWindowNode:
            hud.RequestExpandSelected();
            return true;
        default:
            // Every id of 18 to 316 has a row above.
            VerifyText(false, u"false");
            return true;
        }
    }

    template <class ListCommand>
    void UserActionSystem::SendForEntities(int selectionActionType) const
    {
        // Works for any command type that has an entityIDs list and needs nothing else filled in.
        // Being a template defined in this source file, it can be instantiated only by uses in
        // this file.
        ListCommand command;
        EntityList entities;
        GetEntitiesForAction(entities, selectionActionType);
        UserActionSystem::CollectIDs(entities, command.entityIDs);
        SendCommand(command);
    }

    // ---- Selection changes and pages -----------------------------------------

    void UserActionSystem::OnSelectionChanged()
    {
        Entity* sub = SubSelected();
        bool cancel = false;
        // Each mode names the condition under which its pending action still makes sense. The
        // switch only collects the verdict, and the mode is reset once, after it.
        switch (GetCursorActionMode())
        {
        case CursorActionMode::None:
        case CursorActionMode::Ping:
            // A ping does not depend on what is selected, so a new selection leaves it pending.
            break;
        case CursorActionMode::Attack:
            // The mode survives as long as somebody in the new selection can attack, even if the
            // sub-selected entity cannot.
            cancel = !SelectionHas(Kind::Attack);
            break;
        case CursorActionMode::Move:
            cancel = !SelectionHas(Kind::Move);
            break;
        case CursorActionMode::UseAbility:
            // An ability belongs to one user, so moving the sub-selection to another ship cancels
            // it even if that ship has the same ability.
            cancel = sub != GetCursorActionRecord().GetActingEntity() || !CanAct(sub, Kind::UseAbility);
            break;
        case CursorActionMode::PlaceModule:
            // Compares with the planet recorded when the placement began. Selecting something else
            // for which the same planet acts keeps the placement alive; another planet cancels it.
            cancel = TheSelection().GetEntityOrActingEntityForAction(sub, Kind::BuildPlanetModules) !=
                     GetCursorActionRecord().GetPlanet();
            break;
        case CursorActionMode::SetRallyPoint:
            cancel = TheSelection().GetEntityOrActingEntityForAction(sub, Kind::SetRallyPoint) == nullptr;
            break;
        case CursorActionMode::PingAllyAttack:
        case CursorActionMode::PingAllyDefend:
            // The defend mode is tested with the attack id as well, since the ally requests share
            // one availability rule. The page is left out because the mode outlives a change of
            // page.
            cancel = !IsUserActionAvailable(ID::ActionPingAllyAttack, false);
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
        if (cancel)
        {
            SetCursorActionMode(CursorActionMode::None);
        }
        // The page may belong to an entity that is no longer selected. The main page is the
        // fallback because it is valid for every selection, including an empty one.
        if (!IsActionGridStateValid(m_ActionGridState))
        {
            SetActionGridState(ActionGridState::Main);
        }
        // A hangar module shows its squadrons at once.
        if (sub != nullptr && sub->GetIPlanetModulePtr() != nullptr && ISquadOwner::EntityHasSquads(sub) &&
            TheSelection().IsControlledByLocalPlayer(sub, Kind::SquadOwner))
        {
            // Comes after the fallback, so it has the last word over the main page that may just
            // have been set.
            SetActionGridState(ActionGridState::ManageSquadrons);
        }
    }

    void UserActionSystem::SetActionGridState(ActionGridState::Enum state)
    {
        // The page must suit the current sub-selection; OnSelectionChanged relies on the same test
        // to drop a page that no longer does.
        VerifyText(IsActionGridStateValid(state), u"IsActionGridStateValid(state)");
        m_ActionGridState = state;
        // The grid is rebuilt after the page has been stored, since it is filled from the page
        // that is current then.
        GetHUD().RefreshActionGrid();
    }

    bool UserActionSystem::IsActionGridStateValid(ActionGridState::Enum state) const
    {
        Entity* sub = SubSelected();
        // Covers the pages that one entity may show on behalf of another: true if the sub-selected
        // entity or one acting for it can do the kind of action.
        const auto actsFor = [sub](Kind kind) {
            return g_Selection.GetEntityOrActingEntityForAction(sub, kind) != nullptr;
        };
        switch (state)
        {
        // Must stay true without conditions, because the fallback in OnSelectionChanged leads
        // here.
        case ActionGridState::Main:
            return true;
        case ActionGridState::ManageSquadrons:
            return SelectionHas(Kind::SquadOwner);
        case ActionGridState::ManageInternals:
            return sub != nullptr && sub->GetICapitalShipPtr() != nullptr && CanAct(sub, Kind::CapitalShip);
        case ActionGridState::ManageTactics:
            return CanAct(sub, Kind::Tactics);
        case ActionGridState::CapitalShipManagement:
            return actsFor(Kind::BuildCapitalShips);
        case ActionGridState::FrigateManagement0:
        case ActionGridState::FrigateManagement1:
            return actsFor(Kind::BuildFrigates);
        case ActionGridState::PlanetModuleManagement0:
        case ActionGridState::PlanetModuleManagement1:
            return actsFor(Kind::BuildPlanetModules);
        case ActionGridState::PlanetUpgradeManagement:
            return actsFor(Kind::Planet);
        case ActionGridState::StarBaseUpgradeManagement:
            return actsFor(Kind::StarBase);
        default:
            VerifyText(false, u"false");
            return false;
        }
    }

    const CursorActionRecord& UserActionSystem::GetCursorActionRecord() const
    {
        // The pending action has a single home in g_UserInterface. This accessor and the ones
        // after it forward there, so no second copy can drift apart from it.
        return g_UserInterface.GetCursorActionRecord();
    }

    CursorActionMode::Enum UserActionSystem::GetCursorActionMode() const
    {
        return g_UserInterface.GetCursorActionMode();
    }

    void UserActionSystem::SetCursorActionMode(CursorActionMode::Enum mode)
    {
        g_UserInterface.SetCursorActionMode(mode);
    }

    void UserActionSystem::SetCursorActionModeUseAbility(Entity* abilityUser, int abilitySlot)
    {
        // The user and the slot are recorded together with the mode; OnSelectionChanged later
        // compares that user with the sub-selected entity.
        g_UserInterface.SetCursorActionModeUseAbility(abilityUser, abilitySlot);
    }

    void UserActionSystem::SetCursorActionModePlaceModule(Entity* planet, const EntityDefName& moduleType)
    {
        // Records the planet along with the module type, because the placement is cancelled when
        // the selection no longer leads to that planet.
        g_UserInterface.SetCursorActionModePlaceModule(planet, moduleType);
    }

    // ---- Orders --------------------------------------------------------------

    bool UserActionSystem::CanAttackTarget(Entity* target, Entity* attacker, bool requireSameOrbitWell,
                                           bool report) const
    {
        if (!Verify(target != nullptr && attacker != nullptr))
        {
            return false;
        }
        // The place is tested before the weapons, so a target elsewhere is refused for its
        // distance and not for something the player could not act on yet.
        if (requireSameOrbitWell && IChild::OrbitBodyOf(target) != IChild::OrbitBodyOf(attacker))
        {
            if (report)
            {
                PostGameMessage(GameEventType::AttackTargetInvalidAsMustBeInSameOrbitWell,
                                u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASMUSTBEINSAMEORBITWELL");
            }
            return false;
        }
        // A planet is bombed, not shot at. This branch returns in all its paths, so the attacker
        // status further down is never asked about a planet.
        if (target->GetIPlanetPtr() != nullptr)
        {
            const IBombPlanet* bomber = attacker->GetIBombPlanetPtr();
            const IBombPlanetDefinition* def = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
            // A ship without the bombing part, without a definition or with bombing switched off
            // in it gets the same answer: it has no weapons for this.
            if (def == nullptr || !def->canBomb)
            {
                if (report)
                {
                    PostGameMessage(GameEventType::AttackTargetInvalidAsNoWeaponsToBombPlanet,
                                    u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOWEAPONSTOBOMBPLANET");
                }
                return false;
            }
            if (!UnitQueries::CanEntityBombPlanet(target, *attacker, true, false))
            {
                if (report)
                {
                    PostGameMessage(GameEventType::AttackTargetInvalidAsPlanetCantBeBombed,
                                    u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASPLANETCANTBEBOMBED");
                }
                return false;
            }
            return true;
        }
        const IAttacker* part = attacker->GetIAttackerPtr();
        // 0 is the one status that allows the attack. An attacker without the interface is given
        // 1, which leads to the message without a reason.
        const int status = part != nullptr ? part->GetCanAttackTargetStatus(target) : 1;
        if (status == 0)
        {
            return true;
        }
        if (report)
        {
            if (const AttackStatusMessage* message = FindAttackStatusMessage(status))
            {
                PostGameMessage(message->type, message->textKey);
            }
        }
        return false;
    }

    bool UserActionSystem::CanAnyAttackTarget(const EntityList& attackers, Entity* target, bool requireSameOrbitWell,
                                              bool report) const
    {
        for (Entity* attacker : attackers)
        {
            // The search is silent, because the refusal of one ship means nothing while another
            // may still be able to attack. It stops at the first one that can.
            if (CanAttackTarget(target, attacker, requireSameOrbitWell, false))
            {
                return true;
            }
        }
        if (report && !attackers.IsEmpty())
        {
            // Nobody can attack, so the first attacker is asked again with reporting on. With
            // twenty ships the player gets one message instead of twenty. An empty list posts
            // nothing, as there is no ship to give a reason.
            const bool verifyCantAttack = !CanAttackTarget(target, FirstOf(attackers), requireSameOrbitWell, true);
            VerifyText(verifyCantAttack, u"verifyCantAttack");
        }
        return false;
    }

    bool UserActionSystem::CanAnyMoveTo(Entity* target, const EntityList& movers, bool report) const
    {
        bool canAny = false;
        // Reporting stays on until the first refusal. With three ships that cannot move, the first
        // gives its reason and the other two are asked silently.
        bool reporting = report;
        // False for an empty list; otherwise the message below would be posted with no ship to
        // move.
        bool allStatusOne = !movers.IsEmpty();
        for (const Entity* mover : movers)
        {
            const IMove* move = mover->GetIMovePtr();
            // A ship without the move interface gets status 3, which counts as a refusal and also
            // rules out the message for all ships having status 1.
            const int status = move != nullptr ? move->GetCanMoveToStatus(target, reporting, true) : 3;
            // Both 0 and 6 count as able to move. The loop does not stop at a success, because
            // allStatusOne must see the whole list.
            if (status == 0 || status == 6)
            {
                canAny = true;
            }
            else
            {
                reporting = false;
            }
            allStatusOne = allStatusOne && status == 1;
        }
        // Tests report and not reporting, which the refusals that lead here have already switched
        // off.
        if (report && allStatusOne)
        {
            PostGameMessage(GameEventType::MoveCannotTravelBetweenPlanets,
                            u"IDS_GAMEMESSAGE_MOVECANNOTTRAVELBETWEENPLANETS");
        }
        return canAny;
    }

    void UserActionSystem::AttackTarget(Entity* target, bool* validOut)
    {
        // With a null target the method returns before validOut is written, so the caller's flag
        // keeps the value it had.
        if (!VerifyText(target != nullptr, u"target != NULL"))
        {
            return;
        }
        EntityList attackers;
        GetEntitiesForAction(attackers, Kind::Attack);
        // validOut chooses between two uses. When it is given, the call merely tests the target,
        // without messages and without sending; when it is null, the call gives the order and
        // explains a refusal.
        const bool valid = CanAnyAttackTarget(attackers, target, false, validOut == nullptr);
        if (validOut != nullptr)
        {
            *validOut = valid;
            return;
        }
        if (!valid)
        {
            return;
        }
        SetCapitalShipsAttackTargetCommand attack;
        // One capable attacker validates the order, and then the ids of all attackers are sent,
        // including those that could not attack this target themselves.
        UserActionSystem::CollectIDs(attackers, attack.attackerIDs);
        attack.targetIDs.Add(target->GetEntityID());
        attack.stopAllOrders = ShouldStopAllOrders();
        SendCommand(attack);
        Entity* sub = SubSelected();
        // The sub-selected ship answers if it can attack; otherwise the first attacker does. The
        // list is not empty here, since a valid target needs at least one attacker.
        PlayUnitSound(CanAct(sub, Kind::Attack) ? sub : FirstOf(attackers), UnitSoundType::ONATTACKORDERISSUED);

        if (target->GetIPlanetPtr() != nullptr)
        {
            // The ships that cannot bomb go to the planet with the others.
            EntityList movers;
            // A list of its own, because ships that can move but not attack are not among the
            // attackers and should come along too.
            GetEntitiesForAction(movers, Kind::Move);
            SetCapitalShipsMoveToTargetCommand move;
            // No ship is singled out in this move: the sub-selected one may be among those that
            // stay out of it to bomb.
            move.subSelectedID = -1;
            move.targetID = target->GetEntityID();
            move.stopAllOrders = ShouldStopAllOrders();
            for (Entity* mover : movers)
            {
                // A ship already at the planet has nowhere to go, and one that can bomb is left
                // out so that this move does not disturb its attack order. The test is silent,
                // since a refusal here is expected.
                if (IChild::OrbitBodyOf(mover) != target && !CanAttackTarget(target, mover, false, false))
                {
                    move.moverIDs.Add(mover->GetEntityID());
                }
            }
            SendCommand(move);
        }
    }

    void UserActionSystem::AttackTargets(const EntityList& targets)
    {
        EntityList attackers;
        GetEntitiesForAction(attackers, Kind::Attack);
        // Leaves before the targets are tested one by one, which would all fail without attackers.
        if (attackers.IsEmpty())
        {
            return;
        }
        SetCapitalShipsAttackTargetCommand attack;
        for (Entity* target : targets)
        {
            // Keeps a target if at least one attacker can take it and drops the rest without a
            // message. Of five targets with two out of the question, three ids are sent in one
            // command.
            if (CanAnyAttackTarget(attackers, target, false, false))
            {
                attack.targetIDs.Add(target->GetEntityID());
            }
        }
        // No usable target: nothing is sent, and no ship answers as if it had been given an order.
        if (attack.targetIDs.Size() == 0)
        {
            return;
        }
        UserActionSystem::CollectIDs(attackers, attack.attackerIDs);
        attack.stopAllOrders = ShouldStopAllOrders();
        SendCommand(attack);
        Entity* sub = SubSelected();
        PlayUnitSound(CanAct(sub, Kind::Attack) ? sub : FirstOf(attackers), UnitSoundType::ONATTACKORDERISSUED);
    }

    void UserActionSystem::MoveToTarget(bool* validOut, Entity* target)
    {
        EntityList movers;
        GetEntitiesForAction(movers, Kind::Move);
        // Follows the rule of AttackTarget: a given validOut turns the call into a silent test,
        // and a null one makes it order and report.
        const bool valid = CanAnyMoveTo(target, movers, validOut == nullptr);
        if (validOut != nullptr)
        {
            *validOut = valid;
            return;
        }
        // The test above also accepts a null target, but an order needs an entity to go to.
        if (!valid || target == nullptr)
        {
            return;
        }
        Entity* sub = SubSelected();
        Entity* subMover = CanAct(sub, Kind::Move) ? sub : nullptr;
        // Chosen before the constructors are split off. If the sub-selected ship becomes a
        // builder, subMover is cleared below, yet that ship still answers.
        Entity* voice = subMover != nullptr ? subMover : FirstOf(movers);

        // The constructors at an unfinished module's planet build it instead.
        if (target->GetIPlanetModulePtr() != nullptr && IsUnfinished(*target))
        {
            EntityList others;
            for (Entity* mover : movers)
            {
                // A constructor at another planet is treated like any other ship and moves to the
                // module.
                if (!IsModuleConstructor(mover) || PlanetOf(mover) != PlanetOf(target))
                {
                    others.PushBack(mover);
                    continue;
                }
                const Entity* ability = IModuleConstructor::GetConstructionAbility(mover);
                if (!VerifyText(ability != nullptr, u"constructionAbility != NULL"))
                {
                    // A constructor without the ability is neither sent to build nor put back
                    // among the movers, so it gets no order at all.
                    continue;
                }
                // Each constructor gets a command of its own, since the command names one user and
                // one target and takes the ability type from that constructor.
                SetCapitalShipUseAbilityCommand build;
                build.targetterID = mover->GetEntityID();
                build.targetID = target->GetEntityID();
                build.abilityType = ability->GetDef()->name;
                build.stopAllOrders = ShouldStopAllOrders();
                SendCommand(build);
                if (mover == subMover)
                {
                    // The builder is no longer among the movers, so the move command must not name
                    // it as the sub-selected ship; IDOf turns the null into -1.
                    subMover = nullptr;
                }
            }
            movers = others;
        }
        // Empty when each mover was a constructor with a module to build. No move is sent then,
        // but the voice below still answers.
        if (!movers.IsEmpty())
        {
            SetCapitalShipsMoveToTargetCommand move;
            move.subSelectedID = IDOf(subMover);
            UserActionSystem::CollectIDs(movers, move.moverIDs);
            move.targetID = target->GetEntityID();
            // The destination is the entity itself. MoveToLocation sends the same command with the
            // offset in use.
            move.useTargetOffset = false;
            move.stopAllOrders = ShouldStopAllOrders();
            SendCommand(move);
        }
        PlayUnitSound(voice, UnitSoundType::ONGENERALORDERISSUED);
    }

    void UserActionSystem::MoveToLocation(Entity* referenceEntity, const Vector3& offset)
    {
        EntityList movers;
        GetEntitiesForAction(movers, Kind::Move);
        // The only test before sending: unlike MoveToTarget, this does not ask whether the ships
        // can reach the place, and it reports no reason.
        if (movers.IsEmpty())
        {
            return;
        }
        Entity* sub = SubSelected();
        Entity* subMover = CanAct(sub, Kind::Move) ? sub : nullptr;
        SetCapitalShipsMoveToTargetCommand move;
        move.subSelectedID = IDOf(subMover);
        UserActionSystem::CollectIDs(movers, move.moverIDs);
        // The place is given as an offset together with a reference entity. Without a reference
        // the id is -1, and the offset is sent alone.
        move.targetID = IDOf(referenceEntity);
        move.useTargetOffset = true;
        move.targetOffset = offset;
        move.stopAllOrders = ShouldStopAllOrders();
        SendCommand(move);
        PlayUnitSound(subMover != nullptr ? subMover : FirstOf(movers), UnitSoundType::ONGENERALORDERISSUED);
    }

    Entity* UserActionSystem::GetRallyBuilder() const
    {
        Entity* builder = TheSelection().GetEntityOrActingEntityForAction(SubSelected(), Kind::SetRallyPoint);
        // The selection may name an entity acting for the sub-selected one. It must also be a ship
        // builder, since the rally command addresses it as one.
        return builder != nullptr && builder->GetIShipBuilderPtr() != nullptr ? builder : nullptr;
    }

    void UserActionSystem::SetRallyPoint(Entity* target)
    {
        Entity* builder = GetRallyBuilder();
        if (builder == nullptr)
        {
            return;
        }
        MoveToRallyPointCommand rally;
        rally.shipBuilderID = builder->GetEntityID();
        // The command carries the player who sets the point as well as the builder.
        rally.rallySettingPlayerIndex = GetLocalPlayerIndex();
        // Null gives -1, the form in which ActionClearRallyPoint calls this method.
        rally.targetID = IDOf(target);
        rally.useTargetOffset = false;
        SendCommand(rally);
        g_SoundSystem.PlayStereo(u"UI_COMMON_SETRALLY");
    }

    void UserActionSystem::SetRallyPointAtLocation(Entity* referenceEntity, const Vector3& offset)
    {
        Entity* builder = GetRallyBuilder();
        if (builder == nullptr)
        {
            return;
        }
        MoveToRallyPointCommand rally;
        rally.shipBuilderID = builder->GetEntityID();
        rally.rallySettingPlayerIndex = GetLocalPlayerIndex();
        rally.targetID = IDOf(referenceEntity);
        // Together with the offset this sets a point in space, while SetRallyPoint ties the rally
        // point to the target entity.
        rally.useTargetOffset = true;
        rally.targetOffset = offset;
        SendCommand(rally);
        g_SoundSystem.PlayStereo(u"UI_COMMON_SETRALLY");
    }

    void UserActionSystem::Ping(Entity* target)
    {
        PingCommand ping;
        ping.playerID = GetLocalPlayerIndex();
        // A ping without a target is sent with -1. The selection plays no part in it.
        ping.entityID = IDOf(target);
        SendCommand(ping);
    }

    void UserActionSystem::RequestAllyAction(Entity* target, bool* validOut, int requestType)
    {
        // The request concerns an orbit body, so pointing at a ship asks about the body it is at
        // and not about the ship.
        Entity* body = IChild::OrbitBodyOf(target);
        if (validOut != nullptr)
        {
            // Testing reads the visible owner, so the answer given to the cursor follows the
            // ownership shown to the player.
            const IPlayerOwned* owned = body != nullptr ? body->GetIPlayerOwnedPtr() : nullptr;
            const int owner = owned != nullptr ? owned->GetVisiblePlayerIndex() : -1;
            const Entity* player = GetLocalPlayer();
            const IPlayer* local = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            // A body without an owner is accepted for both requests. An owned one must belong to
            // an enemy for an attack and to a friend for a defence, and without a local player
            // neither holds.
            bool valid = true;
            if (owner != -1 && requestType == ALLY_REQUEST_ATTACK)
            {
                valid = local != nullptr && local->IsEnemyPlayer(owner);
            }
            else if (owner != -1 && requestType == ALLY_REQUEST_DEFEND)
            {
                valid = local != nullptr && local->IsFriendlyPlayer(owner);
            }
            *validOut = valid;
            return;
        }
        PingAllyRequestCommand request;
        // The ally addressed is the owner of the sub-selected entity, the same one the
        // availability test found friendly. The target's owner is not asked.
        request.requesteePlayerID = IPlayerOwned::GetEntityPlayerOwnerIndex(SubSelected());
        request.requesterPlayerID = GetLocalPlayerIndex();
        request.requestType = requestType;
        request.targetEntityID = IDOf(body);
        SendCommand(request);
    }

    // ---- Tactics: displayed states -------------------------------------------

    int UserActionSystem::GetAutoAttackRangeState() const
    {
        EntityList entities;
        GetEntitiesForAction(entities, Kind::Tactics);
        RangeAnswer answer;
        for (const Entity* entity : entities)
        {
            // An entity without the attacker interface adds nothing, so it can neither make the
            // answer mixed nor count as a range. If none has one, the answer stays that of an
            // empty list.
            if (const IAttacker* attacker = entity->GetIAttackerPtr())
            {
                answer.Add(attacker->GetAutoAttackRange(UI));
            }
        }
        return answer.Get();
    }

    int UserActionSystem::GetCohesionRangeState() const
    {
        EntityList entities;
        GetEntitiesForAction(entities, Kind::FleetCohesion);
        RangeAnswer answer;
        for (const Entity* entity : entities)
        {
            const IFleetMember* member = entity->GetIFleetMemberPtr();
            const Entity* fleet = member != nullptr ? member->GetFleet() : nullptr;
            if (const IFleet* part = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr)
            {
                // The range belongs to the fleet. Ships of one fleet add the same value and leave
                // the answer alone, while ships of two fleets with 0 and 2 make it mixed. Ships
                // outside a fleet are passed over.
                answer.Add(part->GetCohesionRange());
            }
        }
        return answer.Get();
    }

    int UserActionSystem::GetAutoAttackState() const
    {
        EntityList entities;
        GetEntitiesForAction(entities, Kind::Attack);
        int on = 0;
        for (const Entity* entity : entities)
        {
            const IAttacker* attacker = entity->GetIAttackerPtr();
            // An entity without the interface counts as off but stays in the total, so it keeps
            // the answer from being ALL.
            on += attacker != nullptr && attacker->IsAutoAttackEnabled(UI) ? 1 : 0;
        }
        return TriState(on, entities.Size());
    }

    int UserActionSystem::GetMovingState() const
    {
        EntityList moveEntities;
        GetEntitiesForAction(moveEntities, Kind::Move);
        // A caller should ask only when something can move. An empty list would otherwise answer
        // NONE, which reads like ships standing still.
        VerifyText(moveEntities.Size() > 0, u"moveEntities.Size() > 0");
        int moving = 0;
        for (const Entity* entity : moveEntities)
        {
            const int order = GetCurrentOrderOf(entity);
            // Both kinds of move order count as moving; a ship flying as part of some other order
            // does not.
            moving += order == Order::MOVETOLERANCE || order == Order::MOVEARBITRARY ? 1 : 0;
        }
        return TriState(moving, moveEntities.Size());
    }

    int UserActionSystem::GetGroupHyperspaceState() const
    {
        EntityList entities;
        GetEntitiesForAction(entities, Kind::GroupHyperspace);
        int on = 0;
        for (const Entity* entity : entities)
        {
            const IFormationMember* member = entity->GetIFormationMemberPtr();
            // Reads the setting that ActionToggleGroupHyperspaceShortCut changes, over the same
            // kind of entities, so Route can derive the new value from this answer.
            on += member != nullptr && member->GetMoveWithFormation() ? 1 : 0;
        }
        return TriState(on, entities.Size());
    }

    bool UserActionSystem::IsSubSelectedAutoSpendOn() const
    {
        Entity* sub = SubSelected();
        const ICapitalShip* pCapitalShip =
            sub != nullptr && CanAct(sub, Kind::CapitalShip) ? sub->GetICapitalShipPtr() : nullptr;
        // The IsSubSelected queries are meant to be asked while their toggle applies to the
        // sub-selected entity. Asked at another time they are verified and answer off.
        if (!VerifyText(pCapitalShip != nullptr, u"pCapitalShip != 0"))
        {
            return false;
        }
        return pCapitalShip->IsAutoSpendAbilityPointsEnabled();
    }

    bool UserActionSystem::IsSubSelectedAutoAttackOn() const
    {
        Entity* sub = SubSelected();
        // The entity is dereferenced only after CanAct accepted it, which stands in for a null
        // check of its own.
        const IAttacker* ship = CanAct(sub, Kind::Attack) ? sub->GetIAttackerPtr() : nullptr;
        if (!VerifyText(ship != nullptr, u"ship != 0"))
        {
            return false;
        }
        return ship->IsAutoAttackEnabled(UI);
    }

    bool UserActionSystem::IsSubSelectedAutoJoinFleetOn() const
    {
        Entity* sub = SubSelected();
        // Asks the sub-selected ship alone, while the toggle itself is sent for each selected
        // entity of the Fleet kind.
        const IFleetMember* fleetMember = CanAct(sub, Kind::Fleet) ? sub->GetIFleetMemberPtr() : nullptr;
        if (!VerifyText(fleetMember != nullptr, u"fleetMember != 0"))
        {
            return false;
        }
        return fleetMember->IsAutoJoinFleetEnabled();
    }

    // ---- Economy, game control and interface ---------------------------------

    void UserActionSystem::TogglePause()
    {
        switch (GetConnection())
        {
        case Connection::Disconnected:
            // Without a network the game is paused directly. A count of 0 means it is running, so
            // the argument asks for a pause then and for going on otherwise.
            g_Game.TogglePaused(g_Game.m_PauseCount == 0, true);
            break;
        case Connection::Connected:
        {
            // In a networked game the pause goes through the command system with the player's
            // index, and nothing is changed here directly.
            TogglePausedCommand command;
            command.playerIndex = GetLocalPlayerIndex();
            SendCommand(command);
            break;
        }
        case Connection::Connecting:
            // A client that is still connecting can neither pause on its own nor send the command,
            // so the press is ignored.
            break;
        }
    }

    namespace
    {
        float PressAmount(UserActionHUD::Amount amount, bool modifierHeld)
        {
            const ButtonPressAmount* press = g_UserActionSystem.GetHUD().GetButtonPressAmount(amount);
            // The HUD may have no amount defined. That reads as 0, which the callers take as
            // nothing to send, so a missing definition does not become an empty transaction.
            return press != nullptr ? press->GetAmount(modifierHeld) : 0.0f;
        }
    }

    void UserActionSystem::SendMarketChange(Resource::Enum resource, int action, float value) const
    {
        ChangeMarketCommand command;
        command.playerIndex = GetLocalPlayerIndex();
        command.resource = resource;
        command.action = action;
        // The sign carries the direction for the bucket actions. Buying and selling send a
        // positive value and differ in the action.
        command.value = value;
        SendCommand(command);
    }

    void UserActionSystem::BuyResource(Resource::Enum resource)
    {
        const float amount = PressAmount(UserActionHUD::Amount::Buy, IsModifierKeyHeld());
        if (amount > 0.0f)
        {
            SendMarketChange(resource, ChangeMarketCommand::Buy, amount);
        }
    }

    void UserActionSystem::SellResource(Resource::Enum resource)
    {
        const float amount = PressAmount(UserActionHUD::Amount::Sell, IsModifierKeyHeld());
        if (amount > 0.0f)
        {
            SendMarketChange(resource, ChangeMarketCommand::Sell, amount);
            // The coin sound accompanies a sale that was really sent; the button click comes
            // separately from ExecuteUserAction.
            g_SoundSystem.PlayStereo(u"EFFECT_COINDROP");
        }
    }

    void UserActionSystem::ChangeMarketBucketAmount(Resource::Enum resource, bool increase)
    {
        const float amount = PressAmount(UserActionHUD::Amount::BucketQuantity, IsModifierKeyHeld());
        // Written as a negated comparison, which also refuses a value that is not a number, since
        // such a value compares false with everything.
        if (!(amount > 0.0f))
        {
            return;
        }
        // With an amount of 50, the increasing action sends 50 and the decreasing one -50.
        SendMarketChange(resource, ChangeMarketCommand::TransferWithBucket, increase ? amount : -amount);
    }

    void UserActionSystem::ChangeMarketBucketPrice(Resource::Enum resource, bool increase)
    {
        const float amount = PressAmount(UserActionHUD::Amount::BucketPrice, IsModifierKeyHeld());
        if (!(amount > 0.0f))
        {
            return;
        }
        // Uses an amount of its own, BucketPrice, so the step of the price is independent of the
        // step of the quantity.
        SendMarketChange(resource, ChangeMarketCommand::AdjustBucketRate, increase ? amount : -amount);
    }

    int UserActionSystem::GetBountyTargetPlayer() const
    {
        const Galaxy* galaxy = RunningGalaxy();
        const int local = GetLocalPlayerIndex();
        const Entity* localEntity = GetLocalPlayer();
        const IPlayer* localPlayer = localEntity != nullptr ? localEntity->GetIPlayerPtr() : nullptr;
        const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // A bounty needs a seated local player and a raid system in a state other than 0. With no
        // galaxy both pointers are null and the result is -1 as well.
        if (local > LAST_SEATED_PLAYER_INDEX || localPlayer == nullptr || raids == nullptr || raids->GetState() == 0 ||
            players == nullptr)
        {
            return -1;
        }
        const auto otherPlayer = [&](int index) -> const IPlayer* {
            // The local player's index yields null just as an empty seat does, so both loops skip
            // the player himself without a further test.
            const Entity* entity = index != local ? galaxy->GetPlayer(index) : nullptr;
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        };
        const auto holdsPeaceTreaty = [&](int index) {
            // Treaties are read in the simulation's context, not the interface's, so a treaty
            // counts once it is in force and not when it has merely been requested here.
            return localPlayer->IsAllied(index, AllianceType::PeaceTreaty, UISimulationContext::Simulation);
        };

        // One player still in the game without a peace treaty makes it false. It lets treaty
        // partners become targets when nobody else is left; otherwise there would be no target at
        // all.
        bool allAllied = true;
        for (int i = 0; i <= LAST_SEATED_PLAYER_INDEX; ++i)
        {
            const IPlayer* player = otherPlayer(i);
            if (player != nullptr && GalaxySetup::IsPlayerStillPlaying(*player) && !holdsPeaceTreaty(i))
            {
                allAllied = false;
            }
        }

        const Entity* pirateTarget = raids->GetCurrentTargetPlayer();
        // The fallback of -1 matches no index in the loop, so without a pirate target the
        // preference below has no effect.
        const int pirateTargetIndex = pirateTarget != nullptr && pirateTarget->GetIPlayerPtr() != nullptr
                                          ? pirateTarget->GetIPlayerPtr()->GetPlayerIndex()
                                          : -1;
        int best = -1;
        float bestBounty = 0.0f;
        for (int i = 0; i <= LAST_SEATED_PLAYER_INDEX; ++i)
        {
            const IPlayer* player = otherPlayer(i);
            // Leaves out players who are gone or have lost, and partners in a peace treaty as long
            // as there is somebody without one.
            if (player == nullptr || !player->IsInGame() || player->GetVictoryStatus() == IPlayer::VICTORY_LOST ||
                (!allAllied && holdsPeaceTreaty(i)))
            {
                continue;
            }
            const float bounty = players->GetBountyOnPlayer(i, UI);
            // With bounties of 0, 300 and 200 on players 1, 2 and 3, player 1 is taken first for
            // want of another, player 2 replaces him, and player 3 fails the comparison. The
            // strict comparison leaves a tie with the lower index.
            if (bounty > bestBounty)
            {
                best = i;
                bestBounty = bounty;
            }
            else if (bounty == 0.0f && (best == -1 || i == pirateTargetIndex))
            {
                // When nobody has a bounty yet, the first eligible player is taken, and the
                // pirates' current target replaces him when the loop reaches it.
                best = i;
            }
        }
        return best;
    }

    void UserActionSystem::IncreaseBountyOnPlayer(int playerIndex)
    {
        const float amount = PressAmount(UserActionHUD::Amount::ChangeBounty, IsModifierKeyHeld());
        // Nobody to put it on, or a definition's amount of 0 or less: a raise of nothing is not sent.
        if (playerIndex == -1 || !(amount > 0.0f))
        {
            return;
        }
        ChangePlayerBountyCommand command;
        command.playerChangingBounty = GetLocalPlayerIndex();
        command.bountyPlayerIndex = playerIndex;
        // The raise is sent as a difference and not as the new total.
        command.delta = amount;
        SendCommand(command);
    }

    bool UserActionSystem::CanToggleScuttle() const
    {
        // The scuttle kind test covers the interface and the buff; its
        // control test lets an unfinished entity through.
        return CanAct(SubSelected(), Kind::Scuttle);
    }

    void UserActionSystem::ToggleScuttle()
    {
        Entity* sub = SubSelected();
        // Tests only that something is sub-selected. Whether it may be scuttled was settled by
        // CanToggleScuttle in the availability test.
        if (sub == nullptr)
        {
            return;
        }
        ToggleScuttleCapitalShipCommand command;
        command.entityID = sub->GetEntityID();
        SendCommand(command);
    }

    bool UserActionSystem::CanRename() const
    {
        // Shared by the availability test, the enabled test, the opening of the window and the
        // renaming itself, so the four cannot disagree.
        return CanAct(SubSelected(), Kind::Rename);
    }

    void UserActionSystem::RenameSubSelected(const char16_t* name)
    {
        Entity* sub = SubSelected();
        // This is called with a finished name and not through ExecuteUserAction, so the right to
        // rename is tested again for whatever is sub-selected now.
        if (name == nullptr || sub == nullptr || !CanRename())
        {
            return;
        }
        RenameEntityCommand command;
        command.entityID = sub->GetEntityID();
        // A longer name is cut, not refused: the window's limit is the command's.
        const int length = String::GetLength(name);
        String::CopySubString(0, command.newName, length < MAX_RENAME_LENGTH ? length : MAX_RENAME_LENGTH, name);
        SendCommand(command);
    }

    void UserActionSystem::TogglePinned()
    {
        // A copy: unpinning takes entities out of the selection.
        EntityList entities;
        for (Entity* entity : TheSelection().GetSelectedEntities())
        {
            entities.PushBack(entity);
        }
        UserActionHUD& hud = GetHUD();
        bool allPinned = true;
        for (const Entity* entity : entities)
        {
            // Starts as true and falls at the first entity that is not pinned; after that the HUD
            // is not asked again.
            allPinned = allPinned && hud.IsEntityPinned(*entity);
        }
        // With 2 of 3 pinned, the press pins the third and keeps all three selected. The next
        // press unpins all three and takes them out of the selection.
        const bool newPinned = !allPinned;
        for (Entity* entity : entities)
        {
            hud.SetEntityPinned(*entity, newPinned);
            if (!newPinned)
            {
                TheSelection().RemoveEntity(entity);
            }
        }
    }

    void UserActionSystem::SelectOwned(int kind)
    {
        EntityList entities;
        // The list is complete before the selection is emptied, so what the HUD returns does not
        // depend on the selection having been cleared.
        GetHUD().GetEntitiesOfKind(kind, entities);
        // The selection's listeners (these user actions, then the HUD) hear
        // the emptied selection before the new entities come in.
        TheSelection().SelectOnly(nullptr);
        for (Entity* entity : entities)
        {
            TheSelection().AddEntity(entity);
        }
    }

    // ---- Shared with the handler groups --------------------------------------

    int UserActionSystem::GetLocalPlayerIndex() const
    {
        const Galaxy* galaxy = RunningGalaxy();
        // -1 when no game is running. GetLocalPlayer tests for a negative index before it looks
        // the player up.
        return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
    }

    Entity* UserActionSystem::GetLocalPlayer() const
    {
        const Galaxy* galaxy = RunningGalaxy();
        const int local = GetLocalPlayerIndex();
        // Null without a galaxy or without a valid index. Callers check the entity and then its
        // player interface, since either can be absent.
        return galaxy != nullptr && local >= 0 ? galaxy->GetPlayer(local) : nullptr;
    }

    bool UserActionSystem::IsModifierKeyHeld() const
    {
        // The modifier chooses between the two amounts of a button press, for market and bounty
        // steps as well as for the batch count.
        return GetInputUpdateState().IsModifierKeyHeld();
    }

    int UserActionSystem::GetBatchCount() const
    {
        const Galaxy* galaxy = RunningGalaxy();
        const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        if (constants == nullptr)
        {
            // No game options means no batch size, and 0 is returned in place of a guess.
            return 0;
        }
        return int(IsModifierKeyHeld() ? constants->GetBuildCountLargePerButtonPress()
                                       : constants->GetBuildCountSmallPerButtonPress());
    }

    void UserActionSystem::SendCommand(Command& command) const
    {
        // The commands built in this class and in the upgrade actions leave through this one call.
        g_Game.commandSystem.SendCommand(command);
    }

    bool UserActionSystem::TakeOncePerInputUpdate(int& lastUpdate) const
    {
        const int counter = GetInputUpdateState().GetInputUpdateCounter();
        // Without an input update every call is its own.
        if (counter >= 0 && counter == lastUpdate)
        {
            return false;
        }
        // The caller owns the stored number, so each latch works on its own and taking one does
        // not use up another.
        lastUpdate = counter;
        return true;
    }

    void UserActionSystem::GetEntitiesForAction(EntityList& out, int selectionActionType)
    {
        // The int is cast back to the enum without a range check; the callers pass values of
        // SelectionActionType.
        g_Selection.GetEntitiesForAction(out, SelectionActionType::Enum(selectionActionType));
    }

    // ---- Faces ---------------------------------------------------------------

    const InputUpdateState& UserActionSystem::GetInputUpdateState() const
    {
        // Chosen anew at each call, so an object installed or removed later takes effect with the
        // next question. The same holds for the four getters that follow.
        return m_pInputUpdateState != nullptr ? *m_pInputUpdateState : s_NeutralInputUpdateState;
    }

    UserActionHUD& UserActionSystem::GetHUD() const
    {
        // The reference is valid even with no HUD installed; calls then go to the fallback object
        // and do not reach a screen.
        return m_pHUD != nullptr ? *m_pHUD : s_NeutralHUD;
    }

    UserActionCameras& UserActionSystem::GetCameras() const
    {
        return m_pCameras != nullptr ? *m_pCameras : s_NeutralCameras;
    }

    HotKeyGroups& UserActionSystem::GetHotKeyGroups() const
    {
        return m_pHotKeyGroups != nullptr ? *m_pHotKeyGroups : s_NeutralHotKeyGroups;
    }

    DebugMenuState& UserActionSystem::GetDebugMenuState() const
    {
        // With no debug menu installed, the block test in IsUserActionBlocked reads the state of
        // the default-built fallback.
        return m_pDebugMenuState != nullptr ? *m_pDebugMenuState : s_NeutralDebugMenuState;
    }
}
