#pragma once
// The abilities of a unit: one ability entity per named slot of its
// definition (five slots), created once with the unit (CreateAbilities) and
// handed back to the galaxy with it. The slots are saved as entity IDs under
// "abilities".

#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class EntityDefName;
    class IAbilityContainerDef;

    class IAbilityContainer
    {
    public:
        static constexpr int SLOT_COUNT = 5;

        explicit IAbilityContainer(const IAbilityContainerDef* definition, Entity* owner = nullptr)
            : m_pDefinition(definition)
            , m_owner(owner)
        {
            for (int i = 0; i < SLOT_COUNT; ++i)
            {
                m_abilities[i] = nullptr;
            }
        }
        // The abilities go back to the owner's galaxy for release.
        virtual ~IAbilityContainer();
        IAbilityContainer(const IAbilityContainer&) = delete;
        IAbilityContainer& operator=(const IAbilityContainer&) = delete;

        const IAbilityContainerDef* GetAbilityContainerDef() const { return m_pDefinition; }

        // One ability per named slot, owned by the unit; an Intrinsic one
        // starts at level 0 when levelUpIntrinsic is set.
        void CreateAbilities(bool levelUpIntrinsic);
        // NULL for an empty slot or an index outside 0 to 4 (reported).
        Entity* GetAbility(int slot) const;
        // The first slot holding an ability of the definition; -1 for none.
        int FindAbilityIndex(const EntityDefName& abilityName) const;
        Entity* FindAbility(const EntityDefName& abilityName) const;
        // The use-ability order's start: the ability in the slot aims at the
        // target and is used when it can be used now. False, with nothing
        // changed, for a slot outside 0 to 4, an empty slot or a refusal.
        bool UseAbilityInSlot(int slot, Entity* target);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    protected:
        void SetAbilityContainerOwner(Entity* owner) { m_owner = owner; }

    private:
        template <class IO>
        void Transfer(IO& io);

        const IAbilityContainerDef* m_pDefinition;
        Entity* m_owner;
        FixedArray<Entity*, SLOT_COUNT> m_abilities;
    };
}
