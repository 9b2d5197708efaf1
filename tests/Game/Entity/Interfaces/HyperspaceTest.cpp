// The jump drive of real frigates: the charge and its random offset, the
// travel and wormhole jumps through the physics step, the travel speed, the
// exit and arrival geometry, the notices to the players, and a jump saved in
// the middle. The wells are test stars and the players test players: each
// stands in for the one neighbour the drive asks.

#include "Game/Entity/Interfaces/IHyperspace.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::HyperspaceTests
{
    namespace
    {
        using namespace Kvar::Test;

        // This is pi / 6 in radians. It is both the jump angle of every test world and the edge of
        // the cone in the geometry tests, which compute their expected points from it.
        constexpr float THIRTY_DEGREES = 0.5235988f;

        // The race data and the rules every world of these tests shares.
        void SetUpPlayers(TestWorld& world)
        {
            world.localPlayerIndex = 0;
            world.constants.jumpAngle = THIRTY_DEGREES;
            for (int i = 0; i < world.GetPlayerCount(); ++i)
            {
                PlayerHyperspaceData& data = world.Player(i).hyperspaceData;
                // The expected times, speeds and costs further down are worked out from these
                // values, so changing one means reworking those tests. The between-stars factor of
                // 2 and the friendly factor of 1.5 differ so that a mix-up of the two shows in the
                // result.
                data.baseHyperspaceChargeUpTime = 0.5f;
                data.baseHyperspaceSpeed = 1000.0f;
                data.hyperspaceSpeedBetweenStarsMultiplier = 2.0f;
                data.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 1.5f;
                data.baseHyperspaceAntiMatterCost = 40.0f;
            }
        }

        // The wells' definitions, which a saved world does not hold: both
        // stars with an exit radius of 3000 and a move area of 6000.
        void SetUpDefinitions(TestEntity& starA, TestEntity& starB)
        {
            // This is kept apart from the constructor of JumpWorld because the save test has to
            // apply the same radii again to the stars of a loaded world.
            for (TestEntity* star : {&starA, &starB})
            {
                star->orbitBodyDefinition.hyperspaceExitRadius = 3000.0f;
                star->orbitBodyDefinition.moveAreaRadius = 6000.0f;
            }
        }

        // The ships' entity files: "FrigateA" (no role) and one per role the
        // notices tell apart, all with the engines of a ship of radius 10
        // (its mesh's); "FrigateHulk" without engines; "FrigateRaider" with
        // an antimatter pool of 100; "FrigateCarrier" with room for one
        // "SquadA" of "FighterA"s; "CapitalA".
        class JumpRecords
        {
        public:
            // The order matters: the mesh exists before a definition names it, each entity type is
            // registered before records of it are added, and every change to a definition is made
            // before Load. The references returned by AddFrigate and Add are there for those
            // changes.
            JumpRecords()
            {
                meshes.Add("HullA", {}, 10.0f);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                AddFrigate(u"FrigateA", {});
                AddFrigate(u"FrigateHeavy", {FrigateRoleType::Heavy});
                AddFrigate(u"FrigateScout", {FrigateRoleType::Scout});
                AddFrigate(u"FrigateColony", {FrigateRoleType::Light, FrigateRoleType::Colony});
                AddFrigate(u"FrigateEnvoy", {FrigateRoleType::Envoy});
                // No acceleration is what makes this hull immobile. The movement codes tested
                // further down treat it like a ship without a drive.
                AddFrigate(u"FrigateHulk", {}).shipPhysicsDef.maxAccelerationLinear = 0.0f;
                FrigateDef& raider = AddFrigate(u"FrigateRaider", {});
                raider.maxAntiMatter = 100.0f;
                FrigateDef& carrier = AddFrigate(u"FrigateCarrier", {});
                carrier.maxNumCommandPoints = 1;
                // The squad is referred to by name, so it can be named here although its own
                // record is added only a few lines below.
                carrier.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(u"SquadA");
                records.Register<Squad, SquadDef>(EntityType::Squad);
                records.Register<Fighter, FighterDef>(EntityType::Fighter);
                records.Add<SquadDef>(EntityType::Squad, u"SquadA");
                records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                GiveMesh(capital);
                records.Load();
                // Whatever loading reported is dropped here, so that it does not count against the
                // test that uses the records.
                reports.TakeAll();
            }

        private:
            template <class Def>
            static void GiveMesh(Def& def)
            {
                // One entry without a level criterion gives the ship the same mesh at all times,
                // and with it the radius of 10 that the distance checks build on.
                MeshNameInfo<10>& entry = def.changeMeshDef.meshNameInfos.AddEmpty();
                entry.meshName = u"HullA";
                entry.criteriaType = MeshLevelSourceType::None;
            }

            // It returns the definition still open for changes. The caller may adjust it until
            // Load runs at the end of the constructor.
            FrigateDef& AddFrigate(const char16_t* name, std::initializer_list<FrigateRoleType::Enum> roles)
            {
                FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
                for (FrigateRoleType::Enum role : roles)
                {
                    def.frigateDef.roles.Add(role);
                }
                def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                def.shipPhysicsDef.maxAccelerationLinear = 10.0f;
                def.shipPhysicsDef.maxSpeedLinear = 100.0f;
                // The pool is empty, yet these frigates jump in most of the tests although a jump
                // costs 40: the cost does not hold back a ship without a pool. With no restoring
                // either, the raider's pool changes only by what a jump takes.
                def.maxAntiMatter = 0.0f;
                def.antiMatterRestoreRate = 0.0f;
                GiveMesh(def);
                return def;
            }

            // The folder of meshes is built before the records that name its mesh, and is
            // destroyed after them.
            PointMeshFolder meshes;
            ReportCapture reports;
            RecordDefinitions records;
        };

        // Star A at the origin, star B 20000 along x; a frigate of player 0
        // at A, 500 out towards B.
        struct JumpWorld
        {
            // The members are initialised in the order of their declaration, not of this list. The
            // ship is made last, because MakeShip needs the loaded records, the world, the list of
            // ships and star A. Players and definitions are set up only afterwards, so creating a
            // ship must not depend on them.
            explicit JumpWorld(int seed = 1, const char16_t* shipType = u"FrigateA")
                : world(3, seed), starA(world.Create(TestKind::Star | TestKind::Buffs)), starB(world.Create(TestKind::Star | TestKind::Buffs)),
                  ship(MakeShip(shipType, starA, 0, Vector3(500.0f, 0.0f, 0.0f)))
            {
                SetUpPlayers(world);
                SetUpDefinitions(starA, starB);
                starA.radius = 100.0f;
                starB.radius = 100.0f;
                // Star B is moved before the lane is added, so the route is made between the final
                // positions.
                starB.basis.m_Position = GalaxyPosition() + Vector3(20000.0f, 0.0f, 0.0f);
                // One lane joins the stars, known to player 0.
                AddExploredRoute(world, 0, {&starA, &starB});
            }

            // The ships leave as the galaxy lets them go, their orders with
            // them, in the order they were made: a carrier before its squads.
            ~JumpWorld()
            {
                for (Entity* made : ships)
                {
                    // Releasing only queues a ship. ProcessReleases then removes them all while
                    // the world and the records behind their definitions still exist, since the
                    // members are destroyed after this body.
                    world.ReleaseEntity(*made);
                }
                world.ProcessReleases();
            }

            // A ship of the type at the well (its mesh bound), offset from
            // the galaxy's origin.
            template <class Ship = Frigate>
            Ship& MakeShip(const char16_t* type, TestEntity& well, int playerIndex, const Vector3& offset)
            {
                // The mesh is bound right after creation, which gives the ship its radius, and the
                // position is written last. The offset counts from the galaxy's origin and not
                // from the well: a ship at star B needs an x of about 20000.
                Ship& made = world.Create<Ship>(type);
                // The destructor releases just what is in this list. Ships created directly
                // through the world have to be added by the test itself.
                ships.push_back(&made);
                made.UpdateMesh(made);
                made.SetParent(&well);
                made.SetPlayerIndex(playerIndex, 0);
                made.GetModifiableBasis().m_Position = GalaxyPosition() + offset;
                return made;
            }

            void SetPosition(const Vector3& offset) { ship.GetModifiableBasis().m_Position = GalaxyPosition() + offset; }

            void Jump(bool throughWormhole = false)
            {
                IMove& move = ship;
                // The target comes first and the source second. Nothing moves yet: the drive is
                // only started by this call, and the steps that follow carry the jump out.
                move.PushHyperspaceToPosition(&starB, &starA, throughWormhole, true);
            }

            // One physics step of the ship alone.
            void Step(float dt = 0.01f) { ship.IShipPhysics::Update(dt); }

            // The drive charged and gone into hyperspace, by physics steps
            // of the ship alone.
            void ChargeUntilInHyperspace(Frigate& jumper)
            {
                // The limit of 1000 steps is 10 seconds, well above the longest normal charge of
                // 0.5 plus a draw just below 1. It only keeps a drive that never jumps from
                // hanging the test.
                for (int steps = 0; steps < 1000 && jumper.GetHyperspaceState() != HyperspaceState::Hyperspace; ++steps)
                {
                    jumper.IShipPhysics::Update(0.01f);
                }
                // A failed ASSERT leaves this helper but not the test that called it, so the test
                // goes on with a ship that is not in hyperspace.
                ASSERT_EQ(jumper.GetHyperspaceState(), HyperspaceState::Hyperspace);
            }

            // A frigate of the player standing at the well: what the
            // players' knowledge of the well then counts.
            Frigate& Station(TestEntity& well, int playerIndex)
            {
                // MakeShip wants an offset from the galaxy's origin, so the well's own position is
                // turned into one first. At star B this gives (20000, 0, 300).
                return MakeShip(u"FrigateA", well, playerIndex,
                                GalaxyPosition().GetVectorTo(well.basis.m_Position) + Vector3(0.0f, 0.0f, 300.0f));
            }

            // The order of these members is part of the design: the records, captured reports and
            // strings come before the world and so outlive it, and the list of ships stands before
            // the ship whose creation fills it.
            JumpRecords records;
            ReportCapture reports;
            // Each message has wording of its own, so a line in the event log shows which string
            // was picked.
            TestStringTable strings{{
                {"IDS_GAMEMESSAGE_PLAYERFLEETARRIVEDTOFLEETBEACON", "Beacon fleet at %s"},
                {"IDS_GAMEMESSAGE_PLAYERBACKUPARRIVED", "Back-up at %s"},
                {"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED", "Fleet at %s"},
                {"IDS_GAMEMESSAGE_ALLYBACKUPARRIVED", "Ally back-up at %s"},
                {"IDS_GAMEMESSAGE_ALLYFLEETARRIVED", "Ally fleet at %s"},
                {"IDS_GAMEMESSAGE_PIRATEFLEETARRIVED", "Pirates at %s"},
                {"IDS_GAMEMESSAGE_REBELFLEETARRIVED", "Rebels at %s"},
                {"IDS_GAMEMESSAGE_HOSTILEFLEETARRIVED", "Hostiles at %s"},
                {"IDS_GAMEMESSAGE_ALLYBACKUPENROUTE", "Ally on its way to %s"},
                {"IDS_GAMEMESSAGE_HOSTILEFLEETENROUTE", "Hostiles on their way to %s"},
            }};
            TestWorld world;
            std::vector<Entity*> ships;
            TestEntity& starA;
            TestEntity& starB;
            Frigate& ship;
        };

        // The geometry tests state their expected points relative to a star, which makes them
        // independent of where the star stands.
        Vector3 From(const TestEntity& star, const GalaxyPosition& position)
        {
            return star.basis.m_Position.GetVectorTo(position);
        }

        // The angle is in radians and has no sign, so a test that uses it checks how far a
        // direction is turned but not to which side.
        float AngleBetween(const Vector3& a, const Vector3& b)
        {
            return Math::ArcCos(Vector3::DotClamped(a.GetNormalized(), b.GetNormalized()));
        }
    }

    TEST(HyperspaceTest, TheChargeTimeIsTheBaseTimeDividedByTheRateAndOneDrawLater)
    {
        // Worlds seeded 1, 2, ... until the draws covered what the rules need.
        bool sawEarlyJump = false;
        bool sawLongCharge = false;
        for (int seed = 1; seed < 60 && !(sawEarlyJump && sawLongCharge); ++seed)
        {
            // A world for each seed gives one first draw per seed. The loop ends as soon as both
            // an early jump and a long charge have been seen.
            JumpWorld w(seed);
            w.Jump();
            ASSERT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Charging);
            const float offset = w.ship.GetRandomJumpTimeOffset();
            // The draw lies in [-1, 1), so with a base of 0.5 the charge time ranges from 0 to
            // just under 1.5. An offset of 0.3 gives 0.8, and one of -0.7 would give -0.2 and is
            // held at 0.
            ASSERT_GE(offset, -1.0f);
            ASSERT_LT(offset, 1.0f);
            EXPECT_EQ(w.ship.GetChargeUpTime(), std::max(0.0f, 0.5f + offset));
            if (offset < -0.5f && !sawEarlyJump)
            {
                // No charge to wait for: the first charging update jumps.
                sawEarlyJump = true;
                w.Step();
                EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Hyperspace);
                EXPECT_TRUE(w.ship.GetEffects().m_IsSecondEnabled);
            }
            else if (offset > 0.0f && !sawLongCharge)
            {
                // A positive offset keeps the charge above 0.75 after the research cut, which
                // leaves many steps in which the switching of the travel effect can be watched.
                sawLongCharge = true;
                // A research cut of -0.5 on the rate: 1.5 times the base time.
                w.world.Player(0).research[ResearchFloatModifierType::HyperspaceChargeUpRateAdjustment] = -0.5f;
                // A negative adjustment x multiplies the time by 1 - x, so -0.5 gives 0.5 * 1.5 =
                // 0.75. The random offset is added afterwards and is not scaled.
                EXPECT_FLOAT_EQ(w.ship.GetChargeUpTime(), 0.75f + offset);
                // The travel effect comes on 0.8 s before the jump, not earlier.
                const float chargeTime = w.ship.GetChargeUpTime();
                int steps = 0;
                while (w.ship.GetHyperspaceState() == HyperspaceState::Charging && steps < 1000)
                {
                    // The progress has to be read before the step, because the check below works
                    // out from it what the update saw.
                    const float before = w.ship.GetChargeUpTimeProgress();
                    w.Step();
                    ++steps;
                    if (w.ship.GetHyperspaceState() == HyperspaceState::Charging)
                    {
                        // The effect is due once the progress after this step is within 0.8 of the
                        // charge time. With a charge of 1.0 that begins, rounding aside, when the
                        // progress before the step reaches 0.19, about the twentieth step.
                        EXPECT_EQ(w.ship.GetEffects().m_IsSecondEnabled, chargeTime <= before + 0.01f + 0.8f)
                            << "after " << steps << " steps";
                    }
                }
                EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Hyperspace);
                // Steps are whole, so the jump may come up to one step of 0.01 after the exact
                // time. The rest of the tolerance takes up the rounding of the sum.
                EXPECT_NEAR(steps * 0.01f, chargeTime, 0.011f);
            }
        }
        // These two guard against a test that passes without checking anything, should no seed
        // have given a suitable draw.
        EXPECT_TRUE(sawEarlyJump);
        EXPECT_TRUE(sawLongCharge);
    }

    TEST(HyperspaceTest, AShipBlockedWhileChargingLosesItsChargeAndABlockedShipNeverStarts)
    {
        JumpWorld w(7);
        // By the rule that makes -0.5 cost 1.5 times the base time, -3 makes it 4 times, or 2
        // seconds. Even the lowest draw of -1 then leaves a second of charging, so the two short
        // steps cannot finish it.
        w.world.Player(0).research[ResearchFloatModifierType::HyperspaceChargeUpRateAdjustment] = -3.0f;
        w.Jump();
        w.Step();
        w.Step();
        ASSERT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Charging);
        EXPECT_GT(w.ship.GetChargeUpTimeProgress(), 0.0f);
        w.world.isHyperspaceDisabled = true;
        w.Step();
        // The block takes effect in the drive's next update: the state, the progress and the
        // charging effect are all reset together, so nothing of the old charge can carry over into
        // a later jump.
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        EXPECT_EQ(w.ship.GetChargeUpTimeProgress(), 0.0f);
        EXPECT_FALSE(w.ship.GetEffects().m_IsFirstEnabled);

        // Blocked, the drive refuses to begin, and the segment waits.
        IMove& move = w.ship;
        move.Update();
        EXPECT_EQ(move.GetMoveSegmentCount(), 1);
        // A direct start is refused in the same way as one asked for by the move queue, so the
        // block sits in the drive itself and not only in its callers.
        w.ship.BeginHyperspace(2, &w.starB);
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        w.world.isHyperspaceDisabled = false;
        // With the block lifted, one more move update is enough to clear the segment that had been
        // waiting.
        move.Update();
        EXPECT_EQ(move.GetMoveSegmentCount(), 0);
    }

    TEST(HyperspaceTest, TheDebugTextShowsTheStateTheChargeAndWhetherItIsComplete)
    {
        JumpWorld w(7);
        w.world.Player(0).research[ResearchFloatModifierType::HyperspaceChargeUpRateAdjustment] = -3.0f;
        w.Jump();
        // A single step of 0.25 has an exact float value, so the printed progress is stable. The
        // slowed charge takes longer than that, which is why the text says it is not complete.
        w.Step(0.25f);
        DebugTextRender::StringList lines;
        w.ship.IHyperspace::RenderDebugText(lines);
        std::vector<std::u16string> texts;
        for (int i = 0; i < lines.Size(); ++i)
        {
            texts.emplace_back(lines[i].text.Get());
        }
        // The expected lines end with an empty one, which is part of the output and has to be
        // kept.
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"HyperState: Charging", u"HyperChargeUpProg: 0.25",
                                                      u"Charged: 0", u""}));
    }

    TEST(HyperspaceTest, AShipWithoutAnOwningPlayerCannotBeginAJump)
    {
        JumpWorld w;
        // The ship is made for player 0 and loses its owner afterwards, so every question about
        // race data now has to cope with there being no player.
        w.ship.SetPlayerIndex(-1, 0);
        w.ship.BeginHyperspace(2, &w.starB);
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        w.ship.BeginHyperspace(4, &w.starB);
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        // Time and speed both fall back to 0 without a player to supply the base values, where a
        // lookup by the index -1 would fail.
        EXPECT_EQ(w.ship.GetChargeUpTime(), 0.0f);
        EXPECT_EQ(w.ship.IHyperspace::GetHyperspaceSpeed(), 0.0f);
        EXPECT_EQ(w.ship.GetRandomJumpTimeOffset(), 0.0f) << "refused before the draw";

        // A race without the data is refused alike.
        w.ship.SetPlayerIndex(0, 0);
        // The second way to be refused: the owner exists, but its race has no jump data.
        w.world.Player(0).hasHyperspaceData = false;
        w.ship.BeginHyperspace(2, &w.starB);
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
    }

    TEST(HyperspaceTest, EnteringHyperspacePaysTheAntimatterCostAndDropsAttackTargets)
    {
        JumpWorld w(3);
        Frigate& raider = w.MakeShip(u"FrigateRaider", w.starA, 0, Vector3(500.0f, 0.0f, 100.0f));
        Frigate& spare = w.MakeShip(u"FrigateA", w.starA, 1, Vector3(300.0f, 0.0f, 0.0f));
        w.world.Player(0).enemies.insert(1);
        // The pool starts full, so the amount left after the jump shows the cost directly.
        raider.SetAntiMatter(100.0f);
        ASSERT_FLOAT_EQ(raider.GetAntiMatter(), 100.0f);
        // The target belongs to a player who was made an enemy just above. The check that follows
        // makes sure it was really accepted, as otherwise finding it empty later would prove
        // nothing.
        raider.SetUserTarget(&spare);
        ASSERT_EQ(raider.GetUserTarget(), &spare);
        IMove& move = raider;
        move.PushHyperspaceToPosition(&w.starB, &w.starA, false, true);
        for (int steps = 0; steps < 200 && raider.GetHyperspaceState() != HyperspaceState::Hyperspace; ++steps)
        {
            // The whole world is stepped here, not only the ship's physics, so the raider is
            // updated as in play. The limit of 200 steps is 20 seconds.
            w.world.MotionStep(0.1f, false);
        }
        ASSERT_EQ(raider.GetHyperspaceState(), HyperspaceState::Hyperspace);
        // The full pool of 100 less 40 leaves 60. The definition restores nothing, so the number
        // of steps taken does not blur the result.
        EXPECT_FLOAT_EQ(raider.GetAntiMatter(), 60.0f) << "the race's base cost of 40";
        EXPECT_EQ(raider.GetUserTarget(), nullptr);
    }

    // A carrier docks its squads as it enters hyperspace and launches the
    // auto-docked ones when it arrives where it was going.
    TEST(HyperspaceTest, ACarrierDocksItsSquadsForTheJumpAndRelaunchesThemOnArrival)
    {
        JumpWorld w(3, u"FrigateCarrier");
        ISquadOwner& carrier = w.ship;
        Squad& squad = w.world.Create<Squad>(u"SquadA");
        Fighter& fighter = w.world.Create<Fighter>(u"FighterA");
        // Added after the carrier, which the constructor put first, so that the destructor
        // releases the carrier before its squad and fighter.
        w.ships.push_back(&squad);
        w.ships.push_back(&fighter);
        carrier.AddSquad(&squad);
        squad.AddFighter(&fighter);
        w.Jump();
        for (int steps = 0; steps < 200 && w.ship.GetHyperspaceState() != HyperspaceState::Hyperspace; ++steps)
        {
            w.world.MotionStep(0.1f, false);
        }
        ASSERT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Hyperspace);
        EXPECT_TRUE(fighter.IsDocked());
        // The order is given while the carrier is under way, so that the squad counts as docked
        // automatically. Such squads are the ones launched again on arrival.
        squad.PushAutoDockOrder();
        for (int steps = 0; steps < 2000 && w.ship.GetHyperspaceState() != HyperspaceState::None; ++steps)
        {
            w.world.MotionStep(0.1f, false);
        }
        EXPECT_EQ(squad.GetCurrentOrderType(), Order::LAUNCH);
        // The carrier's mesh has no hangar points: the fighter's docking
        // routine, started as the jump recalls the squad, is told so.
        for (const CapturedReport& report : w.reports.TakeAll())
        {
            // This one text may occur any number of times, even not at all, and anything else
            // fails the test. Taking the reports also empties the capture.
            EXPECT_EQ(u"dockPointCount > 0", report.text) << Narrow(report.text);
        }
    }

    TEST(HyperspaceTest, AJumpLeavesTheWellTravelsAndArrivesAtTheExitRadiusFacingTheSource)
    {
        JumpWorld w(3);
        w.Jump();
        int steps = 0;
        bool sawTravel = false;
        // The second condition lets the loop take its first step even if the drive were still at
        // rest, since the same state also marks the end of the jump.
        while (steps < 2000 && (w.ship.GetHyperspaceState() != HyperspaceState::None || steps == 0))
        {
            w.world.MotionStep(0.1f, false);
            ++steps;
            if (w.ship.GetHyperspaceState() == HyperspaceState::Hyperspace)
            {
                sawTravel = true;
                // In flight the ship has left its parent, but its orbit body is already the
                // destination. Code that needs to tell the two situations apart must look at the
                // parent or the drive and not at the orbit body.
                EXPECT_EQ(w.ship.GetParent(), nullptr);
                EXPECT_TRUE(w.world.ShipsInHyperspace().Contains(&w.ship));
                EXPECT_TRUE(w.starB.GetIncomingHyperspacers().Contains(&w.ship));
                EXPECT_EQ(w.ship.GetOrbitBody(), &w.starB) << "a ship on its way counts as at its destination";
                EXPECT_FALSE(IHyperspace::IsOutsideLockedHyperspaceState(&w.ship));
                EXPECT_FALSE(w.ship.CanBeDamaged()) << "nothing reaches a ship in hyperspace";
            }
        }
        // Without this flag a jump that never took place would pass the checks made inside the
        // loop.
        ASSERT_TRUE(sawTravel);
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        EXPECT_EQ(w.ship.GetParent(), &w.starB);
        EXPECT_FALSE(w.world.ShipsInHyperspace().Contains(&w.ship));
        EXPECT_FALSE(w.starB.GetIncomingHyperspacers().Contains(&w.ship));
        // Unexplored wells: on B's exit radius on the line towards A.
        const Vector3 arrival = From(w.starB, w.ship.GetPosition());
        EXPECT_NEAR(arrival.x, -3000.0f, 0.01f);
        EXPECT_NEAR(arrival.z, 0.0f, 0.01f);
        EXPECT_TRUE(w.world.Player(0).HasJumpedBetweenStars());
        EXPECT_EQ(w.world.tutorial, (std::vector<std::string>{"begun 0", "exited 0"}));
        // The war unit's arrival marks the well detected for its player.
        EXPECT_TRUE(w.world.Knowledge(w.starB).Get(0).IsDetected());
        EXPECT_TRUE(w.world.Knowledge(w.starB).Get(0).IsExplored());
        // The arrival explores the well for the ship's own player only.
        EXPECT_FALSE(w.world.Knowledge(w.starB).Get(1).IsExplored());
        // The drive comes to rest in one step and the move queue notices it in the next, so the
        // segment is counted only after one more step.
        w.world.MotionStep(0.1f, false);
        IMove& move = w.ship;
        EXPECT_EQ(move.GetMoveSegmentCount(), 0) << "the jump segment ends once the drive is at rest";
    }

    TEST(HyperspaceTest, AWormholeJumpTakesTwoUpdatesWithoutChargingOrNotices)
    {
        JumpWorld w;
        w.Jump(true);
        // The state is set as soon as the jump is pushed, with no step in between, because there
        // is no charge to wait for.
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::WormholeBegun);
        w.Step();
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Wormhole);
        // Already placed at the far end, 0.4 of B's exit radius out.
        EXPECT_NEAR(From(w.starB, w.ship.GetPosition()).GetLength(), 1200.0f, 0.01f);
        // The first update moved the ship, and the second gives it its new parent and ends the
        // jump. Neither switches on an effect.
        w.Step();
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        EXPECT_EQ(w.ship.GetParent(), &w.starB);
        EXPECT_EQ(w.ship.GetChargeUpTimeProgress(), 0.0f);
        EXPECT_FALSE(w.ship.GetEffects().m_IsFirstEnabled);
        EXPECT_FALSE(w.ship.GetEffects().m_IsSecondEnabled);
        // A wormhole jump also stays out of the message log and the tutorial, in contrast to a
        // normal one.
        EXPECT_TRUE(w.world.GameEvents().lines.empty());
        EXPECT_TRUE(w.world.tutorial.empty());
    }

    TEST(HyperspaceTest, AMoveThroughAWormholeFliesToItAndJumpsWithoutCharging)
    {
        JumpWorld w;
        w.starA.orbitBodyDefinition.isWormhole = true;
        TestEntity& link = w.world.Create(TestKind::Connection);
        // The connection has to know both of its ends and each star has to know the connection, so
        // that the link can be found from either side.
        link.SetEndPoints(&w.starA, &w.starB);
        link.connectionType = PlanetConnectionType::Wormhole;
        w.starA.AddConnection(&link);
        w.starB.AddConnection(&link);
        Frigate& far = w.MakeShip(u"FrigateA", w.starB, 1, Vector3(20000.0f, 0.0f, 500.0f));
        // Close enough to the wormhole to enter it.
        w.SetPosition(Vector3(100.0f, 0.0f, 0.0f));
        IMove& move = w.ship;

        // Without the research the wormhole is no way in.
        EXPECT_FALSE(IHyperspace::CanEntityTravelThroughWormhole(w.ship, &w.starA));
        // The ship already stands at the wormhole's well, so this research flag is the only thing
        // that changes between the two answers.
        w.world.Player(0).researchFlags[ResearchBoolModifierType::AllowWormHoleTravel] = true;
        EXPECT_TRUE(IHyperspace::CanEntityTravelThroughWormhole(w.ship, &w.starA));
        EXPECT_FALSE(IHyperspace::CanEntityTravelThroughWormhole(w.ship, &w.starB)) << "not the ship's own well";

        // The target is a ship in the other well and the position was set next to the wormhole.
        // What is tested is that the move plans its own way through.
        move.PushMoveToPosition(&far, true, 5.0f, false, true, true);
        ASSERT_EQ(move.GetMoveSegmentCount(), 2);
        EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &w.starA) << "to the wormhole first";
        // The ship is already close enough, so the first update completes the approach and starts
        // the jump.
        move.Update();
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::WormholeBegun);
        ASSERT_NE(move.GetHyperspaceMoveSegment(), nullptr);
        EXPECT_TRUE(move.GetHyperspaceMoveSegment()->m_travelThroughWormhole);
        w.Step();
        w.Step();
        EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::None);
        EXPECT_EQ(w.ship.GetParent(), &w.starB);
        // The passage is remembered by the connection that was used, not by the star.
        EXPECT_TRUE(w.world.Player(0).HasTravelledWormHole(&link));
        move.Update();
        ASSERT_EQ(move.GetMoveSegmentCount(), 1);
        EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &far) << "then on to the target in the far well";
        EXPECT_EQ(w.world.pathSearches, 0) << "a wormhole to the target needs no route";
    }

    TEST(HyperspaceTest, TheTravelSpeedFollowsTheRouteResearchAndBuffs)
    {
        using R = ResearchFloatModifierType;
        // Each row switches one condition of the route, and the expected speed is written as its
        // factors so that the rule stays readable.
        struct Case
        {
            const char* name;
            bool sameStar;
            bool phaseGates;
            bool friendlyTarget;
            float expected;
        };
        // Research: in system +1, between systems +0.5, phase gates +1.
        const Case cases[] = {
            {"in system", true, false, false, 1000.0f * 2.0f},
            {"between stars", false, false, false, 1000.0f * 2.0f * 1.5f},
            {"through phase gates in system", true, true, false, 1000.0f * 3.0f},
            {"through phase gates between stars", false, true, false, 1000.0f * 2.0f * 2.5f},
            {"to a friendly well", false, false, true, 1000.0f * 2.0f * 1.5f * 1.5f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            JumpWorld w;
            TestPlayer& player = w.world.Player(0);
            player.research[R::HyperspaceInSystemSpeedAdjustment] = 1.0f;
            player.research[R::HyperspaceBetweenSystemSpeedAdjustment] = 0.5f;
            player.research[R::HyperspaceSpeedPhaseGateAdjustment] = 1.0f;
            TestEntity& planetA = w.world.Create(TestKind::Planet | TestKind::Buffs);
            TestEntity& planetB = w.world.Create(TestKind::Planet | TestKind::Buffs);
            planetA.SetParent(&w.starA);
            // The star above the target decides which research and which factor apply. The ship's
            // planet always belongs to star A.
            planetB.SetParent(c.sameStar ? &w.starA : &w.starB);
            if (c.friendlyTarget)
            {
                planetB.SetPlayerIndex(1, 0);
                player.friends.insert(1);
            }
            // Both ends of the jump receive the modifier that makes them phase gates.
            if (c.phaseGates)
            {
                IBuffDef gate;
                gate.entityBoolModifiers.Add(BuffEntityBoolModifierType::IsPhaseGateEndPoint);
                planetA.AddBuffModifiers(gate, 0);
                planetB.AddBuffModifiers(gate, 0);
            }
            // The ship moves from the star's well to the planet's, so that its parent matches the
            // source named in the jump below.
            w.ship.SetParent(&planetA);
            // The speed of each kind of jump is under test, not the route to it: scripted.
            w.world.isPathScripted = true;
            IMove& move = w.ship;
            move.PushHyperspaceToPosition(&planetB, &planetA, false, true);
            // At rest there is no target to judge the route by, so the value is the same in every
            // row: 1000 * 2 * 1.5, without phase gates or the friendly bonus.
            EXPECT_FLOAT_EQ(w.ship.IHyperspace::GetHyperspaceSpeed(), 1000.0f * 2.0f * 1.5f)
                << "a ship at rest reports the between-stars speed";
            w.ChargeUntilInHyperspace(w.ship);
            EXPECT_FLOAT_EQ(w.ship.IHyperspace::GetHyperspaceSpeed(), c.expected);
            // The physics side must report the same speed as the drive, since it is the one that
            // moves the ship.
            EXPECT_FLOAT_EQ(w.ship.IShipPhysics::GetHyperspaceSpeed(), c.expected);
            // The ship's own buffs and the game speed multiply on top.
            IBuffDef boost;
            BuffEntityModifier& modifier = boost.entityModifiers.AddNew();
            modifier.buffEntityModifierType = BuffEntityModifierType::HyperspaceSpeed;
            // A buff of -1 halves the speed and does not stop the ship. The game speed of +1
            // doubles it, so the two together lead back to the speed expected for the row.
            modifier.value.SetAllLevels(-1.0f);
            w.ship.AddBuffModifiers(boost, 0);
            w.world.constants.shipScalars[GameplayConstants::ShipScalar::LinearMaxSpeedGameSpeed] = 1.0f;
            EXPECT_FLOAT_EQ(w.ship.IHyperspace::GetHyperspaceSpeed(), c.expected * 0.5f * 2.0f);
        }
    }

    TEST(HyperspaceTest, TheAntimatterCostIsFlooredAtZero)
    {
        JumpWorld w;
        EXPECT_EQ(w.ship.GetJumpAntiMatterCost(), 40.0f);
        // The cost adjustment is simply added to 1, unlike the charge rate: -0.5 gives 40 * 0.5 =
        // 20. At -1.5 the factor would be negative and a jump would refill the pool, hence the
        // floor.
        w.world.Player(0).research[ResearchFloatModifierType::HyperspaceAntimatterCostAdjustment] = -0.5f;
        EXPECT_EQ(w.ship.GetJumpAntiMatterCost(), 20.0f);
        w.world.Player(0).research[ResearchFloatModifierType::HyperspaceAntimatterCostAdjustment] = -1.5f;
        EXPECT_EQ(w.ship.GetJumpAntiMatterCost(), 0.0f);
    }

    TEST(JumpGeometryTest, TheExitPointLiesOnTheExitRadiusInsideOrOnTheEdgeOfTheCone)
    {
        // Star A's exit radius 3000, the ship's margin 20; B lies along +x.
        struct Case
        {
            const char* name;
            Vector3 ship;
            Vector3 exit;
        };
        // A point on the cone's edge lies at these fractions of the 3020 from the star, so at
        // about 2615 along x and 1510 to the side.
        const float c30 = std::cos(THIRTY_DEGREES);
        const float s30 = std::sin(THIRTY_DEGREES);
        // The first ship stands at 200 to 400, about 26.6 degrees from the lane and so inside the
        // 30 degrees: its flat direction is stretched to 3000 plus the margin of 20. The second is
        // already about 4001 out, beyond the radius, and is left where it is.
        const Case cases[] = {
            // Inside the cone the ship leaves along its own direction and keeps its height.
            {"inside the cone", Vector3(400.0f, 50.0f, 200.0f),
             Vector3(3020.0f * 0.8944272f, 50.0f, 3020.0f * 0.4472136f)},
            // Beyond the radius it leaves where it is, without a margin.
            {"beyond the radius", Vector3(4000.0f, 0.0f, 100.0f), Vector3(4000.0f, 0.0f, 100.0f)},
            // Outside the cone: on its edge, on the ship's side.
            {"outside the cone, +z side", Vector3(0.0f, 0.0f, 1000.0f), Vector3(3020.0f * c30, 0.0f, 3020.0f * s30)},
            {"outside the cone, -z side", Vector3(0.0f, 0.0f, -1000.0f), Vector3(3020.0f * c30, 0.0f, -3020.0f * s30)},
            // Straight behind (the side test is 0): the positive turn.
            {"straight behind", Vector3(-1000.0f, 0.0f, 0.0f), Vector3(3020.0f * c30, 0.0f, -3020.0f * s30)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            JumpWorld w;
            w.SetPosition(c.ship);
            // Star A stands at the origin, so the position set and the exit point returned are in
            // the same coordinates.
            const Vector3 exit = From(w.starA, w.ship.GetHyperspaceExitPoint(w.starA, w.starB, w.ship.GetPosition()));
            EXPECT_NEAR(exit.x, c.exit.x, 0.05f);
            EXPECT_NEAR(exit.y, c.exit.y, 0.05f);
            EXPECT_NEAR(exit.z, c.exit.z, 0.05f);
        }
        // Without margin, and from straight above the well (the forward row).
        JumpWorld w;
        // Straight above the star the flat direction has no length, and normalising it would give
        // no number. The finite check covers this, while the bearing itself is left open and only
        // the distance is tested.
        w.SetPosition(Vector3(0.0f, 500.0f, 0.0f));
        // The last argument leaves out the margin: the result lies at 3000 and not at 3020, with
        // the ship's height kept.
        const Vector3 above = From(w.starA, IHyperspace::GetHyperspaceExitPoint(w.ship, w.starA, w.starB,
                                                                                 w.ship.GetPosition(), true));
        EXPECT_TRUE(std::isfinite(above.x) && std::isfinite(above.z));
        EXPECT_NEAR(Vector3(above.x, 0.0f, above.z).GetLength(), 3000.0f, 0.05f);
        EXPECT_NEAR(above.y, 500.0f, 0.01f);
    }

    TEST(JumpGeometryTest, AlignmentFailsAtExactlyTheJumpAngle)
    {
        JumpWorld w;
        w.SetPosition(Vector3(3500.0f, 0.0f, 1500.0f));
        // The limit is taken from the same function that the alignment check is compared against,
        // so the two are equal to the last bit. A rounded constant could not test the boundary
        // itself.
        const float angle = IHyperspace::GetAngleAtOrbitBody(w.starA, w.starB, w.ship.GetPosition());
        w.world.constants.jumpAngle = angle;
        EXPECT_FALSE(w.ship.IsAlignedForJump(w.starA, w.starB));
        // The next larger float is the smallest change that can turn the answer, which shows that
        // the comparison is strict.
        w.world.constants.jumpAngle = std::nextafter(angle, 10.0f);
        EXPECT_TRUE(w.ship.IsAlignedForJump(w.starA, w.starB));
        EXPECT_TRUE(w.ship.IsBeyondExitRadius(w.starA));
        // The ship's radius counts towards the distance: 2990 + 10 reaches 3000 exactly and
        // passes, while 2989 + 10 falls one short. This limit is inclusive, unlike the angle
        // above.
        w.SetPosition(Vector3(2990.0f, 0.0f, 0.0f));
        EXPECT_TRUE(w.ship.IsBeyondExitRadius(w.starA)) << "its sphere just reaches the radius";
        w.SetPosition(Vector3(2989.0f, 0.0f, 0.0f));
        EXPECT_FALSE(w.ship.IsBeyondExitRadius(w.starA));
    }

    TEST(JumpGeometryTest, TheArrivalMirrorsHowAndWhereTheShipLeft)
    {
        // The entry offset is the ship's place relative to the source star when it left. The last
        // two fields are the expected distance from the target and the expected angle away from
        // the line back to the source.
        struct Case
        {
            const char* name;
            bool explored;
            bool wormhole;
            Vector3 entryOffset;
            float sourceMoveArea;
            float jumpAngle;
            float distance;
            float angleFromSourceLine;
        };
        const float deg20 = 0.34906584f;
        // Star A lies in the direction of -x from star B, so this is the line towards the source
        // that the angles are measured from.
        const Vector3 along(-1.0f, 0.0f, 0.0f);
        // The departure's place between the source's exit radius and move area is carried over to
        // the target. At 4500 it is halfway from 3000 to 6000, so the arrival is at 4500 too.
        // Departures nearer or farther are held at 3000 and 6000, and equal radii leave no span to
        // divide by and fall back to 3000.
        const Case cases[] = {
            {"zero offset", true, false, Vector3(), 6000.0f, THIRTY_DEGREES, 3000.0f, 0.0f},
            {"unexplored", false, false, Vector3(4500.0f, 0.0f, 0.0f), 6000.0f, THIRTY_DEGREES, 3000.0f, 0.0f},
            {"through a wormhole", true, true, Vector3(4500.0f, 0.0f, 0.0f), 6000.0f, THIRTY_DEGREES, 1200.0f, 0.0f},
            {"inside the source's exit radius", true, false, Vector3(1000.0f, 0.0f, 0.0f), 6000.0f, THIRTY_DEGREES,
             3000.0f, 0.0f},
            {"halfway out", true, false, Vector3(4500.0f, 0.0f, 0.0f), 6000.0f, THIRTY_DEGREES, 4500.0f, 0.0f},
            {"beyond the move area", true, false, Vector3(9000.0f, 0.0f, 0.0f), 6000.0f, THIRTY_DEGREES, 6000.0f,
             0.0f},
            {"equal radii at the source", true, false, Vector3(4500.0f, 0.0f, 0.0f), 3000.0f, THIRTY_DEGREES, 3000.0f,
             0.0f},
            {"the definitions' defaults at the source", true, false, Vector3(4500.0f, 0.0f, 0.0f), -1.0f,
             THIRTY_DEGREES, 3000.0f, 0.0f},
            {"left at 20 degrees", true, false,
             Vector3(4500.0f * std::cos(deg20), 0.0f, 4500.0f * std::sin(deg20)), 6000.0f, THIRTY_DEGREES, 4500.0f,
             deg20},
            {"left at 50 degrees: capped", true, false,
             Vector3(4500.0f * std::cos(2.5f * deg20), 0.0f, 4500.0f * std::sin(2.5f * deg20)), 6000.0f,
             THIRTY_DEGREES, 4500.0f, THIRTY_DEGREES},
            {"a jump angle of 0", true, false, Vector3(4500.0f * std::cos(deg20), 0.0f, 4500.0f * std::sin(deg20)),
             6000.0f, 0.0f, 4500.0f, 0.0f},
            {"left high above the plane", true, false, Vector3(3000.0f, 3000.0f, 0.0f), 6000.0f, THIRTY_DEGREES,
             3000.0f + (std::sqrt(2.0f) * 3000.0f - 3000.0f) / 3000.0f * 3000.0f, 0.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            JumpWorld w;
            w.world.constants.jumpAngle = c.jumpAngle;
            w.starA.orbitBodyDefinition.moveAreaRadius = c.sourceMoveArea;
            // A negative move area stands for a definition left at its defaults, where the exit
            // radius is -1 as well. Such radii must not be used as lengths.
            if (c.sourceMoveArea < 0.0f)
            {
                w.starA.orbitBodyDefinition.hyperspaceExitRadius = -1.0f;
            }
            // Only the source's exploration varies between the rows. The target is always
            // explored, so the row named unexplored fails on the source alone.
            w.world.Knowledge(w.starA).Get(0).SetExplored(c.explored);
            w.world.Knowledge(w.starB).Get(0).SetExplored(true);
            const Vector3 arrival =
                From(w.starB, w.ship.GetArrivalPosition(&w.starA, w.starB, c.wormhole, c.entryOffset));
            // A value that is not a number would make the distances below hard to read, so it ends
            // the test first.
            ASSERT_TRUE(std::isfinite(arrival.x) && std::isfinite(arrival.y) && std::isfinite(arrival.z));
            EXPECT_NEAR(arrival.y, 0.0f, 0.01f) << "always in the target's plane";
            // In the row high above the plane the height counts towards the distance, about 4243,
            // although the arrival itself is flat. The tolerance is wide enough for the rounding
            // of these lengths.
            EXPECT_NEAR(arrival.GetLength(), c.distance, 0.5f);
            EXPECT_NEAR(AngleBetween(arrival, along), c.angleFromSourceLine, 0.001f);
        }
    }

    TEST(HyperspaceNoticesTest, OwnShipsAnnounceTheirArrivalUnlessScoutsColoniesOrEnvoys)
    {
        // The colony ship also has the role Light, so a single silent role is enough to suppress
        // the message whatever else the ship can do.
        struct Case
        {
            const char* name;
            const char16_t* type;
            bool announces;
        };
        const Case cases[] = {
            {"no roles", u"FrigateA", true},
            {"heavy", u"FrigateHeavy", true},
            {"scout", u"FrigateScout", false},
            {"colony", u"FrigateColony", false},
            {"envoy", u"FrigateEnvoy", false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            JumpWorld w(1, c.type);
            // The messages are posted directly, without a jump. The ship still stands at star A,
            // so the well passed in decides where the arrival is announced.
            w.ship.PostArrivalMessages(w.starB);
            if (c.announces)
            {
                ASSERT_EQ(w.world.GameEvents().events.size(), 1u);
                EXPECT_EQ(w.world.GameEvents().events[0].type, GameEventType::PlayerFleetArrived);
                EXPECT_EQ(w.world.GameEvents().events[0].focusEntity, &w.starB);
                // The text ends after "at " because the test star puts in an empty name. The line
                // also holds the ID of the entity the message points to.
                EXPECT_EQ(w.world.GameEvents().lines[0],
                          "PlayerFleetArrived " + std::to_string(w.starB.GetEntityID()) + " Fleet at ");
            }
            else
            {
                EXPECT_TRUE(w.world.GameEvents().events.empty());
            }
        }
    }

    TEST(HyperspaceNoticesTest, OwnArrivalsNameTheFleetBeaconOnceAndBackUpWhereTheFightIs)
    {
        JumpWorld w;
        // The first call uses up this mark: it posts the beacon message and clears the spawn type,
        // so the second call is already an ordinary arrival.
        w.ship.SetSpawnType(HyperspaceSpawnType::FleetBeacon);
        w.ship.PostArrivalMessages(w.starB);
        w.ship.PostArrivalMessages(w.starB);
        // Two ships of player 1 beside one of the local player turn the same arrival into back-up.
        // The ships are added only now, so that the first two calls find an empty well.
        w.Station(w.starB, 1);
        w.Station(w.starB, 1);
        w.Station(w.starB, 0);
        w.ship.PostArrivalMessages(w.starB);
        std::vector<GameEventType::Enum> types;
        for (const GameEvent& event : w.world.GameEvents().events)
        {
            types.push_back(event.type);
        }
        EXPECT_EQ(types, (std::vector<GameEventType::Enum>{GameEventType::PlayerFleetArrivedToFleetBeacon,
                                                          GameEventType::PlayerFleetArrived,
                                                          GameEventType::PlayerBackUpArrived}));
        EXPECT_EQ(w.ship.GetSpawnType(), HyperspaceSpawnType::Invalid);
        // Other spawn kinds stay.
        w.ship.SetSpawnType(HyperspaceSpawnType::PirateRaid);
        w.ship.PostArrivalMessages(w.starB);
        EXPECT_EQ(w.ship.GetSpawnType(), HyperspaceSpawnType::PirateRaid);
    }

    TEST(HyperspaceNoticesTest, AlliesAreHeardOnlyWhereTheLocalPlayerHasSomething)
    {
        JumpWorld w;
        // The local player is player 0, so the ship becomes an ally's by changing its owner and
        // adding that owner to the local player's friends.
        w.ship.SetPlayerIndex(1, 0);
        w.world.Player(0).friends.insert(1);
        w.starB.SetPlayerIndex(1, 0);
        // An allied-only well: nothing of the local player there.
        w.ship.PostArrivalMessages(w.starB);
        w.ship.NotifyAllyEnRoute(w.starB);
        EXPECT_TRUE(w.world.GameEvents().events.empty());

        // One ship of the local player makes the well matter to him. Once a ship of player 2 joins
        // it, the next arrival counts as back-up and no longer as a plain fleet.
        w.Station(w.starB, 0);
        w.ship.PostArrivalMessages(w.starB);
        w.Station(w.starB, 2);
        w.ship.PostArrivalMessages(w.starB);
        w.ship.NotifyAllyEnRoute(w.starB);
        std::vector<GameEventType::Enum> types;
        for (const GameEvent& event : w.world.GameEvents().events)
        {
            types.push_back(event.type);
        }
        EXPECT_EQ(types, (std::vector<GameEventType::Enum>{GameEventType::AllyFleetArrived,
                                                          GameEventType::AllyBackUpArrived,
                                                          GameEventType::AllyBackUpEnRoute}));
        const std::string target = std::to_string(w.starB.GetEntityID());
        // The test player keeps taunts in this list. Only the two back-up messages are accompanied
        // by one, and the ally who is arriving speaks it, not the local player.
        EXPECT_EQ(w.world.Player(1).damageEvents,
                  (std::vector<std::string>{"taunt " + std::to_string(int(TauntType::AllyBackUpArrived)) + " " + target,
                                            "taunt " + std::to_string(int(TauntType::AllyBackUpEnRoute)) + " " + target}));
    }

    TEST(HyperspaceNoticesTest, AnUndetectedHostileIsRetriedAndADetectedOneHeardOnceAJump)
    {
        JumpWorld w;
        w.ship.SetPlayerIndex(2, 0);
        w.starB.SetPlayerIndex(0, 0);
        TestPlayer& local = w.world.Player(0);
        // The hostile ship is hidden from the local player by its ID. Both calls below must then
        // stay silent without using up the one notice allowed for each jump.
        local.undetected.insert(w.ship.GetEntityID());
        w.ship.NotifyHostileEnRoute(w.starB);
        w.ship.PostArrivalMessages(w.starB);
        EXPECT_TRUE(w.world.GameEvents().events.empty());

        local.undetected.clear();
        // The second call adds nothing, because the first one has now been heard.
        w.ship.NotifyHostileEnRoute(w.starB);
        w.ship.NotifyHostileEnRoute(w.starB);
        ASSERT_EQ(w.world.GameEvents().events.size(), 1u);
        EXPECT_EQ(w.world.GameEvents().events[0].type, GameEventType::HostileFleetEnRoute);
        // A notice of a ship on its way points to the ship, while an arrival points to the well.
        EXPECT_EQ(w.world.GameEvents().events[0].focusEntity, &w.ship);

        // Arrival: the hostile text, and the arriving player taunts.
        w.ship.PostArrivalMessages(w.starB);
        ASSERT_EQ(w.world.GameEvents().events.size(), 2u);
        EXPECT_EQ(w.world.GameEvents().events[1].type, GameEventType::HostileFleetArrived);
        EXPECT_EQ(w.world.Player(2).damageEvents.size(), 1u);
        // A cease-fire with the local player keeps the taunt back.
        w.world.Player(2).ceaseFire.insert(0);
        w.ship.PostArrivalMessages(w.starB);
        EXPECT_EQ(w.world.Player(2).damageEvents.size(), 1u);
        // A pirate raider's arrival is its own message.
        w.world.Player(2).isPirateRaider = true;
        w.ship.PostArrivalMessages(w.starB);
        EXPECT_EQ(w.world.GameEvents().events.back().type, GameEventType::PirateFleetArrived);
    }

    TEST(HyperspaceNoticesTest, ArrivalsMakeTheArrivingPlayerKnownToThoseAlreadyThere)
    {
        JumpWorld w;
        w.ship.SetPlayerIndex(2, 0);
        w.starB.SetPlayerIndex(0, 0);
        // Player 0 is present as the owner of the well and player 1 through a ship standing there.
        // Both kinds of presence count.
        w.Station(w.starB, 1);
        w.ship.MarkArrivalDiscovered(w.starB);
        EXPECT_EQ(w.world.Player(0).discoveredPlayers, (std::set<int>{2}));
        EXPECT_EQ(w.world.Player(1).discoveredPlayers, (std::set<int>{2}));
        // Discovery runs one way here: the newcomer does not learn of the players he meets.
        EXPECT_TRUE(w.world.Player(2).discoveredPlayers.empty());
    }

    TEST(HyperspaceNoticesTest, TheDepartureVoicePlaysForOwnCapitalShipsAndSelectedShipsOutsideTheRepeat)
    {
        JumpWorld w;
        w.ship.PlayDepartureVoice();
        EXPECT_TRUE(w.world.GameEvents().recent.empty()) << "an unselected frigate is silent";
        CapitalShip& capital = w.MakeShip<CapitalShip>(u"CapitalA", w.starA, 0, Vector3(0.0f, 0.0f, -500.0f));
        capital.PlayDepartureVoice();
        // The voice is recorded by event type and entity, so a repeat is judged for each ship
        // separately.
        EXPECT_EQ(w.world.GameEvents().recent.count({int(GameEventType::PlayerFleetDeparted), capital.GetEntityID()}),
                  1u);
        EXPECT_TRUE(w.world.GameEvents().events.empty()) << "no game message";
    }

    TEST(HyperspaceTest, GravityWellLookupsSeeThroughHyperspaceAsTheViewerMayKnow)
    {
        JumpWorld w;
        Frigate& viewer = w.MakeShip(u"FrigateA", w.starA, 1, Vector3(0.0f, 0.0f, 400.0f));
        w.Jump();
        w.ChargeUntilInHyperspace(w.ship);
        // The last argument lifts the limit on what the viewer may know. With false, the answer
        // depends on the viewer's owner and well.
        EXPECT_EQ(IHyperspace::GetOrbitBodyOrHyperspaceDestination(&w.ship, &viewer, true), &w.starB);
        EXPECT_EQ(IHyperspace::GetOrbitBodyOrHyperspaceDestination(&w.ship, &viewer, false), nullptr)
            << "a stranger cannot know where the ship is going";
        // A ship always knows its own destination, as viewer and target have the same owner.
        EXPECT_EQ(IHyperspace::GetOrbitBodyOrHyperspaceDestination(&w.ship, &w.ship, false), &w.starB);
        viewer.SetParent(&w.starB);
        EXPECT_EQ(IHyperspace::GetOrbitBodyOrHyperspaceDestination(&w.ship, &viewer, false), &w.starB)
            << "unless it heads for the viewer's own well";
        viewer.SetParent(&w.starA);
        // Vision is entered for both players. Back at star A, the viewer can learn the destination
        // only through this sharing.
        w.world.Player(0).sharedVision.insert(1);
        w.world.Player(1).sharedVision.insert(0);
        EXPECT_EQ(IHyperspace::GetOrbitBodyOrHyperspaceDestination(&w.ship, &viewer, false), &w.starB);
        EXPECT_TRUE(IHyperspace::IsTargetInOtherGravityWell(&w.ship, viewer));
        GalaxyPosition incoming;
        // Only the well the ship is bound for sees it as incoming, not the one it left.
        EXPECT_TRUE(IHyperspace::IsIncomingByHyperspace(w.ship, incoming, w.starB, false));
        EXPECT_FALSE(IHyperspace::IsIncomingByHyperspace(w.ship, incoming, w.starA, false));
    }

    // A ship whose first order leads into another's well heads for it; the
    // place given is where that other one stands.
    TEST(HyperspaceTest, AShipWhoseFirstOrderLeadsIntoAWellHeadsThere)
    {
        JumpWorld w;
        // This ship stands 300 beyond star B, so its position can be told apart from the star's in
        // the check of the place returned.
        Frigate& waiting = w.MakeShip(u"FrigateA", w.starB, 1, Vector3(20300.0f, 0.0f, 0.0f));
        Frigate& neighbour = w.MakeShip(u"FrigateA", w.starA, 1, Vector3(0.0f, 0.0f, 400.0f));
        GalaxyPosition where;
        // Without an order the ship is heading nowhere, which shows that the later answers come
        // from the order alone.
        EXPECT_FALSE(IHyperspace::IsIncomingByOrder(w.ship, waiting, where, false));
        // The two questions take their ships in opposite order: here the one being approached
        // comes first, while IsIncomingByOrder starts with the one that is moving.
        EXPECT_FALSE(IHyperspace::IsHeadingToEntity(waiting, w.ship));

        IOrder::OrderSegment order;
        order.m_order = Order::MOVEARBITRARY;
        // The order names the star and not the waiting ship. Sharing the well that is the order's
        // target is enough.
        order.m_target = &w.starB;
        IOrder& orders = w.ship;
        orders.PushNewOrder(order, true, 2);
        ASSERT_EQ(orders.GetFirstOrderSegment()->m_target, &w.starB);
        ASSERT_TRUE(IHyperspace::IsIncomingByOrder(w.ship, waiting, where, false));
        EXPECT_EQ(where, waiting.GetPosition());
        EXPECT_TRUE(IHyperspace::IsHeadingToEntity(waiting, w.ship));
        // Not for one in its own well.
        EXPECT_FALSE(IHyperspace::IsIncomingByOrder(w.ship, neighbour, where, false));
        EXPECT_FALSE(IHyperspace::IsHeadingToEntity(neighbour, w.ship));
    }

    TEST(HyperspaceTest, TheCanMoveCodesForOtherWells)
    {
        JumpWorld w;
        Frigate& far = w.Station(w.starB, 1);
        // No drive: another well is out of reach.
        TestEntity& drifter = w.world.Create(TestKind::Frigate | TestKind::Move | TestKind::RigidBody | TestKind::ShipPhysics);
        drifter.SetParent(&w.starA);
        // The drifter can accelerate, so the missing jump drive is the only reason for its answer.
        drifter.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
        EXPECT_EQ(drifter.GetCanMoveToStatus(&far, false, true), 1);
        // A drive on an immobile hull is no better.
        Frigate& hulk = w.MakeShip(u"FrigateHulk", w.starA, 0, Vector3(0.0f, 0.0f, 400.0f));
        EXPECT_EQ(hulk.GetCanMoveToStatus(&far, false, true), 1);
        // An automatic order other than the arbitrary automatic move stays home.
        EXPECT_EQ(w.ship.GetCanMoveToStatus(&far, false, true), 0);
        // Clearing first makes the new order the current one, and NONE just leaves the queue
        // empty. The ASSERT ends only this lambda, so the checks after a call still run if it
        // fails.
        const auto giveOrder = [&](Order::Enum kind) {
            w.ship.ClearOrders(false);
            if (kind != Order::NONE)
            {
                IOrder::OrderSegment segment;
                segment.m_owner = &w.ship;
                segment.m_order = kind;
                w.ship.PushNewOrder(segment, false, 0);
            }
            ASSERT_EQ(w.ship.GetCurrentOrder(), kind);
        };
        giveOrder(Order::ATTACKAUTO);
        // The code 6 is tied to the automatic order: the same ship and target gave 0 without it
        // and do so again with the arbitrary automatic move.
        EXPECT_EQ(w.ship.GetCanMoveToStatus(&far, false, true), 6);
        giveOrder(Order::MOVEARBITRARYAUTO);
        EXPECT_EQ(w.ship.GetCanMoveToStatus(&far, false, true), 0);

        // An enemy on its way to a well the owner's player may not know of.
        giveOrder(Order::NONE);
        w.world.Player(0).enemies.insert(2);
        Frigate& raider = w.MakeShip(u"FrigateA", w.starA, 2, Vector3(0.0f, 0.0f, -400.0f));
        // The constructor made the lane known to player 0 only, so the raider's own player has to
        // learn it before it can jump.
        KnowRoute(w.world, 2, {&w.starA, &w.starB});
        IMove& raiderMove = raider;
        raiderMove.PushHyperspaceToPosition(&w.starB, &w.starA, false, true);
        w.ChargeUntilInHyperspace(raider);
        // The raider is in hyperspace and its destination is hidden from player 0, which is code
        // 4. Sharing vision both ways reveals it, and the test then asks only that the answer is a
        // different one.
        EXPECT_EQ(w.ship.GetCanMoveToStatus(&raider, false, true), 4);
        w.world.Player(0).sharedVision.insert(2);
        w.world.Player(2).sharedVision.insert(0);
        EXPECT_NE(w.ship.GetCanMoveToStatus(&raider, false, true), 4);
    }

    TEST(HyperspaceTest, AnActiveDriveIsOneThatChargesOrTravels)
    {
        JumpWorld w;
        EXPECT_FALSE(IHyperspace::IsHyperspaceActive(nullptr));
        // A star has no drive. The question may be put to any entity, or to none, without a check
        // by the caller.
        EXPECT_FALSE(IHyperspace::IsHyperspaceActive(&w.starA));
        EXPECT_FALSE(IHyperspace::IsHyperspaceActive(&w.ship));
        w.Jump();
        EXPECT_TRUE(IHyperspace::IsHyperspaceActive(&w.ship)) << "charging counts";
    }

    TEST(HyperspaceTest, AShipSavedInMidJumpLoadsAndFinishesItAsOneNeverSaved)
    {
        JumpWorld w(5);
        w.Jump();
        for (int i = 0; i < 200 && w.ship.GetHyperspaceState() != HyperspaceState::Hyperspace; ++i)
        {
            w.world.MotionStep(0.1f, false);
        }
        // Five more steps put the ship properly on its way, so that the save holds a position and
        // a speed from the middle of the flight.
        for (int i = 0; i < 5; ++i)
        {
            w.world.MotionStep(0.1f, false);
        }
        ASSERT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Hyperspace);
        w.world.RefreshBoundingSpheres();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            const std::string saved = WriteArchiveFile(w.world, u"world", form, true);
            // The new world is given the same number of players, and their race data is set before
            // reading because the save does not supply it.
            TestWorld loaded(w.world.GetTestPlayerCount());
            SetUpPlayers(loaded);
            ReadArchiveFile(saved, loaded, u"world", true);
            // Writing the loaded world again has to give the same bytes, which shows that reading
            // lost nothing that is written.
            EXPECT_EQ(WriteArchiveFile(loaded, u"world", form, true), saved);
            // The loaded ship binds its mesh, and with it its size, as its first frame does.
            Frigate& ship = dynamic_cast<Frigate&>(*loaded.Find(w.ship.GetEntityID()));
            ship.UpdateMesh(ship);
            EXPECT_EQ(loaded.GetCheckSum(), w.world.GetCheckSum());
            // The radii of the wells are not saved either. Without them the loaded ship would work
            // out a different arrival from the original.
            SetUpDefinitions(static_cast<TestEntity&>(*loaded.Find(w.starA.GetEntityID())),
                             static_cast<TestEntity&>(*loaded.Find(w.starB.GetEntityID())));
            EXPECT_EQ(ship.GetHyperspaceState(), HyperspaceState::Hyperspace);
            EXPECT_TRUE(loaded.ShipsInHyperspace().Contains(&ship));
            // Both fly on in step: the same checksum after every step.
            if (form == ArchiveForm::Binary)
            {
                // Flying on also moves the original world, so it is left to the last form of the
                // loop. Done in the text pass, it would leave no ship in hyperspace for the binary
                // one to save.
                int steps = 0;
                while (steps < 2000 && w.ship.GetHyperspaceState() != HyperspaceState::None)
                {
                    w.world.MotionStep(0.1f, false);
                    loaded.MotionStep(0.1f, false);
                    // Comparing after each step names the first one at which the worlds part. A
                    // comparison at the end would only show that they did.
                    ASSERT_EQ(loaded.GetCheckSum(), w.world.GetCheckSum()) << "step " << steps;
                    ++steps;
                }
                EXPECT_EQ(ship.GetHyperspaceState(), HyperspaceState::None);
                EXPECT_EQ(ship.GetPosition(), w.ship.GetPosition());
                EXPECT_EQ(ship.GetParent(), loaded.Find(w.starB.GetEntityID()));
            }
        }
    }
}
