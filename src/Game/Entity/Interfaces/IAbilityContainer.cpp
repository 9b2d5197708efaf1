/*
 * Builds, finds, uses and saves the ability entities a unit carries in its slots. CreateAbilities
 * asks the owner's galaxy for one entity per valid definition name and stores it at the same index
 * as that name, so slot numbers mean the same in the definition, the lookups and the orders. The
 * lookups hand out plain pointers while the container keeps its slots until the destructor gives
 * the entities back. Creation and release both reach the galaxy through m_owner, so the owner has
 * to be set before either.
 */
#include "Game/Entity/Interfaces/IAbilityContainer.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Support/ArchivableEntityPtrArray.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    IAbilityContainer::~IAbilityContainer()
    {
        // Without an owner or a galaxy there is nobody to hand the abilities to, so the slots are
        // just cleared.
        Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            Entity* ability = m_abilities[i];
            // The slot is emptied before the release, so code reached from ReleaseEntity cannot
            // find the outgoing ability here.
            m_abilities[i] = nullptr;
            // Only handed back: the galaxy may already be tearing the ability down.
            if (ability != nullptr && galaxy != nullptr)
            {
                galaxy->ReleaseEntity(*ability);
            }
        }
    }

    void IAbilityContainer::CreateAbilities(bool levelUpIntrinsic)
    {
        Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        // A missing definition is reported under the same text as a missing galaxy; either way the
        // slots stay as they were.
        if (!VerifyText(m_pDefinition != nullptr && galaxy != nullptr, u"m_owner->GetGalaxy() != NULL"))
        {
            return;
        }
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            const EntityDefName& name = m_pDefinition->abilities[i];
            if (!name.IsValid())
            {
                continue;
            }
            Entity* entity = galaxy->CreateEntity(name);
            IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
            // Catches both a failed creation and an entity that is no ability; the latter exists
            // already and has to be released. The other slots are still filled.
            if (!VerifyText(ability != nullptr, u"ability->GetIAbilityPtr() != NULL"))
            {
                if (entity != nullptr)
                {
                    galaxy->ReleaseEntity(*entity);
                }
                continue;
            }
            ability->SetOwner(m_owner);
            const IAbilityDef* def = ability->GetAbilityDef();
            // Abilities with another level source keep the level they were created with.
            if (levelUpIntrinsic && def != nullptr && def->m_levelSourceType == LevelSourceType::Intrinsic)
            {
                ability->IncreaseLevel();
            }
            // A second creation keeps the first set: the one made now goes back.
            if (!VerifyText(m_abilities[i] == nullptr, u"m_abilities.At(i) == NULL"))
            {
                // Undoes the SetOwner above before the surplus entity is released.
                ability->SetOwner(nullptr);
                galaxy->ReleaseEntity(*entity);
                continue;
            }
            m_abilities[i] = entity;
        }
    }

    Entity* IAbilityContainer::GetAbility(int slot) const
    {
        return VerifyText(slot >= 0 && slot < SLOT_COUNT, u"0 <= slot && slot < 5") ? m_abilities[slot] : nullptr;
    }

    int IAbilityContainer::FindAbilityIndex(const EntityDefName& abilityName) const
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            const Entity* ability = m_abilities[i];
            if (ability != nullptr && ability->GetDef() != nullptr && ability->GetDef()->name == abilityName)
            {
                return i;
            }
        }
        return -1;
    }

    Entity* IAbilityContainer::FindAbility(const EntityDefName& abilityName) const
    {
        const int index = FindAbilityIndex(abilityName);
        // The index comes from a search over the slots, so it needs no further range check.
        return index != -1 ? m_abilities[index] : nullptr;
    }

    bool IAbilityContainer::UseAbilityInSlot(int slot, Entity* target)
    {
        // An order names its slot; one outside the slots starts nothing.
        Entity* entity = slot >= 0 && slot < SLOT_COUNT ? m_abilities[slot] : nullptr;
        IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
        return ability != nullptr && ability->UseAbilityAtTarget(target);
    }

    // One template serves both directions under the same key. Reading wraps the slots themselves
    // so they can be filled; writing wraps a const view of them.
    template <class IO>
    void IAbilityContainer::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtrArray<FixedArray<Entity*, SLOT_COUNT>> slots(&m_abilities);
            io.Object(u"abilities", slots);
        }
        else
        {
            ArchivableEntityPtrArray<FixedArray<Entity*, SLOT_COUNT>> slots(&std::as_const(m_abilities));
            io.Object(u"abilities", slots);
        }
    }

    void IAbilityContainer::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IAbilityContainer::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // The cast only lets a const Save share Transfer, whose writing branch does not change the
        // slots.
        const_cast<IAbilityContainer*>(this)->Transfer(io);
    }

    uint32_t IAbilityContainer::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // An empty slot adds 0: IDs 7 and 9 in two slots with the rest empty give 16. The
            // unsigned sum wraps on overflow.
            sum += m_abilities[i] != nullptr ? uint32_t(m_abilities[i]->GetEntityID()) : 0u;
        }
        return sum;
    }
}
