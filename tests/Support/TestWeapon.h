#pragma once
// Stands in for the game's Weapon class where a test drives one IWeapon.
//
// The weapon entity of the tests: an entity of the "Weapon" definition
// carrying one weapon's state (IWeapon), saved, loaded and checksummed by
// the test world. Registered over the game's weapon record:
//
//     definitions.Register<TestWeapon, WeaponDef>(EntityType::Weapon);
//     definitions.Add("Weapon", "entityType \"Weapon\"\r\n");

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Support/TestSavedState.h"

namespace Kvar::Test
{
    class TestWeapon final : public Entity, public IWeapon, public TestSavedState
    {
    public:
        explicit TestWeapon(WeaponDef& def) : Entity(&def) {}
        ~TestWeapon() override = default;
        KVAR_ENTITY_ACCESSORS(IWeapon)
        KVAR_TEST_SAVED_STATE_ACCESSORS

        void Save(Archive& archive) override { IWeapon::Save(archive); }
        void Load(Archive& archive) override { IWeapon::Load(archive); }
        uint32_t GetCheckSum() const override { return IWeapon::GetCheckSum(); }
    };
}
