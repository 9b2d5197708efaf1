/*
 * Carries out the tutorial steps that change the game, the selection, the settings or the
 * interface themselves instead of waiting for the player, so each Update ignores the event record
 * it is handed. A step finds its target through GalaxyTutorialSearch, by definition name or by
 * design name, acts on it through the entity's interfaces or the context, and sets m_IsDone so
 * that the runner can move on. A missing target normally ends the step with nothing changed. The
 * exceptions are the experience, ability upgrade and autocast steps, which stay current and search
 * again on each update until their capital ship exists.
 */
#include "Game/Tutorial/GalaxyTutorialForceStates.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IExperience.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Research/ResearchField.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Tutorial/GalaxyTutorialWatchStates.h"

namespace Kvar
{
    namespace
    {
        using GalaxyTutorialSearch::Candidates;
        using GalaxyTutorialSearch::FindPlanetByDesignName;


        // What the camera may show of the entity: one the local player may see.
        bool MayZoomTo(const Galaxy& galaxy, const Entity& target, int localPlayerIndex)
        {
            // This test comes before ownership, so an entity that has neither interface is refused
            // even when the local player owns it.
            if (target.GetIUserInterfacePtr() == nullptr && target.GetIDebrisPtr() == nullptr)
            {
                return false;
            }
            const GalaxySystems* systems = galaxy.GetSystems();
            // A galaxy without systems counts as seeing nothing, which leaves ownership as the
            // only way to pass.
            const bool isVisible = systems != nullptr && systems->sensors.IsPotentiallyVisible(target);
            // The -1 test keeps a missing local player from matching an entity whose owner index
            // is also -1.
            return isVisible ||
                   (localPlayerIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(&target) == localPlayerIndex);
        }
    }

    void ForceFocusOnPlanetChildGalaxyTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        // Set before the search, because the callback may never run: with no matching child the
        // step must still end, or the script would stop here.
        m_IsDone = true;
        GalaxyTutorialSearch::ForEachPlanetTarget(
            context.galaxy, m_PlanetDefName, m_ChildDefName, m_PlayerIndex, Candidates::OrbitBodyAndPlanet,
            [&](Entity&, Entity& target) {
                if (MayZoomTo(context.galaxy, target, context.localPlayerIndex))
                {
                    context.view.ZoomToEntity(target);
                }
                // Applied even when the zoom to the target was refused, so the camera distance is
                // the same for the following steps either way.
                context.view.SetZoomDistance(m_ZoomDistance);
                // False ends the walk, so the camera goes to the first match only; callbacks that
                // return true go on to the remaining matches.
                return false;
            });
    }

    void ForceSelectEntityIfNecessaryTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        GalaxyTutorialSearch::ForEachPlanetTarget(
            context.galaxy, m_PlanetDefName, m_ChildDefName, m_PlayerIndex, Candidates::OrbitBodyAndPlanet,
            [&](Entity&, Entity& target) {
                // A target that is already selected leaves the whole selection alone, including
                // other entities selected with it, and skips the refreshes. Otherwise it becomes
                // the only selected entity.
                if (!context.selection.IsSelected(&target))
                {
                    // The selection tells the user actions and the HUD itself.
                    context.selection.SelectOnly(&target);
                    context.view.RefreshActionGrid();
                    // The grid was refreshed while the rename window could still be open, so it is
                    // refreshed a second time if a window was really closed.
                    if (context.view.CloseRenameWindow())
                    {
                        context.view.RefreshActionGrid();
                    }
                    context.view.RequestEmpireWindowRefresh();
                }
                return false;
            });
    }

    void ForceClearSelectionTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        context.selection.SelectOnly(nullptr);
        m_IsDone = true;
    }

    void ForcePingEntityTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        GalaxyTutorialSearch::ForEachPlanetTarget(context.galaxy, m_PlanetDefName, m_EntityDefName, m_PlayerIndex,
                                                  Candidates::Ping, [&](Entity&, Entity& target) {
                                                      // The search is asked for ping candidates, so a
                                                      // target without the interface is unexpected: it is
                                                      // reported and skipped, and the walk goes on to ping
                                                      // the other matches.
                                                      IPing* ping = target.GetIPingPtr();
                                                      if (VerifyText(ping != nullptr,
                                                                     u"(*iPing)->GetIPingPtr() != NULL"))
                                                      {
                                                          ping->Ping(target, false, nullptr);
                                                      }
                                                      return true;
                                                  });
    }

    ForceKillAllEntitiesTutorialState::ForceKillAllEntitiesTutorialState(const Galaxy& galaxy,
                                                                         const char16_t* planetDesignName)
        : m_PlanetDesignName(planetDesignName)
    {
        // Checked while the script is being built, so a design name that the scenario lacks is
        // reported at the start and not only when this step is reached. Update still copes with
        // the planet being absent.
        GalaxyTutorialSearch::ReportIfMissing(galaxy, m_PlanetDesignName);
    }

    void ForceKillAllEntitiesTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        const Entity* planet = FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
        const IParent* parent = planet != nullptr ? planet->GetIParentPtr() : nullptr;
        if (parent == nullptr)
        {
            return;
        }
        // The entities are gathered into a separate list before the first one is killed, so the
        // loop does not walk the parent's own containers while deaths may be changing them.
        EntityList below;
        parent->GetAllDescendants(below, false);
        for (Entity* entity : below)
        {
            IDamage* damage = entity != nullptr ? entity->GetIDamagePtr() : nullptr;
            // An entity may already be dead when its turn comes, so the state is read inside the
            // loop and death is not set twice.
            if (damage != nullptr && !damage->IsDead())
            {
                // Death is set directly, with no damage dealt, so the amount of hull or shields an
                // entity has left plays no part.
                damage->SetIsDead();
            }
        }
    }

    // This form names a planet and leaves m_BuilderDefName unset, which is how Update knows that
    // the ship is to appear without a builder.
    InstantBuildFrigateTutorialState::InstantBuildFrigateTutorialState(const Galaxy& galaxy,
                                                                       const char16_t* planetDesignName,
                                                                       int playerIndex,
                                                                       const EntityDefName& frigateDefName)
        : m_PlanetDesignName(planetDesignName), m_PlayerIndex(playerIndex), m_FrigateDefName(frigateDefName)
    {
        GalaxyTutorialSearch::ReportIfMissing(galaxy, m_PlanetDesignName);
    }

    // This form names a builder instead. No design name is involved, so there is nothing to check
    // against the scenario here.
    InstantBuildFrigateTutorialState::InstantBuildFrigateTutorialState(const EntityDefName& builderDefName,
                                                                       int playerIndex,
                                                                       const EntityDefName& frigateDefName)
        : m_BuilderDefName(builderDefName), m_PlayerIndex(playerIndex), m_FrigateDefName(frigateDefName)
    {
    }

    void InstantBuildFrigateTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        // The validity of the builder name chooses between the two forms. The planet form makes
        // one ship at the named planet and returns; the builder form below makes one for each
        // match.
        if (!m_BuilderDefName.IsValid())
        {
            Entity* planet = FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
            if (planet != nullptr)
            {
                IShipBuilder::CreateShip(m_FrigateDefName, m_PlayerIndex, *planet, nullptr, true);
                // Created entities are flushed at once, so the new ship is not still pending when
                // this step ends and a later step looks for it.
                context.galaxy.FlushCreatedEntities();
            }
            return;
        }
        // Every planet is walked: the builder's own search has no planet filter.
        GalaxyTutorialSearch::ForEachPlanetTarget(
            context.galaxy, EntityDefName(), m_BuilderDefName, m_PlayerIndex, Candidates::OrbitBodyAndPlanet,
            [&](Entity&, Entity& builder) {
                // A builder that orbits a planet gets its planet from its parent link. A builder
                // that is itself a planet is its own location, so that case is tested last and
                // overrides whatever the link gave.
                const IChild* child = builder.GetIChildPtr();
                Entity* builderPlanet = child != nullptr ? child->GetPlanet() : nullptr;
                if (builder.GetIPlanetPtr() != nullptr)
                {
                    builderPlanet = &builder;
                }
                if (VerifyText(builderPlanet != nullptr, u"planet != NULL"))
                {
                    IShipBuilder::CreateShip(m_FrigateDefName, m_PlayerIndex, *builderPlanet, &builder, true);
                    context.galaxy.FlushCreatedEntities();
                }
                // The walk continues after a success: if the player owns three matching builders,
                // this one step creates three frigates.
                return true;
            });
    }

    ForceExitGravityWellTutorialState::ForceExitGravityWellTutorialState(const Galaxy& galaxy,
                                                                         const EntityDefName& entityDefName,
                                                                         const char16_t* destinationDesignName)
        : m_EntityDefName(entityDefName), m_PlanetDesignName(destinationDesignName)
    {
        GalaxyTutorialSearch::ReportIfMissing(galaxy, m_PlanetDesignName);
    }

    void ForceExitGravityWellTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        const Entity* destination = FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
        // Without the destination nothing has a direction to leave in.
        if (!VerifyText(destination != nullptr, u"destination != NULL") || destination->GetISpatialPtr() == nullptr)
        {
            return;
        }
        // This is the point every target is sent towards; it is read once, as the destination is
        // the same for all planets in the walk.
        const GalaxyPosition& to = destination->GetISpatialPtr()->GetPosition();
        GalaxyTutorialSearch::ForEachPlanetTarget(
            context.galaxy, EntityDefName(), m_EntityDefName, m_PlayerIndex, Candidates::OrbitBodyOnly,
            [&](Entity& planet, Entity& target) {
                const ISpatial* planetSpatial = planet.GetISpatialPtr();
                const IOrbitBody* body = planet.GetIOrbitBodyPtr();
                // The step writes the position itself, so the target needs the modification
                // interface; the planet must supply a position and a definition with a radius. A
                // pair lacking any of these is skipped without ending the walk.
                ISpatialModification* moved = target.GetISpatialModificationPtr();
                if (planetSpatial == nullptr || body == nullptr || body->GetDefinition() == nullptr || moved == nullptr)
                {
                    return true;
                }
                Vector3 direction = planetSpatial->GetPosition().GetVectorToPrecise(to);
                // The vector is near zero when the planet being walked is the destination itself.
                // Normalizing it would divide by almost nothing, so it becomes exactly zero and
                // the target lands on the planet's centre.
                if (direction.GetLength() <= 0.01f)
                {
                    direction = Vector3(0.0f, 0.0f, 0.0f);
                }
                else
                {
                    direction.Normalize();
                }
                const float radius = body->GetDefinition()->moveAreaRadius;
                // The target is put on the edge of the planet's move area, on the side facing the
                // destination. With a direction of (1, 0, 0) and a radius of 50 it ends 50 units
                // from the centre along x, however far away the destination is.
                GalaxyPosition position = planetSpatial->GetPosition() + direction * radius;
                position.Normalize();
                // Only the position is replaced: the orientation stays as it was, and no move
                // order is given, so the target jumps there within this update.
                moved->GetModifiableBasis().m_Position = position;
                return true;
            });
    }

    void ForceHyperspaceToTargetTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        Entity* destination = FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
        // The destination is needed for the order and for the arrival distance, so without it no
        // target is given anything.
        if (!VerifyText(destination != nullptr, u"destination != NULL"))
        {
            return;
        }
        GalaxyTutorialSearch::ForEachPlanetTarget(
            context.galaxy, EntityDefName(), m_EntityDefName, m_PlayerIndex, Candidates::OrbitBodyOnly,
            [&](Entity&, Entity& target) {
                IOrder* order = target.GetIOrderPtr();
                const IMove* move = target.GetIMovePtr();
                if (order != nullptr && move != nullptr)
                {
                    // Unlike the step above, this one leaves the travelling to the order system.
                    // The tolerance is the ship's own arrival distance for this destination, so
                    // ships of different kinds may stop at different distances.
                    order->PushMoveToleranceOrder(destination, move->GetArrivalDistance(destination), 0);
                }
                return true;
            });
    }

    void ForceQueueFrigateGalaxyTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        const EntityList* planets = GalaxyTutorialSearch::GetPlanets(context.galaxy);
        if (planets == nullptr)
        {
            return;
        }
        for (Entity* planet : *planets)
        {
            if (planet == nullptr || !GalaxyTutorialSearch::HasDefinition(*planet, m_PlanetDefName))
            {
                continue;
            }
            if (IShipBuilder* builder = planet->GetIShipBuilderPtr())
            {
                // The planet's owner is used for both player arguments, so the frigate is
                // requested on behalf of whoever holds the planet at this moment, not a player
                // fixed in the script.
                const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(planet);
                // This is an ordinary request that the builder may refuse, unlike the instant
                // build above. A refusal is reported, but the step is already done and does not
                // try again.
                VerifyText(builder->RequestFrigate(m_FrigateDefName, owner, owner), u"request allowed");
            }
            // Only the first planet with the definition counts. If it has no ship builder nothing
            // is requested, and later planets with the same definition are not tried.
            return;
        }
    }

    void GiveExperienceTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        Entity* ship = GalaxyTutorialSearch::FindCapitalShip(context.galaxy, m_ShipDefName, m_PlayerIndex);
        if (ship == nullptr)
        {
            // m_IsDone is still false here, so the step remains current and the search is repeated
            // on the next update until the ship turns up.
            return;
        }
        if (IExperience* experience = ship->GetIExperiencePtr())
        {
            experience->AddExperience(m_Experience);
        }
        m_IsDone = true;
    }

    void GiveEnoughExperienceToReachLevelState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        // Done is set before the search, in contrast to the step above: a ship that is absent or
        // already at the level must not hold up the script.
        m_IsDone = true;
        Entity* ship = GalaxyTutorialSearch::FindCapitalShip(
            context.galaxy, m_ShipDefName, m_PlayerIndex, [this](const Entity& candidate) {
                const ICapitalShip* capitalShip = candidate.GetICapitalShipPtr();
                // Ships at or above the level are passed over, so a level is never lowered. With
                // m_Level at 3, a level 3 ship is skipped and a level 2 ship of the same
                // definition is raised.
                return capitalShip != nullptr && capitalShip->GetExperienceLevel() < m_Level;
            });
        if (ship != nullptr)
        {
            // The interface needs no further test, because the filter accepts only candidates that
            // have it.
            ship->GetICapitalShipPtr()->SetExperienceLevel(m_Level, true);
        }
    }

    void ForceUpgradeAbilityTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        Entity* ship = GalaxyTutorialSearch::FindCapitalShip(context.galaxy, m_ShipDefName, m_PlayerIndex);
        if (ship == nullptr)
        {
            return;
        }
        // From here on the step ends whatever happens; only the absence of the ship makes it wait,
        // not a missing ability.
        m_IsDone = true;
        ICapitalShip* capitalShip = ship->GetICapitalShipPtr();
        const IAbilityContainer* abilities = ship->GetIAbilityContainerPtr();
        const int index = abilities != nullptr ? abilities->FindAbilityIndex(m_AbilityDefName) : -1;
        // The order of the tests matters: a ship without an ability container has index -1, so the
        // first comparison fails before the null container is used. Valid slots are 0 to 4.
        const bool isIndexValid = index >= 0 && index <= 4 && abilities->GetAbility(index) != nullptr;
        if (!VerifyText(isIndexValid, u"(abilityIndex >= 0) && ((*i)->GetIAbilityContainerPtr()->GetNumAbilities() > "
                                      u"abilityIndex)") ||
            capitalShip == nullptr)
        {
            return;
        }
        // The result is not acted on: a status other than CAN_INCREASE is reported, and the
        // increase is still requested below.
        VerifyText(capitalShip->GetCanIncreaseAbilityLevelStatus(index, false, UISimulationContext::Simulation) ==
                       CanIncreaseAbilityLevelStatus::CAN_INCREASE,
                   u"(*i)->GetICapitalShipPtr()->GetCanIncreaseAbilityLevelStatus(abilityIndex, false, "
                   u"UISimulationContext::Simulation) == ICapitalShip::CanIncreaseAbilityLevelStatus::CAN_INCREASE");
        capitalShip->IncreaseAbilityLevel(index, m_PlayerIndex);
    }

    void ForceSetAutocastAbilityTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        Entity* ship = GalaxyTutorialSearch::FindCapitalShip(context.galaxy, m_ShipDefName, m_PlayerIndex);
        if (ship == nullptr)
        {
            return;
        }
        m_IsDone = true;
        const IAbilityContainer* abilities = ship->GetIAbilityContainerPtr();
        const int index = abilities != nullptr ? abilities->FindAbilityIndex(m_AbilityDefName) : -1;
        // The range test also guards the pointer, since an index of 0 or more can only have come
        // from an existing container.
        Entity* abilityEntity = index >= 0 && index <= 4 ? abilities->GetAbility(index) : nullptr;
        IAbility* ability = abilityEntity != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
        if (VerifyText(ability != nullptr, u"ability != NULL"))
        {
            ability->SetIsAutoCastEnabled(m_IsAutoCastEnabled);
        }
    }

    void GiveResourcesTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        IPlayer* player = GalaxyTutorialSearch::FindPlayer(context.galaxy, m_PlayerIndex);
        if (player == nullptr)
        {
            // An index that matches no player ends the step without a gift, as m_IsDone is already
            // set.
            return;
        }
        // The economy books each gift under the tutorial's context.
        player->AddResourceAmount(Resource::Credits, m_Credits, ResourceChangeContext::GainedFromTutorial);
        player->AddResourceAmount(Resource::Metal, m_Metal, ResourceChangeContext::GainedFromTutorial);
        player->AddResourceAmount(Resource::Crystal, m_Crystal, ResourceChangeContext::GainedFromTutorial);
    }

    void ForceDoAllResearchUpToTier::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        // The subjects are those of the local player taken from the context; this step has no
        // player index of its own.
        IPlayer* player = GalaxyTutorialSearch::FindPlayer(context.galaxy, context.localPlayerIndex);
        if (player == nullptr)
        {
            return;
        }
        for (Entity* subjectEntity : player->GetResearchSubjects())
        {
            IResearchSubject* subject = subjectEntity != nullptr ? subjectEntity->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* definition =
                subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            // Artifact and pact bonus subjects are left out whatever their tier. The tier limit is
            // inclusive: with m_Tier at 2, a tier 2 subject is completed and a tier 3 subject is
            // skipped.
            if (definition == nullptr || definition->researchField == ResearchField::Artifact ||
                definition->researchField == ResearchField::PactBonus || definition->tier > m_Tier)
            {
                continue;
            }
            // Each subject is set straight to its highest level. Nothing is queued and no
            // prerequisite is looked at here, so the order of the subjects in the list does not
            // matter to this loop.
            subject->SetResearchedLevel(definition->maxNumResearchLevels);
        }
    }

    void ForceOpenResearchScreenTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        // Closing comes first, because done after the opening it could take the research screen
        // down as well.
        context.view.CloseFullScreenWindows();
        context.view.OpenResearchScreen(m_ResearchField);
        m_IsDone = true;
    }

    void ForceCloseResearchWindowTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        context.view.CloseResearchScreen();
        m_IsDone = true;
    }

    void ForceActionGridTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        context.view.SetActionGridState(m_ActionGridState);
        m_IsDone = true;
    }

    void ForceExpandEmpireWindowPlanetGalaxyTutorialState::Update(const GalaxyTutorialEvents&,
                                                                  GalaxyTutorialContext& context)
    {
        // The planet comes from the same lookup that the expand-watching step uses, so both mean
        // the same node. Without such a planet the step simply ends.
        if (Entity* planet = EmpireWindowToggleExpandPlanetGalaxyTutorialState::GetLocalFirstPlanet(context))
        {
            // The node is set to expanded rather than toggled, so one that the player has already
            // opened stays open.
            context.view.SetPlanetNodeExpanded(*planet, true);
        }
        m_IsDone = true;
    }

    ForceSettingBoolTutorialState::ForceSettingBoolTutorialState()
        : m_SettingIndex(Settings::Index::IsAutoPlaceModuleActive)
    {
    }

    void ForceSettingBoolTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext&)
    {
        // The settings are global and not part of the galaxy, so the value stays in force after
        // this step. A script that needs the other value later has to set it with another step.
        g_Settings.SetBool(m_SettingIndex, m_Value);
        m_IsDone = true;
    }

    void ChangeEnableDamageTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        // The senses are opposite: the step holds whether damage is enabled and the switch whether
        // it is disabled, so m_IsDamageEnabled = false passes true. The switch keeps that state
        // when the step ends.
        context.galaxy.GetDebugSwitches().SetDamageDisabled(!m_IsDamageEnabled);
        m_IsDone = true;
    }

    void ChangeEnableNoSlotRestrictionsState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        // No inversion here: true lifts the slot restrictions and false brings them back.
        context.galaxy.GetDebugSwitches().SetSlotRestrictionsOff(m_Value);
        m_IsDone = true;
    }

    void EnableHyperspaceNodeTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        Entity* planet = FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
        IOrbitBody* node = planet != nullptr ? planet->GetIOrbitBodyPtr() : nullptr;
        if (VerifyText(node != nullptr, u"node != 0"))
        {
            // Opens the node of this one planet only; the other planets keep the state they have.
            node->SetAvailableHyperspaceNode(true);
        }
    }

    void DoPingAtEndOfPhaseLaneTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = true;
        Entity* planetA = FindPlanetByDesignName(context.galaxy, m_PlanetDesignNameA);
        Entity* planetB = FindPlanetByDesignName(context.galaxy, m_PlanetDesignNameB);
        if (planetA == nullptr || planetB == nullptr)
        {
            return;
        }
        IOrbitBody* bodyA = planetA->GetIOrbitBodyPtr();
        const ISpatial* spatialA = planetA->GetISpatialPtr();
        const ISpatial* spatialB = planetB->GetISpatialPtr();
        IShipBuilder* builder = planetA->GetIShipBuilderPtr();
        // Everything used further down is checked here in one place, so the loop can use the
        // definitions and positions without testing them again.
        if (bodyA == nullptr || planetB->GetIOrbitBodyPtr() == nullptr || planetA->GetIPingPtr() == nullptr ||
            planetB->GetIPingPtr() == nullptr || spatialA == nullptr || spatialB == nullptr || builder == nullptr ||
            bodyA->GetDefinition() == nullptr)
        {
            return;
        }
        for (Entity* connectionEntity : bodyA->GetPhaseLaneConnections())
        {
            const IPlanetConnection* connection =
                connectionEntity != nullptr ? connectionEntity->GetIPlanetConnectionPtr() : nullptr;
            if (connection == nullptr)
            {
                continue;
            }
            // A connection does not promise which planet is its first end, so the far end is
            // whichever one is not planet A.
            const Entity* other =
                connection->GetEndPointA() == planetA ? connection->GetEndPointB() : connection->GetEndPointA();
            if (other != planetB)
            {
                continue;
            }
            // The rally point of planet A is placed where its lane to planet B leaves. This starts
            // as the full vector from A to B and is flattened, brought to unit length and then
            // scaled.
            Vector3 offset = spatialA->GetPosition().GetVectorToPrecise(spatialB->GetPosition());
            const Vector3 axis = spatialA->GetOrientation().GetRow(0);
            // Removes the part of the vector along the planet's first orientation row, leaving it
            // in the plane at right angles to that axis. With an axis of (1, 0, 0), an offset of
            // (3, 4, 0) has a dot product of 3 and becomes (0, 4, 0).
            offset -= axis * Vector3::Dot(offset, axis);
            // Must follow the flattening. Normalized first, (3, 4, 0) would be (0.6, 0.8, 0) and
            // flatten to a length of 0.8, putting the point at only 40 units for a radius of 50.
            offset.Normalize();
            const Entity* owner = context.galaxy.GetPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(planetA));
            // The exit radius is looked up for the owner of planet A, so it can differ from player
            // to player. A radius of 50 turns (0, 1, 0) into (0, 50, 0).
            offset *= IHyperspace::GetHyperspaceExitRadiusForPlayer(owner, *planetA);
            // The offset is handed over together with planet A, as it is relative to that planet
            // and not a galaxy position. The rally point is set for the local player even if
            // someone else owns the planet.
            builder->SetRallyPoint(context.localPlayerIndex, planetA, offset, context.localPlayerIndex);
            // One matching lane is enough. If no lane joins the two planets, the loop runs out and
            // no rally point is changed.
            return;
        }
    }
}
