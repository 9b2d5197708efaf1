#pragma once
// The guns of an entity: up to three weapons, how the owner turns to bring
// them to bear, and how many targets each bank may hold.
//
// Three values are derived from the weapons on read and never stored: a
// "Default" alignment becomes BroadSide unless the front bank deals the most
// damage per second (so a file always says "Default" and reads back the
// same), whether any weapon can fire at fighters, and the attack type with the
// most damage per second. A file with more than three weapons keeps the
// first three, reads the rest and fails the read.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Interfaces/IWeaponDefinition.h"
#include "Game/Entity/Support/AttackType.h"
#include "Game/Entity/Support/FiringAlignmentType.h"
#include "Game/Entity/Support/WeaponBank.h"

namespace Kvar
{
    class IWeaponOwnerDefinition : public Archivable
    {
    public:
        static constexpr int MAX_WEAPONS = 3;
        using WeaponDefs = FixedVector<IWeaponDefinition, MAX_WEAPONS>;

        IWeaponOwnerDefinition();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The bank whose summed damage per second is greatest and above 0
        // (the earlier bank on a tie), or -1 when no bank deals damage.
        int GetBankWithMostDamage() const;
        // The attack type whose summed damage per second is greatest and
        // above 0 (the lower value on a tie), or Invalid.
        AttackType::Enum ComputePrimaryAttackType() const;

        WeaponDefs m_weaponDefs;
        unsigned int m_weaponIndexForRange = 0;
        FiringAlignmentType::Enum m_FiringAlignmentType = FiringAlignmentType::Invalid;
        float m_FiringTiltAngle = 0.0f; // radians
        bool m_HasWeaponThatCanFireAtFighters = false;
        bool m_CanOnlyTargetStructures = false;
        AttackType::Enum m_PrimaryAttackType = AttackType::Invalid;
        FixedArray<unsigned int, WeaponBank::EnumSize> m_TargetCountPerBank;

    private:
        template <class IO>
        void Transfer(IO& io);
        void DeriveFromWeapons();
    };
}
