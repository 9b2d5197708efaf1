/*
 * Checks that the point tables kept in a unit's definition are filled from its mesh, shared by two
 * units of that definition and emptied when the last one is released. SetUp makes four definitions
 * that name the same mesh, loads them and then creates the world. Each test creates its units in
 * pairs, compares the tables with the positions of the names in HULL_POINTS, and releases the
 * units one after the other while watching the holder counts. Since the tables live in the
 * definitions, they can still be read after both units are gone.
 */
#include "Game/Entity/Support/BuffEffectAttachType.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"

#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The mesh every test unit binds: each kind of point a unit learns
        // from its mesh.
        const std::vector<const char16_t*> HULL_POINTS = {
            u"Hangar", u"Hangar", u"Bomb", u"Exhaust", u"Exhaust", u"Above", u"Ability-0", u"Weapon-0", u"Flair-Glow",
        };

        // Works for a definition with a changeMeshDef, here the capital ship and the frigate. The
        // entry it adds is the first one, which is why the checks look at level 0 and at
        // meshNameInfos[0].
        template <class Def>
        void GiveLevelMesh(Def& def)
        {
            MeshNameInfo<10>& entry = def.changeMeshDef.meshNameInfos.AddEmpty();
            entry.meshName = u"LevelHull";
            entry.criteriaType = MeshLevelSourceType::None;
        }

        class MeshPointTablesTest : public ::testing::Test
        {
        protected:
            // The order matters: a record type is registered before a definition of it is added,
            // Load runs once all definitions are filled in, and the world comes last because its
            // units are created from the loaded records.
            void SetUp() override
            {
                // A point's index is its place in HULL_POINTS: hangars 0 and 1, bomb 2, exhausts 3
                // and 4, Above 5, Ability-0 6, Weapon-0 7 and the flair 8. Reordering that list
                // changes the numbers the tests expect. The 40 is the radius a bound ship must
                // report.
                meshes.Add("LevelHull", HULL_POINTS, 40.0f);
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                GiveLevelMesh(capital);
                capital.weaponOwnerDef.m_weaponDefs.Add(Gun(10.0f));
                capital.bombPlanetDef.canBomb = true;
                FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA");
                GiveLevelMesh(frigate);
                frigate.frigateDef.hasLevels = true;
                frigate.weaponOwnerDef.m_weaponDefs.Add(Gun(10.0f));
                frigate.bombPlanetDef.canBomb = true;
                records.Register<Fighter, FighterDef>(EntityType::Fighter);
                records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                FighterDef& fighter = records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
                // Fighters and mines name their mesh directly in the record instead of in a list
                // of level meshes, so their tables are members of the record itself.
                fighter.meshName = u"LevelHull";
                fighter.weaponOwnerDef.m_weaponDefs.Add(Gun(10.0f));
                records.Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA").meshName = u"LevelHull";
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                records.Load();
                // Reports from registering and loading are dropped here, so a test's closing
                // ExpectNone judges only what happens from the world's creation on.
                capture.TakeAll();
                world = std::make_unique<TestWorld>(2);
            }

            // The world and the units in it go first, while the records, the report capture and
            // the mesh folder still exist; those are destroyed with the fixture, after TearDown.
            void TearDown() override { world.reset(); }

            // Capital ships and frigates get their mesh through the explicit UpdateMesh call.
            // Fighters and mines are made with Create alone, since their tables are filled without
            // it.
            template <class Ship>
            Ship& MakeBound(const char16_t* name)
            {
                Ship& ship = world->Create<Ship>(name);
                ship.UpdateMesh(ship);
                return ship;
            }

            // Both calls are needed, because the tests read the holder counts right afterwards and
            // a release still waiting would leave them too high. Callers must not use the ship
            // after this.
            void Release(Entity& ship)
            {
                world->ReleaseEntity(ship);
                world->ProcessReleases();
            }

            PointMeshFolder meshes;
            ReportCapture capture;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
        };

        // The name must belong to a loaded record of exactly the type asked for, as neither the
        // lookup nor the cast is checked.
        template <class Record>
        Record& LoadedDef(const char16_t* name)
        {
            return static_cast<Record&>(*g_EntitySystem->GetDef(EntityDefName(name)));
        }

        // Returns a changeable entry even for a const definition. The reference points into the
        // definition, so it stays usable after the ships are released.
        template <class Def>
        ShipMeshLevelData& LevelZeroOf(const Def& def)
        {
            return def.meshLevelCaches.Get(0);
        }

        // Every table's holder count, in one list so a failure shows them all.
        std::vector<int> HolderCounts(ShipMeshLevelData& data, const FlairEffectsDef<10>& flair)
        {
            // Five counts come from the level entry and the sixth from the mesh's flair effects.
            // The test compares against a vector of six equal numbers, so a table added here needs
            // that size raised too.
            return {data.buffAttachPoints.setupReferenceCount, data.weaponPoints.setupReferenceCount,
                    data.hangarPoints.setupReferenceCount,     data.bombPoints.setupReferenceCount,
                    data.exhaustPoints.setupReferenceCount,    flair.setupReferenceCount};
        }

        // The points the tables hold, as the mesh's point indices.
        struct LearnedPoints
        {
            // The order of these fields matters, because the test fills its expected value by
            // position.
            std::vector<int> above;
            std::vector<int> ability0;
            std::vector<int> weapon0;
            std::vector<int> hangars;
            std::vector<int> bombs;
            std::vector<int> exhausts;
            std::vector<int> flairs;

            // Compares the lists field by field, so a missing, extra or reordered index in one of
            // them makes the whole value differ.
            bool operator==(const LearnedPoints&) const = default;
        };

        template <class Vector>
        std::vector<int> Indices(const Vector& list)
        {
            std::vector<int> result;
            for (int i = 0; i < list.Size(); ++i)
            {
                result.push_back(int(list[i]));
            }
            return result;
        }

        // The flair effects are passed separately because they belong to the mesh's name entry,
        // not to the level data.
        LearnedPoints PointsOf(ShipMeshLevelData& data, const FlairEffectsDef<10>& flair)
        {
            LearnedPoints points;
            points.above = Indices(data.buffAttachPoints.meshPoints[int(BuffEffectAttachType::Above)]);
            points.ability0 = Indices(data.buffAttachPoints.meshPoints[int(BuffEffectAttachType::Ability)]);
            for (int weapon = 0; weapon < data.weaponPoints.weapons.Size(); ++weapon)
            {
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    const auto& info = data.weaponPoints.weapons[weapon][bank];
                    // Only the first numPoints entries of pointIndices count. The bank is not
                    // recorded, so the test does not depend on which bank the point was assigned
                    // to.
                    for (int i = 0; i < info.numPoints; ++i)
                    {
                        // The mesh has points for weapon 0 alone. A point found under another
                        // weapon is stored as -1, which matches no expected index and so fails the
                        // comparison.
                        points.weapon0.push_back(weapon == 0 ? info.pointIndices[i] : -1);
                    }
                }
            }
            points.hangars = Indices(data.hangarPoints.hangarPointIndices);
            points.bombs = Indices(data.bombPoints.bombEffectPointIndices);
            points.exhausts = Indices(data.exhaustPoints.meshPointIndices);
            for (int i = 0; i < flair.effectDefs.Size(); ++i)
            {
                points.flairs.push_back(flair.effectDefs[i].meshPointIndex);
            }
            return points;
        }

    }

    // The tables belong to the definition's level entry: the first ship that
    // binds the mesh fills them, a second one shares them without filling them
    // again, a rebind keeps them, and the last ship to go empties them.
    TEST_F(MeshPointTablesTest, BothShipClassesFillShareAndEmptyTheirLevelMeshTables)
    {
        // In field order: Above 5, Ability-0 6, Weapon-0 7, hangars 0 and 1, bomb 2, exhausts 3
        // and 4, flair 8.
        const LearnedPoints expected{{5}, {6}, {7}, {0, 1}, {2}, {3, 4}, {8}};
        // Generic parameters let both ship classes run through the same steps. A failed ASSERT
        // returns from this lambda only, so the other class is still checked.
        const auto check = [&](auto& first, auto& second, const auto& def) {
            ShipMeshLevelData& data = LevelZeroOf(def);
            const FlairEffectsDef<10>& flair = def.changeMeshDef.meshNameInfos[0].GetFlairEffectsDef();
            ASSERT_NE(nullptr, first.GetMesh());
            EXPECT_EQ(40.0f, first.GetRadius());
            // Comparing addresses proves that both ships use the definition's own table and not
            // equal copies of it.
            EXPECT_EQ(&data.weaponPoints, first.GetWeaponPointsData());
            EXPECT_EQ(&data.weaponPoints, second.GetWeaponPointsData());
            EXPECT_EQ(expected, PointsOf(data, flair));
            EXPECT_EQ(std::vector<int>(6, 2), HolderCounts(data, flair));
            EXPECT_EQ(2, first.GetShipParts().GetExhaust().GetSlotCount());
            EXPECT_EQ(1, first.GetShipParts().GetFlair().GetCount());

            // Each count must stay at 2. A rebind that took a new hold without giving up the old
            // one would show as 3.
            first.ResetMesh();
            EXPECT_EQ(expected, PointsOf(data, flair)) << "a rebind fills nothing twice";
            EXPECT_EQ(std::vector<int>(6, 2), HolderCounts(data, flair));

            Release(first);
            EXPECT_EQ(expected, PointsOf(data, flair)) << "the second ship still uses them";
            EXPECT_EQ(std::vector<int>(6, 1), HolderCounts(data, flair));
            Release(second);
            // A default LearnedPoints has only empty lists, so this demands that no table keeps a
            // point.
            EXPECT_EQ(LearnedPoints{}, PointsOf(data, flair));
            EXPECT_EQ(std::vector<int>(6, 0), HolderCounts(data, flair));
        };
        {
            SCOPED_TRACE("capital ship");
            CapitalShip& first = MakeBound<CapitalShip>(u"CapitalA");
            // The record is reached through the first ship but belongs to the loaded definitions,
            // so the check can go on using it after that ship is released.
            check(first, MakeBound<CapitalShip>(u"CapitalA"), first.GetCapitalShipRecord());
        }
        {
            SCOPED_TRACE("frigate");
            Frigate& first = MakeBound<Frigate>(u"FrigateA");
            check(first, MakeBound<Frigate>(u"FrigateA"), first.GetFrigateRecord());
        }
        capture.ExpectNone();
    }

    // A fighter binds its mesh as it is built and learns its weapon points as
    // its weapons are made: all in its record, shared by the fighters of the
    // record and emptied when the last one goes.
    TEST_F(MeshPointTablesTest, FightersFillTheirRecordsTablesFromTheirMesh)
    {
        const FighterDef& def = LoadedDef<FighterDef>(u"FighterA");
        std::vector<Fighter*> fighters;
        for (int i = 0; i < 2; ++i)
        {
            Fighter& fighter = world->Create<Fighter>(u"FighterA");
            // Without this call the weapon points would not be learned; the other tables come with
            // the mesh.
            fighter.CreateWeapons();
            fighters.push_back(&fighter);
        }
        // Collects the points anew on each call, since the same table is checked once filled and
        // once emptied.
        const auto weaponPoints = [&def]() {
            std::vector<int> points;
            for (int i = 0; i < def.meshWeaponPoints.weapons.Size(); ++i)
            {
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    const auto& info = def.meshWeaponPoints.weapons[i][bank];
                    points.insert(points.end(), info.pointIndices, info.pointIndices + info.numPoints);
                }
            }
            return points;
        };
        const auto counts = [&def]() {
            return std::vector<int>{def.meshWeaponPoints.setupReferenceCount, def.meshBuffData.setupReferenceCount,
                                    def.meshExhaustData.setupReferenceCount};
        };
        EXPECT_EQ(&def.meshWeaponPoints, fighters[0]->GetWeaponPointsData());
        EXPECT_EQ(std::vector<int>{7}, weaponPoints());
        EXPECT_EQ(std::vector<int>{5}, Indices(def.meshBuffData.meshPoints[int(BuffEffectAttachType::Above)]));
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        EXPECT_EQ((std::vector<int>{3, 4}), Indices(def.meshExhaustData.meshPointIndices));
        EXPECT_EQ(std::vector<int>(3, 2), counts());

        for (Fighter* fighter : fighters)
        {
            // Weapons made by an explicit call are given up by one as well, while the fighter
            // still exists.
            fighter->ReleaseWeapons();
            Release(*fighter);
        }
        EXPECT_EQ(std::vector<int>{}, weaponPoints());
        EXPECT_EQ(std::vector<int>{}, Indices(def.meshBuffData.meshPoints[int(BuffEffectAttachType::Above)]));
        EXPECT_EQ(std::vector<int>{}, Indices(def.meshExhaustData.meshPointIndices));
        EXPECT_EQ(std::vector<int>(3, 0), counts());
        capture.ExpectNone();
    }

    // The mine's one flair point and its buff attach points come from its
    // mesh into its record.
    TEST_F(MeshPointTablesTest, MinesTakeTheirFlairEffectFromTheirMesh)
    {
        const SpaceMineDef& def = LoadedDef<SpaceMineDef>(u"MineA");
        SpaceMine& first = world->Create<SpaceMine>(u"MineA");
        SpaceMine& second = world->Create<SpaceMine>(u"MineA");
        // Stops the test if the list is empty, because its first element is read next.
        ASSERT_EQ(1, def.meshFlairData.effectDefs.Size());
        EXPECT_EQ(8, def.meshFlairData.effectDefs[0].meshPointIndex);
        // The mesh point is called Flair-Glow, and the part after the dash names the effect.
        EXPECT_EQ(std::u16string(u"Glow"), std::u16string(def.meshFlairData.effectDefs[0].definition.GetName().Get()));
        EXPECT_EQ(1, first.GetFlair().GetCount());
        EXPECT_EQ(&def.meshFlairData, second.GetFlair().GetDef());
        EXPECT_EQ(2, def.meshFlairData.setupReferenceCount);
        EXPECT_EQ(std::vector<int>{6}, Indices(def.meshBuffData.meshPoints[int(BuffEffectAttachType::Ability)]));

        Release(first);
        // The second mine still holds the table, so the effect must outlast the first mine.
        EXPECT_EQ(1, def.meshFlairData.effectDefs.Size());
        Release(second);
        EXPECT_EQ(0, def.meshFlairData.effectDefs.Size());
        EXPECT_EQ(0, def.meshFlairData.setupReferenceCount);
        capture.ExpectNone();
    }
}
