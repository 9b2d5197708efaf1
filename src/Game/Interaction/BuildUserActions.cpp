/*
 * Answers and carries out the user actions that build or cancel ships and planet modules and that
 * add, remove, launch or dock squads. An action id is first decoded to a kind, a cancel flag and a
 * list position; ids outside the build families go on to the squad helpers. The type to build
 * comes from the race lists of the local player, the builder, planet or squad owners from the
 * selection, and both are looked up again on each call. Orders leave as commands sent through
 * g_UserActionSystem, which also supplies the batch count and the shown grid page.
 */
#include "Game/Interaction/BuildUserActions.h"
#include "Game/Interaction/UserActionContext.h"

#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/AddCapitalShipRequestCommand.h"
#include "Game/Network/AddFrigateRequestCommand.h"
#include "Game/Network/ChangeSquadRequestCommand.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/LaunchOrDockSquadCommand.h"
#include "Game/Network/RemoveCapitalShipRequestCommand.h"
#include "Game/Network/RemoveFrigateRequestCommand.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    namespace
    {
        using UserActionContext::UI;
        using ID = UserInputID;
        // Entries on one list page, and so the length of each run of ship ids. A module family
        // spans two pages, hence twice this many ids. The runs in UserInputID have to stay
        // consecutive and of these lengths, since ids are told apart by subtraction alone.
        constexpr int LIST_LENGTH = 10;

        // The number a family's id passes; -1 for an id outside it.
        int IndexIn(ID::Enum id, ID::Enum first, int count)
        {
            // With a count of 10, first + 3 gives 3, while first + 10 and first - 1 both give -1.
            // Callers use the sign as the membership test.
            const int index = int(id) - int(first);
            return index >= 0 && index < count ? index : -1;
        }

        // What a numbered build or cancel action of ships or modules asks for.
        struct BuildAction
        {
            enum Kind
            {
                // An id outside the build families. IsAvailable, IsEnabled and Execute take this
                // as the sign to try the squad actions.
                None,
                CapitalShip,
                Frigate,
                Module,
            };

            Kind kind = None;
            bool isCancel = false;
            // Position within the list page, 0 to LIST_LENGTH - 1 once decoded. It stays -1 only
            // together with kind None.
            int index = -1;
            // The list page the number reads from (0 or 1 for modules).
            int listPage = 0;
        };

        // Looks the id up in a table of id runs, so a new numbered family needs a row here, plus a
        // case in GetBuildList and GetBuildPage if it brings a new kind.
        BuildAction DecodeBuildAction(ID::Enum id)
        {
            struct Family
            {
                ID::Enum first;
                int count;
                BuildAction::Kind kind;
                bool isCancel;
            };
            // The runs must not overlap: the loop below does not stop at a match, so a later row
            // would overwrite an earlier one.
            static constexpr Family FAMILIES[] = {
                {ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, LIST_LENGTH, BuildAction::CapitalShip, false},
                {ID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0, LIST_LENGTH, BuildAction::CapitalShip, true},
                {ID::ACTION_PLANET_BUILD_FRIGATE_0, LIST_LENGTH, BuildAction::Frigate, false},
                {ID::ACTION_PLANET_CANCELBUILD_FRIGATE_0, LIST_LENGTH, BuildAction::Frigate, true},
                {ID::ActionPlanetBuildPlanetModule0, 2 * LIST_LENGTH, BuildAction::Module, false},
                {ID::ActionPlanetCancelBuildPlanetModule0, 2 * LIST_LENGTH, BuildAction::Module, true},
            };
            BuildAction action;
            for (const Family& family : FAMILIES)
            {
                const int number = IndexIn(id, family.first, family.count);
                if (number >= 0)
                {
                    action.kind = family.kind;
                    action.isCancel = family.isCancel;
                    // The fourteenth module id has number 13, which gives index 3 on list page 1.
                    // Ship families hold only LIST_LENGTH ids, so their page comes out as 0.
                    action.index = number % LIST_LENGTH;
                    action.listPage = number / LIST_LENGTH;
                }
            }
            return action;
        }

        // Null without a local player or without its player part. GetDefinition is preferred and
        // GetPlayerDef is the fallback when it gives nothing; the result can still be null, which
        // GetBuildList checks.
        const IPlayerDef* GetLocalRace()
        {
            const Entity* entity = g_UserActionSystem.GetLocalPlayer();
            const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                return nullptr;
            }
            return player->GetDefinition() != nullptr ? player->GetDefinition() : player->GetPlayerDef();
        }

        // The list page a build action reads from: frigates follow the page
        // the grid shows (none on any other page, even when executing), the
        // others their own family.
        const PlayerDefEntities::Group* GetBuildList(const BuildAction& action)
        {
            const IPlayerDef* race = GetLocalRace();
            if (race == nullptr)
            {
                return nullptr;
            }
            const PlayerDefEntities& entities = race->entities;
            switch (action.kind)
            {
            case BuildAction::CapitalShip:
                return &entities.capitalShipInfo.page[0];
            case BuildAction::Frigate:
            {
                const ActionGridState::Enum page = g_UserActionSystem.GetActionGridState();
                if (page == ActionGridState::FrigateManagement0 || page == ActionGridState::FrigateManagement1)
                {
                    // Relies on the two frigate pages being neighbours in ActionGridState:
                    // FrigateManagement1 is 6 and FrigateManagement0 is 5, so the second page
                    // reads pages[1]. The listPage of the action plays no part for frigates.
                    return &entities.frigateInfo.pages[page - ActionGridState::FrigateManagement0];
                }
                return nullptr;
            }
            case BuildAction::Module:
                return &entities.planetModuleInfo.pages[action.listPage];
            default:
                return nullptr;
            }
        }

        // An index beyond the page's list gives no type.
        EntityDefName GetBuildType(const BuildAction& action)
        {
            const PlayerDefEntities::Group* list = GetBuildList(action);
            // Only the upper bound needs a test. The index is negative for kind None alone, and
            // GetBuildList has already answered null for that. With 7 entries on the page, index 7
            // gives a default EntityDefName, which callers reject through IsValid.
            return list != nullptr && action.index < list->Size() ? (*list)[action.index] : EntityDefName();
        }

        // The grid page on which the action's button sits, for the IsPageShown test in
        // IsAvailable. A build and its cancel share one page, as isCancel is not looked at.
        ActionGridState::Enum GetBuildPage(const BuildAction& action)
        {
            switch (action.kind)
            {
            case BuildAction::CapitalShip:
                return ActionGridState::CapitalShipManagement;
            case BuildAction::Module:
                return action.listPage == 0 ? ActionGridState::PlanetModuleManagement0
                                            : ActionGridState::PlanetModuleManagement1;
            default:
                // Frigates have no type on any other page anyway.
                return g_UserActionSystem.GetActionGridState();
            }
        }

        // The builder a ship request goes to: the sub-selected builder, or
        // the one it stands for (a factory module's planet, a star base's
        // well when it builds frigates). Its owner is not compared: an ally's
        // builder takes the local player's request.
        Entity* GetShipBuilder(bool isCapitalShip)
        {
            const SelectionActionType::Enum kind =
                isCapitalShip ? SelectionActionType::BuildCapitalShips : SelectionActionType::BuildFrigates;
            return g_Selection.GetEntityOrActingEntityForAction(g_Selection.GetSubSelectedEntity(), kind);
        }

        // The sub-selected planet, or the planet a sub-selected constructor
        // builds at, under the local player's control.
        Entity* GetBuildingPlanet()
        {
            return g_Selection.GetEntityOrActingEntityForAction(g_Selection.GetSubSelectedEntity(),
                                                                SelectionActionType::BuildPlanetModules);
        }

        // Accepts null and passes it through, so a non-null result also proves that the planet is
        // non-null. BuildModules and PlaceModuleAtEntity dereference the planet on the strength of
        // that single check.
        PlanetModules* GetModulesOf(Entity* planet)
        {
            IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            return part != nullptr ? part->GetModules() : nullptr;
        }

        // Adds or cancels requests for one ship type at the builder, repeated for the batch. It
        // does not run CanSendShipRequest; it only gives up when the builder or the type is
        // absent.
        void SendShipRequests(const BuildAction& action, const EntityDefName& type)
        {
            const bool isCapitalShip = action.kind == BuildAction::CapitalShip;
            const Entity* builder = GetShipBuilder(isCapitalShip);
            if (builder == nullptr || !type.IsValid())
            {
                return;
            }
            AddCapitalShipRequestCommand addCapitalShip;
            RemoveCapitalShipRequestCommand removeCapitalShip;
            AddFrigateRequestCommand addFrigate;
            RemoveFrigateRequestCommand removeFrigate;
            // Picks one of the four commands through their common base, so the fields are filled
            // in once. The casts are needed because the two branches of each conditional have
            // different types and could not otherwise meet in one reference. The commands are
            // locals that outlive the reference, so it stays bound to a live object through the
            // sending loop.
            ShipRequestCommand& command = isCapitalShip ? (action.isCancel ? static_cast<ShipRequestCommand&>(removeCapitalShip)
                                                                           : addCapitalShip)
                                                        : (action.isCancel ? static_cast<ShipRequestCommand&>(removeFrigate)
                                                                           : addFrigate);
            command.shipBuilderID = builder->GetEntityID();
            // The request is made in the name of the local player, not of the builder's owner, who
            // may be an ally.
            command.requestingPlayerIndex = g_UserActionSystem.GetLocalPlayerIndex();
            command.shipType = type;
            // Each command stands for one ship, so a batch of 5 sends the same command five times.
            // This differs from modules, where a single command carries the whole count.
            for (int i = g_UserActionSystem.GetBatchCount(); i > 0; --i)
            {
                g_UserActionSystem.SendCommand(command);
            }
        }

        bool CanSendShipRequest(const BuildAction& action, const EntityDefName& type, bool reportReason)
        {
            const bool isCapitalShip = action.kind == BuildAction::CapitalShip;
            const Entity* builderEntity = GetShipBuilder(isCapitalShip);
            const IShipBuilder* builder = builderEntity != nullptr ? builderEntity->GetIShipBuilderPtr() : nullptr;
            const int local = g_UserActionSystem.GetLocalPlayerIndex();
            if (builder == nullptr || !type.IsValid())
            {
                return false;
            }
            // A cancel is possible while the local player has at least one request of this type at
            // the builder. Requests are counted per player, so those of another player at a shared
            // builder do not enable it.
            if (action.isCancel)
            {
                return (isCapitalShip ? builder->GetNumCapitalShipRequests(type, local, UI)
                                      : builder->GetNumFrigateRequests(type, local, UI)) > 0;
            }
            // Status 0 means the request is allowed; other values are reasons for refusal. With
            // reportReason set the builder is told to report, so plain polling of the button state
            // should pass false.
            return (isCapitalShip
                        ? builder->GetCanRequestShipStatusForCapitalShip(type, local, false, reportReason, false, UI)
                        : builder->GetCanRequestShipStatusForFrigate(type, local, false, reportReason, false, UI)) == 0;
        }

        // The modules a cancel takes back, newest first: those of the type
        // still being built and not already scuttling.
        void CollectCancellableModules(Entity* planet, const EntityDefName& type, DynamicVector<Entity*, 1>& out)
        {
            const PlanetModules* modules = GetModulesOf(planet);
            if (modules == nullptr)
            {
                return;
            }
            for (Entity* module : modules->GetModulesOwnedByPlanet())
            {
                const IBuildOverTime* build = module->GetIBuildOverTimePtr();
                const IScuttle* scuttle = module->GetIScuttlePtr();
                // A module without the build part cannot be cancelled, and neither can a finished
                // one. A missing scuttle part does not rule a module out; one already scuttling is
                // left out so that it is not picked twice.
                if (module->GetDef() != nullptr && module->GetDef()->name == type && build != nullptr &&
                    !build->IsConstructionFinished() && (scuttle == nullptr || !scuttle->IsScuttled()))
                {
                    out.Add(module);
                }
            }
            // Reverses the list in place by swapping the ends inwards: A, B, C becomes C, B, A
            // with the middle one untouched. The result is newest first only as long as the planet
            // lists its modules in the order they were added. An empty list starts with high at -1
            // and skips the loop.
            for (int low = 0, high = out.Size() - 1; low < high; ++low, --high)
            {
                Entity* newer = out[high];
                out[high] = out[low];
                out[low] = newer;
            }
        }

        // Either sends the build command at once or hands over to the placement cursor, in which
        // case the order is sent later by PlaceModuleAtEntity or another placement handler.
        void BuildModules(const EntityDefName& type)
        {
            Entity* planet = GetBuildingPlanet();
            const PlanetModules* modules = GetModulesOf(planet);
            if (modules == nullptr || !type.IsValid())
            {
                return;
            }
            // Extractors are recognised by needing no free position of their own; no module type
            // is named here. The same flag later decides assignPositions.
            const bool isExtractor = !modules->DoesModuleNeedPos(type);
            // The cursor is used unless automatic placement is on for all modules, or is on for
            // extractors and this is one. With only AlwaysAutoPlaceExtractors set, an extractor is
            // ordered directly while any other module still goes to the cursor.
            if (!g_Settings.GetBool(Settings::Index::IsAutoPlaceModuleActive) &&
                (!g_Settings.GetBool(Settings::Index::AlwaysAutoPlaceExtractors) || !isExtractor))
            {
                g_UserActionSystem.SetCursorActionModePlaceModule(planet, type);
                return;
            }
            AddRemovePlanetModuleCommand command;
            command.planetID = planet->GetEntityID();
            command.moduleType = type;
            // No asteroid is chosen here; PlaceModuleAtEntity is the path that names one.
            command.resourceAsteroidID = -1;
            command.count = unsigned(g_UserActionSystem.GetBatchCount());
            command.assignPositions = !isExtractor;
            g_UserActionSystem.SendCommand(command);
            // The acknowledgement sound belongs to a sub-selected constructor ship. A sub-selected
            // planet gives none, and neither does the cursor path above, which has already
            // returned without issuing an order.
            Entity* sub = g_Selection.GetSubSelectedEntity();
            IUnitSound* sound = sub != nullptr ? sub->GetIUnitSoundPtr() : nullptr;
            if (sound != nullptr && DoesFrigateHaveRole(sub, FrigateRoleType::ModuleConstructor))
            {
                sound->PickSoundIndex(UnitSoundType::ONGENERALORDERISSUED);
            }
        }

        // Takes back up to a batch of unfinished modules of the type with one command that lists
        // them by id. An empty candidate list covers a missing planet as well, so the planet can
        // be dereferenced after that check.
        void CancelModules(const EntityDefName& type)
        {
            Entity* planet = GetBuildingPlanet();
            DynamicVector<Entity*, 1> candidates;
            CollectCancellableModules(planet, type, candidates);
            if (candidates.Size() == 0)
            {
                return;
            }
            AddRemovePlanetModuleCommand command;
            command.planetID = planet->GetEntityID();
            command.moduleType = type;
            const int batch = g_UserActionSystem.GetBatchCount();
            // Candidates come newest first, so a batch smaller than the list removes the latest
            // orders and keeps the older ones. With 3 candidates, a batch of 5 removes 3 and a
            // batch of 1 removes only the newest.
            for (int i = 0; i < candidates.Size() && i < batch; ++i)
            {
                command.removeEntityIDs.Add(candidates[i]->GetEntityID());
            }
            g_UserActionSystem.SendCommand(command);
        }

        // Squads.

        int SquadSlotOf(ID::Enum id, ID::Enum first) { return IndexIn(id, first, ISquadOwner::SLOT_COUNT); }

        // The slot indexes squadTypes without a range check here, so it must lie in 0 to
        // SLOT_COUNT - 1, as SquadSlotOf gives for a match.
        bool HasSquadType(const ISquadOwner& owner, int slot)
        {
            const ISquadOwnerDef* def = owner.GetSquadOwnerDef();
            return def != nullptr && def->squadTypes[slot].squadTypeEntityDef.IsValid();
        }

        // Squads of the slot, counting the requests sent from here; launch
        // asks whether one of them waits docked.
        bool HasSquadsToOrder(const ISquadOwner& owner, int slot, bool launch)
        {
            const ISquadOwner::SquadTypeInfo* info = owner.GetSquadTypeInfo(slot);
            // Pending changes can be negative. Two squads with pending removals of -2 sum to 0, so
            // the slot counts as empty although both squads still exist.
            if (info == nullptr || info->m_squads.Size() + info->m_pendingRequestChanges.GetSum() <= 0)
            {
                return false;
            }
            bool anyDocked = false;
            for (const Entity* squad : info->m_squads)
            {
                anyDocked = anyDocked || GetCurrentOrderOf(squad) == Order::DOCK;
            }
            // Launch and dock exclude each other for one owner and slot: a single docked squad
            // makes it launch, and dock is offered only when none is docked. Several selected
            // owners in different states can still make both available, since AnySquadOwner needs
            // just one match.
            return launch == anyDocked;
        }

        // Asks every selected squad owner to change the squad count of a slot by delta, 1 or -1.
        // The batch repeats the command, so a batch of 5 with three owners sends five commands,
        // each naming all three.
        void SendSquadRequests(int slot, int delta)
        {
            EntityList owners;
            g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
            if (owners.IsEmpty())
            {
                return;
            }
            ChangeSquadRequestCommand command;
            UserActionSystem::CollectIDs(owners, command.squadOwnerIDs);
            command.squadTypeIndex = slot;
            command.delta = delta;
            for (int i = g_UserActionSystem.GetBatchCount(); i > 0; --i)
            {
                g_UserActionSystem.SendCommand(command);
            }
        }

        // A launch or dock key and its grid button within one input update
        // order once.
        void SendLaunchOrDock(SelectionActionType::Enum kind, int slot, bool launch)
        {
            // The latch is asked last on purpose: the short circuit leaves it untouched when there
            // is nobody to order, so an empty attempt does not use up the one order of this input
            // update.
            EntityList entities;
            g_Selection.GetEntitiesForAction(entities, kind);
            if (entities.IsEmpty() || !g_UserActionSystem.TakeSquadOrderLatch())
            {
                return;
            }
            LaunchOrDockSquadCommand command;
            UserActionSystem::CollectIDs(entities, command.entityIDs);
            // A slot of 0 or more picks that slot's squads of the listed owners. The lone squad
            // action passes -1, because its entities are the squads themselves.
            command.squadTypeIndex = slot;
            command.isLaunch = launch;
            command.stopAllOrders = g_UserActionSystem.ShouldStopAllOrders();
            g_UserActionSystem.SendCommand(command);
        }

        // The squad a lone launch or dock orders: the sub-selected squad with
        // fighters, while no squad owner is selected. 0 none, 1 launch, 2 dock.
        int GetLoneSquadOrder()
        {
            EntityList owners;
            g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
            const Entity* sub = g_Selection.GetSubSelectedEntity();
            const ISquad* squad = sub != nullptr ? sub->GetISquadPtr() : nullptr;
            // The order of the tests matters, as squad is null-checked before its fighters are
            // read. Any selected squad owner ends the lone order, leaving launch and dock to the
            // slot actions.
            if (!owners.IsEmpty() || squad == nullptr || squad->GetFighters().IsEmpty() ||
                !g_Selection.IsControlledByLocalPlayer(sub, SelectionActionType::Squad))
            {
                return 0;
            }
            const int order = GetCurrentOrderOf(sub);
            // A squad on a DOCK order can be launched and one on any other order can be docked.
            // AUTODOCK offers neither, so both buttons vanish while it lasts.
            return order == Order::DOCK ? 1 : order == Order::AUTODOCK ? 0 : 2;
        }

        // Runs the test on the selected squad owners and stops at the first that passes. No owners
        // means false, and entities without the squad owner part are skipped. The test may
        // therefore not be called for every owner, so it should not be relied on for side effects.
        template <class Test>
        bool AnySquadOwner(Test&& test)
        {
            EntityList owners;
            g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
            for (const Entity* owner : owners)
            {
                const ISquadOwner* part = owner->GetISquadOwnerPtr();
                if (part != nullptr && test(*part))
                {
                    return true;
                }
            }
            return false;
        }

        // Lone launch and dock belong to the main page and are settled first, because the
        // ManageSquadrons check that follows would turn them away. Unknown ids end at the final
        // false.
        bool IsSquadActionAvailable(ID::Enum id, bool requireGridState)
        {
            if (id == ID::ActionSquadLaunch || id == ID::ActionSquadDock)
            {
                const int order = GetLoneSquadOrder();
                return order == (id == ID::ActionSquadLaunch ? 1 : 2) && g_UserActionSystem.IsPageShown(requireGridState, ActionGridState::Main);
            }
            if (!g_UserActionSystem.IsPageShown(requireGridState, ActionGridState::ManageSquadrons))
            {
                return false;
            }
            // Build and remove share one test, so the two runs are tried in turn and whichever
            // matches supplies the slot. Whether there is a squad to remove is not asked here.
            int slot = SquadSlotOf(id, ID::ActionSquadOwnerBuild0);
            slot = slot >= 0 ? slot : SquadSlotOf(id, ID::ActionSquadOwnerRemove0);
            if (slot >= 0)
            {
                return AnySquadOwner([slot](const ISquadOwner& owner) { return HasSquadType(owner, slot); });
            }
            const int launchSlot = SquadSlotOf(id, ID::ActionSquadOwnerLaunchAll0);
            const int dockSlot = SquadSlotOf(id, ID::ActionSquadOwnerDockAll0);
            if (launchSlot >= 0 || dockSlot >= 0)
            {
                // An id lies in at most one of the two runs, so a match in the launch run settles
                // the direction and the other slot is -1.
                const bool launch = launchSlot >= 0;
                const int ordered = launch ? launchSlot : dockSlot;
                return AnySquadOwner(
                    [ordered, launch](const ISquadOwner& owner) { return HasSquadsToOrder(owner, ordered, launch); });
            }
            return false;
        }

        // Tests the build, remove, launch and dock runs as one block of 4 * SLOT_COUNT ids
        // starting at ActionSquadOwnerBuild0. The four runs have to stay adjacent in UserInputID,
        // or some of them would be available and yet never enabled.
        bool IsSquadAction(ID::Enum id)
        {
            return IndexIn(id, ID::ActionSquadOwnerBuild0, 4 * ISquadOwner::SLOT_COUNT) >= 0 ||
                   id == ID::ActionSquadLaunch || id == ID::ActionSquadDock;
        }

        bool IsSquadActionEnabled(ID::Enum id, bool reportReason)
        {
            // One owner able to take another squad is enough to enable the button, even if the
            // rest are full.
            if (const int slot = SquadSlotOf(id, ID::ActionSquadOwnerBuild0); slot >= 0)
            {
                return AnySquadOwner([slot, reportReason](const ISquadOwner& owner) {
                    return owner.GetCanAddSquadRequest(slot, reportReason, UI) == CanAddSquadRequest::CanAdd;
                });
            }
            if (SquadSlotOf(id, ID::ActionSquadOwnerLaunchAll0) >= 0 || SquadSlotOf(id, ID::ActionSquadOwnerDockAll0) >= 0)
            {
                EntityList owners;
                g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
                // The first selected owner answers for the whole group. An empty selection gives
                // no owner and leaves the action enabled, since IsAvailable already depends on an
                // owner being there.
                const ISquadOwner* first = owners.IsEmpty() ? nullptr : (*owners.ConstBegin())->GetISquadOwnerPtr();
                return first == nullptr || first->CanLaunchSquads(reportReason);
            }
            // Remove and the lone launch and dock have no condition beyond being available.
            return true;
        }

        // Each id matches at most one branch, so the order of the tests does not affect the
        // result. An id of no squad family falls through and does nothing.
        void ExecuteSquadAction(ID::Enum id)
        {
            if (const int slot = SquadSlotOf(id, ID::ActionSquadOwnerBuild0); slot >= 0)
            {
                SendSquadRequests(slot, 1);
            }
            else if (const int removeSlot = SquadSlotOf(id, ID::ActionSquadOwnerRemove0); removeSlot >= 0)
            {
                SendSquadRequests(removeSlot, -1);
            }
            else if (const int launchSlot = SquadSlotOf(id, ID::ActionSquadOwnerLaunchAll0); launchSlot >= 0)
            {
                SendLaunchOrDock(SelectionActionType::SquadOwner, launchSlot, true);
            }
            else if (const int dockSlot = SquadSlotOf(id, ID::ActionSquadOwnerDockAll0); dockSlot >= 0)
            {
                SendLaunchOrDock(SelectionActionType::SquadOwner, dockSlot, false);
            }
            else if (id == ID::ActionSquadLaunch || id == ID::ActionSquadDock)
            {
                SendLaunchOrDock(SelectionActionType::Squad, -1, id == ID::ActionSquadLaunch);
            }
        }
    }

    // A build action needs a type at its list position and the right page; whether it can be
    // afforded or built is left to IsEnabled. For frigates the type itself depends on the shown
    // page, so they are unavailable off the frigate pages even when requireGridState is false.
    bool BuildUserActions::IsAvailable(UserInputID::Enum id, bool requireGridState)
    {
        const BuildAction action = DecodeBuildAction(id);
        if (action.kind != BuildAction::None)
        {
            return GetBuildType(action).IsValid() && g_UserActionSystem.IsPageShown(requireGridState, GetBuildPage(action));
        }
        return IsSquadActionAvailable(id, requireGridState);
    }

    // Does not repeat the page test of IsAvailable. The final IsSquadAction check is needed
    // because IsSquadActionEnabled answers true for ids it does not know.
    bool BuildUserActions::IsEnabled(UserInputID::Enum id, bool reportReason)
    {
        const BuildAction action = DecodeBuildAction(id);
        if (action.kind == BuildAction::CapitalShip || action.kind == BuildAction::Frigate)
        {
            return CanSendShipRequest(action, GetBuildType(action), reportReason);
        }
        if (action.kind == BuildAction::Module)
        {
            const EntityDefName type = GetBuildType(action);
            Entity* planet = GetBuildingPlanet();
            const PlanetModules* modules = GetModulesOf(planet);
            if (modules == nullptr || !type.IsValid())
            {
                return false;
            }
            // A cancel is judged by the same list that CancelModules uses, so the button is
            // enabled exactly when there is a module to take back.
            if (action.isCancel)
            {
                DynamicVector<Entity*, 1> candidates;
                CollectCancellableModules(planet, type, candidates);
                return candidates.Size() > 0;
            }
            return modules->GetCanBuildModuleStatus(type, false, false, false, reportReason, nullptr) ==
                   CanBuildPlanetModuleStatus::CanBuild;
        }
        return IsSquadAction(id) && IsSquadActionEnabled(id, reportReason);
    }

    // Does not ask IsEnabled first. The helpers look up the type and the selection again and send
    // nothing when the builder, planet or squad owners have gone since the button was tested.
    void BuildUserActions::Execute(UserInputID::Enum id)
    {
        const BuildAction action = DecodeBuildAction(id);
        switch (action.kind)
        {
        case BuildAction::CapitalShip:
        case BuildAction::Frigate:
            SendShipRequests(action, GetBuildType(action));
            break;
        case BuildAction::Module:
            if (action.isCancel)
            {
                CancelModules(GetBuildType(action));
            }
            else
            {
                BuildModules(GetBuildType(action));
            }
            break;
        default:
            ExecuteSquadAction(id);
            break;
        }
    }

    // Click handler for the placement cursor when an entity is under it. Planet and module type
    // come from the cursor record, not from the selection, so a selection changed after the cursor
    // was set does not redirect the order. With validOut given it only answers and sends nothing.
    void BuildUserActions::PlaceModuleAtEntity(Entity* target, bool* validOut)
    {
        const CursorActionRecord& record = g_UserActionSystem.GetCursorActionRecord();
        Entity* planet = record.GetPlanet();
        const PlanetModules* modules = GetModulesOf(planet);
        const bool testing = validOut != nullptr;
        // A target that is not a resource asteroid is passed to the check as null, leaving only
        // its position to be judged.
        Entity* asteroid = target != nullptr && target->GetIResourceAsteroidPtr() != nullptr ? target : nullptr;
        const bool valid = modules != nullptr && target != nullptr &&
                           modules->GetCanBuildModuleAtPositionStatus(record.GetModuleType(), false, false, !testing,
                                                                      asteroid, ISpatial::PositionOf(target)) ==
                               CanBuildPlanetModuleStatus::CanBuild;
        if (testing)
        {
            *validOut = valid;
            return;
        }
        if (!valid)
        {
            return;
        }
        AddRemovePlanetModuleCommand command;
        command.planetID = planet->GetEntityID();
        command.moduleType = record.GetModuleType();
        command.resourceAsteroidID = target->GetEntityID();
        command.count = 1;
        command.assignPositions = true;
        g_UserActionSystem.SendCommand(command);
    }

    // The page opens only if the builder can collect a factory for the local player. Any id other
    // than the capital ship one is treated as the frigate page. Without a builder the answer is
    // false and no message is raised.
    bool BuildUserActions::CanOpenBuildPage(UserInputID::Enum id, bool reportReason)
    {
        const bool isCapitalShip = id == UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT;
        const Entity* builderEntity = GetShipBuilder(isCapitalShip);
        const IShipBuilder* builder = builderEntity != nullptr ? builderEntity->GetIShipBuilderPtr() : nullptr;
        if (builder == nullptr)
        {
            return false;
        }
        EntityList factories;
        builder->CollectFactories(factories, g_UserActionSystem.GetLocalPlayerIndex(), isCapitalShip, true);
        if (!factories.IsEmpty())
        {
            return true;
        }
        GameEventSystem* events =
            builderEntity->GetGalaxy() != nullptr ? builderEntity->GetGalaxy()->GetGameEventSystem() : nullptr;
        // The message is meant for an actual attempt, so it depends on reportReason, and it is
        // dropped when the builder has no galaxy to take the event system from.
        if (reportReason && events != nullptr)
        {
            const GameEventType::Enum type =
                isCapitalShip ? GameEventType::BuyNoCapitalShipFactory : GameEventType::BuyNoFrigateFactory;
            const char16_t* key =
                isCapitalShip ? u"IDS_GAMEMESSAGE_NOCAPITALSHIPFACTORY" : u"IDS_GAMEMESSAGE_NOFRIGATEFACTORY";
            events->AddGameEvent(GameEvent(type, g_StringSystem.GetString(key), nullptr));
        }
        return false;
    }

    // True when at least one selected owner has a squad type in some slot, whether or not it has
    // any squads at present.
    bool BuildUserActions::HasSquadSlot()
    {
        return AnySquadOwner([](const ISquadOwner& owner) {
            for (int slot = 0; slot < ISquadOwner::SLOT_COUNT; ++slot)
            {
                if (HasSquadType(owner, slot))
                {
                    return true;
                }
            }
            return false;
        });
    }

    // A build id and its cancel id give the same type. Squad ids and other foreign ids decode to
    // None and give a default EntityDefName, as do frigate ids while no frigate page is shown.
    EntityDefName BuildUserActions::GetBuildTypeOf(UserInputID::Enum id) { return GetBuildType(DecodeBuildAction(id)); }
}
