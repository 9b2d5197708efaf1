#pragma once
// The weapon entity: one weapon of a weapon owner. Its record carries
// nothing; the weapon's data comes from the owner's weapon definition when
// the owner binds it. Its saved state and checksum are the weapon's own; it
// writes no sync-log line (the owner's and the galaxy's totals still count
// its checksum).

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IWeapon.h"

namespace Kvar
{
    class WeaponDef;

    class Weapon final : public Entity, public IArchive, public ICheckSum, public IWeapon
    {
    public:
        explicit Weapon(WeaponDef& def);
        ~Weapon() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IWeapon)

        void Load(Archive& archive) override { IWeapon::Load(archive); }
        void Save(Archive& archive) override { IWeapon::Save(archive); }
        uint32_t GetCheckSum() const override { return IWeapon::GetCheckSum(); }
        void WriteCheckSumText() const override {}
    };
}
