#include "Game/AI/BuildPlanetModulesAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/ArchivableDummyEntityPtrList.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Kvar
{
    template <class IO>
    void BuildPlanetModulesAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        TransferDummyEntityPtrList(io, u"priorityBuildList", m_PriorityBuildList);
        TransferDummyEntityPtrList(io, u"extraBuildList", m_ExtraBuildList);
        if (IO::IS_READING && GetBuildAI() == nullptr)
        {
            // A surplus item read into scratch: its planet must not become a
            // fix-up of an object that is gone by then.
            EntityIDField::Read(io.GetArchive(), u"planetToUpgrade");
        }
        else
        {
            TransferEntityPtr(io, u"planetToUpgrade", m_pPlanetToUpgrade);
        }
        io.Enum(u"buildType", m_BuildType);
    }

    void BuildPlanetModulesAI::Read(Archive& archive)
    {
        m_PriorityBuildList.Clear();
        m_ExtraBuildList.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildPlanetModulesAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t BuildPlanetModulesAI::GetCheckSum() const
    {
        uint32_t sum = m_StateSkipped ? 1u : 0u;
        sum += CalculateEntityListCheckSum(m_PriorityBuildList);
        sum += CalculateEntityListCheckSum(m_ExtraBuildList);
        if (m_pPlanetToUpgrade != nullptr)
        {
            sum += uint32_t(m_pPlanetToUpgrade->GetEntityID());
        }
        return sum + uint32_t(m_BuildType);
    }

    bool BuildPlanetModulesAI::NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Enum slotType, bool priority) const
    {
        const EntityList& list = priority ? m_PriorityBuildList : m_ExtraBuildList;
        const Entity* module = list.IsEmpty() ? nullptr : *list.begin();
        const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        if (def == nullptr || def->planetUpgradeSlotType != slotType)
        {
            return false;
        }
        const EntityDefName moduleType(module->GetDef()->name.GetText());
        const auto hasFreeSlot = [&moduleType](const Entity* planet) {
            const IPlanet* settings = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            const PlanetModules* modules = settings != nullptr ? settings->GetModules() : nullptr;
            return modules != nullptr && modules->CheckModuleSlots(moduleType, true, true, false, false, nullptr);
        };
        if (m_pPlanetToUpgrade != nullptr)
        {
            return !hasFreeSlot(m_pPlanetToUpgrade);
        }
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const EntityList& planets = player->GetOwnedPlanets();
        return std::none_of(planets.begin(), planets.end(), hasFreeSlot);
    }

    bool BuildPlanetModulesAI::IsPlanetThreatened(Entity& planet, const Entity* player)
    {
        EntityList threats;
        IOrbitBody::FindThreats(player, threats, planet);
        return !threats.IsEmpty();
    }

    void BuildPlanetModulesAI::DebugRender(int x, const Color& color) const
    {
        RenderEntityLists(m_PriorityBuildList, m_ExtraBuildList, x, color);
    }

    void BuildPlanetModulesAI::RenderEntityLists(const EntityList& first, const EntityList& second, int x,
                                                 const Color& color)
    {
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        const Color dimmed(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a);
        DebugTextRender::StringList lines;
        for (const auto& [list, lineColor] : {std::pair{&first, color}, std::pair{&second, dimmed}})
        {
            for (const Entity* entity : *list)
            {
                const char16_t* name = entity != nullptr ? entity->GetDef()->name.GetText() : u"";
                DebugTextRender::AddString(lines, name, lineColor, background);
            }
        }
        DebugTextRender::RenderStrings(lines, Point(x, 10), false, false, u' ');
    }

    // Where a module goes: the rules by role, then the well's free place search.

    namespace
    {
        constexpr float WEAPON_DEFENSE_JUMP_BLOCKER_DRAW = 0.33f;
        constexpr float WEAPON_DEFENSE_WEIGHTED_DRAW = 0.66f;
        constexpr float PLACEMENT_OFFSET_MIN = 0.25f;
        constexpr float PLACEMENT_OFFSET_MAX = 1.25f;
        // Only this many weapon defenses in reach count a module as guarded.
        constexpr int GUARDED_MODULE_DEFENSES = 2;

        // The modules a new weapon defense guards first, in order.
        constexpr PlanetModuleRoleType::Enum GUARDED_ROLES[] = {
            PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY,
            PlanetModuleRoleType::RESEARCHCOMBAT, PlanetModuleRoleType::RESEARCHNONCOMBAT,
            PlanetModuleRoleType::CULTURE,        PlanetModuleRoleType::JUMPBLOCKER,
            PlanetModuleRoleType::REFINERY,       PlanetModuleRoleType::TRADEPORT};
        // The roles a weapon defense drifts toward once every module is
        // guarded, factories the likeliest.
        constexpr PlanetModuleRoleType::Enum WEIGHTED_ROLES[] = {
            PlanetModuleRoleType::FRIGATEFACTORY,     PlanetModuleRoleType::FRIGATEFACTORY,
            PlanetModuleRoleType::FRIGATEFACTORY,     PlanetModuleRoleType::FRIGATEFACTORY,
            PlanetModuleRoleType::FRIGATEFACTORY,     PlanetModuleRoleType::FRIGATEFACTORY,
            PlanetModuleRoleType::CAPITALSHIPFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY,
            PlanetModuleRoleType::RESEARCHCOMBAT,     PlanetModuleRoleType::RESEARCHNONCOMBAT,
            PlanetModuleRoleType::RESEARCHCOMBAT,     PlanetModuleRoleType::RESEARCHNONCOMBAT,
            PlanetModuleRoleType::CULTURE,            PlanetModuleRoleType::REFINERY,
            PlanetModuleRoleType::TRADEPORT};

        // The module of the type as the planet's owner would build it.
        const Entity* PlacedModuleReference(const Entity& planet, const EntityDefName& moduleType)
        {
            return g_EntitySystem != nullptr
                       ? g_EntitySystem->GetEntityRefForPlayer(moduleType, IPlayerOwned::GetEntityPlayerOwnerIndex(&planet))
                       : nullptr;
        }

        // One desired position around a planet (or any orbit body) for one
        // player: each rule answers whether it placed, in position. A rule
        // that needs to know the player fails without one.
        class ModulePlacementSearch
        {
            using RoleList = std::vector<PlanetModuleRoleType::Enum>;

        public:
            ModulePlacementSearch(const Entity* player, Entity& planet, float minDistance, float maxDistance)
                : m_pPlayer(player)
                , m_PlayerIndex(player != nullptr && player->GetIPlayerPtr() != nullptr
                                    ? player->GetIPlayerPtr()->GetPlayerIndex()
                                    : -1)
                , m_Planet(planet)
                , m_pModules(planet.GetIPlanetPtr() != nullptr ? planet.GetIPlanetPtr()->GetModules() : nullptr)
                , m_MinDistance(minDistance)
                , m_MaxDistance(maxDistance)
            {
                const ISpatial* spatial = planet.GetISpatialPtr();
                m_Up = spatial != nullptr ? spatial->GetOrientation().GetUp() : Vector3(0.0f, 1.0f, 0.0f);
            }

            // role Invalid: a module of any role.
            bool NearModuleOfRole(PlanetModuleRoleType::Enum role)
            {
                if (m_pModules == nullptr)
                {
                    return false;
                }
                EntityList found;
                if (role == PlanetModuleRoleType::Invalid)
                {
                    found = m_pModules->GetModulesOwnedByPlanet();
                }
                else
                {
                    PlanetModules::CollectModulesByRole(found, m_pModules->GetModulesOwnedByPlanet(), role, false);
                }
                if (found.IsEmpty())
                {
                    return false;
                }
                const Entity* module = *found.GetIterator(m_Stream.RandomIndex(found.Size()));
                position = ISpatial::PositionOf(module);
                return true;
            }

            bool NearUnguardedModule(PlanetModuleRoleType::Enum role, const EntityList& defenses)
            {
                if (m_pModules == nullptr)
                {
                    return false;
                }
                EntityList guarded;
                PlanetModules::CollectModulesByRole(guarded, m_pModules->GetAllModules(), role, false);
                for (const Entity* module : guarded)
                {
                    const GalaxyPosition at = ISpatial::PositionOf(module);
                    int covering = 0;
                    for (const Entity* defense : defenses)
                    {
                        const IAttacker* attacker = defense->GetIAttackerPtr();
                        if (attacker != nullptr &&
                            at.GetVectorTo(ISpatial::PositionOf(defense)).GetLength() <= attacker->GetAttackRange())
                        {
                            ++covering;
                        }
                    }
                    if (covering < GUARDED_MODULE_DEFENSES)
                    {
                        position = at;
                        return true;
                    }
                }
                return false;
            }

            bool NearWeightedModule()
            {
                RoleList remaining(std::begin(WEIGHTED_ROLES), std::end(WEIGHTED_ROLES));
                RoleList order;
                while (!remaining.empty())
                {
                    const auto picked = remaining.begin() + m_Stream.RandomIndex(int(remaining.size()));
                    order.push_back(*picked);
                    remaining.erase(picked);
                }
                for (const PlanetModuleRoleType::Enum role : order)
                {
                    if (NearModuleOfRole(role))
                    {
                        return true;
                    }
                }
                return false;
            }

            bool TowardThreat(float distance)
            {
                EntityList threats;
                if (m_pPlayer == nullptr || !IOrbitBody::FindThreats(m_pPlayer, threats, m_Planet))
                {
                    return false;
                }
                EntityList neighbours;
                CollectNeighbours(neighbours, IsPlanetAny(m_PlayerIndex));
                const IsPlanetAttackable attackable(m_PlayerIndex);
                const IPlayer* player = m_pPlayer->GetIPlayerPtr();
                EntityList candidates;
                for (Entity* neighbour : neighbours)
                {
                    threats.Clear();
                    if (attackable(*neighbour) ||
                        (!player->IsFriendly(neighbour) && IOrbitBody::FindThreats(m_pPlayer, threats, *neighbour)))
                    {
                        candidates.PushBack(neighbour);
                    }
                }
                return Toward(candidates, distance);
            }

            template <class Predicate>
            bool TowardNeighbour(float distance)
            {
                if (m_pPlayer == nullptr)
                {
                    return false;
                }
                EntityList neighbours;
                CollectNeighbours(neighbours, Predicate(m_PlayerIndex));
                return Toward(neighbours, distance);
            }

            bool AroundPlanet(float distance)
            {
                if (const IOrbitBody* body = m_Planet.GetIOrbitBodyPtr())
                {
                    position = body->GetRandomPositionAround(m_Stream, distance, m_MinDistance, m_MaxDistance);
                }
                return true;
            }

            bool BetweenRadii()
            {
                if (const IOrbitBody* body = m_Planet.GetIOrbitBodyPtr())
                {
                    position = body->GetRandomPlacementPosition(m_Stream, 0.0f, 1.0f, m_MinDistance, m_MaxDistance);
                }
                return true;
            }

            // The length is drawn by the caller, before the direction.
            void AddInPlaneOffset(float length)
            {
                Vector3 direction;
                direction.RandomDirection(m_Stream);
                direction = direction.PerpendicularTo(m_Up);
                direction.Normalize();
                position += direction * length;
            }

            float DrawOffsetLength(float reach)
            {
                return m_Stream.RandomFloat(PLACEMENT_OFFSET_MIN, PLACEMENT_OFFSET_MAX) * reach;
            }

            RandomStream& Stream() { return m_Stream; }
            int PlayerIndex() const { return m_PlayerIndex; }

            GalaxyPosition position;

        private:

            void CollectNeighbours(EntityList& out, const IsPlanetValid& predicate) const
            {
                if (const IOrbitBody* body = m_Planet.GetIOrbitBodyPtr())
                {
                    body->CollectConnectedOrbitBodies(out, nullptr, predicate);
                }
            }

            bool Toward(const EntityList& targets, float distance)
            {
                if (targets.IsEmpty())
                {
                    return false;
                }
                const Entity* target = *targets.ConstGetIterator(m_Stream.RandomIndex(targets.Size()));
                const GalaxyPosition from = ISpatial::PositionOf(&m_Planet);
                Vector3 direction = from.GetVectorTo(ISpatial::PositionOf(target)).GetNormalized();
                const Galaxy* galaxy = GalaxyOf(&m_Planet);
                if (galaxy != nullptr && !galaxy->GetGalaxySetup().isOutOfPlaneMovementEnabled)
                {
                    direction = direction.PerpendicularTo(m_Up).GetNormalized();
                }
                const GameplayConstants* constants =
                    galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
                const float jumpAngle = constants != nullptr ? constants->GetJumpAngle() : 0.0f;
                direction.Transform(Matrix33::CreateRotationAxisAngle(m_Up, m_Stream.RandomFloat(-jumpAngle, jumpAngle)));
                position = from + direction * distance;
                return true;
            }

            const Entity* m_pPlayer;
            int m_PlayerIndex;
            Entity& m_Planet;
            const PlanetModules* m_pModules;
            float m_MinDistance;
            float m_MaxDistance;
            Vector3 m_Up;
            RandomStream& m_Stream = g_Core.GetDeterministicRandomStream();
        };

        bool PlaceWeaponDefense(ModulePlacementSearch& search, const PlanetModules* modules, const Entity* reference)
        {
            EntityList defenses;
            if (modules != nullptr)
            {
                PlanetModules::CollectModulesByRole(defenses, modules->GetAllModules(), PlanetModuleRoleType::WEAPONDEFENSE,
                                                    false);
            }
            bool found = false;
            for (const PlanetModuleRoleType::Enum role : GUARDED_ROLES)
            {
                if (search.NearUnguardedModule(role, defenses))
                {
                    found = true;
                    break;
                }
            }
            // Drawn whatever the guard search found, so every machine draws alike.
            const float draw = search.Stream().RandomFloat(0.0f, 1.0f);
            if (!found && draw <= WEAPON_DEFENSE_JUMP_BLOCKER_DRAW)
            {
                found = search.NearModuleOfRole(PlanetModuleRoleType::JUMPBLOCKER);
            }
            if (!found && draw <= WEAPON_DEFENSE_WEIGHTED_DRAW)
            {
                found = search.NearWeightedModule();
            }
            const IAttacker* attacker = reference != nullptr ? reference->GetIAttackerPtr() : nullptr;
            if (found)
            {
                if (attacker != nullptr)
                {
                    search.AddInPlaneOffset(search.DrawOffsetLength(attacker->GetAttackRange()));
                }
                return true;
            }
            return attacker != nullptr ? search.AroundPlanet(0.5f * attacker->GetAttackRange()) : search.BetweenRadii();
        }

        // A mine field keeps clear of what it guards by the reach of its ability.
        void AddSpaceMineOffset(ModulePlacementSearch& search, const Entity* reference)
        {
            const IAbilityContainer* container = reference != nullptr ? reference->GetIAbilityContainerPtr() : nullptr;
            const IAbilityContainerDef* slots = container != nullptr ? container->GetAbilityContainerDef() : nullptr;
            if (slots == nullptr || !slots->abilities[0].IsValid() || g_EntitySystem == nullptr)
            {
                return;
            }
            const Entity* ability = g_EntitySystem->GetEntityRefForPlayer(slots->abilities[0], search.PlayerIndex());
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            BuffLevelFloatTable range;
            if (part != nullptr && part->GetAbilityDef() != nullptr &&
                FindBuffInstantActionRange(*part->GetAbilityDef(), *g_EntitySystem, range))
            {
                search.AddInPlaneOffset(search.DrawOffsetLength(range.GetValue(0)));
            }
        }
        // The rules of the role, tried in order until one places; the last
        // rule of each row always does, but the weapon defense's.
        bool PlaceByRole(ModulePlacementSearch& search, PlanetModuleRoleType::Enum role, const PlanetModules* modules,
                         const Entity* reference, float toward)
        {
            using Role = PlanetModuleRoleType;
            switch (role)
            {
            case Role::JUMPBLOCKER:
                return search.TowardThreat(toward) || search.TowardNeighbour<IsPlanetNeutral>(toward) ||
                       search.TowardNeighbour<IsPlanetUnexplored>(toward) ||
                       search.TowardNeighbour<IsPlanetFriendly>(toward) || search.NearModuleOfRole(Role::Invalid) ||
                       search.BetweenRadii();
            case Role::FRIGATEFACTORY:
            case Role::CAPITALSHIPFACTORY:
                return search.NearModuleOfRole(role) ||
                       search.NearModuleOfRole(role == Role::FRIGATEFACTORY ? Role::CAPITALSHIPFACTORY
                                                                            : Role::FRIGATEFACTORY) ||
                       search.TowardThreat(toward) || search.TowardNeighbour<IsPlanetNeutral>(toward) ||
                       search.TowardNeighbour<IsPlanetFriendly>(toward) ||
                       search.TowardNeighbour<IsPlanetUnexplored>(toward) || search.NearModuleOfRole(Role::Invalid) ||
                       search.BetweenRadii();
            case Role::TRADEPORT:
            case Role::REFINERY:
                return search.TowardNeighbour<IsPlanetFriendly>(toward) ||
                       search.TowardNeighbour<IsPlanetUnexplored>(toward) || search.BetweenRadii();
            case Role::WEAPONDEFENSE:
                return PlaceWeaponDefense(search, modules, reference);
            case Role::SPACEMINE:
                if (search.NearModuleOfRole(Role::WEAPONDEFENSE) || search.NearModuleOfRole(Role::HANGARDEFENSE) ||
                    search.NearModuleOfRole(Role::Invalid) || search.BetweenRadii())
                {
                    AddSpaceMineOffset(search, reference);
                }
                return true;
            case Role::REPAIRPLATFORM:
                return search.NearModuleOfRole(Role::WEAPONDEFENSE) || search.NearModuleOfRole(Role::Invalid) ||
                       search.AroundPlanet(0.0f);
            default:
                return search.NearModuleOfRole(Role::WEAPONDEFENSE) || search.NearModuleOfRole(Role::REPAIRPLATFORM) ||
                       search.NearModuleOfRole(Role::Invalid) || search.AroundPlanet(0.0f);
            }
        }
    }

    GalaxyPosition BuildPlanetModulesAI::GetModulePlacementPosition(Entity& planet, const EntityDefName& moduleType)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        if (!VerifyText(settings != nullptr, u"orbitBody->GetIPlanetPtr() != 0") || settings->GetModules() == nullptr)
        {
            return GalaxyPosition();
        }
        const PlanetModules& modules = *settings->GetModules();
        const Entity* reference = PlacedModuleReference(planet, moduleType);
        const IPlanetModule* module = reference != nullptr ? reference->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        const PlanetModuleRoleType::Enum role =
            definition != nullptr ? definition->planetModuleRoleType : PlanetModuleRoleType::Invalid;
        return GetPlacementPositionForRole(IPlayerOwned::GetEntityPlayerOwner(&planet), role, planet,
                                           modules.GetMinPlacementDistance(moduleType),
                                           modules.GetMaxPlacementDistance(moduleType), reference);
    }

    bool BuildPlanetModulesAI::FindFreeModulePosition(Entity& planet, GalaxyPosition& out, RandomStream& stream,
                                                      const EntityDefName& moduleType, const GalaxyPosition& desired)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        const IOrbitBody* body = planet.GetIOrbitBodyPtr();
        if (!VerifyText(settings != nullptr, u"orbitBody->GetIPlanetPtr() != NULL") || settings->GetModules() == nullptr ||
            body == nullptr)
        {
            return false;
        }
        const PlanetModules& modules = *settings->GetModules();
        VerifyText(modules.DoesModuleNeedPos(moduleType), u"orbitBody->GetIPlanetPtr()->modules.DoesModuleNeedPos(moduleType)");
        const Entity* reference = PlacedModuleReference(planet, moduleType);
        const IPlanetModule* module = reference != nullptr ? reference->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        const float radius = definition != nullptr ? definition->placementRadius : 0.0f;
        const float spacing = module != nullptr ? module->GetPlacementDiameter() : 0.0f;
        const float area = module != nullptr ? module->GetPlacementDiameterTimesFour() : 0.0f;
        return body->FindPlacementPosition(desired, stream, radius, modules.GetMinPlacementDistance(moduleType),
                                           modules.GetMaxPlacementDistance(moduleType), spacing, area, out);
    }

    bool BuildPlanetModulesAI::FindModulePosition(Entity& planet, const EntityDefName& moduleType, GalaxyPosition& out,
                                                  RandomStream& stream)
    {
        const GalaxyPosition desired = GetModulePlacementPosition(planet, moduleType);
        return FindFreeModulePosition(planet, out, stream, moduleType, desired);
    }

    GalaxyPosition BuildPlanetModulesAI::GetPlacementPositionForRole(const Entity* player, PlanetModuleRoleType::Enum role,
                                                                     Entity& planet, float minDistance, float maxDistance,
                                                                     const Entity* reference)
    {
        ModulePlacementSearch search(player, planet, minDistance, maxDistance);
        const IPlanet* settings = planet.GetIPlanetPtr();
        PlaceByRole(search, role, settings != nullptr ? settings->GetModules() : nullptr, reference, maxDistance);
        return search.position;
    }
}
