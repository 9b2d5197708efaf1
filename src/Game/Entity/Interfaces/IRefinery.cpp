/*
 * Works out what a refinery earns of one resource, and covers its checksum and its saved state.
 * AddResourceExtractor fills the extractor list, GetRefinedAmount sums over that list, and
 * GetIncome scales the sum by ships, planet buffs, research and game speed. The list must
 * therefore be filled before income is asked for; an empty one yields 0. The cargo ship controller
 * supplies the live ship share and takes part in the checksum, Load and Save next to the
 * extractors.
 */
#include "Game/Entity/Interfaces/IRefinery.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRefineryDef.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    namespace
    {
        // Gives null for a null entity, one without an owner part, or one without a player. Two
        // entities without an owner therefore compare as having the same one.
        const Entity* OwnerPlayerEntity(const Entity* entity)
        {
            const IPlayerOwned* owned = entity != nullptr ? entity->GetIPlayerOwnedPtr() : nullptr;
            return owned != nullptr ? owned->GetPlayer() : nullptr;
        }
    }

    // The conditional yields a controller definition pointer, which selects the constructor in the
    // header. A null refinery definition is passed on as a null controller definition.
    IRefinery::IRefinery(Entity* owner, const IRefineryDef* definition)
        : IRefinery(owner, definition != nullptr ? &definition->cargoShipControllerDef : nullptr)
    {
    }

    void IRefinery::AddResourceExtractor(Entity& extractor)
    {
        if (!VerifyText(!m_ResourceExtractors.Contains(&extractor),
                        u"resourceExtractors.Find(resourceExtractor) == resourceExtractors.ConstEnd()"))
        {
            return;
        }
        m_ResourceExtractors.PushBack(&extractor);
    }

    float IRefinery::GetRefinedAmount(Resource::Enum resource) const
    {
        float amount = 0.0f;
        const Entity* ownPlayer = OwnerPlayerEntity(m_pOwner);
        for (const Entity* extractor : m_ResourceExtractors)
        {
            // A different owner is only reported; the extractor still adds to the amount.
            VerifyText(OwnerPlayerEntity(extractor) == ownPlayer,
                       u"extractor->GetIPlayerOwnedPtr()->GetPlayer() == thisEntity->GetIPlayerOwnedPtr()->GetPlayer()");
            const Entity* asteroidEntity = IResourceAsteroid::FindAsteroidOfExtractor(*extractor);
            if (!VerifyText(asteroidEntity != nullptr, u"asteroid != NULL"))
            {
                continue;
            }
            const IResourceAsteroid* asteroid = asteroidEntity->GetIResourceAsteroidPtr();
            // The zero test also guards the division below.
            if (asteroid->GetResource() != resource || asteroid->GetRefineryCount() == 0)
            {
                continue;
            }
            // The casts keep the fraction: with a maximum of 2 and a count of 3 the share is about
            // 0.67, where integer division would give 0. At a rate of 6 this refinery gets 4, and
            // all three together get 12, as much as two at full rate.
            float share = float(asteroid->GetMaxRefineryCount()) / float(asteroid->GetRefineryCount());
            // With a maximum of 2 and a count of 1 the ratio is 2, cut to 1 so that a lone
            // refinery does not earn double.
            share = share < 1.0f ? share : 1.0f;
            amount += asteroid->GetRefineryRate() * share;
        }
        return amount;
    }

    float IRefinery::GetIncome(Resource::Enum resource) const
    {
        if (m_pOwner == nullptr)
        {
            return 0.0f;
        }
        const float amount = GetRefinedAmount(resource);
        const float ships = m_CargoShipController.GetLiveCargoShipShare();
        // Starts at 1 so that a module without a planet, or a planet without buffs, keeps its
        // income unchanged.
        float planetFactor = 1.0f;
        const IChild* child = m_pOwner->GetIChildPtr();
        const Entity* planet = child != nullptr ? child->GetPlanet() : nullptr;
        if (planet != nullptr)
        {
            const IBuffContainer* buffs = planet->GetIBuffContainerPtr();
            planetFactor = buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::RefineryIncome)
                                            : 1.0f;
        }
        // An amount of 4 with half the ships alive and a planet factor of 1.5 gives 3.
        float income = planetFactor * (ships * amount);
        const Entity* ownerEntity = OwnerPlayerEntity(m_pOwner);
        if (const IPlayer* owner = ownerEntity != nullptr ? ownerEntity->GetIPlayerPtr() : nullptr)
        {
            // Each research modifier becomes a multiplier of its own, so the two compound instead
            // of being added first.
            income = GameplayConstants::ModifierAsMultiplier(
                         owner->GetResearchFloatModifier(ResearchFloatModifierType::RefineryShipCapacityAdjustment)) *
                     income *
                     GameplayConstants::ModifierAsMultiplier(
                         owner->GetResearchFloatModifier(ResearchFloatModifierType::CargoShipCapacityAdjustment));
        }
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // constants can be non-null only if galaxy is, so the dereference of galaxy is reached
        // only with a valid pointer.
        return income * GameplayConstants::ModifierAsMultiplier(
                            constants != nullptr ? constants->GetIncomeRateGameSpeedScalar(*galaxy) : 0.0f);
    }

    uint32_t IRefinery::GetCheckSum() const
    {
        // A plain sum does not depend on the order of ships or extractors, and unsigned overflow
        // wraps by definition.
        uint32_t sum = 0;
        for (const Entity* ship : m_CargoShipController.GetCargoShips())
        {
            sum += uint32_t(ship->GetEntityID());
        }
        sum += CalculateCheckSum(m_CargoShipController.GetNextSpawnTime());
        for (const Entity* extractor : m_ResourceExtractors)
        {
            sum += uint32_t(extractor->GetEntityID());
        }
        return sum;
    }

    void IRefinery::Load(Archive& archive)
    {
        m_CargoShipController.Read(archive);
        // Emptied first so that extractors listed before the load do not stay beside the loaded
        // ones.
        m_ResourceExtractors.Clear();
        ArchiveReader io{archive};
        TransferEntityPtrList(io, u"resourceExtractors", m_ResourceExtractors);
    }

    void IRefinery::Save(Archive& archive) const
    {
        // The controller goes first, as in Load. The casts let this const method use Write and the
        // shared list transfer, which take non-const objects.
        const_cast<CargoShipController&>(m_CargoShipController).Write(archive);
        ArchiveWriter io{archive};
        TransferEntityPtrList(io, u"resourceExtractors", const_cast<EntityList&>(m_ResourceExtractors));
    }
}
