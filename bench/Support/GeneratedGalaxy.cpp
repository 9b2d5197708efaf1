/*
 * Builds a large galaxy for benchmarks and measures its ticks. The GeneratedGalaxy constructor
 * seeds the random streams, adds unit records, writes the ring map, starts the galaxy up and fills
 * it with units, so it is ready to tick when it returns. StepClock is told of each step's start
 * and charges the stretch up to the next one to that step; its Tick wraps one galaxy update.
 * CountingReports swallows the reports a set-up is known to make, once each, and counts the rest
 * by kind. The print methods give the figures and end state for comparison.
 */
#include "Support/GeneratedGalaxy.h"

#include "Support/AllocationCount.h"
#include "Support/SmokeRun.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/EmpireWindowNode.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Support/MissionRecords.h"
#include "Support/RingGalaxyScenario.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include <sys/resource.h>

namespace Kvar::Bench
{
    namespace
    {
        constexpr int GENERATED_CHAINS = 3;
        // Planets a chain; with the chains' 14 linked planets a star keeps one without a lane.
        constexpr int GENERATED_CHAIN_LENGTHS[GENERATED_CHAINS] = {5, 5, 4};

        // A player's share of each pool's capacity.
        constexpr int CAPITAL_SHIPS_EACH = 16;
        constexpr int FRIGATES_EACH = 375;
        // Part of FRIGATES_EACH, not beside it: Fill makes the first 300 of the 375 carriers and
        // the other 75 armed frigates.
        constexpr int CARRIERS_EACH = 300;
        // Also the squad record's limit, so a squad is full once Fill has manned it.
        constexpr int FIGHTERS_A_SQUAD = 5;
        constexpr int MINES_EACH = 1050;
        // The buff pool holds 10,000; abilities cast in the run take some.
        constexpr int LASTING_BUFFS = 9500;
        constexpr int ABILITY_SLOTS = 5;
        // An owner's most weapons.
        constexpr int WEAPONS_EACH = 3;
        const char16_t* const GENERATED_ABILITIES[ABILITY_SLOTS] = {u"AbilityA", u"AbilityB", u"AbilityC",
                                                                    u"AbilityD", u"AbilityE"};
        constexpr const char16_t* GALAXY_TRAVEL = u"ResearchGalaxyTravel";
        constexpr const char16_t* POOL_FALLBACK_NOTICE = u"*** Pool's Allocated Space has been used up.";

        // Engines that turn a ship round in a few seconds.
        void GiveEngines(IShipPhysicsDefinition& engines, float speed)
        {
            // A tenth of the speed as acceleration takes ten units of time to reach the top: 500
            // gives 50.
            engines.maxSpeedLinear = speed;
            engines.maxAccelerationLinear = speed / 10.0f;
            engines.maxDecelerationLinear = speed / 10.0f;
            engines.maxAccelerationAngular = 2.0f;
            engines.maxDecelerationAngular = 2.0f;
        }

        void GiveGuns(IWeaponOwnerDefinition& weapons, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                weapons.m_weaponDefs.Add(Test::Gun(40.0f));
            }
            // A bank without a target count takes no target.
            weapons.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
        }

        template <int N>
        void GiveMesh(IChangeMeshDef<N>& meshes)
        {
            // One mesh with no criterion. The name has to match the HullArmed mesh that
            // AddUnitRecords adds.
            MeshNameInfo<N>& mesh = meshes.meshNameInfos.AddEmpty();
            mesh.meshName = u"HullArmed";
            mesh.criteriaType = MeshLevelSourceType::None;
        }

        // A ring of places round the well's planet.
        void PlaceAround(Entity& entity, Entity& well, float radius, int index)
        {
            // Neighbouring indices are 0.01 radians apart, 20 units at a radius of 2,000. About
            // 628 indices fill a turn, so index 629 comes to stand close to index 0 again, though
            // not on it.
            const float angle = 0.01f * float(index);
            entity.GetISpatialModificationPtr()->GetModifiableBasis().m_Position =
                ISpatial::PositionOf(&well) + Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
        }
    }

    namespace
    {
        // Keeps the low byte of each unit, so only ASCII text comes through unchanged.
        std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
    }

    // Each call excuses one report. The same start given twice excuses two, which is how the
    // constructor allows two pool notices.
    void CountingReports::Expect(std::u16string start) { m_Expected.push_back(std::move(start)); }

    // Drops the excuses not used up, so that a later report of the same text is counted.
    void CountingReports::EndExpected() { m_Expected.clear(); }

    // An expected report is taken off the list and not counted. Any other raises count and is
    // grouped by its file and line, or by its text too when the line is -1. The return value is 0
    // on each path.
    int CountingReports::Report(const char16_t* file, int line, const char16_t* what, bool)
    {
        const std::u16string_view text = what != nullptr ? what : u"";
        const auto expected = std::find_if(m_Expected.begin(), m_Expected.end(),
                                           [&](const std::u16string& start) { return text.starts_with(start); });
        if (expected != m_Expected.end())
        {
            m_Expected.erase(expected);
            return 0;
        }
        ++count;
        const std::string number = std::to_string(line);
        std::u16string where = file != nullptr ? file : u"";
        where += u':';
        where.append(number.begin(), number.end());
        // An error text carries no place (line -1): its text tells the kinds apart.
        for (Kind& kind : m_Kinds)
        {
            if (kind.where == where && (line != -1 || kind.what == text))
            {
                ++kind.count;
                return 0;
            }
        }
        // New kinds past KINDS_KEPT are not stored but still raise count, so the printed kinds can
        // add up to less than the total.
        if (m_Kinds.size() < KINDS_KEPT)
        {
            m_Kinds.push_back({where, what != nullptr ? what : u"", 1});
        }
        return 0;
    }

    void CountingReports::Print() const
    {
        std::printf("%d reports; the first kinds:\n", count);
        for (const Kind& kind : m_Kinds)
        {
            std::printf("  %6d  %s  %s\n", kind.count, Narrow(kind.where).c_str(), Narrow(kind.what).c_str());
        }
    }

    namespace
    {
        long long CountPageFaults()
        {
            rusage usage{};
            return getrusage(RUSAGE_SELF, &usage) == 0 ? (long long)usage.ru_minflt : 0;
        }
    }

    // A step has no end signal of its own: the start of the next one closes it, and Tick closes
    // the last. The float argument is ignored.
    void StepClock::OnStep(const char16_t* name, float)
    {
        Close();
        // IndexOf may grow the totals for a new name, so it runs before the allocation count is
        // read; otherwise the clock's own allocations would be charged to the step.
        m_Current = IndexOf(name);
        m_StartAllocations = GetAllocationCount();
        m_StartCpu = m_TimesProcessor ? std::clock() : 0;
        m_StartPageFaults = m_TimesProcessor ? CountPageFaults() : 0;
        // Taken last, so the readings above stay out of the step's wall time.
        m_Start = Clock::now();
    }

    void StepClock::Close()
    {
        // No step is open before the first OnStep or after a Close, and closing again then adds
        // nothing.
        if (m_Current < 0)
        {
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
        const double cpu = m_TimesProcessor ? double(std::clock() - m_StartCpu) / CLOCKS_PER_SEC : 0.0;
        const long long pageFaults = m_TimesProcessor ? CountPageFaults() - m_StartPageFaults : 0;
        Total& total = m_Totals[size_t(m_Current)];
        total.seconds += seconds;
        // A step reported more than once in a tick is summed here, while largest keeps the longest
        // single stretch.
        m_TickSteps[size_t(m_Current)] += seconds;
        m_TickStepsCpu[size_t(m_Current)] += cpu;
        total.pageFaults += pageFaults;
        if (seconds > total.largest)
        {
            total.largest = seconds;
            // Tick advances the game time only after its Close, so this is the tick the step ran
            // in.
            total.largestTick = g_TimeSystem.GetGameTimeTick();
            total.largestPageFaults = pageFaults;
        }
        // A maximum of its own, which may come from another tick than largest; largestPageFaults
        // by contrast belongs to the longest stretch.
        total.largestCpu = std::max(total.largestCpu, cpu);
        total.allocations += GetAllocationCount() - m_StartAllocations;
        m_Current = -1;
    }

    // Runs one update and returns its wall seconds. The per-tick sums are cleared first and stay
    // readable until the next call. Advancing the game time comes after the measurement and is not
    // part of it.
    double StepClock::Tick(Galaxy& galaxy)
    {
        const Clock::time_point start = Clock::now();
        const std::clock_t startCpu = std::clock();
        std::fill(m_TickSteps.begin(), m_TickSteps.end(), 0.0);
        std::fill(m_TickStepsCpu.begin(), m_TickStepsCpu.end(), 0.0);
        galaxy.Update();
        Close();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        m_LastTickCpu = double(std::clock() - startCpu) / CLOCKS_PER_SEC;
        g_TimeSystem.AdvanceGameTime();
        return seconds;
    }

    StepClock::Total StepClock::Find(const std::u16string& name) const
    {
        for (const Total& total : m_Totals)
        {
            if (name == total.name)
            {
                return total;
            }
        }
        // A name that was never reported gives an empty total with zeros instead of a failure.
        return {u"", 0.0, 0.0, 0.0, 0, 0, 0, 0};
    }

    void StepClock::Print(double totalSeconds, int ticks) const
    {
        std::printf("step shares over %d ticks:\n", ticks);
        for (const Total& step : m_Totals)
        {
            // Shares are taken of the caller's total: a step with 0.5 of 2 seconds shows 25%. A
            // total of zero shows 0 instead of dividing by it.
            const double share = totalSeconds > 0.0 ? 100.0 * step.seconds / totalSeconds : 0.0;
            if (m_TimesProcessor)
            {
                std::printf("  %-20s %6.2f%%  largest %8.3f ms (processor %8.3f ms, %lld page faults) at tick %d"
                            "  allocations %lld  page faults %lld\n",
                            Narrow(step.name).c_str(), share, 1000.0 * step.largest, 1000.0 * step.largestCpu,
                            step.largestPageFaults, step.largestTick, step.allocations, step.pageFaults);
            }
            else
            {
                std::printf("  %-20s %6.2f%%  largest %8.3f ms  allocations %lld\n", Narrow(step.name).c_str(), share,
                            1000.0 * step.largest, step.allocations);
            }
        }
    }

    int StepClock::IndexOf(const char16_t* name)
    {
        for (size_t i = 0; i < m_Totals.size(); ++i)
        {
            if (m_Totals[i].name == name)
            {
                return int(i);
            }
        }
        // The three vectors grow together, so that one index serves them all. Entries are only
        // appended here, which keeps m_Current valid.
        m_Totals.push_back({name, 0.0, 0.0, 0.0, 0, 0, 0, 0});
        m_TickSteps.push_back(0.0);
        m_TickStepsCpu.push_back(0.0);
        return int(m_Totals.size()) - 1;
    }

    // units decides which wells the units go to, players who is human or how hard the computers
    // are, and percent, clamped to 1 to 100, how many units there are.
    GeneratedGalaxy::GeneratedGalaxy(Units units, Players players, int percent, SmallUnitMeshes smallUnitMeshes)
        : m_Percent(std::clamp(ScenePercent(percent), 1, 100))
    {
        // The player setup names the human as the active player, a trace
        // every such game prints. The full pools' scene outgrows two pools,
        // which then go on from the heap and say so once: the lanes' (its
        // generator joins each of the 20 stars to every earlier one, 190
        // lanes beside the 310 of the chains and the ring, where the pool
        // holds 315) and the entity lists' shared nodes (the units' lists
        // need more than its 500,000 at the pools' capacities; the nodes past
        // it come from a heap chunk, which tick 50's squads count on).
        // Shrinking the map or the units would change every figure and end
        // state the scene's benchmarks print.
        // Every scene is built from the streams a process starts with, as the
        // game seeds them before it builds a galaxy: a benchmark's second
        // scene went on from where the first left them and stood elsewhere.
        g_Core.GetDeterministicRandomStream().Seed(Core::DETERMINISTIC_SEED);
        g_Core.GetRandomStream().Seed(Core::DETERMINISTIC_SEED);
        if (players == Players::OneHuman)
        {
            reports.Expect(u"SetActivePlayerIndex:");
        }
        reports.Expect(POOL_FALLBACK_NOTICE);
        reports.Expect(POOL_FALLBACK_NOTICE);
        // Order matters from here: the galaxy starts up from the prepared records and scenario,
        // and Fill looks up the planets and owners that exist after Startup.
        AddUnitRecords(smallUnitMeshes);
        BuildScenario(players);
        m_Mini.Prepare(m_Mini.setup);
        m_pGalaxy = std::make_unique<Test::TestGalaxy>(false);
        m_pGalaxy->SetGame(&m_Game);
        m_pGalaxy->SetGameOptions(&m_Options);
        m_pGalaxy->GetPlayerSystem()->SetPlayerSetup(m_Mini.players);
        m_pGalaxy->Startup(m_Mini.setup);
        Fill(units);
        // Fill flushes before it hands out buffs; this takes in what was created after that, or
        // before an early return.
        m_pGalaxy->FlushCreatedEntities();
        // A smaller scene (a smoke run's) fills no pool; and whatever comes
        // after the set-up counts.
        reports.EndExpected();
    }

    GeneratedGalaxy::Options::Options()
    {
        // The same base of 1 at each distance, so distance makes no difference to it.
        for (float& base : m_PlanetRules.planetBaseAllegianceAtDistance)
        {
            base = 1.0f;
        }
    }

    GeneratedGalaxy::~GeneratedGalaxy()
    {
        // The observer is detached while the systems still exist, then the galaxy is destroyed
        // here, before the members it was given pointers to, m_Game and m_Options, whatever their
        // order of declaration.
        m_pGalaxy->GetSystems()->SetTickObserver(nullptr);
        m_pGalaxy.reset();
    }

    // The units' records over the game's classes, beside the scene's own.
    void GeneratedGalaxy::AddUnitRecords(SmallUnitMeshes smallUnitMeshes)
    {
        Test::RecordDefinitions& records = m_Mini.Records();
        // Wells as large as a game's: the units park and the modules stand inside them.
        for (PlanetDef* type : m_Mini.planetTypes)
        {
            type->orbitBodyDef.moveAreaRadius = 6000.0f;
            type->orbitBodyDef.hyperspaceExitRadius = 3000.0f;
        }
        records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
        records.Register<Squad, SquadDef>(EntityType::Squad);
        records.Register<Fighter, FighterDef>(EntityType::Fighter);
        records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
        records.Register<Weapon, WeaponDef>(EntityType::Weapon);
        records.Register<Ability, AbilityDef>(EntityType::Ability);
        records.Register<PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef>(
            EntityType::PlanetModuleWeaponDefense);
        // The galaxy's start-up makes the hyperspace node of the empire window.
        records.Register<EmpireWindowNode, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);
        records.Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
        m_Mini.meshes.Add("HullArmed",
                          {u"Weapon-0", u"Weapon-1", u"Weapon-2", u"Hangar"},
                          40.0f);
        records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
        for (const char16_t* name : GENERATED_ABILITIES)
        {
            IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, name).abilityDef;
            ability.m_maxNumLevels = 1;
            ability.m_levelSourceType = LevelSourceType::FixedLevel0;
            ability.m_useCostType = UseCostType::None;
            ability.m_orderAcknowledgementType = UnitSoundType::Invalid;
            // An action of some kind: a record of none is read as faulty.
            ability.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
            ability.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            // The buff's record follows just after this loop; here it is only named. Free of cost
            // and applied to the caster itself, the ability can add buffs beside those Fill
            // applies.
            ability.m_buffApplyAction.buffType = EntityDefName(u"BuffLasting");
        }
        IBuffDef lasting = Test::PlainBuff();
        lasting.entityModifiers.Add(Test::Modifier(BuffEntityModifierType::MaxHullPoints, 50.0f));
        records.Add<BuffDef>(EntityType::Buff, u"BuffLasting").buffDef = lasting;

        CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalArmed");
        capital.capitalShipDef.MaxHullPoints.StartValue = 5000.0f;
        capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
        GiveEngines(capital.shipPhysicsDef, 500.0f);
        GiveMesh(capital.changeMeshDef);
        GiveGuns(capital.weaponOwnerDef, WEAPONS_EACH);
        // Capital ships fill all five slots; frigates and modules take just the first ability.
        for (int i = 0; i < ABILITY_SLOTS; ++i)
        {
            capital.abilityContainerDef.abilities[i] = EntityDefName(GENERATED_ABILITIES[i]);
        }

        for (const char16_t* name : {u"FrigateArmed", u"FrigateCarrier"})
        {
            FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, name);
            frigate.frigateDef.MaxHullPoints.SetAllLevels(2000.0f);
            frigate.maxAntiMatter = 0.0f;
            frigate.antiMatterRestoreRate = 0.0f;
            GiveEngines(frigate.shipPhysicsDef, 500.0f);
            GiveMesh(frigate.changeMeshDef);
            GiveGuns(frigate.weaponOwnerDef, WEAPONS_EACH);
            frigate.abilityContainerDef.abilities[0] = EntityDefName(GENERATED_ABILITIES[0]);
            // The eighth letter tells the two names apart: FrigateArmed has A there,
            // FrigateCarrier C. A new name in this list with a C in that place would become a
            // carrier too.
            if (name[7] == u'C')
            {
                frigate.maxNumCommandPoints = 1;
                // Squad type 0 is the one Fill asks for in AddSquadRequest.
                frigate.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(u"SquadA");
            }
        }
        SquadDef& squad = records.Add<SquadDef>(EntityType::Squad, u"SquadA");
        squad.squadDef.fighterEntityDef = EntityDefName(u"FighterA");
        squad.squadDef.baseMaxNumFighters = FIGHTERS_A_SQUAD;
        squad.squadDef.fighterConstructionTime = 10.0f;
        FighterDef& fighter = records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
        fighter.maxHullPoints = 200.0f;
        GiveEngines(fighter.shipPhysicsDef, 1500.0f);
        SpaceMineDef& mine = records.Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA");
        mine.maxHullPoints = 300.0f;
        // The fighters and mines get a mesh only in this case; otherwise their mesh names stay as
        // the records begin.
        if (smallUnitMeshes == SmallUnitMeshes::Hull)
        {
            m_Mini.meshes.Add("HullSmall", {}, 8.0f);
            fighter.meshName = u"HullSmall";
            mine.meshName = u"HullSmall";
        }

        Test::AddMissionRecords(records, Test::MissionAttackClass::Real);

        // One level of this subject allows galaxy travel. LearnTheGalaxy looks it up by the same
        // name for each player and completes it.
        ResearchSubjectDef& travel = records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, GALAXY_TRAVEL);
        travel.researchSubjectDef.researchField = ResearchField::NonCombat;
        travel.researchSubjectDef.maxNumResearchLevels = 1;
        travel.researchSubjectDef.boolModifierTables.AddNew().modifierType = ResearchBoolModifierType::AllowGalaxyTravel;
        // Each race lists the subject, since a player of any of them has to find it.
        for (PlayerDef* race : m_Mini.races)
        {
            race->playerDef.entities.researchInfo.names.Add(EntityDefName(GALAXY_TRAVEL));
        }

        PlanetModuleOrbit_WeaponDefenseDef& module =
            records.Add<PlanetModuleOrbit_WeaponDefenseDef>(EntityType::PlanetModuleWeaponDefense, u"ModuleDefense");
        module.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Tactical;
        module.planetModuleDef.maxHullPoints = 3000.0f;
        module.buildOverTimeDef.baseBuildTime = 10.0f;
        module.maxAntiMatter = 0.0f;
        GiveMesh(module.changeMeshDef);
        GiveGuns(module.weaponOwnerDef, WEAPONS_EACH);
        module.abilityContainerDef.abilities[0] = EntityDefName(GENERATED_ABILITIES[0]);
    }

    // The map's scenario in the scene's records: every planet a player's
    // (the gas planets cannot be colonised, so they stay free).
    void GeneratedGalaxy::BuildScenario(Players players)
    {
        Test::RingGalaxyScenario ring;
        ring.starCount = STAR_COUNT;
        ring.chainLengths.assign(std::begin(GENERATED_CHAIN_LENGTHS), std::end(GENERATED_CHAIN_LENGTHS));
        ring.firstIsHuman = players == Players::OneHuman;
        ring.Write(m_Mini);
        // Set after Write, so that Hard is the last value each slot gets.
        if (players == Players::AllComputersHard)
        {
            for (int p = 0; p < PLAYER_COUNT; ++p)
            {
                m_Mini.players.GetSlot(p).aiDifficulty = PlayerAIDifficulty::Hard;
            }
        }
    }

    // Walks the planets in order and returns the first with this name, or null. Planets without
    // the name interface are passed over.
    Entity* GeneratedGalaxy::FindPlanet(const std::u16string& name) const
    {
        for (Entity* planet : *m_pGalaxy->GetPlanetEntities())
        {
            const IName* named = planet->GetINamePtr();
            if (named != nullptr && name == named->GetName().Get())
            {
                return planet;
            }
        }
        return nullptr;
    }

    // Gives each player what exploring and researching would: the bodies explored and galaxy
    // travel known. Calling it again completes no second level, as a subject past level 0 is left
    // alone.
    void GeneratedGalaxy::LearnTheGalaxy()
    {
        Galaxy& galaxy = *m_pGalaxy;
        for (Entity* body : *galaxy.GetOrbitBodyEntities())
        {
            for (int p = 0; p < PLAYER_COUNT; ++p)
            {
                if (PlayerOrbitBodyInfo* info = body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(p))
                {
                    info->SetExplored(true);
                }
            }
        }
        for (int p = 0; p < PLAYER_COUNT; ++p)
        {
            Entity* subject = galaxy.GetPlayer(p)->GetIPlayerPtr()->GetResearchSubject(EntityDefName(GALAXY_TRAVEL));
            IResearchSubject* research = subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
            if (research != nullptr && research->GetCurrentLevel() == 0)
            {
                // A level is queued before it completes.
                research->ChangeQueuedLevels(true);
                research->CompleteLevel();
            }
        }
    }

    void GeneratedGalaxy::PrintEndState() const
    {
        // Two runs that went the same way print the same pair, so a change in either shows that
        // the simulation took another course.
        std::printf("galaxy checksum %08x, deterministic stream state %d\n", unsigned(m_pGalaxy->GetGalaxyCheckSum()),
                    int(g_Core.GetDeterministicRandomStream().GetSeed()));
    }

    int GeneratedGalaxy::CountEntities() const
    {
        int entities = 0;
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            entities += m_pGalaxy->GetEntityListOfType(EntityType::Enum(type))->Size();
        }
        return entities;
    }

    void GeneratedGalaxy::PrintEntityCounts(const char* when) const
    {
        std::printf("entities %s:", when);
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            const int count = m_pGalaxy->GetEntityListOfType(EntityType::Enum(type))->Size();
            if (count > 0)
            {
                std::printf(" %s %d", Narrow(EntityTypeToString(type)).c_str(), count);
            }
        }
        std::printf("\n");
    }

    // Picks the planet for a unit: with Spread the owner's planets in turn, with HalfFighting the
    // next player's home for odd indices, and otherwise the owner's home. Fill must have found the
    // homes first.
    Entity* GeneratedGalaxy::WellOf(int owner, int index, Units units) const
    {
        if (units == Units::Spread && !m_Owned[size_t(owner)].empty())
        {
            // The wells scale with the units, so that each holds about as
            // many at any percent: a fixed density.
            const std::vector<Entity*>& owned = m_Owned[size_t(owner)];
            // Rounded to the nearest whole, at least one: 28 planets at 10 percent give (280 + 50)
            // / 100 = 3 wells, at 1 percent 0, raised to 1. An index of 4 over 3 wells then takes
            // the second.
            const size_t wells = std::max<size_t>(1, (owned.size() * size_t(m_Percent) + 50) / 100);
            return owned[size_t(index) % wells];
        }
        // Unit 3 of player 0 goes to player 1's home; the remainder sends the last player's to
        // player 0.
        const bool away = units == Units::HalfFighting && index % 2 == 1;
        return m_Homes[size_t(away ? (owner + 1) % PLAYER_COUNT : owner)];
    }

    void GeneratedGalaxy::ApplyLastingBuff(Entity& entity)
    {
        IBuffContainer* buffs = entity.GetIBuffContainerPtr();
        // Entities without a buff container do not use up the limit, and once it is reached the
        // rest are passed over in silence.
        if (buffs == nullptr || m_Made.buffs >= LASTING_BUFFS)
        {
            return;
        }
        Entity* player = m_pGalaxy->GetPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(&entity));
        buffs->ApplyBuff(EntityDefName(u"BuffLasting"), &entity, player, &entity, nullptr, 0, 0.0f, 0.0f);
        ++m_Made.buffs;
    }

    // The units made and placed; the buffs join at the galaxy's next buff step.
    void GeneratedGalaxy::Fill(Units units)
    {
        Galaxy& galaxy = *m_pGalaxy;
        Test::TestGalaxy& maker = *m_pGalaxy;
        for (int p = 0; p < PLAYER_COUNT; ++p)
        {
            Entity* home = FindPlanet(GeneratedName("Planet", 2 * p, 0));
            if (home == nullptr)
            {
                // WellOf needs a home for each player, so a missing one ends the filling before a
                // unit is made.
                return;
            }
            m_Homes.push_back(home);
        }
        m_Owned.assign(PLAYER_COUNT, {});
        for (Entity* planet : *galaxy.GetPlanetEntities())
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(planet);
            if (owner >= 0 && owner < PLAYER_COUNT)
            {
                m_Owned[size_t(owner)].push_back(planet);
            }
        }
        // Rounds half up: 375 at 10 percent gives 3,800 / 100 = 38 frigates and 300 gives 30
        // carriers. Small counts can vanish: 16 capital ships at 1 percent give 66 / 100 = 0.
        const auto scaled = [this](int count) { return (count * m_Percent + 50) / 100; };
        const int capitalShipsEach = scaled(CAPITAL_SHIPS_EACH);
        const int frigatesEach = scaled(FRIGATES_EACH);
        const int carriersEach = scaled(CARRIERS_EACH);
        const int minesEach = scaled(MINES_EACH);
        // Collects ships, fighters and modules, whose buffs wait until the entities are
        // registered; mines are not added.
        std::vector<Entity*> buffed;
        for (int p = 0; p < PLAYER_COUNT; ++p)
        {
            for (int i = 0; i < capitalShipsEach; ++i)
            {
                Entity* ship = maker.Make(u"CapitalArmed");
                // When Make gives nothing the whole fill stops, buffs included, and m_Made tells
                // how far it came.
                if (ship == nullptr)
                {
                    return;
                }
                Entity& well = *WellOf(p, i, units);
                // Capital ships, frigates and mines stand on rings of 2,500, 2,000 and 1,500,
                // within the wells' move area of 6,000. The index runs on over the players, so
                // ships of different players sharing a well get different angles.
                PlaceAround(*ship, well, 2500.0f, p * capitalShipsEach + i);
                ship->GetICapitalShipPtr()->InitializeNewShip(p);
                ship->GetIChildPtr()->SetParent(&well);
                buffed.push_back(ship);
                ++m_Made.capitalShips;
            }
            for (int i = 0; i < frigatesEach; ++i)
            {
                const bool isCarrier = i < carriersEach;
                Entity* ship = maker.Make(isCarrier ? u"FrigateCarrier" : u"FrigateArmed");
                if (ship == nullptr)
                {
                    return;
                }
                Entity& well = *WellOf(p, i, units);
                PlaceAround(*ship, well, 2000.0f, p * frigatesEach + i);
                static_cast<Frigate*>(ship)->InitializeNewShip(p, 0);
                ship->GetIChildPtr()->SetParent(&well);
                buffed.push_back(ship);
                ++m_Made.frigates;
                if (!isCarrier)
                {
                    continue;
                }
                // The squad as the owner's request makes it, manned at once.
                ISquadOwner& carrier = *ship->GetISquadOwnerPtr();
                if (!carrier.AddSquadRequest(p, 0))
                {
                    // A refused request leaves the carrier without a squad; it is still counted as
                    // a frigate and buffed.
                    continue;
                }
                // An update of zero time lets the carrier act on the request at once, so its
                // squads can be read next.
                carrier.Update(0.0f);
                for (Entity* squad : carrier.GetSquads())
                {
                    ++m_Made.squads;
                    for (int f = 0; f < FIGHTERS_A_SQUAD; ++f)
                    {
                        carrier.BuildFighter(squad);
                    }
                    // Counts the fighters the squad really holds, not the five asked for, so
                    // m_Made.fighters stays right if some are not built.
                    for (Entity* fighter : squad->GetISquadPtr()->GetFighters())
                    {
                        buffed.push_back(fighter);
                        ++m_Made.fighters;
                    }
                }
            }
            for (int i = 0; i < minesEach; ++i)
            {
                Entity* mine = maker.Make(u"MineA");
                if (mine == nullptr)
                {
                    return;
                }
                Entity& well = *WellOf(p, i, units);
                mine->GetISpaceMinePtr()->Init(p);
                PlaceAround(*mine, well, 1500.0f, p * minesEach + i);
                mine->GetIChildPtr()->SetParent(&well);
                ++m_Made.mines;
            }
        }
        // Three or four modules at each planet, 1,050 in all. A smoke run's
        // smaller scene has them at as many planets in a hundred as its
        // percent, evenly spread: each module built updates every player,
        // which made the modules most of a smoke run's set-up. A measured
        // scene keeps them all at any percent.
        const int modulePercent = IsSmokeRun() ? m_Percent : 100;
        int planetIndex = 0;
        for (Entity* planet : *galaxy.GetPlanetEntities())
        {
            // Picks modulePercent planets in each hundred. At 25 percent the left side runs 0, 25,
            // 50, 75, 0, so planets 0, 4, 8 and so on have modules; at 100 it is 0 each time and
            // each planet has them.
            const bool hasModules = planetIndex * modulePercent % 100 < modulePercent;
            const int count = hasModules ? 3 + planetIndex % 2 : 0;
            ++planetIndex;
            PlanetModules& modules = *planet->GetIPlanetPtr()->GetModules();
            const EntityDefName type(u"ModuleDefense");
            // Half-way between the nearest and farthest allowed distance keeps a module clear of
            // both limits.
            const float distance =
                0.5f * (modules.GetMinPlacementDistance(type) + modules.GetMaxPlacementDistance(type));
            for (int i = 0; i < count; ++i)
            {
                // Four modules stand at 0, 1.5, 3 and 4.5 radians; the last is still about 1.8
                // short of a full turn, so none share a place.
                const float angle = 1.5f * float(i);
                const GalaxyPosition at = ISpatial::PositionOf(planet) +
                                          Vector3(distance * std::cos(angle), 0.0f, distance * std::sin(angle));
                Entity* module = modules.TryBuildModule(at, nullptr, type, true, true, false, true);
                if (module != nullptr)
                {
                    buffed.push_back(module);
                    ++m_Made.modules;
                }
            }
        }
        // The buffs go on registered entities: ships and modules first, then
        // fighters while the margin lasts.
        galaxy.FlushCreatedEntities();
        // Only the order of the groups changes; within each the order of making stays, so the same
        // scene buffs the same units. When the limit of 9,500 is reached, fighters are the first
        // to go without.
        std::stable_partition(buffed.begin(), buffed.end(),
                              [](const Entity* entity) { return entity->GetIFighterPtr() == nullptr; });
        for (Entity* entity : buffed)
        {
            ApplyLastingBuff(*entity);
        }
    }
}
