#include "Game/Interaction/Selection.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySortOrder.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IShipBuilderFactory.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/SelectionListener.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/IPlayer.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>
#include <iterator>

namespace Kvar
{
    namespace
    {
        // Indices of the players that take part (the pirates and the other
        // special players never sit at this machine).
        constexpr int MAX_LOCAL_PLAYER_INDEX = 9;

        // Gives -1 for an entity outside a galaxy. An entity without an owner also yields -1, so
        // callers rule that value out before they compare the two.
        int SelectionLocalPlayerIndex(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        }

        const IPlayer* SelectionLocalPlayer(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            const int local = SelectionLocalPlayerIndex(entity);
            Entity* player = galaxy != nullptr && local >= 0 ? galaxy->GetPlayer(local) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }
    }

    namespace
    {
        // An entity without the build part counts as finished, so its absence blocks no action.
        bool IsStillBeingBuilt(const Entity& entity)
        {
            const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
            return build != nullptr && !build->IsConstructionFinished();
        }

        // A frigate fights when one of its roles is not a support one; a
        // frigate without roles does not. Every other kind fights.
        bool IsFleetCombatShip(const Entity& entity)
        {
            if (entity.GetIFrigatePtr() == nullptr)
            {
                return true;
            }
            // A role added to the enum counts as a fighting role until it is listed here.
            static constexpr FrigateRoleType::Enum SUPPORT_ROLES[] = {
                FrigateRoleType::AntiFighter, FrigateRoleType::Carrier, FrigateRoleType::Support,
                FrigateRoleType::Colony,      FrigateRoleType::Siege,   FrigateRoleType::Cargo,
                FrigateRoleType::StarBaseConstructor, FrigateRoleType::Envoy,
            };
            // One role outside the list settles it: a frigate with Carrier and Siege does not
            // fight, one with Carrier and an unlisted role does.
            for (int role = 0; role < FrigateRoleType::EnumSize; ++role)
            {
                const auto kind = FrigateRoleType::Enum(role);
                if (DoesFrigateHaveRole(&entity, kind) &&
                    std::find(std::begin(SUPPORT_ROLES), std::end(SUPPORT_ROLES), kind) == std::end(SUPPORT_ROLES))
                {
                    return true;
                }
            }
            return false;
        }

        bool IsAtCargoOrConstruction(const Entity& entity)
        {
            return IsEntityCargoShip(&entity) || IsModuleConstructor(&entity) || IsCargoOrConstructorShip(&entity);
        }

        // A star base's frigate build rate stands between it and its well's
        // frigates and rally point.
        bool StarBaseLetsWellBuildFrigates(const Entity* actingFor)
        {
            // Null means the well is tested for itself, so no star base can hold it back. A
            // factory module passes here too.
            if (actingFor == nullptr || actingFor->GetIStarBasePtr() == nullptr)
            {
                return true;
            }
            const IShipBuilderFactory* factory = actingFor->GetIShipBuilderFactoryPtr();
            return factory != nullptr && factory->GetFrigateBuildRate(false) > 0.0f;
        }

        // A ship-factory module builds for its planet while it is finished
        // and alive.
        bool IsShipFactoryActive(const Entity& module)
        {
            // The state is read at the moment of asking, so a module that is destroyed stops
            // standing in for its planet in GetActingEntity without any event.
            return module.GetIShipBuilderFactoryPtr() != nullptr && !IsStillBeingBuilt(module) &&
                   !IDamage::IsEntityDead(&module);
        }
    }

    // Clearing the list beforehand is not enough to pass these checks: the last sub-selected
    // pointer survives Empty and goes back to null in OnEntityReleased, so that entity has to be
    // released too. The temporary in Write passes because its members keep their null defaults.
    Selection::~Selection()
    {
        VerifyText(m_SelectedEntities.Size() == 0, u"m_SelectedEntities.Size() == 0");
        VerifyText(m_pSubSelectedEntity == nullptr, u"m_pSubSelectedEntity == NULL");
        VerifyText(m_pLastSubSelectedEntity == nullptr, u"m_pLastSubSelectedEntity == NULL");
    }

    // One body serves both directions, so names and order agree between Read and Write; changing
    // either changes the saved format. The last sub-selected entity is not saved.
    template <class IO>
    void Selection::Transfer(IO& io)
    {
        TransferEntityPtrList(io, u"SelectedEntities", m_SelectedEntities);
        TransferEntityPtr(io, u"SubSelectedEntity", m_pSubSelectedEntity);
    }

    void Selection::Read(Archive& archive)
    {
        // The old entities must lose their flags before the transfer replaces the list that leads
        // to them. Nobody is notified here.
        Empty();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Selection::Write(Archive& archive)
    {
        if (g_IsWritingLocalState)
        {
            ArchiveWriter io{archive};
            Transfer(io);
            return;
        }
        // What the machines compare holds no one's selection.
        Selection empty;
        // The same Transfer runs on the temporary, so both fields are still written, with no
        // entities in them, and this object is not touched.
        ArchiveWriter io{archive};
        empty.Transfer(io);
    }

    void Selection::DropUnresolved()
    {
        const int saved = m_SelectedEntities.Size();
        // The qualification is needed: inside the class the plain name finds this member, which
        // takes no list. The loss comes from the sizes around the call, so 5 before and 3 after
        // report 2.
        Kvar::DropUnresolved(m_SelectedEntities);
        const int lost = saved - m_SelectedEntities.Size();
        if (lost > 0)
        {
            ReportError(u"%d selected entities of the saved game no longer exist and leave the selection.\n", lost);
        }
        // These entities did not come in through AddEntity, so their flags have to be set here.
        for (Entity* entity : m_SelectedEntities)
        {
            MarkSelected(entity, true);
        }
        // A saved sub-selection that has vanished or is not in the list gives way to the first
        // survivor. Null remains just for an empty list, which IsSelected relies on.
        if (m_pSubSelectedEntity == nullptr || !m_SelectedEntities.Contains(m_pSubSelectedEntity))
        {
            m_pSubSelectedEntity = m_SelectedEntities.IsEmpty() ? nullptr : *m_SelectedEntities.Begin();
        }
    }

    // Null, an entity already in the list and one that is not selectable leave everything
    // unchanged, and no listener is called. For a fighter the method calls itself for the squad,
    // so the listeners hear of each addition separately.
    void Selection::AddEntity(Entity* pEntity)
    {
        if (!VerifyText(pEntity != nullptr, u"pEntity != NULL") || IsSelected(pEntity))
        {
            return;
        }
        const IUserInterface* ui = pEntity->GetIUserInterfacePtr();
        if (ui == nullptr || !ui->IsSelectable(pEntity))
        {
            return;
        }
        m_SelectedEntities.PushBack(pEntity);
        MarkSelected(pEntity, true);
        // Later additions leave the first one sub-selected even when the sort puts them in front
        // of it. This must be set before IsSelected is asked again, since that answers false
        // without a sub-selection.
        if (m_pSubSelectedEntity == nullptr)
        {
            m_pSubSelectedEntity = pEntity;
        }
        if (m_SelectedEntities.Size() >= 2)
        {
            m_SelectedEntities.Sort(EntitySortOrder());
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
        // Size 1 limits the sound to the first entity, so adding 20 ships in a row plays it at
        // most once. The test against -1 keeps an unowned entity from matching a missing local
        // player.
        if (m_SelectedEntities.Size() == 1 && owner != -1 && owner == SelectionLocalPlayerIndex(*pEntity))
        {
            if (IUnitSound* sound = pEntity->GetIUnitSoundPtr())
            {
                sound->PickSoundIndex(UnitSoundType::ONSELECTED);
            }
        }
        NotifyChanged();

        // A fighter is ordered through its squad, which comes in with it and leads.
        const IFighter* fighter = pEntity->GetIFighterPtr();
        Entity* squad = fighter != nullptr ? fighter->GetSquad() : nullptr;
        // A squad already in the list does not take the lead from the entity that is sub-selected.
        if (squad != nullptr && !IsSelected(squad))
        {
            AddEntity(squad);
            // The squad may have been refused as not selectable, so membership is asked again;
            // otherwise the sub-selected entity could lie outside the list.
            if (IsSelected(squad))
            {
                SetSubSelected(squad);
            }
        }

        if (Galaxy* galaxy = pEntity->GetGalaxy(); galaxy != nullptr && pEntity->GetDef() != nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::EntitySelected, pEntity->GetDef()->name,
                                                             owner);
        }
    }

    void Selection::RemoveEntity(Entity* pEntity)
    {
        const EntityList::Iterator found = m_SelectedEntities.Find(pEntity);
        if (found == m_SelectedEntities.End())
        {
            return;
        }
        m_SelectedEntities.Erase(found);
        MarkSelected(pEntity, false);
        // The squad's fighters leave with it, each through this method with its own flag and
        // notice; those not in the list return at once.
        if (const ISquad* squad = pEntity->GetISquadPtr())
        {
            for (Entity* fighter : squad->GetFighters())
            {
                RemoveEntity(fighter);
            }
        }
        // This follows the fighters' removal so that none of them is picked as successor. With a
        // sub-selected squad, its three fighters and one frigate in the list, the frigate takes
        // over.
        if (pEntity == m_pSubSelectedEntity)
        {
            m_pLastSubSelectedEntity = pEntity;
            m_pSubSelectedEntity = m_SelectedEntities.IsEmpty() ? nullptr : *m_SelectedEntities.Begin();
        }
        NotifyChanged();
    }

    void Selection::SelectOnly(Entity* pEntity)
    {
        Empty();
        if (pEntity != nullptr)
        {
            AddEntity(pEntity);
        }
        // AddEntity may have refused the entity, and null adds nothing; this call is what tells
        // the listeners of the emptied list then. After a successful addition they hear more than
        // once.
        NotifyChanged();
    }

    bool Selection::IsSelected(const Entity* pEntity) const
    {
        // The first test is a shortcut for an empty list, where the sub-selection is null.
        return m_pSubSelectedEntity != nullptr && m_SelectedEntities.Contains(const_cast<Entity*>(pEntity));
    }

    void Selection::OnEntityReleased(Entity* pEntity)
    {
        if (IsSelected(pEntity))
        {
            RemoveEntity(pEntity);
        }
        // This has to follow the removal: RemoveEntity stores a sub-selected entity as the last
        // one, so clearing the pointer first would leave it naming a released entity.
        if (pEntity == m_pLastSubSelectedEntity)
        {
            m_pLastSubSelectedEntity = nullptr;
        }
    }

    bool Selection::OnEntityStateChanged(Entity* pEntity)
    {
        // The flag on the entity is read instead of searching the list, so the answer depends on
        // MarkSelected having followed each change of the list.
        if (!IsEntityMarkedSelected(pEntity))
        {
            return false;
        }
        NotifyChanged();
        return true;
    }

    void Selection::DeselectIfUndetected(Entity* pEntity)
    {
        if (!IsEntityMarkedSelected(pEntity))
        {
            return;
        }
        const IPlayer* local = SelectionLocalPlayer(*pEntity);
        // Without a local player there is nobody whose detection could be asked, and the entity
        // stays selected.
        if (local != nullptr && !local->IsDetected(*pEntity))
        {
            RemoveEntity(pEntity);
        }
    }

    void Selection::CycleSubSelection(bool forward)
    {
        EntityList candidates;
        EntityList own;
        // The first entity stands for the whole list when the galaxy and the local player are
        // looked up, so all selected entities are taken to share one galaxy.
        const Entity* any = m_SelectedEntities.IsEmpty() ? nullptr : *m_SelectedEntities.Begin();
        const int local = any != nullptr ? SelectionLocalPlayerIndex(*any) : -1;
        for (Entity* entity : m_SelectedEntities)
        {
            if (m_pHUD != nullptr && m_pHUD->IsShownStacked(*entity))
            {
                continue;
            }
            candidates.PushBack(entity);
            if (local != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == local)
            {
                own.PushBack(entity);
            }
        }
        // The local player's entities take precedence: with 2 own and 3 foreign ones selected,
        // cycling moves between the 2. PickCycled reads the old sub-selection before
        // SetSubSelected replaces it.
        SetSubSelected(PickCycled(own.IsEmpty() ? candidates : own, forward));

        if (Galaxy* galaxy = any != nullptr ? any->GetGalaxy() : nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::SubSelectionCycled, EntityDefName(),
                                                             local);
        }
        // The list itself has not changed, so the HUD is asked for a new action grid and not sent
        // the OnSelectionChanged that NotifyChanged would give it.
        const auto refreshActions = [this] {
            if (m_pUserActions != nullptr)
            {
                m_pUserActions->OnSelectionChanged();
            }
            if (m_pHUD != nullptr)
            {
                m_pHUD->RefreshActionGrid();
            }
        };
        refreshActions();
        // A second refresh follows when the HUD reports true, so the grid shown last reflects the
        // state after the window has closed.
        if (m_pHUD != nullptr && m_pHUD->CloseRenameWindow())
        {
            refreshActions();
        }
        if (m_pHUD != nullptr)
        {
            m_pHUD->RequestEmpireWindowRefresh();
        }
    }

    Entity* Selection::PickCycled(const EntityList& candidates, bool forward) const
    {
        if (candidates.IsEmpty())
        {
            return nullptr;
        }
        const int count = candidates.Size();
        int current = -1;
        int index = 0;
        for (Entity* entity : candidates)
        {
            if (entity == m_pSubSelectedEntity)
            {
                current = index;
            }
            ++index;
        }
        int next = 0;
        // The current entity can be missing from the candidates, for instance when it is stacked
        // or is foreign while own ones exist. Going forward then starts at the first, going back
        // at the last.
        if (current == -1)
        {
            next = forward ? 0 : count - 1;
        }
        else
        {
            // Adding count first keeps the value from going negative, since a C++ remainder keeps
            // the sign. With 4 candidates, back from 0 gives 3 % 4 = 3 and forward from 3 gives 4
            // % 4 = 0.
            next = forward ? (current + 1) % count : (current + count - 1) % count;
        }
        index = 0;
        for (Entity* entity : candidates)
        {
            if (index++ == next)
            {
                return entity;
            }
        }
        return nullptr;
    }

    void Selection::GetEntitiesForAction(EntityList& out, SelectionActionType::Enum kind) const
    {
        out.Clear();
        for (Entity* entity : m_SelectedEntities)
        {
            if (CanEntityPerformAction(nullptr, entity, kind, true))
            {
                out.PushBack(entity);
            }
            // A planet's hangar modules serve as squad owners of the selection.
            const IPlanet* planet = entity->GetIPlanetPtr();
            if (kind == SelectionActionType::SquadOwner && planet != nullptr)
            {
                // The modules need not be selected themselves, but each must pass the kind and
                // control tests on its own. The planet was tested above, so it can come out
                // alongside them.
                for (Entity* module : planet->GetPlanetModules())
                {
                    if (CanEntityPerformAction(entity, module, kind, true))
                    {
                        out.PushBack(module);
                    }
                }
            }
        }
    }

    bool Selection::CanEntityPerformAction(const Entity* actingFor, const Entity* entity,
                                           SelectionActionType::Enum kind, bool requireLocalControl) const
    {
        // With requireLocalControl false the ownership, construction and order checks are skipped,
        // and the answer holds for entities of other players too.
        return entity != nullptr && PassesKindTest(actingFor, *entity, kind, requireLocalControl) &&
               (!requireLocalControl || IsControlledByLocalPlayer(entity, kind));
    }

    bool Selection::PassesKindTest(const Entity* actingFor, const Entity& entity, SelectionActionType::Enum kind,
                                   bool requireLocalControl) const
    {
        using Kind = SelectionActionType::Enum;
        switch (kind)
        {
        case Kind::Any:
            return true;
        case Kind::CapitalShip:
            return entity.GetICapitalShipPtr() != nullptr;
        case Kind::Frigate:
            return entity.GetIFrigatePtr() != nullptr;
        case Kind::Planet:
        case Kind::BuildPlanetModules:
            return entity.GetIPlanetPtr() != nullptr;
        case Kind::ResourceAsteroid:
            return entity.GetIResourceAsteroidPtr() != nullptr;
        case Kind::StarBase:
            return entity.GetIStarBasePtr() != nullptr;
        case Kind::UseAbility:
            // The exclusion applies when local control is asked for; a plain question about the
            // kind still accepts such a ship if it has abilities. Attack works the same way.
            return entity.GetIAbilityContainerPtr() != nullptr &&
                   !(requireLocalControl && IsCargoOrConstructorShip(&entity));
        case Kind::Attack:
            return CanEntityAttack(&entity) && !(requireLocalControl && IsCargoOrConstructorShip(&entity));
        // Every gravity well builds both kinds of ships; a star base builds
        // only frigates, and those only with its frigate build rate.
        case Kind::BuildCapitalShips:
            return entity.GetIShipBuilderPtr() != nullptr &&
                   (actingFor == nullptr || actingFor->GetIStarBasePtr() == nullptr);
        case Kind::BuildFrigates:
        case Kind::SetRallyPoint:
            return entity.GetIShipBuilderPtr() != nullptr && StarBaseLetsWellBuildFrigates(actingFor);
        case Kind::GroupHyperspace:
            return entity.GetIFormationMemberPtr() != nullptr;
        case Kind::Fleet:
            return entity.GetIFleetMemberPtr() != nullptr && !IsAtCargoOrConstruction(entity);
        case Kind::Move:
            return IsMobileShip(&entity);
        case Kind::Scuttle:
        {
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            // A missing buff container cannot forbid scuttling, so it passes.
            return entity.GetIScuttlePtr() != nullptr &&
                   (buffs == nullptr || !buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CannotBeScuttled));
        }
        case Kind::Rename:
            return entity.GetINamePtr() != nullptr;
        case Kind::SquadOwner:
            return ISquadOwner::EntityHasSquads(&entity);
        case Kind::Squad:
            return entity.GetISquadPtr() != nullptr;
        case Kind::Stop:
            return IsMobileShip(&entity) || IPlanetModule::HasRole(&entity, PlanetModuleRoleType::CANNON);
        case Kind::Attacker:
        {
            const IAttacker* attacker = entity.GetIAttackerPtr();
            return CanEntityAttack(&entity) && attacker != nullptr &&
                   attacker->IsAutoAttackEnabled(UISimulationContext::UserInterface) &&
                   !IsAtCargoOrConstruction(entity);
        }
        case Kind::Tactics:
            return IsMobileShip(&entity) && !IsEntityCargoShip(&entity) && !IsModuleConstructor(&entity) &&
                   !IsFrigateEnvoy(&entity);
        case Kind::FleetCohesion:
            return IFleetMember::IsEntityFleetLeader(&entity);
        default:
            // A kind added to the enum needs its own case; until then it is reported and refused.
            VerifyText(false, u"false");
            return false;
        }
    }

    bool Selection::IsControlledByLocalPlayer(const Entity* entity, SelectionActionType::Enum kind) const
    {
        if (entity == nullptr)
        {
            return false;
        }
        const int local = SelectionLocalPlayerIndex(*entity);
        // Indices 0 to 9 go on to the player lookup. With -1 or 10 the player stays null, which
        // ends in no control, as does a player who has lost.
        const IPlayer* player = local >= 0 && local <= MAX_LOCAL_PLAYER_INDEX ? SelectionLocalPlayer(*entity) : nullptr;
        if (player == nullptr || player->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return false;
        }
        using Kind = SelectionActionType::Enum;
        bool owned = false;
        // Abilities and ship building have authority rules of their own, and the other kinds go by
        // ownership. An answer for one kind therefore says nothing about another.
        if (kind == Kind::UseAbility)
        {
            owned = CommandAuthority::MayPlayerUseAbilitiesOf(local, entity);
        }
        else if (kind == Kind::BuildCapitalShips || kind == Kind::BuildFrigates || kind == Kind::SetRallyPoint)
        {
            owned = CommandAuthority::MayPlayerUseShipBuilder(local, entity);
        }
        else
        {
            owned = CommandAuthority::IsOwnedByPlayer(local, entity);
        }
        if (!owned)
        {
            return false;
        }
        // Scuttling, launching squads and a star base's upgrades go on while
        // the entity is still being built.
        const bool mayBeUnfinished = kind == Kind::Scuttle || kind == Kind::SquadOwner || kind == Kind::StarBase;
        if (!mayBeUnfinished && IsStillBeingBuilt(*entity))
        {
            return false;
        }
        // This holds for each kind, Scuttle included: a fighter takes its orders through its
        // squad, and a ship whose current order is AUTODOCK is left alone until that order ends.
        if (entity->GetIFighterPtr() != nullptr || GetCurrentOrderOf(entity) == Order::AUTODOCK)
        {
            return false;
        }
        return kind != Kind::Attack || !IsFleetFollower(*entity);
    }

    bool Selection::IsFleetFollower(const Entity& entity) const
    {
        const IFleetMember* member = entity.GetIFleetMemberPtr();
        const Entity* leader = member != nullptr ? member->GetFleetLeader() : nullptr;
        // All conditions must hold. A carrier-only frigate is held back from attacking when its
        // selected leader is not a frigate; once that leader is no longer selected, the frigate
        // can be ordered to attack by itself.
        return leader != nullptr && leader != &entity && IsSelected(leader) && IsFleetCombatShip(*leader) &&
               !IsFleetCombatShip(entity);
    }

    Entity* Selection::GetActingEntity(SelectionActionType::Enum kind, const Entity* entity) const
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        using Kind = SelectionActionType::Enum;
        if (entity->GetIPlanetModulePtr() != nullptr)
        {
            const bool capitalShipFactory = IPlanetModule::HasRole(entity, PlanetModuleRoleType::CAPITALSHIPFACTORY);
            const bool frigateFactory = IPlanetModule::HasRole(entity, PlanetModuleRoleType::FRIGATEFACTORY);
            // A frigate factory serves BuildFrigates and SetRallyPoint but yields null for
            // BuildCapitalShips. A module with both roles covers all three.
            const bool inRow = kind == Kind::SetRallyPoint || (capitalShipFactory && kind == Kind::BuildCapitalShips) ||
                               (frigateFactory && kind == Kind::BuildFrigates);
            Entity* planet = entity->GetIPlanetModulePtr()->GetPlanet();
            // Comparing the owners keeps a module from standing in for a planet that belongs to
            // someone else.
            if ((capitalShipFactory || frigateFactory) && inRow && planet != nullptr &&
                IPlayerOwned::GetEntityPlayerOwnerIndex(planet) == IPlayerOwned::GetEntityPlayerOwnerIndex(entity) &&
                IsShipFactoryActive(*entity))
            {
                return planet;
            }
            return nullptr;
        }
        if (IsModuleConstructor(entity))
        {
            const IModuleConstructor* constructor = entity->GetIModuleConstructorPtr();
            return kind == Kind::BuildPlanetModules ? constructor->GetConstructorPlanet() : nullptr;
        }
        if (entity->GetIStarBasePtr() != nullptr && (kind == Kind::BuildFrigates || kind == Kind::SetRallyPoint))
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
            const IChild* child = entity->GetIChildPtr();
            // The star base must be the local player's, but the well's owner is not compared here;
            // the right to build there is settled when CanEntityPerformAction tests the well.
            if (owner != -1 && owner == SelectionLocalPlayerIndex(*entity) && child != nullptr)
            {
                return child->GetOrbitBody();
            }
        }
        return nullptr;
    }

    Entity* Selection::GetEntityOrActingEntityForAction(Entity* entity, SelectionActionType::Enum kind) const
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (CanEntityPerformAction(nullptr, entity, kind, true))
        {
            return entity;
        }
        Entity* acting = GetActingEntity(kind, entity);
        // Passing the original entity as actingFor lets the kind test weigh it. For BuildFrigates,
        // a star base with build rate 0 leads to its well, the rate test then fails, and the
        // result is null.
        return acting != nullptr && CanEntityPerformAction(entity, acting, kind, true) ? acting : nullptr;
    }

    Entity* Selection::GetActingEntityForSelection(SelectionActionType::Enum kind) const
    {
        if (Entity* acting = GetEntityOrActingEntityForAction(m_pSubSelectedEntity, kind))
        {
            return acting;
        }
        // The fallback takes the first selected entity that can act itself. A factory module that
        // is not sub-selected does not bring in its planet.
        EntityList able;
        GetEntitiesForAction(able, kind);
        return able.IsEmpty() ? nullptr : *able.Begin();
    }

    bool Selection::IsMobileShip(const Entity* entity)
    {
        return entity != nullptr &&
               (entity->GetICapitalShipPtr() != nullptr || entity->GetIFrigatePtr() != nullptr ||
                entity->GetISquadPtr() != nullptr || entity->GetIStarBasePtr() != nullptr) &&
               !IsCargoOrConstructorShip(entity) && IsEntityMobile(*entity);
    }

    void Selection::SetListeners(SelectionListener* userActions, SelectionListener* hud)
    {
        // Both are replaced together, so changing one means passing the other's current value
        // again.
        m_pUserActions = userActions;
        m_pHUD = hud;
    }

    void Selection::NotifyChanged() const
    {
        if (m_pUserActions != nullptr)
        {
            m_pUserActions->OnSelectionChanged();
        }
        if (m_pHUD != nullptr)
        {
            m_pHUD->OnSelectionChanged();
        }
    }

    void Selection::SetSubSelected(Entity* pEntity)
    {
        // Setting null when nothing is sub-selected keeps the remembered entity, so calling Empty
        // twice does not lose it.
        if (m_pSubSelectedEntity != nullptr)
        {
            m_pLastSubSelectedEntity = m_pSubSelectedEntity;
        }
        m_pSubSelectedEntity = pEntity;
    }

    void Selection::Empty()
    {
        // The flags are cleared while the list can still reach the entities.
        for (Entity* selected : m_SelectedEntities)
        {
            MarkSelected(selected, false);
        }
        m_SelectedEntities.Clear();
        SetSubSelected(nullptr);
    }

    void Selection::MarkSelected(Entity* pEntity, bool isSelected)
    {
        if (IUserInterface* ui = pEntity != nullptr ? pEntity->GetIUserInterfacePtr() : nullptr)
        {
            // The flag changes here, before the interface's highlight pass
            // could see it change: the highlight's times start here too.
            if (ui->isSelected != isSelected)
            {
                const float now = g_TimeSystem.GetRealTime();
                ui->selectionChangeTime = now;
                // Deselecting leaves selectedTime at the start of the last selection, and marking
                // an entity that is already marked changes neither time.
                if (isSelected)
                {
                    ui->selectedTime = now;
                }
            }
            ui->isSelected = isSelected;
        }
    }

    bool IsEntityMarkedSelected(const Entity* pEntity)
    {
        // Null and an entity without the user-interface part both give false, so callers need no
        // test of their own.
        const IUserInterface* ui = pEntity != nullptr ? pEntity->GetIUserInterfacePtr() : nullptr;
        return ui != nullptr && ui->IsSelected();
    }
}
