#pragma once
// What the combat tests share: the weapon and buff definitions loaded over
// the test classes, a mesh of weapon points loaded from a file, weapons
// built in the test, and armed units placed in a gravity well.

#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Interfaces/IWeaponDefinition.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Space/GalaxyPosition.h"
#include "Support/TempFolder.h"
#include "Support/TestBuff.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWeapon.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Kvar::Test
{
    // A unit with guns, targeting, hull, buffs and a mesh.
    constexpr unsigned ARMED = TestKind::Armed | TestKind::Damage | TestKind::Mesh | TestKind::Buffs;
    // A frigate that only takes hits.
    constexpr unsigned TARGET = TestKind::Frigate | TestKind::Damage | TestKind::Buffs;

    class CombatDefinitions
    {
    public:
        CombatDefinitions()
        {
            m_Definitions.Register<TestWeapon, WeaponDef>(EntityType::Weapon);
            m_Definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
            m_Definitions.Add("Weapon", "entityType \"Weapon\"\r\n");
        }
        void AddBuff(const char* name, IBuffDef def) { m_Definitions.Add(name, BuffFileBody(def)); }
        void Load() { m_Definitions.Load(); }

    private:
        TestDefinitions m_Definitions;
    };

    struct WeaponPoint
    {
        const char16_t* name;
        Vector3 position;
        Vector3 forward;
    };

    // A mesh holding the points, read from a file so that it counts as loaded.
    class PointsMesh
    {
    public:
        PointsMesh(std::initializer_list<WeaponPoint> points)
        {
            MeshData written;
            written.GetPoints().SetSize(int(points.size()));
            int i = 0;
            for (const WeaponPoint& point : points)
            {
                MeshPoint& made = written.GetPoints()[i++];
                made.m_Name = point.name;
                made.m_Position = point.position;
                const Vector3 forward = point.forward.GetNormalized();
                const Vector3 up = std::abs(forward.y) > 0.9f ? Vector3(0.0f, 0.0f, -1.0f) : Vector3(0.0f, 1.0f, 0.0f);
                made.m_Orientation = Matrix33::CreateOrientation(forward, up);
            }
            EXPECT_TRUE(written.SaveToFile(ArchiveForm::Binary, m_Folder.Path("points.mesh").c_str()));
            EXPECT_TRUE(mesh.GetData().LoadFromFile(m_Folder.Path("points.mesh").c_str()));
        }

        // n points facing forward, each a little behind the last.
        static PointsMesh Front(int n);

        Mesh mesh{Mesh::TextureOptions()};

    private:
        TempFolder m_Folder;
    };

    // A beam weapon dealing the damage to the front bank.
    inline IWeaponDefinition Gun(float frontDamage, float range = 5000.0f, float cooldown = 1.0f,
                                 WeaponType::Enum type = WeaponType::Beam)
    {
        IWeaponDefinition gun;
        gun.m_WeaponType = type;
        gun.m_weaponEffectsDef.weaponType = type;
        gun.m_DamageEnums = DamageInfoEnums(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                            DamageApplyType::BACKLOADED, DamageType::ENERGY, WeaponClassType::GAUSS);
        gun.m_DamagePerBank[WeaponBank::FRONT] = frontDamage;
        gun.m_Range = range;
        gun.m_PreBuffCooldownTime = cooldown;
        gun.m_FireConstraintType = WeaponAvailabilityType::CanAlwaysFire;
        gun.m_TravelSpeed = type == WeaponType::Beam ? 0.0f : 500.0f;
        return gun;
    }

    inline GalaxyPosition At(float x, float y, float z) { return GalaxyPosition(0, 0, 0, Vector3(x, y, z)); }

    // The unit, of the player, at the place, in the well, with the weapons
    // (created) and one target per bank. Its kinds hold ARMED.
    inline TestEntity& Arm(TestEntity& unit, TestEntity& well, Mesh* mesh,
                           std::initializer_list<IWeaponDefinition> weapons, const GalaxyPosition& position,
                           int player = 0)
    {
        unit.SetPlayerIndex(player, 0);
        unit.SetParent(&well);
        unit.basis.m_Position = position;
        unit.baseMaxHullPoints = 1000.0f;
        unit.SetCurrentHullPoints(1000.0f);
        for (const IWeaponDefinition& weapon : weapons)
        {
            unit.weaponOwnerDefinition.m_weaponDefs.Add(weapon);
        }
        unit.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIHEAVY;
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            unit.weaponOwnerDefinition.m_TargetCountPerBank[bank] = 1;
        }
        unit.hasMesh = mesh != nullptr;
        unit.currentMesh = mesh;
        unit.CreateWeapons();
        return unit;
    }

    // An armed unit of player 0 at the place, in the well, with the weapons
    // (created) and one target per bank.
    inline TestEntity& Armed(TestWorld& world, TestEntity& well, Mesh* mesh,
                             std::initializer_list<IWeaponDefinition> weapons, const GalaxyPosition& position,
                             int player = 0)
    {
        return Arm(world.Create(ARMED), well, mesh, weapons, position, player);
    }

    // A unit of the player that takes hits, at the place, in the well.
    inline TestEntity& Target(TestWorld& world, TestEntity& well, const GalaxyPosition& position, int player = 1,
                              unsigned kinds = TARGET)
    {
        TestEntity& unit = world.Create(kinds);
        unit.SetPlayerIndex(player, 0);
        unit.SetParent(&well);
        unit.basis.m_Position = position;
        unit.baseMaxHullPoints = 1000.0f;
        unit.SetCurrentHullPoints(1000.0f);
        return unit;
    }

    inline PointsMesh PointsMesh::Front(int n)
    {
        switch (n)
        {
        case 2:
            return PointsMesh({{u"Weapon-0", {0, 0, 0}, {0, 0, 1}}, {u"Weapon-0", {0, 0, -1}, {0, 0, 1}}});
        case 4:
            return PointsMesh({{u"Weapon-0", {0, 0, 0}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -1}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -2}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -3}, {0, 0, 1}}});
        default:
            return PointsMesh({{u"Weapon-0", {0, 0, 0}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -1}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -2}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -3}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -4}, {0, 0, 1}},
                               {u"Weapon-0", {0, 0, -5}, {0, 0, 1}}});
        }
    }
}
