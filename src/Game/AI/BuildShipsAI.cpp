/*
 * Decides which ships a computer player buys and requests them from its factory planets. Refresh
 * refills the priority list with needs of the moment, and Begin refills the extra list while the
 * priority list is empty. Step then works through one of them in TryBuildFrom, which requests
 * ships from the front and afterwards considers capital ship levels. The lists hold reference
 * entities of ship kinds, picked at random from the race's role groups. Those picks use Core's
 * deterministic stream, so changing the number or order of draws shifts the results of later ones.
 */
#include "Game/AI/BuildShipsAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/BuildAIListStep.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/FrigateRoleCounts.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/ArchivableDummyEntityPtrList.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/MissionType.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // Requests the ship builder refuses for money: the updater stays current and saves up.
        constexpr int SHIP_STATUS_NOT_ENOUGH_CREDITS = 4;
        // TryBuildFrom tests the closed range from the credits value to this one, so a status of 5
        // keeps the updater current as well.
        constexpr int SHIP_STATUS_NOT_ENOUGH_CRYSTAL = 6;

        // Gives a pointer into the ship's own definition, so the caller must not free it. The
        // result is null when the ship is neither a capital ship nor a frigate, or has no
        // definition.
        const ResearchPrerequisites* ShipPrerequisites(const Entity& ship)
        {
            if (const ICapitalShip* capitalShip = ship.GetICapitalShipPtr())
            {
                const ICapitalShipDefinition* def = capitalShip->GetCapitalShipDef();
                return def != nullptr ? &def->prerequisites : nullptr;
            }
            const IFrigate* frigate = ship.GetIFrigatePtr();
            const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
            return def != nullptr ? &def->prerequisites : nullptr;
        }

        // A null ship, or one without a frigate part or definition, lists no role. Callers can
        // therefore pass the result of PickRandomShipOfRole straight in, although it may be null.
        bool ShipListsRole(const Entity* ship, FrigateRoleType::Enum role)
        {
            const IFrigate* frigate = ship != nullptr ? ship->GetIFrigatePtr() : nullptr;
            const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
            return def != nullptr && def->HasRole(role);
        }

        // The lists store what this returns, and TryRequestShip later takes the definition name
        // back out of it. The result can be null, so callers test it before storing or using it.
        Entity* ShipsRefFor(const EntityDefName& name, int playerIndex)
        {
            return g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(name, playerIndex) : nullptr;
        }

        // The counter table: for each enemy fleet role, the frigate roles
        // that beat it, in the order they are drawn.
        FixedArray<BuildShipsAI::CounterRoles, FleetInfoRole::EnumSize> MakeShipCounterTable()
        {
            using R = FrigateRoleType;
            FixedArray<BuildShipsAI::CounterRoles, FleetInfoRole::EnumSize> table;
            // Roles are added in the order written, a repeated one included. PickShipForAttack
            // walks them in that order and may draw from the random stream at each, so reordering
            // a row changes later picks.
            const auto set = [&table](FleetInfoRole::Enum enemy, std::initializer_list<FrigateRoleType::Enum> roles) {
                for (const FrigateRoleType::Enum role : roles)
                {
                    table[enemy].Add(role);
                }
            };
            set(FleetInfoRole::Light, {R::Lrm, R::Heavy, R::Light});
            set(FleetInfoRole::Lrm, {R::Carrier, R::Lrm, R::Heavy});
            set(FleetInfoRole::AntiFighter, {R::Light, R::Lrm, R::Heavy});
            set(FleetInfoRole::Carrier, {R::Carrier, R::Heavy});
            set(FleetInfoRole::FighterSquad, {R::AntiFighter, R::Carrier, R::Carrier});
            set(FleetInfoRole::BomberSquad, {R::AntiFighter});
            set(FleetInfoRole::Support, {R::Light, R::Heavy});
            set(FleetInfoRole::Heavy, {R::Carrier, R::Heavy});
            set(FleetInfoRole::Siege, {R::Light, R::Heavy});
            set(FleetInfoRole::CapitalShip, {R::Heavy, R::Carrier});
            set(FleetInfoRole::Mine, {R::AntiMine});
            set(FleetInfoRole::Turret, {R::Lrm, R::Carrier, R::AntiModule});
            set(FleetInfoRole::StarBase, {R::AntiModule});
            set(FleetInfoRole::Structure, {R::Lrm, R::Carrier, R::AntiModule});
            return table;
        }
    }

    // The returned reference points into a table that lives until the program ends. The role must
    // be below EnumSize, which the loop in PickShipForAttack ensures.
    const BuildShipsAI::CounterRoles& BuildShipsAI::GetCounterRoles(FleetInfoRole::Enum enemyRole)
    {
        // Built on first use: a run that never plans a fleet builds nothing.
        static const FixedArray<CounterRoles, FleetInfoRole::EnumSize> table = MakeShipCounterTable();
        return table[enemyRole];
    }

    // Shared by Read and Write, so the names and the order of the fields cannot drift apart
    // between saving and loading. A field added here belongs in GetCheckSum too if it affects the
    // simulation.
    template <class IO>
    void BuildShipsAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        TransferDummyEntityPtrList(io, u"priorityBuildList", m_PriorityBuildList);
        TransferDummyEntityPtrList(io, u"extraBuildList", m_ExtraBuildList);
    }

    void BuildShipsAI::Read(Archive& archive)
    {
        // Both lists are emptied first, so no ship held before the load can remain among the
        // loaded ones.
        m_PriorityBuildList.Clear();
        m_ExtraBuildList.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildShipsAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Covers the same three fields that Transfer saves, with the skip flag counted as 0 or 1.
    uint32_t BuildShipsAI::GetCheckSum() const
    {
        return (m_StateSkipped ? 1u : 0u) + CalculateEntityListCheckSum(m_PriorityBuildList) +
               CalculateEntityListCheckSum(m_ExtraBuildList);
    }

    // The extra list counts only while the priority list is empty. The ship stays in its list, and
    // null means both lists are empty.
    Entity* BuildShipsAI::GetNextShipToBuild() const
    {
        if (!m_PriorityBuildList.IsEmpty())
        {
            return *m_PriorityBuildList.begin();
        }
        return m_ExtraBuildList.IsEmpty() ? nullptr : *m_ExtraBuildList.begin();
    }

    float BuildShipsAI::GetShipSupplyCost(const Entity& ship) { return PlayerEconomy::GetSupplyCost(&ship); }

    // Maximum supply less what frigates and capital ships use: 100 with 60 and 30 used gives 10.
    // The result is not clamped, so use above the maximum gives a negative amount, and
    // AddShipsForAttackMission then picks nothing.
    float BuildShipsAI::GetFreeSupply() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return 0.0f;
        }
        const PlayerEconomyShipSlots slots = player->GetShipSlotRecord();
        return slots.maxSupplySlots - (slots.supplySlotsUsedByFrigates + slots.supplySlotsUsedByCapitalShips);
    }

    // An upper limit on how much of a role an attack fleet should hold. AntiMine and AntiModule
    // are limited to 5 and 10 times the supply cost of a ship picked from the role: an AntiMine
    // ship costing 6 gives a limit of 30. Other roles, and a role without a ship, get FLT_MAX,
    // which works as no limit.
    float BuildShipsAI::GetWantedRoleSupply(FrigateRoleType::Enum role) const
    {
        float factor = 0.0f;
        if (role == FrigateRoleType::AntiMine)
        {
            factor = 5.0f;
        }
        else if (role == FrigateRoleType::AntiModule)
        {
            factor = 10.0f;
        }
        // The factor is tested first so that roles without a limit make no random draw here.
        const Entity* ship = factor > 0.0f ? PickRandomShipOfRole(role, nullptr) : nullptr;
        return ship != nullptr ? factor * GetShipSupplyCost(*ship) : FLT_MAX;
    }

    // Looks at the front ship alone, because TryBuildFrom starts there. An empty list gives null,
    // the same answer as a front ship with nothing missing.
    Entity* BuildShipsAI::GetUnmetResearchOfNextShip(bool priority) const
    {
        const EntityList& list = ListOf(priority);
        return list.IsEmpty() ? nullptr : GetMissingResearch(ShipPrerequisites(**list.begin()));
    }

    // The comparison is strict, so a ship that costs exactly the free supply still fits. An empty
    // list exceeds nothing.
    bool BuildShipsAI::NextShipExceedsFreeSupply(bool priority) const
    {
        const EntityList& list = ListOf(priority);
        return !list.IsEmpty() && GetShipSupplyCost(**list.begin()) > GetFreeSupply();
    }

    bool BuildShipsAI::IsShipResearchReachable(const Entity& ship) const
    {
        return IsResearchReachable(ShipPrerequisites(ship));
    }

    // The mission must be an attack mission; null or another kind fails the verify and makes the
    // ship unusable. The mission's own needs for anti-module and anti-mine ships are passed on to
    // the combat ship test, so the same ship can suit one mission and not another.
    bool BuildShipsAI::IsUsableForAttackMission(const Entity* mission, const Entity& ship) const
    {
        const IMissionAttackPlanet* attack = mission != nullptr ? mission->GetIMissionAttackPlanetPtr() : nullptr;
        if (!VerifyText(attack != nullptr, u"attackMission->GetIMissionAttackPlanetPtr() != 0"))
        {
            return false;
        }
        return PlayerAttackAI::IsCombatShip(ship, false, false, attack->NeedsAntiModule(), attack->NeedsAntiMine()) &&
               IsShipResearchReachable(ship);
    }

    // Collects the role's ships first and then draws one of them. With a mission, ships unusable
    // for it are left out before the draw; with null, the whole group takes part, whether or not
    // its research can be reached. AppendShipsOfRole tests the research itself for that reason.
    Entity* BuildShipsAI::PickRandomShipOfRole(FrigateRoleType::Enum role, const Entity* mission) const
    {
        const IPlayer* player = GetPlayer();
        const IPlayerDef* race = GetRace();
        // The player pointer is used below without a test of its own, so this relies on GetRace
        // giving null when there is no player.
        if (race == nullptr || role < 0 || role >= FrigateRoleType::EnumSize)
        {
            return nullptr;
        }
        EntityList collected;
        for (const EntityDefName& name : race->entities.frigateInfo.roleGroups[role])
        {
            Entity* ship = ShipsRefFor(name, player->GetPlayerIndex());
            if (ship != nullptr && (mission == nullptr || IsUsableForAttackMission(mission, *ship)))
            {
                collected.PushBack(ship);
            }
        }
        // Returning here keeps RandomIndex from being asked for an index into an empty list, and
        // means that a role without ships makes no draw.
        if (collected.IsEmpty())
        {
            return nullptr;
        }
        return *collected.GetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(collected.Size()));
    }

    // The count is a number of attempts, not of ships. A pick whose research is out of reach uses
    // up its attempt, so fewer ships may be added, and the same kind can be added several times.
    // Zero or a negative count adds nothing, which is why the counting methods may return a plain
    // wanted-minus-owned difference.
    void BuildShipsAI::AppendShipsOfRole(int count, FrigateRoleType::Enum role, EntityList& list) const
    {
        for (int i = 0; i < count; ++i)
        {
            Entity* ship = PickRandomShipOfRole(role, nullptr);
            if (ship != nullptr && IsShipResearchReachable(*ship))
            {
                list.PushBack(ship);
            }
        }
    }

    // Draws from the first page of capital ships without testing research. A pick whose research
    // is missing still goes to the front of the priority list, where TryBuildFrom holds back all
    // requests from that list until the research is there.
    Entity* BuildShipsAI::PickRandomCapitalShip() const
    {
        const IPlayer* player = GetPlayer();
        const IPlayerDef* race = GetRace();
        if (race == nullptr)
        {
            return nullptr;
        }
        const PlayerDefEntities::Group& names = race->entities.capitalShipInfo.page[0];
        if (names.IsEmpty())
        {
            return nullptr;
        }
        const int index = g_Core.GetDeterministicRandomStream().RandomIndex(names.Size());
        return ShipsRefFor(names[index], player->GetPlayerIndex());
    }

    int BuildShipsAI::CountMissions(int missionType) const
    {
        const IPlayer* player = GetPlayer();
        return player != nullptr ? player->GetMissionManagement().CountMissions(MissionType::Enum(missionType)) : 0;
    }

    int BuildShipsAI::CountOwnedWithRole(FrigateRoleType::Enum role) const
    {
        const IPlayer* player = GetPlayer();
        return player != nullptr ? player->GetOwnedFrigateRoleCounts().Get(role) : 0;
    }

    // Ships on order count like owned ones; otherwise a later refresh would ask again for a ship
    // that is already being built. With 3 wanted, 1 owned and 1 requested, a counting method asks
    // for 1 more.
    int BuildShipsAI::Have(FrigateRoleType::Enum role) const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return 0;
        }
        return CountOwnedWithRole(role) + player->CountFrigateRequestsWithRole(role);
    }

    // The first capital ship is wanted whatever the slots and supply are. After that, one is
    // wanted when none is on order, a slot is free, the supply share of capital ships is low and
    // the owned ones have gained enough levels.
    bool BuildShipsAI::ShouldBuildCapitalShip() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const EntityList& owned = player->GetOwnedCapitalShips();
        const int queued = player->CountCapitalShipRequests();
        if (owned.Size() + queued < 1)
        {
            return true;
        }
        if (queued >= 1)
        {
            return false;
        }
        const PlayerEconomyShipSlots slots = player->GetShipSlotRecord();
        if (!(float(slots.maxCapitalShipSlots) - float(slots.usedCapitalShipSlots) > 0.0f) ||
            !GetBuildAI()->IsCapitalShipSupplyShareLow())
        {
            return false;
        }
        // The owned list cannot be empty here, where all_of would be true for no ships: none owned
        // and none on order returned true above, and one on order returned false. A single ship
        // below level 2 is enough to hold back the next one.
        return std::all_of(owned.begin(), owned.end(), [](const Entity* ship) {
            const ICapitalShip* capitalShip = ship->GetICapitalShipPtr();
            return capitalShip != nullptr && capitalShip->GetExperienceLevel() >= 2;
        });
    }

    // The extra list wants one scout for each attack mission that needs one. The priority list
    // wants one for each explore mission, and one for each capture mission if the picked capturer
    // also lists the scout role. The result is negative when there are more scouts than work.
    int BuildShipsAI::GetScoutCount(bool priority) const
    {
        if (!priority)
        {
            const IPlayer* player = GetPlayer();
            int wanted = 0;
            if (player != nullptr)
            {
                for (const Entity* mission : player->GetMissionManagement().GetMissions())
                {
                    const IMissionAttackPlanet* attack = mission->GetIMissionAttackPlanetPtr();
                    wanted += mission->GetIMissionPtr()->GetMissionType() == MissionType::AttackPlanet &&
                                      attack != nullptr && attack->NeedsScout()
                                  ? 1
                                  : 0;
                }
            }
            return wanted - Have(FrigateRoleType::Scout);
        }
        int wanted = CountMissions(MissionType::Explore);
        // The pick is made before the missions are counted, so it takes its draw even when there
        // is nothing to capture.
        if (ShipListsRole(PickRandomShipOfRole(FrigateRoleType::ResourceCapturer, nullptr), FrigateRoleType::Scout))
        {
            wanted += CountMissions(MissionType::CaptureResources);
        }
        return wanted - Have(FrigateRoleType::Scout);
    }

    // For the priority list the target is 1 below four planets and 2 from four on, plus 1 while a
    // capture mission exists and the picked capturer is also a colony ship. Owned and requested
    // colony ships are then taken off, so the result may be negative.
    int BuildShipsAI::GetColonyShipCount(bool priority) const
    {
        const IPlayer* player = GetPlayer();
        const int planets = player != nullptr ? player->GetOwnedPlanets().Size() : 0;
        int wanted = 0;
        if (priority)
        {
            wanted = planets < 4 ? 1 : 2;
            // The pick stands before the mission count on purpose of order: swapping the two
            // operands would skip its random draw when no capture mission exists, and so change
            // the picks that follow.
            if (ShipListsRole(PickRandomShipOfRole(FrigateRoleType::ResourceCapturer, nullptr),
                              FrigateRoleType::Colony) &&
                CountMissions(MissionType::CaptureResources) > 0)
            {
                ++wanted;
            }
        }
        else
        {
            // The square root is cut to a whole number and capped: no planets give 0, one to three
            // give 1, four or more give 2.
            wanted = std::min(2, int(std::sqrt(float(planets))));
        }
        return wanted - Have(FrigateRoleType::Colony);
    }

    int BuildShipsAI::GetSiegeShipCount() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return 0;
        }
        const EntityList& missions = player->GetMissionManagement().GetMissions();
        // An attack counts once its roster is complete or it has been launched, and only against a
        // planet target that is an enemy. Siege ships are thus not ordered for an attack that is
        // still gathering its fleet.
        const bool isAttacking = std::any_of(missions.begin(), missions.end(), [](const Entity* mission) {
            const IMissionAttackPlanet* attack = mission->GetIMissionAttackPlanetPtr();
            return attack != nullptr &&
                   (attack->GetAttackType() == AIAttackType::AttackPlanet ||
                    attack->GetAttackType() == AIAttackType::AllyRequestAttackPlanet) &&
                   attack->IsTargetEnemy() && (attack->IsRosterComplete() || attack->IsLaunched());
        });
        if (!isAttacking)
        {
            // Zero or negative, so AppendShipsOfRole adds nothing.
            return 0 - Have(FrigateRoleType::Siege);
        }
        const int planets = player->GetOwnedPlanets().Size();
        // Grows with the square root of the planets, rounded down: 9 planets want 3 siege ships, 8
        // want 2. Zero planets need their own case, since the root would give 0 and no siege ship
        // would be wanted.
        const int wanted = planets == 0 ? 1 : int(std::sqrt(float(planets)));
        return wanted - Have(FrigateRoleType::Siege);
    }

    int BuildShipsAI::GetSupportShipCount() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return 0;
        }
        const int support = CountOwnedWithRole(FrigateRoleType::Support);
        if (support == 0)
        {
            return 0;
        }
        // One support ship for five combat ships, in whole numbers: 17 combat frigates and 3
        // capital ships give 4, so with 1 support ship owned the result is 3. The lower bound of 0
        // covers a surplus.
        return std::max(0, (CountCombatFrigates(player->GetOwnedFrigates()) + player->GetOwnedCapitalShips().Size()) / 5 - support);
    }

    // Asks for at most one ship at a time, and for none without a star base mission. The priority
    // list aims at one star base per three planets, the extra list at one per planet.
    int BuildShipsAI::GetStarBaseConstructorCount(bool priority) const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr || CountMissions(MissionType::BuildStarBase) == 0)
        {
            return 0;
        }
        const int have = Have(FrigateRoleType::StarBaseConstructor);
        const int starBases = player->GetOwnedStarBases().Size();
        const int planets = player->GetOwnedPlanets().Size();
        if (priority)
        {
            // With 7 planets the limit is 2, so a player with one star base still gets a
            // constructor and one with two does not. The minimum of 1 lets a player with fewer
            // than three planets have a first star base.
            return have == 0 && starBases < std::max(1, planets / 3) ? 1 : 0;
        }
        return have + starBases < planets ? 1 : 0;
    }

    // One mine layer, owned or on order, is enough for any number of mine missions.
    int BuildShipsAI::GetMineLayerCount() const
    {
        return CountMissions(MissionType::BuildMines) > 0 && Have(FrigateRoleType::MineLayer) == 0 ? 1 : 0;
    }

    // Envoys need the finished envoy research, at least one friendly player, a foster target and
    // three or more normal players in the game. The number wanted then rises with the expansion
    // gates reached.
    int BuildShipsAI::GetEnvoyCount() const
    {
        IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (player == nullptr || players == nullptr || !GetBuildAI()->GetResearchAI().IsEnvoyResearchComplete())
        {
            return 0;
        }
        const PlayerDiplomacyAI& diplomacy = player->GetDiplomacyAI();
        const int fosterTarget = diplomacy.GetFosterTargetIndex();
        if (diplomacy.CountFriendlyPlayers() < 1 || fosterTarget == -1 || players->GetNumNormalPlayersInGame() < 3)
        {
            return 0;
        }
        int wanted = 0;
        // The highest gate comes first because the loop stops at the first one reached; starting
        // with 20 would leave a player who has passed all three at 2 envoys. The gates give 8, 5
        // and 2, less those owned or on order: at the 50 gate with 3 envoys, 2 more are wanted.
        for (const int minutes : {80, 50, 20})
        {
            if (player->HasReachedExpansionGate(4, float(minutes)))
            {
                wanted = minutes / 10 - Have(FrigateRoleType::Envoy);
                break;
            }
        }
        const IPlayer* target = PlayerOf(players->GetNormalPlayer(fosterTarget));
        // No more envoys are ordered at once than the target owns planets, and none without a
        // target. A negative difference passes through and adds nothing.
        return std::min(wanted, target != nullptr ? target->GetOwnedPlanets().Size() : 0);
    }

    // In the priority list this order is the order of purchase, because TryBuildFrom works from
    // the front; the extra list is shuffled afterwards. The counting methods make draws of their
    // own, so moving a line also changes which ships are picked.
    void BuildShipsAI::AppendRoleShips(bool priority, EntityList& list) const
    {
        AppendShipsOfRole(GetScoutCount(priority), FrigateRoleType::Scout, list);
        AppendShipsOfRole(GetColonyShipCount(priority), FrigateRoleType::Colony, list);
        AppendShipsOfRole(GetSiegeShipCount(), FrigateRoleType::Siege, list);
        if (!priority)
        {
            AppendShipsOfRole(GetSupportShipCount(), FrigateRoleType::Support, list);
        }
        AppendShipsOfRole(GetStarBaseConstructorCount(priority), FrigateRoleType::StarBaseConstructor, list);
        AppendShipsOfRole(GetMineLayerCount(), FrigateRoleType::MineLayer, list);
        AppendShipsOfRole(GetEnvoyCount(), FrigateRoleType::Envoy, list);
    }

    void BuildShipsAI::Refresh()
    {
        // Remembered before the list is cleared, for the comparison at the end; the pointer is
        // compared and not followed.
        const Entity* first = m_PriorityBuildList.IsEmpty() ? nullptr : *m_PriorityBuildList.begin();
        m_PriorityBuildList.Clear();
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return;
        }
        // Goes in ahead of the role ships, so a wanted capital ship is the first to be bought and
        // the one whose research and supply are checked.
        if (ShouldBuildCapitalShip())
        {
            if (Entity* capitalShip = PickRandomCapitalShip())
            {
                m_PriorityBuildList.PushBack(capitalShip);
            }
        }
        AppendRoleShips(true, m_PriorityBuildList);
        const PlayerEconomyShipSlots slots = player->GetShipSlotRecord();
        // Fleet ships join the priority list only below three quarters of the supply: with a
        // maximum of 200, at 149 used they are added and at 150 they are not. The role ships above
        // do not depend on this limit.
        if (slots.supplySlotsUsedByFrigates + slots.supplySlotsUsedByCapitalShips < 0.75f * slots.maxSupplySlots)
        {
            AddFleetShipsForAttack(m_PriorityBuildList);
        }
        // The skip is lifted only when another ship has moved to the front. While the front is
        // unchanged, the updater stays skipped, as the same ship would probably meet the same
        // obstacle.
        if ((m_PriorityBuildList.IsEmpty() ? nullptr : *m_PriorityBuildList.begin()) != first)
        {
            m_StateSkipped = false;
        }
    }

    // With priority ships waiting, the extra list keeps whatever it held before.
    void BuildShipsAI::Begin()
    {
        if (m_PriorityBuildList.IsEmpty())
        {
            RebuildExtraList();
        }
    }

    void BuildShipsAI::RebuildExtraList()
    {
        m_ExtraBuildList.Clear();
        // AddFleetShipsForAttack uses the player without a test, so both of its callers have to
        // return early when there is none.
        if (GetPlayer() == nullptr)
        {
            return;
        }
        AppendRoleShips(false, m_ExtraBuildList);
        AddFleetShipsForAttack(m_ExtraBuildList);
        // Mixes role ships and fleet ships; unshuffled, the role ships would be bought first each
        // time.
        EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), m_ExtraBuildList);
    }

    // Serves a single mission: the first attack mission in the list that has no roster yet.
    // Without one, nothing is added.
    void BuildShipsAI::AddFleetShipsForAttack(EntityList& list) const
    {
        const IPlayer* player = GetPlayer();
        const EntityList& missions = player->GetMissionManagement().GetMissions();
        const auto assembling = std::find_if(missions.begin(), missions.end(), [](const Entity* mission) {
            const IMission* part = mission->GetIMissionPtr();
            return part->GetMissionType() == MissionType::AttackPlanet && !part->HasRoster();
        });
        EntityList picked;
        if (assembling != missions.end())
        {
            AddShipsForAttackMission(**assembling, picked);
        }
        // Shuffled before the cut below, so the ships kept are a random part of the picks and not
        // simply the earliest.
        EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), picked);
        int count = player->GetStyleValue(PlayerAIStyleEntry::BuildShip);
        // The player's style value limits the ships added: 12 picks and a value of 4 add 4. Zero
        // or less adds none.
        for (auto ship = picked.begin(); ship != picked.end() && count-- > 0; ++ship)
        {
            list.PushBack(*ship);
        }
    }

    // Plays through the growth of a fleet: each round compares it with the last detected enemy
    // fleet and adds one fitting ship, until the fleet is strong enough, no ship can be found, the
    // supply is used up or the pick limit is reached. Nothing is requested here; the picks go to
    // the caller.
    void BuildShipsAI::AddShipsForAttackMission(const Entity& mission, EntityList& out) const
    {
        const IMission* attack = mission.GetIMissionPtr();
        const Entity* target = attack->GetTarget();
        const IOrbitBody* body = target != nullptr ? target->GetIOrbitBodyPtr() : nullptr;
        const PlayerOrbitBodyInfo* knowledge =
            body != nullptr ? body->GetConstPlayerOrbitBodyInfo(attack->GetPlayerOwnerIndex()) : nullptr;
        // A body the player has no record of is treated as holding a default, unfilled fleet.
        const FleetInfo enemy = knowledge != nullptr ? knowledge->GetLastDetectedFleetInfoOfEnemyEntities() : FleetInfo();
        FleetInfo fleet;
        fleet.AddEntities(attack->GetRoster(), GetOwner());
        const float freeSupply = GetFreeSupply();
        float pickedSupply = 0.0f;
        // The supply is tested before a pick, so the last one may go over: with 20 free and ships
        // costing 8, the rounds start at 0, 8 and 16 and three ships are picked, 24 in all.
        for (int picks = 0; picks < MAX_ATTACK_PICKS && pickedSupply <= freeSupply; ++picks)
        {
            const float timeToWin = enemy.GetTimeToDestroy(fleet);
            const float timeToLose = fleet.GetTimeToDestroy(enemy);
            // The zero test must come first, as it protects the division. The ratio has to exceed
            // 1.5: surviving 300 against 200 needed to win is exactly 1.5 and not yet strong,
            // while 320 is.
            const bool isStrong = timeToWin <= 0.0f || timeToLose / timeToWin > 1.5f;
            // Winning the fight is not enough; the fleet must also be able to destroy the
            // non-combat targets within 300.
            if (isStrong && enemy.GetTimeToDestroyNonCombat(fleet) <= 300.0f)
            {
                return;
            }
            Entity* ship = PickShipForAttack(fleet, enemy, mission);
            if (ship == nullptr)
            {
                return;
            }
            // Added to the local fleet so that the next round already counts this ship, both in
            // the time comparison and in the roles still lacking.
            fleet.AddEntity(ship, GalaxyOf(GetOwner()), false, GetOwner(), true);
            pickedSupply += GetShipSupplyCost(*ship);
            out.PushBack(ship);
        }
    }

    // Gathers a candidate for each pairing of enemy role and counter role where the fleet falls
    // short, then draws one. A counter that answers several enemy roles can enter several times
    // and so has a better chance of being drawn.
    Entity* BuildShipsAI::PickShipForAttack(const FleetInfo& fleet, const FleetInfo& enemy, const Entity& mission) const
    {
        EntityList candidates;
        for (int enemyRole = 0; enemyRole < FleetInfoRole::EnumSize; ++enemyRole)
        {
            for (const FrigateRoleType::Enum counter : GetCounterRoles(FleetInfoRole::Enum(enemyRole)))
            {
                const float have = fleet.GetFrigateRoleValue(counter);
                // A counter is lacking while the fleet holds less of it than both its limit and
                // the enemy role's value: against 30 Light, a fleet with 10 Lrm still wants more.
                // GetWantedRoleSupply can make a random draw, so it must keep its place as the
                // first operand.
                if (have < GetWantedRoleSupply(counter) &&
                    enemy.GetRoleValue(FleetInfoRole::Enum(enemyRole)) - have > 0.0f)
                {
                    if (Entity* ship = PickRandomShipOfRole(counter, &mission))
                    {
                        candidates.PushBack(ship);
                    }
                }
            }
        }
        // Reached when no counter is lacking or no counter ship is usable. The fleet may still be
        // too weak then, so any frigate of the race that suits the mission will do.
        if (candidates.IsEmpty())
        {
            const IPlayer* player = GetPlayer();
            const IPlayerDef* race = GetRace();
            // Without a race the loop runs over an empty temporary list, so the player pointer is
            // not touched.
            for (const EntityDefName& name : race != nullptr ? race->entities.frigateInfo.allNames
                                                             : PlayerDefEntities::NameList())
            {
                Entity* ship = ShipsRefFor(name, player->GetPlayerIndex());
                if (ship != nullptr && IsUsableForAttackMission(&mission, *ship))
                {
                    candidates.PushBack(ship);
                }
            }
        }
        if (candidates.IsEmpty())
        {
            return nullptr;
        }
        return *candidates.GetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(candidates.Size()));
    }

    bool BuildShipsAI::Step()
    {
        return StepPriorityThenExtra(GetBuildAI(), m_PriorityBuildList, m_ExtraBuildList,
                                     [this](EntityList& list, bool priority) { return TryBuildFrom(list, priority); });
    }

    // False means that a request was refused for money and the updater should stay current to save
    // up; true hands over. Ships leave the list when they are requested or when no planet can
    // build them. Any other refusal ends the pass with the ship still in front.
    bool BuildShipsAI::TryBuildFrom(EntityList& list, bool priority)
    {
        bool result = true;
        // Missing research or supply for the front ship stops the whole list, even if later ships
        // could be built. The list is kept and the result stays true, so other updaters get their
        // turn.
        if (GetUnmetResearchOfNextShip(priority) == nullptr && !NextShipExceedsFreeSupply(priority))
        {
            for (auto ship = list.begin(); ship != list.end();)
            {
                // Drawn anew for each ship, so several requests in one pass can go to different
                // planets.
                Entity* factory = GetRandomFactoryPlanet((*ship)->GetICapitalShipPtr() != nullptr);
                if (factory == nullptr)
                {
                    // A ship without a matching factory is dropped, as it would otherwise block
                    // the ships behind it. Erase gives the next position, so the loop must not
                    // advance by itself.
                    ship = list.Erase(ship);
                    continue;
                }
                const int status = TryRequestShip(*factory, **ship);
                if (status == 0)
                {
                    ship = list.Erase(ship);
                    continue;
                }
                // A status of 5 gives false and the updater waits; the -1 of a missing builder
                // lies outside the range and gives true.
                result = !(status >= SHIP_STATUS_NOT_ENOUGH_CREDITS && status <= SHIP_STATUS_NOT_ENOUGH_CRYSTAL);
                break;
            }
            if (list.IsEmpty())
            {
                result = true;
            }
        }
        // Runs after the ship requests, which therefore have first call on the credits, and also
        // when no ship could be requested.
        BuyCapitalShipLevels();
        return result;
    }

    // Collects planets, not factories, so a planet with several matching factories enters the draw
    // once. Null, without a draw, means that no owned planet has one. The player must exist.
    Entity* BuildShipsAI::GetRandomFactoryPlanet(bool isCapitalShip) const
    {
        const IPlayer* player = GetPlayer();
        EntityList factories;
        for (Entity* planet : player->GetOwnedPlanets())
        {
            const IPlanet* settings = planet->GetIPlanetPtr();
            const PlanetModules* modules = settings != nullptr ? settings->GetModules() : nullptr;
            if (modules == nullptr)
            {
                continue;
            }
            EntityList found;
            PlanetModules::CollectModulesByRole(found, modules->GetAllModules(),
                                                isCapitalShip ? PlanetModuleRoleType::CAPITALSHIPFACTORY
                                                              : PlanetModuleRoleType::FRIGATEFACTORY,
                                                !isCapitalShip);
            if (!found.IsEmpty())
            {
                factories.PushBack(planet);
            }
        }
        if (factories.IsEmpty())
        {
            return nullptr;
        }
        return *factories.GetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(factories.Size()));
    }

    // Gives 0 when the ship was requested, -1 when the planet cannot build ships or there is no
    // player, and otherwise the builder's reason for refusing, which TryBuildFrom interprets.
    int BuildShipsAI::TryRequestShip(Entity& factory, const Entity& ship)
    {
        IShipBuilder* builder = factory.GetIShipBuilderPtr();
        const IPlayer* player = GetPlayer();
        if (builder == nullptr || player == nullptr)
        {
            return -1;
        }
        const bool isCapitalShip = ship.GetICapitalShipPtr() != nullptr;
        const EntityDefName& name = ship.GetDef()->name;
        // Exactly one of the two names is filled in, and the builder's price and status calls take
        // both.
        const EntityDefName capitalShipName = isCapitalShip ? name : EntityDefName();
        const EntityDefName frigateName = isCapitalShip ? EntityDefName() : name;
        const int playerIndex = player->GetPlayerIndex();
        const Price price =
            builder->GetShipPrice(playerIndex, capitalShipName, frigateName, false, UISimulationContext::Simulation);
        BuildAI& buildAI = *GetBuildAI();
        // Trading comes before the status test, so the builder judges the resources as they are
        // afterwards. The trades are not undone if the request is still refused.
        buildAI.BuyMissingResource(Resource::Metal, price);
        buildAI.BuyMissingResource(Resource::Crystal, price);
        buildAI.SellResourcesForCredits(price);
        const int status = builder->GetCanRequestShipStatus(playerIndex, capitalShipName, frigateName);
        if (status == 0)
        {
            // Read again after the trades and before the request goes in; its credits alone enter
            // the spending record.
            const Price paid =
                builder->GetShipPrice(playerIndex, capitalShipName, frigateName, false, UISimulationContext::Simulation);
            if (isCapitalShip)
            {
                builder->RequestCapitalShip(name, playerIndex, playerIndex);
            }
            else
            {
                builder->RequestFrigate(name, playerIndex, playerIndex);
            }
            buildAI.AddSpending(isCapitalShip ? BuildSpendingType::CapitalShip : BuildSpendingType::Frigate,
                                paid.m_Credits);
        }
        return status;
    }

    // Queues at most one level per ship in a pass and passes over ships that already have a
    // purchased level waiting. The caller must ensure that there is a player.
    void BuildShipsAI::BuyCapitalShipLevels() const
    {
        IPlayer* player = GetPlayer();
        // A copy of the list, so the loop does not depend on the player's own list staying
        // unchanged while levels are queued.
        const EntityList owned = player->GetOwnedCapitalShips();
        for (Entity* ship : owned)
        {
            ICapitalShip* capitalShip = ship->GetICapitalShipPtr();
            if (capitalShip == nullptr || capitalShip->GetQueuedPurchasedLevels(UISimulationContext::Simulation) > 0 ||
                !capitalShip->CanQueueLevelPurchase(false, UISimulationContext::Simulation))
            {
                continue;
            }
            const int level = capitalShip->GetExperienceLevel();
            // The reserve demanded grows with the level: at level 2 and a price of 1000, the
            // player needs more than 3000 credits. Credits are read again for each ship, so
            // earlier purchases that have been paid count against later ones.
            if (player->GetResourceAmount(Resource::Credits) >
                float(level + 1) * capitalShip->GetLevelPurchasePrice(level))
            {
                capitalShip->QueueLevelPurchase(true, player->GetPlayerIndex());
            }
        }
    }
}
