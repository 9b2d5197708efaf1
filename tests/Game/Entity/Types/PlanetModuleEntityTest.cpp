/*
 * Exercises orbital planet modules in a small simulated world: what they are worth, how they are
 * built, paid for, swapped for mines, killed, saved and drawn. A fixture writes definition
 * records, loads them and then creates a three-player world. Each test creates modules from those
 * records by name, changes owner, planet or research, and compares getters with numbers worked out
 * from the records. Reports raised on the way are collected by a shared capture, which a test
 * either expects to be empty or drains. Time passes only where a test steps the world, and dead
 * entities leave it only when releases are processed.
 */
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Support/BuffOverTimeAction.h"
#include "Game/Entity/Support/BuffOverTimeActionParams.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Refinery.h"
#include "Game/Entity/Types/PlanetModuleOrbit_RefineryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePort.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/InstalledExplosions.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/SavedEntityState.h"
#include "Support/TestMainView.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // "OneBlast" hides the wreck after 1 s and ends after 3 s; "NoBlasts"
        // has nothing to play.
        const char* const EXPLOSIONS =
            "explosionEffectGroupCount 2\r\n"
            "explosionEffectGroup\r\n\tgroupName \"OneBlast\"\r\n\texplosionEffectDefCount 1\r\n"
            "\texplosionEffectDef\r\n\t\ttotalPlayTime 3.000000\r\n\t\tmakeMeshInvisibleTime 1.000000\r\n"
            "\t\tsubExplosionCount 0\r\n"
            "explosionEffectGroup\r\n\tgroupName \"NoBlasts\"\r\n\texplosionEffectDefCount 0\r\n";

        // Works on any definition type that has these members, so all module kinds can share one
        // set of values. The numbers differ from each other where a getter could be mixed up with
        // its neighbour: restore rates 2 and 3, armor 4. Call it once per record, because the
        // debris name at the end is appended and a second call would add a second wreck.
        template <class Def>
        void SetUpModule(Def& def, const char16_t* explosion)
        {
            def.explosionName = ExplosionEffectDefGroupRef(explosion);
            IPlanetModuleDefinition& module = def.planetModuleDef;
            module.maxHullPoints = 100.0f;
            module.maxShieldPoints = 50.0f;
            module.hullPointRestoreRate = 2.0f;
            module.shieldPointRestoreRate = 3.0f;
            module.baseArmorPoints = 4.0f;
            module.maxShieldMitigation = 0.25f;
            module.experiencePointsForDestroying = 40.0f;
            // Credits 300 and metal 60 are the base of the salvage and scuttle figures. A cost
            // adjustment of 1.0 halves them to 150 and 30.
            module.basePrice = Price(300.0f, 60.0f, 30.0f);
            module.spawnCount = 1;
            module.nameStringID = u"IDS_MODULE_A";
            // Build time research is applied to this 30, and so is the scuttle fraction of 0.5,
            // which gives 15.
            def.buildOverTimeDef.baseBuildTime = 30.0f;
            // A finished module starts with half of this, so 40. A record that needs no pool has
            // to overwrite the value after this function has run.
            def.maxAntiMatter = 80.0f;
            def.damageDef.specificDebrisMeshNames.AddEmpty() = u"WreckA";
        }

        class PlanetModuleEntityTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // Fatal on purpose: the kill tests depend on the explosion groups, and without
                // them they would fail in ways that hide the cause.
                ASSERT_TRUE(m_Explosions.IsLoaded());
                // Each entity type is registered with its entity and definition class before a
                // record of that type is added.
                records.Register<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(
                    EntityType::PlanetModuleStandard);
                records.Register<PlanetModuleOrbit_HangarDefense, PlanetModuleOrbit_HangarDefenseDef>(
                    EntityType::PlanetModuleHangarDefense);
                records.Register<PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef>(
                    EntityType::PlanetModuleWeaponDefense);
                records.Register<PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef>(
                    EntityType::PlanetModuleShipFactory);
                records.Register<PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef>(
                    EntityType::PlanetModuleTradePort);
                records.Register<PlanetModuleOrbit_Refinery, PlanetModuleOrbit_RefineryDef>(
                    EntityType::PlanetModuleRefinery);
                SetUpModule(records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleA"),
                            u"OneBlast");
                SetUpModule(records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleQuiet"),
                            u"NoBlasts");
                // The maximum of a module without an anti-matter pool, as its file keeps it.
                PlanetModuleOrbit_StandardDef& poolless =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModulePoolless");
                SetUpModule(poolless, u"NoBlasts");
                // Set after the shared values, which would otherwise put 80 back.
                poolless.maxAntiMatter = -1.0f;
                PlanetModuleOrbit_StandardDef& layer =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"MineLayerA");
                SetUpModule(layer, u"NoBlasts");
                // The swap target here is an ordinary module, so the swap itself can be checked
                // without any mine behaviour. The second layer below names a real mine.
                layer.planetModuleDef.swapMineType = EntityDefName(u"ModuleQuiet");
                PlanetModuleOrbit_StandardDef& mineLayer =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"MineLayerB");
                SetUpModule(mineLayer, u"NoBlasts");
                mineLayer.planetModuleDef.swapMineType = EntityDefName(u"SpaceMineA");
                records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                SpaceMineDef& mine = records.Add<SpaceMineDef>(EntityType::SpaceMine, u"SpaceMineA");
                mine.maxHullPoints = 30.0f;
                mine.spaceMineDef.spawnActivationDelay = 4.0f;
                // Names an ability record that is added just below; both are in place by the time
                // the records are loaded.
                mine.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityStrike");
                IAbilityDef& strike = records.Add<AbilityDef>(EntityType::Ability, u"AbilityStrike").abilityDef;
                strike.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
                strike.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                strike.m_useCostType = UseCostType::None;
                strike.m_orderAcknowledgementType = UnitSoundType::Invalid;
                PlanetModuleOrbit_HangarDefenseDef& hangar =
                    records.Add<PlanetModuleOrbit_HangarDefenseDef>(EntityType::PlanetModuleHangarDefense, u"HangarA");
                SetUpModule(hangar, u"OneBlast");
                // Becomes the number of squads the hangar test expects from GetMaxNumSquads.
                hangar.baseCommandPoints = 2;
                SetUpModule(records.Add<PlanetModuleOrbit_WeaponDefenseDef>(EntityType::PlanetModuleWeaponDefense,
                                                                             u"GunA"),
                            u"OneBlast");
                SetUpModule(records.Add<PlanetModuleOrbit_ShipFactoryDef>(EntityType::PlanetModuleShipFactory,
                                                                           u"FactoryA"),
                            u"OneBlast");
                PlanetModuleOrbit_TradePortDef& port =
                    records.Add<PlanetModuleOrbit_TradePortDef>(EntityType::PlanetModuleTradePort, u"PortA");
                SetUpModule(port, u"OneBlast");
                port.baseTradeIncomeRate = 7.0f;
                SetUpModule(records.Add<PlanetModuleOrbit_RefineryDef>(EntityType::PlanetModuleRefinery,
                                                                        u"RefineryA"),
                            u"OneBlast");
                // A module with a mesh of its own, whose size is its mesh's.
                meshes.Add("ModuleHull", {}, 20.0f);
                PlanetModuleOrbit_StandardDef& hulled =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleHulled");
                SetUpModule(hulled, u"NoBlasts");
                MeshNameInfo<10>& hull = hulled.changeMeshDef.meshNameInfos.AddEmpty();
                hull.meshName = u"ModuleHull";
                hull.criteriaType = MeshLevelSourceType::None;
                // Comes after the last record and before the world, since modules are created from
                // loaded definitions. A record added later than this would not be part of the
                // load.
                records.Load();
                // Drops what loading reported, so that a test which expects an empty capture
                // judges only its own actions.
                capture.TakeAll();
                // Gives player indices 0 to 2. Player 0 is made the local one, which decides who
                // is told about a finished module; tests of research and prices use player 1.
                world = std::make_unique<TestWorld>(3);
                world->localPlayerIndex = 0;
                world->constants.percOfBuildTimeForScuttleTime = 0.5f;
            }

            void TearDown() override
            {
                // Destroys the world while all members still exist. Members go in reverse order of
                // declaration, so without this the explosions, declared last, would be removed
                // before the entities that play them.
                world.reset();
            }

            // The name must belong to a record of the requested class; the default pair is a
            // standard module. The world keeps the entity, so the reference ends when the world
            // releases it, and modules made in a loop pile up until teardown.
            template <class Module = PlanetModuleOrbit_Standard>
            Module& Make(const char16_t* name = u"ModuleA")
            {
                return world->Create<Module>(name);
            }

            // A planet of player ownerIndex with a module record.
            TestEntity& MakePlanet(int ownerIndex)
            {
                TestEntity& planet = world->Create(TestKind::Planet);
                // Has to come before GetModules is used for prices and build times on this planet.
                planet.UsePlanetModules();
                planet.SetPlayerIndex(ownerIndex, 0);
                return planet;
            }

            // Made first, gone last: the mesh system lets go after the entities.
            PointMeshFolder meshes;
            ReportCapture capture;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;

        private:
            InstalledExplosions m_Explosions{EXPLOSIONS};
        };
    }

    // Runs the same getters on an unbuilt and on a finished module. The scuttle time is 30 * 0.5 =
    // 15 once built. Exact comparison works because all the values involved can be held exactly in
    // a float.
    TEST_F(PlanetModuleEntityTest, AnUnbuiltModuleRestoresNothingAndIsWorthOnlyItsBuiltShare)
    {
        struct Row
        {
            bool built;
            float hullRate, shieldRate, armor, mitigation, scuttleTime, experience;
        };
        for (const Row& row : {Row{false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                               Row{true, 2.0f, 3.0f, 4.0f, 0.25f, 15.0f, 40.0f}})
        {
            // A fresh module per row, since finishing the construction would carry over to the
            // next one.
            PlanetModuleOrbit_Standard& module = Make();
            if (row.built)
            {
                module.FinishConstruction(nullptr);
            }
            EXPECT_EQ(row.hullRate, module.GetBaseHullPointRestoreRate()) << row.built;
            EXPECT_EQ(row.shieldRate, module.GetBaseShieldPointRestoreRate()) << row.built;
            EXPECT_EQ(row.armor, module.GetBaseArmorPoints()) << row.built;
            EXPECT_EQ(row.mitigation, module.GetBaseMaxShieldMitigation()) << row.built;
            EXPECT_EQ(row.scuttleTime, module.GetBaseScuttleTime()) << row.built;
            EXPECT_EQ(row.experience, module.GetExperienceForDestroying()) << row.built;
            EXPECT_EQ(100.0f, module.GetBaseMaxHullPoints()) << "the maxima do not wait for the build";
        }
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // A positive adjustment divides the time and a negative one multiplies it: 0.5 gives 30 / 1.5
    // = 20, and -0.5 gives 30 * 1.5 = 45. Without a player the plain 30 is returned.
    TEST_F(PlanetModuleEntityTest, TheBaseBuildTimeFollowsTheBuildersModuleBuildResearch)
    {
        PlanetModuleOrbit_Standard& module = Make();
        EXPECT_EQ(30.0f, module.GetBaseBuildTime(nullptr));
        struct Row
        {
            float adjustment;
            float time;
        };
        for (const Row& row : {Row{0.0f, 30.0f}, Row{0.5f, 20.0f}, Row{-0.5f, 45.0f}})
        {
            world->Player(1).research[size_t(ResearchFloatModifierType::ModuleBuildRateAdjustment)] = row.adjustment;
            EXPECT_FLOAT_EQ(row.time, module.GetBaseBuildTime(&world->Player(1))) << row.adjustment;
        }
    }

    TEST_F(PlanetModuleEntityTest, FinishingTellsOnlyTheActiveOwnerAndFillsHalfTheAntiMatterOfAPool)
    {
        // Supplies the format of the completion message, so the event text can be recognised by
        // its "Done " start.
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{
            {"IDS_GAMEMESSAGE_MODULECOMPLETE", "Done %s at %s"}});
        // The local player, another player and no owner at all. The anti-matter is filled for all
        // three, but only the first produces an event line.
        for (int owner : {0, 1, -1})
        {
            // The world is shared by the rows, so the line of owner 0 would otherwise still be
            // counted for owner 1.
            world->GameEvents().lines.clear();
            PlanetModuleOrbit_Standard& module = Make();
            module.SetPlayerIndex(owner, 0);
            module.FinishConstruction(nullptr);
            EXPECT_EQ(40.0f, module.GetAntiMatter()) << owner;
            ASSERT_EQ(owner == 0 ? 1u : 0u, world->GameEvents().lines.size()) << owner;
            if (owner == 0)
            {
                const std::string expected = "ModuleComplete " + std::to_string(module.GetEntityID()) + " Done ";
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test. The names filled into the rest of the message are left unchecked.
                EXPECT_EQ(0u, world->GameEvents().lines[0].rfind(expected, 0)) << world->GameEvents().lines[0];
            }
        }
        // Without a pool there is nothing to fill, and nothing to report.
        PlanetModuleOrbit_Standard& poolless = Make(u"ModulePoolless");
        poolless.SetPlayerIndex(1, 0);
        poolless.FinishConstruction(nullptr);
        EXPECT_FALSE(poolless.HasAntiMatterPool());
        // The stored maximum is -1, so simply taking half would give -0.5 instead of 0.
        EXPECT_EQ(0.0f, poolless.GetAntiMatter());
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    TEST_F(PlanetModuleEntityTest, AMineLayerTurnsIntoItsMineWhenFinished)
    {
        PlanetModuleOrbit_Standard& layer = Make(u"MineLayerA");
        layer.SetPlayerIndex(2, 0);
        // An offset from the origin shows that the replacement takes over the place as well as the
        // owner.
        layer.GetModifiableBasis().m_Position = GalaxyPosition() + Vector3(5.0f, 0.0f, 0.0f);
        const size_t before = world->Entities().size();
        const int updates = world->visibilityUpdates;
        layer.FinishConstruction(nullptr);
        // Exactly one more entity: the layer is dead by now but still in the list, because no
        // releases have been processed. That also keeps the reference to it valid below.
        ASSERT_EQ(before + 1, world->Entities().size());
        // Relies on new entities being appended to the list.
        Entity& mine = *world->Entities().back();
        EXPECT_TRUE(std::u16string(mine.GetDef()->name.GetText()) == u"ModuleQuiet");
        EXPECT_EQ(2, IPlayerOwned::GetEntityPlayerOwnerIndex(&mine));
        EXPECT_FLOAT_EQ(5.0f, GalaxyPosition().GetVectorTo(mine.GetISpatialPtr()->GetPosition()).x);
        EXPECT_TRUE(layer.IsDead());
        EXPECT_EQ(updates + 1, world->visibilityUpdates);
        capture.TakeAll();
    }

    // A mine that takes a module's place is laid as any other: it waits out
    // its delay and starts whole, with its abilities.
    TEST_F(PlanetModuleEntityTest, TheMineThatTakesAModulesPlaceIsLaidReadyToStrike)
    {
        PlanetModuleOrbit_Standard& layer = Make(u"MineLayerB");
        layer.SetPlayerIndex(2, 0);
        layer.FinishConstruction(nullptr);
        const auto& entities = world->Entities();
        // Searches by interface instead of taking the last entity, so the test does not depend on
        // where in the list the mine lands or on what else is created with it.
        const auto found = std::find_if(entities.begin(), entities.end(),
                                        [](const auto& entity) { return entity->GetISpaceMinePtr() != nullptr; });
        // Must be fatal, as the iterator is dereferenced next.
        ASSERT_NE(entities.end(), found);
        Entity& entity = **found;
        EXPECT_EQ(2, IPlayerOwned::GetEntityPlayerOwnerIndex(&entity));
        // The full 4 seconds of the record, as no time has been stepped since the swap. The 30
        // hull points below come from the mine's own record, not from the layer's 100.
        EXPECT_FLOAT_EQ(4.0f, entity.GetISpaceMinePtr()->GetRemainingActivationDelay());
        EXPECT_FLOAT_EQ(30.0f, entity.GetIDamagePtr()->GetCurrentHullPoints());
        EXPECT_FALSE(entity.GetIDamagePtr()->IsDead());
        ASSERT_NE(nullptr, entity.GetIAbilityContainerPtr());
        EXPECT_NE(nullptr, entity.GetIAbilityContainerPtr()->GetAbility(0)) << "the mine's strike";
        EXPECT_TRUE(layer.IsDead());
        capture.TakeAll();
    }

    // Two rules are kept apart by the rows. On the owner's planet research of 1.0 gives 300 / 2 =
    // 150 credits. On another player's planet research is ignored, and the price is only split by
    // the copy count: 300 / 2 = 150 for two copies. A count of 0 behaves like 1, so nothing is
    // divided by zero.
    TEST_F(PlanetModuleEntityTest, SalvageTakesTheOwnersCostResearchOnlyOnHisOwnPlanet)
    {
        world->Player(1).research[size_t(ResearchFloatModifierType::CreditCostAdjustment)] = 1.0f;
        world->Player(1).research[size_t(ResearchFloatModifierType::ResourceCostAdjustment)] = 1.0f;
        struct Row
        {
            const char* name;
            int planetOwner;
            unsigned int spawnCount;
            float credits;
            float metal;
        };
        for (const Row& row : {Row{"own planet", 1, 1, 150.0f, 30.0f}, Row{"another's planet", 2, 1, 300.0f, 60.0f},
                               Row{"two copies", 2, 2, 150.0f, 30.0f}, Row{"no copy count", 2, 0, 300.0f, 60.0f}})
        {
            PlanetModuleOrbit_Standard& module = Make();
            // The definition is shared by all modules of this record, so the write lasts beyond
            // this module. Each row therefore sets its own count, and the next test starts from
            // records built anew.
            auto& def = const_cast<PlanetModuleOrbitDef&>(module.GetModuleRecord());
            def.planetModuleDef.spawnCount = row.spawnCount;
            TestEntity& planet = MakePlanet(row.planetOwner);
            module.SetPlayerIndex(1, 0);
            module.SetPlanet(&planet);
            const Price price = module.GetSalvagePrice();
            EXPECT_FLOAT_EQ(row.credits, price.m_Credits) << row.name;
            EXPECT_FLOAT_EQ(row.metal, price.m_Metal) << row.name;
            // Detaches the module before the next row makes another module and planet.
            module.SetPlanet(nullptr);
        }
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Both reductions apply here, one after the other. Research brings the credits from 300 to 150
    // and the two copies share that, leaving 75. Metal has no research, so it is only shared: 60 /
    // 2 = 30.
    TEST_F(PlanetModuleEntityTest, AScuttledModuleRefundsThePriceItsPlanetAskedSharedByItsCopies)
    {
        world->Player(1).research[size_t(ResearchFloatModifierType::CreditCostAdjustment)] = 1.0f;
        PlanetModuleOrbit_Standard& module = Make();
        auto& def = const_cast<PlanetModuleOrbitDef&>(module.GetModuleRecord());
        def.planetModuleDef.spawnCount = 2;
        TestEntity& planet = MakePlanet(1);
        module.SetPlayerIndex(1, 0);
        module.SetPlanet(&planet);
        // Asked after the owner and research are set, since both enter the planet's price.
        const Price asked = planet.GetModules()->GetModuleBuildCost(EntityDefName(u"ModuleA"));
        ASSERT_FLOAT_EQ(150.0f, asked.m_Credits) << "the owner's research is in the planet's price";
        const Price refund = IScuttle::GetScuttleRefundPrice(&module);
        EXPECT_FLOAT_EQ(75.0f, refund.m_Credits);
        EXPECT_FLOAT_EQ(30.0f, refund.m_Metal);
        module.SetPlanet(nullptr);
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Performs one over-time build step with full stocks and one with empty stocks. The step has
    // to pay before it builds, so a refused payment must leave the progress as it was.
    TEST_F(PlanetModuleEntityTest, PaidConstructionChargesThePlanetOwnerEachStepAndWaitsWhenHeCannotPay)
    {
        PlanetModuleOrbit_Standard& module = Make();
        TestEntity& planet = MakePlanet(1);
        module.SetPlayerIndex(1, 0);
        module.SetPlanet(&planet);
        IBuffDef crew;
        BuffEntityModifier& rate = crew.entityModifiers.AddNew();
        // This modifier of 2 raises what a step costs but does not appear in the expected
        // progress.
        rate.buffEntityModifierType = BuffEntityModifierType::UnderConstructionRate;
        rate.value.SetAllLevels(2.0f);
        module.AddBuffModifiers(crew, 0);
        BuffOverTimeAction action;
        action.buffOverTimeActionType = BuffOverTimeActionType::DoModuleConstruction;
        action.buildRate.SetAllLevels(0.1f);
        action.moduleCostFraction.SetAllLevels(0.5f);
        BuffOverTimeActionParams params;
        // The module is owner and target of the action at once; the money still comes from player
        // 1, who owns the planet.
        params.owner = &module;
        params.target = &module;
        params.level = 0;
        params.timeStep = 3.0f;

        const EntityDefName type(u"ModuleA");
        const Price asked = planet.GetModules()->GetModuleBuildCost(type);
        const float buildTime = planet.GetModules()->GetModuleBuildTime(type);
        // The time step's part of the build time, times the crew's rate of 2 and the cost fraction
        // of 0.5. With a build time of 30 this is 3 / 30 * 2 * 0.5 = 0.1 of the price.
        const float share = 3.0f / buildTime * 2.0f * 0.5f;
        // Uses the action's own build rate: with a build time of 30, 0.1 * 3 / 30 = 0.01 of the
        // module per step.
        const float progress = 0.1f * 3.0f / buildTime;
        // With a price of zero the check of the remaining stock would pass without any payment.
        ASSERT_GT(asked.m_Credits, 0.0f);
        // Counts purchase lines in the player's economy log. The log is never cleared here, so
        // after the refused step the count must still be 1.
        const auto purchases = [this]()
        {
            const std::vector<std::string>& lines = world->Player(1).economy;
            return std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("purchase", 0) == 0; });
        };
        world->Player(1).stocks = {1000.0f, 1000.0f, 1000.0f};
        action.Perform(params);
        ASSERT_EQ(1, purchases());
        EXPECT_FLOAT_EQ(1000.0f - asked.m_Credits * share, world->Player(1).stocks[0]);
        EXPECT_FLOAT_EQ(progress, module.GetNextConstructionPerc());

        world->Player(1).stocks = {0.0f, 0.0f, 0.0f};
        action.Perform(params);
        EXPECT_EQ(1, purchases()) << "nothing paid";
        EXPECT_FLOAT_EQ(progress, module.GetNextConstructionPerc()) << "and nothing built";
        module.SetPlanet(nullptr);
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // The steps add up to 0.5, 1.1, 2.1 and 3.1 seconds, which puts one on each side of the hide
    // moment at 1 s and of the end at 3 s. Changing a step or the explosion times means checking
    // these sums again.
    TEST_F(PlanetModuleEntityTest, AnExplodingModuleShowsUntilItsHideMomentSpawnsDebrisOnceAndIsReleasedAtTheEnd)
    {
        PlanetModuleOrbit_Standard& killer = Make();
        PlanetModuleOrbit_Standard& module = Make();
        // Kept because the module is destroyed by the end, when it can be looked up only by its
        // ID.
        const int id = module.GetEntityID();
        module.Kill(&killer, true);
        EXPECT_EQ(1.0f, killer.GetStat(UnitStatType::NumModulesKilled));
        EXPECT_TRUE(module.GetDestructionEffect().IsStarted());
        world->DamageStep(0.5f);
        EXPECT_TRUE(world->debris.empty());
        EXPECT_FALSE(module.GetDestructionEffect().HasPassedHideMoment()) << "shown until the hide moment";
        world->DamageStep(0.6f);
        EXPECT_TRUE(module.GetDestructionEffect().HasPassedHideMoment());
        const std::vector<std::string> pieces{std::to_string(id) + " WreckA"};
        EXPECT_EQ(pieces, world->debris);
        // Past the hide moment the module no longer hands out a mesh to draw.
        EXPECT_EQ(nullptr, module.UpdateMeshState(CameraID::Main));
        world->DamageStep(1.0f);
        world->ProcessReleases();
        // At 2.1 seconds the explosion is still running, so processing releases must not remove
        // the module yet.
        ASSERT_NE(nullptr, world->Find(id));
        EXPECT_EQ(pieces, world->debris) << "debris on the hide step only";
        world->DamageStep(1.0f);
        world->ProcessReleases();
        EXPECT_EQ(nullptr, world->Find(id));
        capture.TakeAll();
    }

    // Covers both ways to have nothing to play: a group without effects, and a kill that asks for
    // no effects although the group has one. Even a step of 0.01 seconds is then enough for the
    // release.
    TEST_F(PlanetModuleEntityTest, ADeathWithNothingToPlayIsReleasedOnTheNextDeathStep)
    {
        struct Row
        {
            const char16_t* name;
            bool withEffects;
        };
        for (const Row& row : {Row{u"ModuleQuiet", true}, Row{u"ModuleA", false}})
        {
            PlanetModuleOrbit_Standard& module = Make(row.name);
            const int id = module.GetEntityID();
            module.Kill(nullptr, row.withEffects);
            world->DamageStep(0.01f);
            world->ProcessReleases();
            EXPECT_EQ(nullptr, world->Find(id)) << Narrow(row.name);
        }
        capture.TakeAll();
    }

    // A module's size is its mesh's, and simulation state: a loaded module
    // binds the mesh its save names as the galaxy's read asks it to, before
    // the loaded game's first tick, as the running one had it since it was
    // built. One that never bound a mesh binds none.
    TEST_F(PlanetModuleEntityTest, ALoadedModuleBindsTheMeshItsSaveNames)
    {
        for (const bool isBound : {true, false})
        {
            PlanetModuleOrbit_Standard& running = Make(u"ModuleHulled");
            if (isBound)
            {
                // As the planet binds a module it builds.
                running.UpdateMesh(running);
            }
            // The radius comes from the bound mesh, 20 for this hull, and stays 0 while nothing is
            // bound. It is checked first so that the later comparison is not between two wrong
            // values.
            ASSERT_EQ(isBound ? 20.0f : 0.0f, running.GetRadius());
            SavedEntityState saved(running);
            const std::string file = WriteArchiveFile(saved, u"module", ArchiveForm::Text, true);
            PlanetModuleOrbit_Standard& loaded = Make(u"ModuleHulled");
            SavedEntityState state(loaded);
            ReadArchiveFile(file, state, u"module", true);
            // Reading restores only the saved state; this call makes the module bind according to
            // it, so it has to follow the read.
            loaded.ResetMesh();
            EXPECT_EQ(running.GetMeshIndexInUse(), loaded.GetMeshIndexInUse()) << isBound;
            EXPECT_EQ(running.GetRadius(), loaded.GetRadius()) << isBound;
            // Saving the loaded module again must give the same text, which also covers fields the
            // two checks above do not look at.
            EXPECT_EQ(file, WriteArchiveFile(state, u"module", ArchiveForm::Text, true)) << isBound;
        }
        capture.TakeAll();
    }

    TEST_F(PlanetModuleEntityTest, DefenceModulesSaveTheirSquadsAndWeaponsAndOnlyTheGunItsAttacker)
    {
        PlanetModuleOrbit_HangarDefense& hangar = Make<PlanetModuleOrbit_HangarDefense>(u"HangarA");
        PlanetModuleOrbit_WeaponDefense& gun = Make<PlanetModuleOrbit_WeaponDefense>(u"GunA");
        struct Row
        {
            const char* name;
            // Lets one table hold both module classes, as saving needs no more than this
            // interface.
            IArchive& entity;
            bool squads;
            bool attacker;
        };
        for (const Row& row : {Row{"hangar", hangar, true, false}, Row{"gun", gun, false, true}})
        {
            SavedEntityState state(row.entity);
            const std::string text = WriteTextBody(state, u"module");
            EXPECT_EQ(row.squads, text.find("numSquads") != std::string::npos) << row.name;
            EXPECT_NE(std::string::npos, text.find("Weapons")) << row.name;
            EXPECT_EQ(row.attacker, text.find("autoAttackEnabled") != std::string::npos) << row.name;
            // Also fails if the first label is missing, because npos is larger than any position
            // found.
            EXPECT_LT(text.find("oldMeshNameIndex"), text.find("Weapons")) << "the module's own state comes first";
        }
        capture.TakeAll();
    }

    // The base factor is 2 and research is added to it, so 0.5 gives 2.5. When the sum of
    // adjustments falls below zero the factor becomes a reciprocal instead of a negative number: 1
    // - 3 = -2 gives 1 / (1 + 2) = 1/3.
    TEST_F(PlanetModuleEntityTest, DefenceWeaponDamageFollowsTheOwnersStructureResearch)
    {
        PlanetModuleOrbit_HangarDefense& hangar = Make<PlanetModuleOrbit_HangarDefense>(u"HangarA");
        PlanetModuleOrbit_WeaponDefense& gun = Make<PlanetModuleOrbit_WeaponDefense>(u"GunA");
        EXPECT_EQ(2.0f, hangar.GetDamageMultiplier());
        EXPECT_EQ(2.0f, gun.GetDamageMultiplier());
        struct Row
        {
            float research;
            float factor;
        };
        hangar.SetPlayerIndex(1, 0);
        gun.SetPlayerIndex(1, 0);
        for (const Row& row : {Row{0.0f, 2.0f}, Row{0.5f, 2.5f}, Row{-3.0f, 1.0f / 3.0f}})
        {
            world->Player(1).research[size_t(ResearchFloatModifierType::TacticalStructureWeaponDamageAdjustment)] =
                row.research;
            EXPECT_FLOAT_EQ(row.factor, hangar.GetDamageMultiplier()) << row.research;
            EXPECT_FLOAT_EQ(row.factor, gun.GetDamageMultiplier()) << row.research;
        }
    }

    TEST_F(PlanetModuleEntityTest, AHangarWithoutOwnerTakesItsFightersPerSquadBonusFromItsBuffsAlone)
    {
        PlanetModuleOrbit_HangarDefense& hangar = Make<PlanetModuleOrbit_HangarDefense>(u"HangarA");
        world->Player(1).research[size_t(ResearchFloatModifierType::HangarFightersPerSquadAdjustment)] = 1.0f;
        world->Player(1).research[size_t(ResearchFloatModifierType::CarrierFightersPerSquadAdjustment)] = 2.0f;
        // Player 1 already has the research, but the hangar belongs to nobody yet. Once he owns
        // it, the hangar and carrier adjustments add up to 1 + 2 = 3.
        EXPECT_EQ(0.0f, hangar.GetBonusFightersPerSquad());
        hangar.SetPlayerIndex(1, 0);
        EXPECT_EQ(3.0f, hangar.GetBonusFightersPerSquad());
        EXPECT_EQ(2, hangar.GetMaxNumSquads());
        EXPECT_FALSE(hangar.CanBuildSquads()) << "not while unbuilt";
        hangar.FinishConstruction(nullptr);
        EXPECT_TRUE(hangar.CanBuildSquads());
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Brings the modules into different states (finished, unbuilt, owned, exploding) before the
    // sync log is taken and the whole world is saved, loaded and saved again.
    TEST_F(PlanetModuleEntityTest, ModuleKindsWriteTheirSyncLinesAndSaveLoadAndSaveAlike)
    {
        PlanetModuleOrbit_Standard& standard = Make();
        standard.SetPlayerIndex(1, 0);
        standard.FinishConstruction(nullptr);
        PlanetModuleOrbit_ShipFactory& factory = Make<PlanetModuleOrbit_ShipFactory>(u"FactoryA");
        PlanetModuleOrbit_TradePort& port = Make<PlanetModuleOrbit_TradePort>(u"PortA");
        PlanetModuleOrbit_Refinery& refinery = Make<PlanetModuleOrbit_Refinery>(u"RefineryA");
        PlanetModuleOrbit_HangarDefense& hangar = Make<PlanetModuleOrbit_HangarDefense>(u"HangarA");
        PlanetModuleOrbit_WeaponDefense& gun = Make<PlanetModuleOrbit_WeaponDefense>(u"GunA");
        Entity& extractor = Make(u"ModuleQuiet");
        // Taken before the extractor is added, so the difference is exactly the extractor's ID.
        // The sum is made in uint32_t, where overflow wraps.
        const uint32_t withoutExtractor = refinery.GetCheckSum();
        refinery.AddResourceExtractor(extractor);
        EXPECT_EQ(withoutExtractor + uint32_t(extractor.GetEntityID()), refinery.GetCheckSum())
            << "the refinery counts its extractors";
        hangar.SetPlayerIndex(2, 0);
        gun.Kill(nullptr, true);
        // Stops well before the hide moment at 1 s, so the gun is saved in the middle of its
        // explosion.
        world->DamageStep(0.25f);
        capture.TakeAll();

        const std::string log = world->CaptureSyncLog();
        // Unlike the kinds in the loop below, the factory's line is searched by the checksum of
        // the base class, hence the qualified call. The cast to int matters: a sum above the
        // signed range is logged as a negative number.
        const std::string factoryLine = std::to_string(int(factory.PlanetModuleOrbit::GetCheckSum())) + ": AC-";
        const size_t line = log.find(factoryLine);
        ASSERT_NE(std::string::npos, line) << log;
        // The search starts at the factory's line, so a match in an earlier entity's output does
        // not count.
        EXPECT_NE(std::string::npos, log.find("IBuildEffectHolder:0\n", line)) << log;
        // Each kind's line starts with its whole checksum, its own terms
        // included, and keeps the base's labels in their order.
        for (const PlanetModuleOrbit* module :
             std::initializer_list<const PlanetModuleOrbit*>{&standard, &port, &refinery, &hangar})
        {
            // The leading group ties the checksum to the start of a line; otherwise it could match
            // the tail of a longer number.
            const std::regex shape("(^|\n)" + std::to_string(int(module->GetCheckSum())) +
                                   ": AC-(-?\\d+) AM-(-?\\d+) DA-(-?\\d+) PO-(-?\\d+) PM-(-?\\d+) BA-(-?\\d+) "
                                   "BOT-(-?\\d+) BC-(-?\\d+) CH-(-?\\d+) PA-(-?\\d+) OB-(-?\\d+) OD-(-?\\d+) "
                                   "ST-(-?\\d+) SC-(-?\\d+) SP-(-?\\d+) EX-(-?\\d+) FO-(-?\\d+)\n");
            EXPECT_TRUE(std::regex_search(log, shape)) << module->GetEntityID() << "\n" << log;
        }
        EXPECT_EQ(7.0f, port.GetBaseTradeIncomeRate());
        EXPECT_FALSE(port.CanTrade()) << "not while unbuilt";

        ExpectSaveLoadSave(*world);
        capture.TakeAll();
    }

    // The first call passes 1 as the layer and must end in a report, with no overlays requested.
    // The second passes 0 and must add two items, the first of which covers the icon rectangle set
    // here.
    TEST_F(PlanetModuleEntityTest, OnlyAModuleIconIsDrawnInTheIconLayerAndTheHUDsOverlaysFollowIt)
    {
        TestMainView view;
        PlanetModuleOrbit_Standard& module = Make();
        const Rectangle icon(10, 20, 30, 40);
        module.IMainViewIcon::GetVisibility(CameraID::Main).iconRectangle = icon;
        LayeredItem item;
        module.AddLayeredItems(item, CameraID::Main, 1, 1.0f);
        // Takes the expected report out of the capture, so that the check at the end can demand an
        // empty one.
        const std::vector<std::u16string> texts = capture.TakeTexts();
        EXPECT_TRUE(texts == std::vector<std::u16string>{u"false"});
        EXPECT_TRUE(view.calls.empty());
        // Ends the first attempt's painting before the second call adds its items.
        g_WindowPainter.Flush();
        module.AddLayeredItems(item, CameraID::Main, 0, 0.5f);
        EXPECT_EQ(15, item.key);
        ASSERT_EQ(2, item.subItems.Size()) << "the icon, then the overlays";
        const BrushInfo* own = g_WindowPainter.GetBrushInfo(item.subItems[0].index);
        // Checked before the area is read through the pointer.
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(icon, own->area);
        // A module's icon counts as shown whatever the icon settings say.
        EXPECT_EQ(std::vector<std::string>{"overlays " + std::to_string(module.GetEntityID()) + " 1"}, view.calls);
        EXPECT_TRUE(capture.TakeAll().empty());
    }
}
