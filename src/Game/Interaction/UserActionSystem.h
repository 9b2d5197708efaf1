#pragma once
// UserActionSystem (g_UserActionSystem): turns a user action, a UserInputID
// from ActionTogglePaused (18) to ActionStarBaseCancelBuildUpgrade9 (316),
// into its effect: a synchronised command, a change of the selection, a HUD
// window, a setting, or a pending targeted action that the next click
// completes. It answers for the HUD's action grid and the tutorial whether
// an action is offered for the selection (available) and whether it can be
// carried out now (enabled), and keeps the grid's page.
//
// Flow: ExecuteUserAction gates the id (open windows, debug menus, front
// end, range, available, enabled with its reason posted), routes it to its
// handler, plays "BUTTONPRESS" unless the row is silent, and tells the
// tutorial (event 26). Handlers act for the local player only (the running
// galaxy's game's local player) and change the simulation only through
// commands, built only from entities the selection's control test accepts,
// so the sender and every executing machine's authority check agree.
// Everything else they touch is this machine's interface state.
//
// The abilities, the builds and the upgrades are the handler groups
// AbilityUserActions, BuildUserActions and UpgradeUserActions; this class
// routes their ids to them.
//
// A plain object with static storage: no constructor runs and nothing is
// virtual. The faces it reaches (input update, HUD, cameras, hot-key groups,
// debug menus) are installed by their owners and answer neutrally until then.
//
// Handlers send through g_Game.commandSystem and take their units from
// Selection::GetEntitiesForAction. The action grid's page is an
// ActionGridState (the planet and star-base pages change once per input
// update); the pending targeted action (CursorActionRecord, mode
// CursorActionMode) is the hub's, reached through it. The faces of later work
// it holds are InputUpdateState, UserActionHUD, UserActionCameras,
// HotKeyGroups and DebugMenuState; the game installs UserActionNotices as the
// selection's user-action listener and as its galaxy's selection notices.
//
// The handler groups act on the sub-selected entity. AbilityUserActions uses
// an ability (an aimed one starts UseAbility; the hub's click calls
// UseAbilityOnEntity/UseAbilityAtLocation, whose test form only answers),
// switches auto-cast of the same ability across the selection and sends the
// capital ship's level commands; a ship's last unspent point
// (ICapitalShip::IncreaseAbilityLevel on every machine, the spend's
// PreExecute on the sender's) reaches OnLastAbilityPointSpent through the
// galaxy's notices, which returns the grid from that ship's internals page.
// BuildUserActions reads the numbered ship and module types from the local
// player's race lists (frigates from the frigate page the grid shows, none on
// another), sends requests batch-count times (GetBatchCount), places modules
// by hand unless auto-placed (PlaceModuleAtEntity) and cancels the newest
// unfinished modules of a type; squad launches and docks share the
// dispatcher's once-per-input-update latch. UpgradeUserActions maps each
// planet action to its own path (they are not in path order), star-base
// actions to the upgrade of their digit, and cancels an extractor by
// scuttling it.

#include "Engine/Math/Vector3.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Interaction/ActionGridState.h"
#include "Game/Interaction/CursorActionRecord.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Network/CommandFields.h"

namespace Kvar
{
    class Command;
    class DebugMenuState;
    class Entity;
    class HotKeyGroups;
    class InputUpdateState;
    class UserActionCameras;
    class UserActionHUD;

    class UserActionSystem
    {
    public:
        static constexpr int FIRST_ACTION = UserInputID::ActionTogglePaused;
        static constexpr int LAST_ACTION = UserInputID::ActionStarBaseCancelBuildUpgrade9;
        // The longest name a rename sends.
        static constexpr int MAX_RENAME_LENGTH = 25;

        // Tri-state answers of the toggle queries, and the range answers.
        static constexpr int STATE_NONE = 0;
        static constexpr int STATE_SOME = 1;
        static constexpr int STATE_ALL = 2;
        static constexpr int RANGE_EMPTY = -1;
        static constexpr int RANGE_MIXED = 0;

        // Ally request types.
        static constexpr int ALLY_REQUEST_ATTACK = 0;
        static constexpr int ALLY_REQUEST_DEFEND = 1;
        static constexpr int ALLY_REQUEST_STOP = 2;

        // --- Dispatch --------------------------------------------------------
        // False when the gate refused the action, true otherwise.
        // checkOpenWindows: the action comes from a key binding, a grid-button
        // input or a screen that must respect open windows.
        bool ExecuteUserAction(UserInputID::Enum id, bool checkOpenWindows);
        bool IsUserActionBlocked(UserInputID::Enum id, bool checkOpenWindows);
        static bool IsAllowedWhileDebugMenuOpen(UserInputID::Enum id);
        bool IsUserActionAvailable(UserInputID::Enum id, bool requireGridState) const;
        bool IsUserActionEnabled(UserInputID::Enum id, bool reportReason) const;
        // After every change of the selection, the start of the simulation,
        // an owner change and the HUD's request: the pending targeted action
        // and the grid page follow the new selection.
        void OnSelectionChanged();

        void SetActionGridState(ActionGridState::Enum state);
        bool IsActionGridStateValid(ActionGridState::Enum state) const;
        ActionGridState::Enum GetActionGridState() const { return m_ActionGridState; }
        // Whether an action of this page may run: always, unless the grid
        // must show the page and shows another.
        bool IsPageShown(bool requireGridState, ActionGridState::Enum page) const
        {
            return !requireGridState || m_ActionGridState == page;
        }
        // The entities' IDs, appended in order, as a command carries them.
        static void CollectIDs(const EntityList& entities, EntityIDList& ids);

        // The last action ExecuteUserAction carried out (Invalid before any).
        UserInputID::Enum GetLastExecutedUserAction() const { return m_LastExecutedUserAction; }

        // --- The pending targeted action -----------------------------------
        // The user-interface hub (g_UserInterface) holds it and resolves the
        // clicks; these reach it there.
        const CursorActionRecord& GetCursorActionRecord() const;
        CursorActionMode::Enum GetCursorActionMode() const;
        void SetCursorActionMode(CursorActionMode::Enum mode);
        void SetCursorActionModeUseAbility(Entity* abilityUser, int abilitySlot);
        void SetCursorActionModePlaceModule(Entity* planet, const EntityDefName& moduleType);

        // --- Orders: targeted handlers (the hub calls them on a click) ------
        // validOut given: only whether the click is valid, nothing sent and
        // no message posted.
        void AttackTarget(Entity* target, bool* validOut);
        void AttackTargets(const EntityList& targets);
        void MoveToTarget(bool* validOut, Entity* target);
        void MoveToLocation(Entity* referenceEntity, const Vector3& offset);
        void SetRallyPoint(Entity* target);
        void SetRallyPointAtLocation(Entity* referenceEntity, const Vector3& offset);
        void Ping(Entity* target);
        void RequestAllyAction(Entity* target, bool* validOut, int requestType);
        // The checks behind them.
        bool CanAttackTarget(Entity* target, Entity* attacker, bool requireSameOrbitWell, bool report) const;
        bool CanAnyAttackTarget(const EntityList& attackers, Entity* target, bool requireSameOrbitWell,
                                bool report) const;
        bool CanAnyMoveTo(Entity* target, const EntityList& movers, bool report) const;
        // The ship builder a rally point is set for; NULL for none.
        Entity* GetRallyBuilder() const;

        // --- Tactics: displayed states --------------------------------------
        int GetAutoAttackRangeState() const;
        int GetCohesionRangeState() const;
        int GetAutoAttackState() const;
        int GetMovingState() const;
        int GetGroupHyperspaceState() const;
        bool IsSubSelectedAutoSpendOn() const;
        bool IsSubSelectedAutoAttackOn() const;
        bool IsSubSelectedAutoJoinFleetOn() const;

        // --- Economy, game control and interface ----------------------------
        void TogglePause();
        void BuyResource(Resource::Enum resource);
        void SellResource(Resource::Enum resource);
        void ChangeMarketBucketAmount(Resource::Enum resource, bool increase);
        void ChangeMarketBucketPrice(Resource::Enum resource, bool increase);
        int GetBountyTargetPlayer() const;
        // The HUD's change-bounty amount ("largeAmount" with the modifier);
        // nothing is sent for player -1 or an amount of 0 or less.
        void IncreaseBountyOnPlayer(int playerIndex);
        bool CanToggleScuttle() const;
        void ToggleScuttle();
        bool CanRename() const;
        // Sends the rename of the sub-selected entity (the rename window's
        // OK): at most MAX_RENAME_LENGTH characters of the name go out.
        void RenameSubSelected(const char16_t* name);
        void TogglePinned();
        void SelectOwned(int kind);

        // --- Shared with the handler groups ---------------------------------
        // The local player's index (0 to 9), -1 without a running galaxy or
        // local player; its player entity, NULL then.
        int GetLocalPlayerIndex() const;
        Entity* GetLocalPlayer() const;
        // The modifier key: orders queue, batches and amounts are large.
        bool IsModifierKeyHeld() const;
        // Stop-all-orders of an order command: the modifier key is up.
        bool ShouldStopAllOrders() const { return !IsModifierKeyHeld(); }
        // The batch count of build actions: the gameplay constants' large
        // count while the modifier key is held, else the small one.
        int GetBatchCount() const;
        // Sends a command for the local player.
        void SendCommand(Command& command) const;
        // At most once per input update: true (and the latch takes the
        // update) when the counter differs from lastUpdate.
        bool TakeOncePerInputUpdate(int& lastUpdate) const;
        // The launch and dock orders of squads share one latch.
        bool TakeSquadOrderLatch() { return TakeOncePerInputUpdate(m_LastSquadOrderUpdate); }
        // The selection's entities for an action kind, filtered by the
        // control test (the selection's own answer).
        static void GetEntitiesForAction(EntityList& out, int selectionActionType);

        // --- Faces (NULL puts the neutral one back; each must outlive its use)
        void SetInputUpdateState(InputUpdateState* state) { m_pInputUpdateState = state; }
        void SetHUD(UserActionHUD* hud) { m_pHUD = hud; }
        void SetCameras(UserActionCameras* cameras) { m_pCameras = cameras; }
        void SetHotKeyGroups(HotKeyGroups* groups) { m_pHotKeyGroups = groups; }
        void SetDebugMenuState(DebugMenuState* state) { m_pDebugMenuState = state; }
        const InputUpdateState& GetInputUpdateState() const;
        UserActionHUD& GetHUD() const;
        UserActionCameras& GetCameras() const;
        HotKeyGroups& GetHotKeyGroups() const;
        DebugMenuState& GetDebugMenuState() const;

    private:
        // Routing: returns false when the row plays no sound.
        bool Route(UserInputID::Enum id, bool checkOpenWindows);
        bool IsAvailableByGroup(UserInputID::Enum id, bool requireGridState) const;
        bool IsEnabledByGroup(UserInputID::Enum id, bool reportReason) const;
        // One command of an entity-list class for the selection's entities of the kind.
        template <class ListCommand>
        void SendForEntities(int selectionActionType) const;
        void SendMarketChange(Resource::Enum resource, int action, float value) const;

        // Every field is constant-initialised: no constructor runs.
        int m_LastGridChangeUpdate = -1;
        int m_LastSquadOrderUpdate = -1;
        ActionGridState::Enum m_ActionGridState = ActionGridState::Main;
        UserInputID::Enum m_LastExecutedUserAction = UserInputID::Invalid;
        InputUpdateState* m_pInputUpdateState = nullptr;
        UserActionHUD* m_pHUD = nullptr;
        UserActionCameras* m_pCameras = nullptr;
        HotKeyGroups* m_pHotKeyGroups = nullptr;
        DebugMenuState* m_pDebugMenuState = nullptr;
    };

    extern UserActionSystem g_UserActionSystem;
}
