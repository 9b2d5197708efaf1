#include "Game/Interaction/UserActionSystem.h"

#include "Game/Debug/DebugMenuState.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/HotKeyGroups.h"
#include "Game/HUD/UserActionCameras.h"
#include "Game/HUD/UserActionHUD.h"
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Interaction/BuildUserActions.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/UpgradeUserActions.h"

namespace Kvar
{
    namespace
    {
        InputUpdateState s_NeutralInputUpdateState;
        UserActionHUD s_NeutralHUD;
        UserActionCameras s_NeutralCameras;
        HotKeyGroups s_NeutralHotKeyGroups;
        DebugMenuState s_NeutralDebugMenuState;
    }

    // Skeleton: the dispatcher's rules follow.
    bool UserActionSystem::ExecuteUserAction(UserInputID::Enum id, bool checkOpenWindows)
    {
        if (IsUserActionBlocked(id, checkOpenWindows))
        {
            return false;
        }
        Route(id, checkOpenWindows);
        m_LastExecutedUserAction = id;
        return true;
    }
    bool UserActionSystem::IsUserActionBlocked(UserInputID::Enum id, bool /*checkOpenWindows*/)
    {
        return id < FIRST_ACTION || id > LAST_ACTION || !IsUserActionAvailable(id, false) ||
               !IsUserActionEnabled(id, true);
    }
    bool UserActionSystem::IsAllowedWhileDebugMenuOpen(UserInputID::Enum /*id*/) { return false; }
    bool UserActionSystem::IsUserActionAvailable(UserInputID::Enum id, bool requireGridState) const
    {
        return IsAvailableByGroup(id, requireGridState);
    }
    bool UserActionSystem::IsUserActionEnabled(UserInputID::Enum id, bool reportReason) const
    {
        return IsEnabledByGroup(id, reportReason);
    }
    void UserActionSystem::OnSelectionChanged() {}
    void UserActionSystem::SetActionGridState(ActionGridState::Enum state) { m_ActionGridState = state; }
    bool UserActionSystem::IsActionGridStateValid(ActionGridState::Enum /*state*/) const { return true; }
    void UserActionSystem::SetCursorActionMode(CursorActionMode::Enum mode) { m_CursorActionRecord.SetMode(mode); }
    void UserActionSystem::SetCursorActionModeUseAbility(Entity* abilityUser, int abilitySlot)
    {
        m_CursorActionRecord.SetUseAbility(abilityUser, abilitySlot);
    }
    void UserActionSystem::SetCursorActionModePlaceModule(Entity* planet, const EntityDefName& moduleType)
    {
        m_CursorActionRecord.SetPlaceModule(planet, moduleType);
    }
    void UserActionSystem::AttackTarget(Entity*, bool*) {}
    void UserActionSystem::AttackTargets(const EntityList&) {}
    void UserActionSystem::MoveToTarget(bool*, Entity*) {}
    void UserActionSystem::MoveToLocation(Entity*, const Vector3&) {}
    void UserActionSystem::SetRallyPoint(Entity*) {}
    void UserActionSystem::SetRallyPointAtLocation(Entity*, const Vector3&) {}
    void UserActionSystem::Ping(Entity*) {}
    void UserActionSystem::RequestAllyAction(Entity*, bool*, int) {}
    bool UserActionSystem::CanAttackTarget(Entity*, Entity*, bool, bool) const { return false; }
    bool UserActionSystem::CanAnyAttackTarget(const EntityList&, Entity*, bool, bool) const { return false; }
    bool UserActionSystem::CanAnyMoveTo(Entity*, const EntityList&, bool) const { return false; }
    Entity* UserActionSystem::GetRallyBuilder() const { return nullptr; }
    int UserActionSystem::GetAutoAttackRangeState() const { return RANGE_EMPTY; }
    int UserActionSystem::GetCohesionRangeState() const { return RANGE_EMPTY; }
    int UserActionSystem::GetAutoAttackState() const { return STATE_NONE; }
    int UserActionSystem::GetMovingState() const { return STATE_NONE; }
    int UserActionSystem::GetGroupHyperspaceState() const { return STATE_NONE; }
    bool UserActionSystem::IsSubSelectedAutoSpendOn() const { return false; }
    bool UserActionSystem::IsSubSelectedAutoAttackOn() const { return false; }
    bool UserActionSystem::IsSubSelectedAutoJoinFleetOn() const { return false; }
    void UserActionSystem::TogglePause() {}
    void UserActionSystem::BuyResource(Resource::Enum) {}
    void UserActionSystem::SellResource(Resource::Enum) {}
    void UserActionSystem::ChangeMarketBucketAmount(Resource::Enum, bool) {}
    void UserActionSystem::ChangeMarketBucketPrice(Resource::Enum, bool) {}
    int UserActionSystem::GetBountyTargetPlayer() const { return -1; }
    void UserActionSystem::IncreaseBountyOnPlayer(int) {}
    bool UserActionSystem::CanToggleScuttle() const { return false; }
    void UserActionSystem::ToggleScuttle() {}
    bool UserActionSystem::CanRename() const { return false; }
    void UserActionSystem::RenameSubSelected(const char16_t*) {}
    void UserActionSystem::TogglePinned() {}
    void UserActionSystem::SelectOwned(int) {}
    int UserActionSystem::GetLocalPlayerIndex() const { return -1; }
    Entity* UserActionSystem::GetLocalPlayer() const { return nullptr; }
    bool UserActionSystem::IsModifierKeyHeld() const { return GetInputUpdateState().IsModifierKeyHeld(); }
    int UserActionSystem::GetBatchCount() const { return 1; }
    void UserActionSystem::SendCommand(Command&) const {}
    bool UserActionSystem::TakeOncePerInputUpdate(int& lastUpdate) const
    {
        const int counter = GetInputUpdateState().GetInputUpdateCounter();
        if (counter >= 0 && counter == lastUpdate)
        {
            return false;
        }
        lastUpdate = counter;
        return true;
    }
    void UserActionSystem::GetEntitiesForAction(EntityList&, int) {}

    const InputUpdateState& UserActionSystem::GetInputUpdateState() const
    {
        return m_pInputUpdateState != nullptr ? *m_pInputUpdateState : s_NeutralInputUpdateState;
    }
    UserActionHUD& UserActionSystem::GetHUD() const { return m_pHUD != nullptr ? *m_pHUD : s_NeutralHUD; }
    UserActionCameras& UserActionSystem::GetCameras() const
    {
        return m_pCameras != nullptr ? *m_pCameras : s_NeutralCameras;
    }
    HotKeyGroups& UserActionSystem::GetHotKeyGroups() const
    {
        return m_pHotKeyGroups != nullptr ? *m_pHotKeyGroups : s_NeutralHotKeyGroups;
    }
    const DebugMenuState& UserActionSystem::GetDebugMenuState() const
    {
        return m_pDebugMenuState != nullptr ? *m_pDebugMenuState : s_NeutralDebugMenuState;
    }

    bool UserActionSystem::Route(UserInputID::Enum id, bool /*checkOpenWindows*/)
    {
        (void)m_LastGridChangeUpdate;
        AbilityUserActions::Execute(id);
        BuildUserActions::Execute(id);
        UpgradeUserActions::Execute(id);
        return true;
    }
    bool UserActionSystem::IsAvailableByGroup(UserInputID::Enum id, bool requireGridState) const
    {
        return AbilityUserActions::IsAvailable(id, requireGridState) ||
               BuildUserActions::IsAvailable(id, requireGridState) ||
               UpgradeUserActions::IsAvailable(id, requireGridState);
    }
    bool UserActionSystem::IsEnabledByGroup(UserInputID::Enum id, bool reportReason) const
    {
        return AbilityUserActions::IsEnabled(id, reportReason) || BuildUserActions::IsEnabled(id, reportReason) ||
               UpgradeUserActions::IsEnabled(id, reportReason);
    }
}
