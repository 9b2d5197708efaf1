// The planet AI on the game's own players, planets and frigates: how far the
// owner's defence walk goes against a bomber at the planet, and the units of
// a player beyond the ten normal ones sharing out the enemy colony ships or
// bombing an owned planet, with the unit on a mission roster left out.

#include "Game/AI/PlanetAI.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Player/PlayerAlliance.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Types/RealUnitRecords.h"
#include "Support/PointMeshFolder.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr int EXTRA_PLAYER = 10;
        // Each gun frigate's one gun: 40 damage a second.
        constexpr float GUN_DAMAGE = 40.0f;

        // Players 0 and 1 of one race, and with extraPlayers the ten normal
        // ones and player 10 after them; a planet of 1000 health; frigates
        // with one gun that attack on their own: "FrigateGun", "FrigateColony"
        // (colony role) and "FrigateSiege" (siege role, bombs).
        class PlanetAIScene
        {
        public:
            explicit PlanetAIScene(bool extraPlayers)
            {
                RecordDefinitions& records = game.Records();
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                meshes.Add("HullGun", {u"Weapon-0"}, 40.0f);
                meshes.Add("HullSiege", {u"Weapon-0", u"Bomb"}, 40.0f);
                PlanetDef& planetDef = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                PlanetUpgradePathDef& infrastructure =
                    planetDef.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::Infrastructure);
                infrastructure.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::Infrastructure);
                infrastructure.stages[0].maxHealth = 1000.0f;
                AddFrigate(u"FrigateGun", FrigateRoleType::Heavy, u"HullGun");
                AddFrigate(u"FrigateColony", FrigateRoleType::Colony, u"HullGun");
                IBombPlanetDefinition& bombs =
                    AddFrigate(u"FrigateSiege", FrigateRoleType::Siege, u"HullSiege").bombPlanetDef;
                bombs.canBomb = true;
                bombs.baseDamage.SetAllLevels(25.0f);
                bombs.bombingFreqTime = 1.0f;
                bombs.baseRange = 5000.0f;
                game.Start(extraPlayers ? PlayerAlliance::NORMAL_PLAYER_COUNT : 2, extraPlayers ? 1 : 0);
                capture.TakeAll();
                planet = &game.World().Create<Planet>(u"PlanetA");
                planet->GetAllPlayerOrbitBodyInfo()->Init(*game.World().GetPlayerEntities());
                capture.ExpectNone();
            }

            ~PlanetAIScene() { capture.TakeAll(); }

            // A new frigate of the player at the planet, x from it along the x axis.
            Frigate& Ship(const char16_t* name, int player, float x)
            {
                Entity* made = IShipBuilder::CreateShip(EntityDefName(name), player, *planet, nullptr, true);
                auto* ship = dynamic_cast<Frigate*>(made);
                // The scene cannot go on without it: GoogleTest fails the test with this.
                if (ship == nullptr)
                {
                    throw std::logic_error("no frigate made");
                }
                ship->GetModifiableBasis().m_Position = planet->GetPosition() + Vector3(x, 0.0f, 0.0f);
                return *ship;
            }

            static const IOrder::OrderSegment* FirstOrder(const Entity& unit)
            {
                return unit.GetIOrderPtr()->GetFirstOrderSegment();
            }

            ReportCapture capture;
            PointMeshFolder meshes;
            TestPlayerGame game;
            Planet* planet = nullptr;

        private:
            FrigateDef& AddFrigate(const char16_t* name, FrigateRoleType::Enum role, const char16_t* meshName)
            {
                FrigateDef& def = AddPlainFrigate(game.Records(), name, role);
                MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
                mesh.meshName = meshName;
                mesh.criteriaType = MeshLevelSourceType::None;
                def.weaponOwnerDef.m_weaponDefs.Add(Gun(GUN_DAMAGE));
                def.weaponOwnerDef.m_PrimaryAttackType = AttackType::ANTIHEAVY;
                def.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
                def.attackerDef.defaultAutoAttackOn = true;
                return def;
            }
        };
    }

    // The owner's units join the fight against a bomber one by one, until
    // those fighting carry the share of the owner's damage per second there
    // that the planet has lost: at full health the first is enough.
    TEST(PlanetAITest, TheDefenceWalkCommitsTheOwnersUnitsByTheHealthThePlanetLost)
    {
        struct Case
        {
            float health;
            int committed;
        };
        // Four guns of equal damage: each carries a quarter.
        const Case cases[] = {
            {1.0f, 1},
            {0.6f, 2},
            {0.3f, 3},
            {0.1f, 4},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.health);
            PlanetAIScene scene(false);
            Planet& planet = *scene.planet;
            planet.SetPlayerIndex(0, 0);
            Frigate& bomber = scene.Ship(u"FrigateSiege", 1, 2000.0f);
            std::vector<Frigate*> defenders;
            for (int i = 0; i < 4; ++i)
            {
                defenders.push_back(&scene.Ship(u"FrigateGun", 0, 1500.0f - 100.0f * float(i)));
            }
            // What the galaxy's sensor pass shows the owner of its planet.
            scene.game.Player(0).AddDetectedOrbitBody(planet);
            PlayerOrbitBodyInfo& known = scene.game.World().Knowledge(planet).Get(0);
            ASSERT_EQ(1, known.GetAttackableEnemySiegeShips().Size());
            // What the owner's last detection of the planet left.
            known.UpdateFleetInfo();
            ASSERT_EQ(4.0f * GUN_DAMAGE, known.GetLastDetectedFleetInfoOfOwnedEntities().GetTotal());
            planet.AdjustHealth(c.health * planet.GetMaxHealth() - planet.GetHealth());
            ASSERT_FLOAT_EQ(c.health, planet.GetHealthPerc());

            planet.GetPlanetAI().Update();
            for (int i = 0; i < 4; ++i)
            {
                SCOPED_TRACE(i);
                const IOrder::OrderSegment* order = PlanetAIScene::FirstOrder(*defenders[size_t(i)]);
                if (i < c.committed)
                {
                    ASSERT_NE(nullptr, order);
                    EXPECT_EQ(Order::ATTACKAUTO, order->m_order);
                    EXPECT_EQ(&bomber, order->m_target);
                }
                else
                {
                    EXPECT_EQ(nullptr, order);
                }
            }
            scene.capture.ExpectNone();
        }
    }

    // At an unowned planet the units of player 10 share out the enemy colony
    // ships by entity ID; at a planet another player owns its siege frigates
    // bomb it. A unit on a mission roster is left to its mission in both.
    TEST(PlanetAITest, AnExtraPlayersUnitsHuntColonyShipsOrBombAndLeaveRosterMembersAlone)
    {
        for (const bool owned : {false, true})
        {
            SCOPED_TRACE(owned ? "owned planet" : "unowned planet");
            PlanetAIScene scene(true);
            Planet& planet = *scene.planet;
            for (int i = 0; i < 3; ++i)
            {
                scene.Ship(u"FrigateColony", 0, 1000.0f + 100.0f * float(i));
            }
            if (owned)
            {
                planet.SetPlayerIndex(0, 0);
            }
            std::vector<Frigate*> raiders;
            for (int i = 0; i < 4; ++i)
            {
                const char16_t* kind = owned ? u"FrigateSiege" : u"FrigateGun";
                raiders.push_back(&scene.Ship(kind, EXTRA_PLAYER, -1000.0f - 100.0f * float(i)));
            }
            // A plain entity stands in for the mission whose roster holds
            // the unit: the planet AI asks only whether there is one, and the
            // mission classes come with the missions (A2).
            Frigate& member = *raiders.back();
            member.GetIMissionRosterMemberPtr()->SetMission(&scene.game.World().Create(0u), &member);
            const PlayerOrbitBodyInfo& known = scene.game.World().Knowledge(planet).Get(EXTRA_PLAYER);
            ASSERT_EQ(4, known.GetOwnedChildren().Size());
            ASSERT_EQ(3, known.GetAttackableEnemyColonyShips().Size());

            planet.GetPlanetAI().Update();
            for (Frigate* raider : raiders)
            {
                SCOPED_TRACE(raider->GetEntityID());
                const IOrder::OrderSegment* order = PlanetAIScene::FirstOrder(*raider);
                if (raider == &member)
                {
                    EXPECT_EQ(nullptr, order);
                    continue;
                }
                ASSERT_NE(nullptr, order);
                if (owned)
                {
                    EXPECT_EQ(Order::BOMB, order->m_order);
                    EXPECT_EQ(&planet, order->m_target);
                }
                else
                {
                    EXPECT_EQ(Order::ATTACK, order->m_order);
                    EXPECT_EQ(*known.GetAttackableEnemyColonyShips().ConstGetIterator(raider->GetEntityID() % 3),
                              order->m_target);
                }
            }
            scene.capture.ExpectNone();
        }
    }
}
