#pragma once
// The buffs an entity carries, as far as their entity modifiers go: two
// tables summing the modifiers of the started buffs, a float table with one
// entry per BuffEntityModifierType (the non-negative values and the negative
// values summed apart) and a switch per BuffEntityBoolModifierType. The
// tables are never updated in place: they are reset and rebuilt from every
// started buff whenever that set changes, and every reader in the game reads
// them through the getters below, as a plain value or as a multiplier. They
// are not saved.
//
// The buff list, stacking, events and the rebuild over the buffs come with
// the buffs themselves, which complete this interface; the rebuild hands
// each started buff's definition and level to AddBuffModifiers.

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/BuffEntityBoolModifierType.h"
#include "Game/Entity/Support/BuffEntityModifierType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    struct IBuffDef;

    class IBuffContainer
    {
    public:
        // Entry 0 sums the non-negative values of one type, entry 1 the negative ones.
        struct BuffFloatPerConstraint : public FixedArray<float, 2>
        {
            BuffFloatPerConstraint()
            {
                (*this)[0] = 0.0f;
                (*this)[1] = 0.0f;
            }
        };

        explicit IBuffContainer(Entity* ownerEntity);
        virtual ~IBuffContainer() = default;

        // Every float entry 0, every switch off.
        void ResetModifiers();
        // One started buff of the definition at the level: each entity
        // modifier's value at the level is added to its type's entry, then
        // each listed switch is turned on. A type the table has no entry for
        // (an unknown name in a definition file) is reported and skipped.
        void AddBuffModifiers(const IBuffDef& definition, int level);

        // The two entries summed.
        float GetFloatModifierValue(BuffEntityModifierType::Enum type) const;
        // x the summed value: 1 + x for x >= 0, 1 / (1 - x) below; never 0.
        float GetFloatModifierAsMultiplier(BuffEntityModifierType::Enum type) const;
        // The switch. The twelve types with a getter of their own below (or
        // read by the abilities) are reported and still answered.
        bool IsBoolModifierOn(BuffEntityBoolModifierType::Enum type) const;

        // For any owner.
        bool IsPhasedOut() const;
        bool IsCannotBeDamagedOn() const;
        // False for an owner the switch cannot apply to (see each).
        // An owner holding a weapon, or else one whose bombing definition can bomb.
        bool AreWeaponsDisabled() const;
        // A planet module, or else an owner with squads.
        bool IsConstructionDisabled() const;
        // A planet module.
        bool IsModuleFunctionalityDisabled() const;
        // An owner that can jump through hyperspace.
        bool IsPhaseJumpDisabled() const;
        // An owner that steers by its engines.
        bool AreLinearEnginesDisabled() const;
        bool AreAngularEnginesDisabled() const;
        // An owner with damage or an antimatter pool.
        bool IsRegenerationDisabled() const;

        // For the container's checksum: the Fletcher checksum of each entry,
        // summed, and how many switches are on.
        uint32_t GetFloatModifiersCheckSum() const;
        int GetNumBoolModifiersOn() const;

    private:
        bool IsOn(BuffEntityBoolModifierType::Enum type) const;
        bool IsImmuneToNonUltimateDisable() const;

        Entity* m_pOwnerEntity;
        FixedArray<BuffFloatPerConstraint, BuffEntityModifierType::EnumSize> m_FloatModifiers;
        FixedArray<bool, BuffEntityBoolModifierType::EnumSize> m_BoolModifiers;
    };
}
