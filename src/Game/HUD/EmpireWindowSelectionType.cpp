/*
 * Answers which entities a finder button stands for. The entry function finds the local player
 * through the galaxy, then picks one of that player's owned lists by kind and either appends it
 * whole or runs it through a filter with a small predicate. The artifact kind differs: it walks
 * the galaxy's planets, whoever owns them, and relies on the local player's exploration record
 * instead of ownership. The planet predicates treat a missing part as a plain no, so a planet
 * without the needed component drops out of the result.
 */
#include "Game/HUD/EmpireWindowSelectionType.h"

#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/HasPlanetModuleWithRole.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

namespace Kvar
{
    namespace
    {
        // The resources a resource asteroid of the finder counts (metal, crystal).
        constexpr int METAL = 1;
        constexpr int CRYSTAL = 2;

        // Keeps the order of the source list and adds to what the output already holds. Null
        // entries are dropped before the test runs, which is why the predicates can take a
        // reference and skip that check themselves.
        template <class Test>
        void AddIf(const EntityList& from, EntityList& out, Test&& test)
        {
            for (Entity* entity : from)
            {
                if (entity != nullptr && test(*entity))
                {
                    out.PushBack(entity);
                }
            }
        }

        // The asteroids hang off the planet as children, so the planet's parent part is the way to
        // reach them. One metal or crystal asteroid settles the answer and ends the walk.
        bool HasResourceAsteroid(const Entity& planet)
        {
            const IParent* parent = planet.GetIParentPtr();
            if (parent == nullptr)
            {
                return false;
            }
            for (const Entity* asteroid : parent->GetResourceAsteroids())
            {
                const IResourceAsteroid* part = asteroid->GetIResourceAsteroidPtr();
                // A child without the asteroid part gets -1, which equals neither METAL nor
                // CRYSTAL, so it is passed over without a branch of its own.
                const int resource = part != nullptr ? part->GetResource() : -1;
                if (resource == METAL || resource == CRYSTAL)
                {
                    return true;
                }
            }
            return false;
        }

        // True as soon as one path other than home reports CanQueue for its next stage. Other
        // statuses count as no, so a planet whose paths are refused for whatever reason is left
        // out.
        bool CanUpgrade(const Entity& planet)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            const PlanetUpgrade* upgrade = part != nullptr ? part->GetPlanetUpgrade() : nullptr;
            if (upgrade == nullptr)
            {
                return false;
            }
            for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
            {
                // The home path is not one the player is pointed to.
                if (path != PlanetUpgradePathType::Home &&
                    upgrade->GetPath(PlanetUpgradePathType::Enum(path))
                            .GetCanQueueNextStageStatus(false, UISimulationContext::UserInterface) ==
                        PlanetUpgradePath::CanQueue)
                {
                    return true;
                }
            }
            return false;
        }

        bool HasFreeCivilianSlot(const Entity& planet)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            const PlanetModules* modules = part != nullptr ? part->GetModules() : nullptr;
            if (modules == nullptr)
            {
                return false;
            }
            const float used = modules->GetUsedSlotCount(PlanetUpgradeModuleSlotType::Civilian, true);
            // The part cannot be null here, since a null part would have left modules null and
            // returned above. The comparison is strict: 4 slots with 4 used is full and gives
            // false, while 4 slots with 3 used gives true.
            return part->GetModuleSlotCount(PlanetUpgradeModuleSlotType::Civilian, true) > used;
        }

        // Needs both an artifact on the planet and the local player's own record of having
        // explored it; an artifact on an unexplored planet must not be given away by the finder.
        bool HasExploredArtifact(Entity& planet, int local)
        {
            IPlanet* part = planet.GetIPlanetPtr();
            const PlanetArtifacts* artifacts = part != nullptr ? part->GetPlanetArtifacts() : nullptr;
            const IOrbitBody* body = planet.GetIOrbitBodyPtr();
            const AllPlayerOrbitBodyInfo* infos = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
            // The size test has to stand before Get, as it keeps the index inside the record list.
            // The lower bound is held by the caller, which goes on only with an index from 0 to 9.
            return artifacts != nullptr && artifacts->HasArtifact() && infos != nullptr && local < infos->Size() &&
                   infos->Get(local).IsExplored();
        }
    }

    void GetEntitiesForSelectionType(const Galaxy* galaxy, int kind, EntityList& out)
    {
        // Cleared before the early return, so a caller that reuses a list never sees results of an
        // earlier kind.
        out.Clear();
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // A null galaxy has turned local into -1, so the range test also protects the galaxy
        // pointer: GetPlayer is reached only with a galaxy and an index of 0 to 9.
        const Entity* playerEntity = local >= 0 && local <= 9 ? galaxy->GetPlayer(local) : nullptr;
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (player == nullptr)
        {
            return;
        }
        // The role test is built once per call and applied to the owned frigates, so the colony,
        // scout and envoy kinds differ just in the role passed in.
        const auto frigatesWithRole = [&](int role) {
            const IsFrigateWithRole test(role);
            AddIf(player->GetOwnedFrigates(), out, [&](const Entity& e) { return test(&e); });
        };
        switch (kind)
        {
        case EmpireWindowSelectionType::OwnedColonyShips:
            frigatesWithRole(FrigateRoleType::Colony);
            break;
        case EmpireWindowSelectionType::OwnedScoutShips:
            frigatesWithRole(FrigateRoleType::Scout);
            break;
        case EmpireWindowSelectionType::OwnedCapitalShips:
            out.Append(player->GetOwnedCapitalShips());
            break;
        case EmpireWindowSelectionType::OwnedStarbases:
            out.Append(player->GetOwnedStarBases());
            break;
        case EmpireWindowSelectionType::OwnedEnvoys:
            frigatesWithRole(FrigateRoleType::Envoy);
            break;
        case EmpireWindowSelectionType::OwnedPlanetsWithResourceAsteroids:
            AddIf(player->GetOwnedPlanets(), out, HasResourceAsteroid);
            break;
        // The braces give the two tests a scope of their own; without them the later case labels
        // would jump past their initialisation, which C++ forbids. Both tests sit in one predicate
        // so that a planet with both factories is added once.
        case EmpireWindowSelectionType::OwnedPlanetsWithFactories:
        {
            const HasPlanetModuleWithRole capital(PlanetModuleRoleType::CAPITALSHIPFACTORY, false);
            const HasPlanetModuleWithRole frigate(PlanetModuleRoleType::FRIGATEFACTORY, false);
            AddIf(player->GetOwnedPlanets(), out, [&](const Entity& e) { return capital(&e) || frigate(&e); });
            break;
        }
        case EmpireWindowSelectionType::OwnedPlanetsWithUpgrades:
            AddIf(player->GetOwnedPlanets(), out, CanUpgrade);
            break;
        case EmpireWindowSelectionType::OwnedPlanetsWithCivilianSlots:
            AddIf(player->GetOwnedPlanets(), out, HasFreeCivilianSlot);
            break;
        case EmpireWindowSelectionType::PlanetsWithArtifacts:
            if (const EntityList* planets = galaxy->GetPlanetEntities())
            {
                // The filter hands out const references while the predicate takes a mutable
                // entity. The cast removes a const added by the lambda's parameter; the list
                // itself holds non-const pointers.
                AddIf(*planets, out, [&](const Entity& e) { return HasExploredArtifact(const_cast<Entity&>(e), local); });
            }
            break;
        default:
            break;
        }
    }
}
