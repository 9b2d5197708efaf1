/*
 * Turns the ability and capital ship level buttons into network commands for the sub-selected
 * entity. An input id is first mapped to a slot or a single action; IsAvailable then decides
 * whether its button shows, IsEnabled whether it can be pressed, and Execute carries it out.
 * Abilities that need a target take two steps: Execute only puts the cursor into a pending mode,
 * and UseAbilityOnEntity or UseAbilityAtLocation later checks again and sends the order. No
 * ability or ship state is changed here directly; the selection, the action grid page and the
 * pending cursor record live in g_Selection and g_UserActionSystem and are read afresh on every
 * call.
 */
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Interaction/UserActionContext.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/SetAbilityAutoCastCommand.h"
#include "Game/Network/SetCapitalShipUseAbilityCommand.h"
#include "Game/Network/ToggleCapitalShipItemCommand.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    namespace
    {
        using UserActionContext::UI;
        constexpr int SLOT_COUNT = IAbilityContainer::SLOT_COUNT;

        // The slot a numbered family's id addresses; -1 for an id outside it.
        int SlotOf(UserInputID::Enum id, UserInputID::Enum first)
        {
            // The ids of a family must be consecutive and in slot order, because the slot is plain
            // subtraction: first + 2 gives slot 2, while first - 1 and first + SLOT_COUNT both
            // give -1.
            const int slot = int(id) - int(first);
            return slot >= 0 && slot < SLOT_COUNT ? slot : -1;
        }

        // The sub-selected entity when it may use its abilities for the
        // local player: it has them, is not at cargo or construction work and
        // passes the control test (an orbit body's owner is not compared).
        Entity* GetAbilityUser()
        {
            Entity* entity = g_Selection.GetSubSelectedEntity();
            return g_Selection.CanEntityPerformAction(nullptr, entity, SelectionActionType::UseAbility, true) ? entity
                                                                                                             : nullptr;
        }

        // A null user, a user without abilities and slot -1 all end in null, so callers can chain
        // the lookups and test only the result.
        Entity* GetAbilityEntity(const Entity* user, int slot)
        {
            const IAbilityContainer* container = user != nullptr ? user->GetIAbilityContainerPtr() : nullptr;
            return container != nullptr && slot >= 0 ? container->GetAbility(slot) : nullptr;
        }

        IAbility* GetAbility(const Entity* user, int slot)
        {
            Entity* entity = GetAbilityEntity(user, slot);
            return entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
        }

        // An ability without a definition counts as not passive.
        bool IsPassive(const IAbility& ability)
        {
            return ability.GetAbilityDef() != nullptr && ability.GetAbilityDef()->m_useCostType == UseCostType::Passive;
        }

        // Without a definition the ability counts as self-targeted, so it never starts the pending
        // cursor mode.
        int GetTargetting(const IAbility& ability)
        {
            return ability.GetAbilityDef() != nullptr ? ability.GetAbilityDef()->m_buffApplyAction.GetTargetting()
                                                      : BuffInstantActionTargetting::SelfTarget;
        }

        EntityDefName GetAbilityType(const Entity& abilityEntity)
        {
            return abilityEntity.GetDef() != nullptr ? abilityEntity.GetDef()->name : EntityDefName();
        }

        // The capital ship of the level actions: the sub-selected entity when
        // it is a capital ship the local player controls.
        Entity* GetLevelShip()
        {
            Entity* entity = g_Selection.GetSubSelectedEntity();
            return g_Selection.CanEntityPerformAction(nullptr, entity, SelectionActionType::CapitalShip, true) ? entity
                                                                                                              : nullptr;
        }

        // Ability i and its auto-cast switch are shown for a usable ability;
        // an own unit that fails the control test (one still being built)
        // shows its passive abilities only.
        bool IsAbilityShown(int slot)
        {
            // Once the unit passes the control test this branch alone decides; the passive-only
            // rule below is not tried, even for an empty slot.
            if (Entity* user = GetAbilityUser())
            {
                const IAbility* ability = GetAbility(user, slot);
                const IOrbitBody* orbitBody = user->GetIOrbitBodyPtr();
                // Level 0 is shown and a negative level hides the button. An orbit body must also
                // have been explored by the local player.
                return ability != nullptr && ability->GetLevel(UI) >= 0 &&
                       (orbitBody == nullptr || orbitBody->IsExploredByLocalPlayer());
            }
            const Entity* entity = g_Selection.GetSubSelectedEntity();
            // A negative owner is refused before the comparison, so an unowned entity cannot match
            // a local player index that is itself negative.
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
            if (entity == nullptr || entity->GetIAbilityContainerPtr() == nullptr || owner < 0 ||
                owner != g_UserActionSystem.GetLocalPlayerIndex())
            {
                return false;
            }
            const IAbility* ability = GetAbility(entity, slot);
            return ability != nullptr && ability->GetLevel(UI) >= 0 && IsPassive(*ability);
        }

        // Common end of the immediate and the targeted orders. A null target is sent as targetID
        // -1, and the offset is relative to the target's position, not a place in the world.
        // Callers must have done their checks already, as none are made here.
        void SendUseAbility(const Entity& user, const Entity& abilityEntity, const Entity* target, const Vector3& offset)
        {
            SetCapitalShipUseAbilityCommand command;
            command.targetterID = user.GetEntityID();
            command.targetID = target != nullptr ? target->GetEntityID() : -1;
            command.abilityType = GetAbilityType(abilityEntity);
            command.offset = offset;
            // Read at the moment of sending, so for a targeted ability it reflects the state at
            // the target click, not at the button press.
            command.stopAllOrders = g_UserActionSystem.ShouldStopAllOrders();
            g_UserActionSystem.SendCommand(command);
        }

        // The definition chooses which kind of acknowledgement is played; a unit without sounds or
        // an ability without a definition stays silent.
        void PlayAcknowledgement(Entity& user, const IAbility& ability)
        {
            IUnitSound* sound = user.GetIUnitSoundPtr();
            if (sound != nullptr && ability.GetAbilityDef() != nullptr)
            {
                sound->PickSoundIndex(ability.GetAbilityDef()->m_orderAcknowledgementType);
            }
        }

        void UseAbility(int slot)
        {
            Entity* user = GetAbilityUser();
            Entity* abilityEntity = GetAbilityEntity(user, slot);
            IAbility* ability = abilityEntity != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
            // The reason is asked for here, unlike in a hover test, because the player has really
            // pressed the button. A refusal neither sends an order nor starts the cursor mode.
            if (ability == nullptr || ability->CanUseAbility(false, true, UI) != CanUseAbilityStatus::CanUse)
            {
                return;
            }
            const int targetting = GetTargetting(*ability);
            if (targetting == BuffInstantActionTargetting::SingleTarget ||
                targetting == BuffInstantActionTargetting::LocationTarget)
            {
                // Nothing is sent yet. The user and slot are remembered in the cursor record, and
                // GetPendingAbilityUser reads them back when the target is picked.
                g_UserActionSystem.SetCursorActionModeUseAbility(user, slot);
                return;
            }
            // All other kinds of targetting need no pick, so the order leaves at once with no
            // target.
            SendUseAbility(*user, *abilityEntity, nullptr, Vector3());
        }

        void ToggleAutoCast(int slot)
        {
            const Entity* user = GetAbilityUser();
            const Entity* abilityEntity = GetAbilityEntity(user, slot);
            const IAbility* ability = abilityEntity != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
            // The sub-selected unit's ability decides for the whole group: if it has no auto-cast,
            // nothing is switched on the other units either.
            if (ability == nullptr || ability->GetAbilityDef() == nullptr || !ability->GetAbilityDef()->m_isAutoCastAvailable)
            {
                return;
            }
            // Every selected unit whose slot holds the same ability switches
            // with the sub-selected one.
            const EntityDefName type = GetAbilityType(*abilityEntity);
            EntityList users;
            g_Selection.GetEntitiesForAction(users, SelectionActionType::UseAbility);
            SetAbilityAutoCastCommand command;
            for (const Entity* other : users)
            {
                const Entity* otherAbility = GetAbilityEntity(other, slot);
                // Slot and type must both match. With three ships selected, two holding the same
                // ability in slot 1 and the third a different one there, the command carries two
                // ids.
                if (otherAbility != nullptr && GetAbilityType(*otherAbility) == type)
                {
                    command.abilityEntityIDs.Add(otherAbility->GetEntityID());
                }
            }
            // The sub-selected unit is expected among the users, so an empty list means that
            // assumption broke, and no command is sent.
            if (!VerifyText(command.abilityEntityIDs.Size() > 0, u"abilityIDs.Size() > 0"))
            {
                return;
            }
            // One new value goes to all of them, the opposite of the sub-selected unit's, instead
            // of each unit flipping its own. If that unit is on and two others are on and off, all
            // three end up off.
            command.isAutoCastEnabled = !ability->IsAutoCastEnabled(UI);
            g_UserActionSystem.SendCommand(command);
        }

        void IncreaseAbilityLevel(int slot)
        {
            const Entity* ship = GetLevelShip();
            // This covers a missing ship as well as an empty slot, since a null ship yields a null
            // ability; ship is therefore valid below.
            if (GetAbilityEntity(ship, slot) == nullptr)
            {
                return;
            }
            IncreaseCapitalAbilityLevelCommand command;
            command.capitalShipID = ship->GetEntityID();
            command.abilityIndex = slot;
            g_UserActionSystem.SendCommand(command);
        }

        void ChangeQueuedLevels(bool increase)
        {
            const Entity* ship = GetLevelShip();
            if (ship == nullptr)
            {
                return;
            }
            ChangeCapitalShipQueuedPurchasedLevelCommand command;
            command.capitalShipID = ship->GetEntityID();
            // The command carries only a direction, so each press asks for one step up or down in
            // the queued levels.
            command.doIncrease = increase;
            g_UserActionSystem.SendCommand(command);
        }

        void ToggleAutoSpend()
        {
            const Entity* ship = GetLevelShip();
            if (ship == nullptr)
            {
                return;
            }
            ToggleCapitalShipItemCommand command;
            command.shipID = ship->GetEntityID();
            // The command names the item to flip and not the wanted value, so sending it twice
            // undoes the change.
            command.item = ToggleCapitalShipItemCommand::AUTO_SPEND_ABILITY_POINTS;
            g_UserActionSystem.SendCommand(command);
        }

        // The ability of the pending UseAbility mode, when its user still is
        // the sub-selected ability user.
        Entity* GetPendingAbilityUser(Entity*& abilityEntity)
        {
            const CursorActionRecord& record = g_UserActionSystem.GetCursorActionRecord();
            Entity* user = GetAbilityUser();
            // If the selection has moved to another unit since the mode began, the comparison
            // fails and the pending ability is not used. The slot comes from the record, as the
            // target click carries no slot of its own.
            abilityEntity = user != nullptr && user == record.GetActingEntity()
                                ? GetAbilityEntity(user, record.GetAbilitySlot())
                                : nullptr;
            // Test the returned user and not abilityEntity: the latter can be set while the result
            // is null, when the slot's entity has no ability interface. A non-null user guarantees
            // that both are usable.
            return abilityEntity != nullptr && abilityEntity->GetIAbilityPtr() != nullptr ? user : nullptr;
        }
    }

    // Answers whether the button is shown at all; whether it can be pressed is left to IsEnabled.
    // Ids outside these families give false.
    bool AbilityUserActions::IsAvailable(UserInputID::Enum id, bool requireGridState)
    {
        using ID = UserInputID;
        if (int slot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_0); slot >= 0)
        {
            return IsAbilityShown(slot) && g_UserActionSystem.IsPageShown(requireGridState, ActionGridState::Main);
        }
        if (int slot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0); slot >= 0)
        {
            return IsAbilityShown(slot) && g_UserActionSystem.IsPageShown(requireGridState, ActionGridState::Main);
        }
        if (SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0) >= 0 || id == ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL ||
            id == ID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL)
        {
            // Levels are bought and spent on the internals page, whereas the abilities themselves
            // sit on the main one.
            return GetLevelShip() != nullptr && g_UserActionSystem.IsPageShown(requireGridState, ActionGridState::ManageInternals);
        }
        if (id == ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS)
        {
            // No page is asked for here, so requireGridState has no effect on this action.
            return GetLevelShip() != nullptr;
        }
        return false;
    }

    // Assumes IsAvailable has been asked as well: the two toggles at the end are enabled without
    // looking at the selection. With reportReason set, the ability and ship tests are asked to
    // report why they refuse.
    bool AbilityUserActions::IsEnabled(UserInputID::Enum id, bool reportReason)
    {
        using ID = UserInputID;
        if (int slot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_0); slot >= 0)
        {
            const IAbility* ability = GetAbility(GetAbilityUser(), slot);
            // A passive ability may be shown but is never pressable, and it is ruled out before
            // the use test so that no reason is reported for it.
            return ability != nullptr && !IsPassive(*ability) &&
                   ability->CanUseAbility(false, reportReason, UI) == CanUseAbilityStatus::CanUse;
        }
        if (int slot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0); slot >= 0)
        {
            const Entity* ship = GetLevelShip();
            // The slot lookup also guards the ship pointer, because it returns null for a null
            // ship; keep it first in the condition.
            return GetAbilityEntity(ship, slot) != nullptr &&
                   ship->GetICapitalShipPtr()->GetCanIncreaseAbilityLevelStatus(slot, reportReason, UI) ==
                       CanIncreaseAbilityLevelStatus::CAN_INCREASE;
        }
        if (id == ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL)
        {
            const Entity* ship = GetLevelShip();
            return ship != nullptr && ship->GetICapitalShipPtr()->CanQueueLevelPurchase(reportReason, UI);
        }
        if (id == ID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL)
        {
            const Entity* ship = GetLevelShip();
            // There must be at least one queued level to take back.
            return ship != nullptr && ship->GetICapitalShipPtr()->GetQueuedPurchasedLevels(UI) > 0;
        }
        return SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0) >= 0 ||
               id == ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS;
    }

    // Each helper fetches the sub-selected entity again and returns quietly if it no longer fits,
    // so a selection change between showing and pressing is harmless to the pointers. An id of no
    // family does nothing.
    void AbilityUserActions::Execute(UserInputID::Enum id)
    {
        using ID = UserInputID;
        if (int slot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_0); slot >= 0)
        {
            UseAbility(slot);
        }
        else if (int autoCastSlot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0); autoCastSlot >= 0)
        {
            ToggleAutoCast(autoCastSlot);
        }
        else if (int upgradeSlot = SlotOf(id, ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0); upgradeSlot >= 0)
        {
            IncreaseAbilityLevel(upgradeSlot);
        }
        else if (id == ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS)
        {
            ToggleAutoSpend();
        }
        else if (id == ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL || id == ID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL)
        {
            ChangeQueuedLevels(id == ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL);
        }
    }

    // Returns -1 when the slot holds no ability, which keeps that case apart from an ability
    // without a definition, reported as self-targeted.
    int AbilityUserActions::GetAbilityTargetting(const Entity* user, int slot)
    {
        const IAbility* ability = GetAbility(user, slot);
        return ability != nullptr ? GetTargetting(*ability) : -1;
    }

    // Works in two modes. With validOut it only writes the answer and asks for no reasons, which
    // suits repeated testing under the cursor; without it the same checks report their reasons
    // and, if they pass, the order is sent.
    void AbilityUserActions::UseAbilityOnEntity(Entity* target, bool* validOut)
    {
        const bool testing = validOut != nullptr;
        Entity* abilityEntity = nullptr;
        Entity* user = GetPendingAbilityUser(abilityEntity);
        IAbility* ability = user != nullptr && target != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
        // A location ability aimed at its own user goes to the user's place
        // in its gravity well.
        Entity* aim = target;
        Vector3 offset;
        // Remembers that aim was replaced, so the extra position test runs only then.
        // CanUseAtTarget still gets the original target, while the position test and the command
        // use aim.
        bool isOwnPlace = false;
        if (ability != nullptr && GetTargetting(*ability) == BuffInstantActionTargetting::LocationTarget && target == user)
        {
            const IChild* child = user->GetIChildPtr();
            // Without an orbit body above the user, aim stays the user itself and the order goes
            // out as an ordinary entity target.
            Entity* orbitBody = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
            if (orbitBody != nullptr)
            {
                aim = orbitBody;
                offset = GetEntityOffset(*user, *orbitBody);
                isOwnPlace = true;
            }
        }
        // That place must pass the test a click there passes: the ship would
        // otherwise take the order and drop it on arrival, with nothing said
        // (a star base with no room beside a planet's asteroids).
        const bool valid =
            ability != nullptr && ability->CanUseAtTarget(target, UI, !testing, false, false) &&
            (!isOwnPlace || ability->CanUseAtPosition(aim, ISpatial::PositionOf(aim) + offset, !testing, true, UI)) &&
            ability->CanUseAbility(false, !testing, UI) == CanUseAbilityStatus::CanUse;
        // The answer is written on success and failure alike, and a test leaves before anything is
        // sent or played.
        if (testing)
        {
            *validOut = valid;
            return;
        }
        if (!valid)
        {
            return;
        }
        SendUseAbility(*user, *abilityEntity, aim, offset);
        PlayAcknowledgement(*user, *ability);
    }

    // The counterpart for a click on open space, with the same two modes. The offset is measured
    // from referenceEntity: with that entity at x 100 and an offset of 30, the place tested is x
    // 130, but the command carries 30 and the entity's id.
    void AbilityUserActions::UseAbilityAtLocation(Entity* referenceEntity, const Vector3& offset, bool* validOut)
    {
        const bool testing = validOut != nullptr;
        Entity* abilityEntity = nullptr;
        Entity* user = GetPendingAbilityUser(abilityEntity);
        IAbility* ability = user != nullptr && referenceEntity != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
        // The checks stop at the first failure, so outside a test at most one of them gets to
        // report a reason. The null test has to stay first, since the others use the ability and
        // the reference entity.
        const bool valid =
            ability != nullptr && GetTargetting(*ability) == BuffInstantActionTargetting::LocationTarget &&
            ability->CanUseAtPosition(referenceEntity, ISpatial::PositionOf(referenceEntity) + offset, !testing, true,
                                      UI) &&
            ability->CanUseAbility(false, !testing, UI) == CanUseAbilityStatus::CanUse;
        if (testing)
        {
            *validOut = valid;
            return;
        }
        if (valid)
        {
            SendUseAbility(*user, *abilityEntity, referenceEntity, offset);
            PlayAcknowledgement(*user, *ability);
        }
    }

    void AbilityUserActions::OnLastAbilityPointSpent(Entity& capitalShip)
    {
        // The internals page of this ship offers nothing more to pick.
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        // The page changes only if it is this ship's internals page that is open; a point spent on
        // a ship that is not sub-selected must not move the player off the current page. With one
        // point still left the page stays.
        if (ship != nullptr && g_Selection.GetSubSelectedEntity() == &capitalShip &&
            g_UserActionSystem.GetActionGridState() == ActionGridState::ManageInternals &&
            ship->GetUnspentAbilityPoints(UI) <= 0)
        {
            g_UserActionSystem.SetActionGridState(ActionGridState::Main);
        }
    }
}
