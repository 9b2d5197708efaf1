#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    template <class IO>
    void IPlanetModuleDefinition::Transfer(IO& io)
    {
        io.Enum(u"planetUpgradeSlotType", planetUpgradeSlotType);
        io.Float(u"planetUpgradeSlotCount", planetUpgradeSlotCount);
        io.Object(u"basePrice", basePrice);
        io.String(u"NameStringID", nameStringID);
        io.String(u"DescriptionStringID", descriptionStringID);
        io.Enum(u"planetModuleRoleType", planetModuleRoleType);
        io.Enum(u"statCountType", statCountType);
        io.Object(u"Prerequisites", prerequisites);
        io.Float(u"MaxHullPoints", maxHullPoints);
        io.Float(u"HullPointRestoreRate", hullPointRestoreRate);
        io.Float(u"BaseArmorPoints", baseArmorPoints);
        io.Float(u"MaxShieldPoints", maxShieldPoints);
        io.Float(u"ShieldPointRestoreRate", shieldPointRestoreRate);
        io.Float(u"maxShieldMitigation", maxShieldMitigation);
        io.Float(u"ExperiencePointsForDestroying", experiencePointsForDestroying);
        io.Enum(u"resourceExtractionType", resourceExtractionType);
        io.Float(u"cultureSpreadRate", cultureSpreadRate);
        io.Bool(u"isAffectedBySimilarModuleCostResearch", isAffectedBySimilarModuleCostResearch);
        io.Float(u"placementRadius", placementRadius);
        io.Float(u"nearPlacementDistOffset", nearPlacementDistOffset);
        io.Float(u"farPlacementDistOffset", farPlacementDistOffset);
        io.UnsignedInt(u"spawnCount", spawnCount);
        io.SingleLine(u"swapMineType", swapMineType);
    }

    void IPlanetModuleDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A file that failed is said by its failure alone.
        if (archive.HasReadFailed())
        {
            return;
        }
        VerifyText(farPlacementDistOffset >= 0.0f, u"m_farPlacementDistOffset >= 0.f");
        VerifyText(nearPlacementDistOffset >= 0.0f, u"m_nearPlacementDistOffset >= 0.f");
        VerifyText(static_cast<int>(spawnCount) > 0, u"spawnCount > 0");
        VerifyText(spawnCount == 1 || resourceExtractionType == Resource::Invalid,
                   u"spawnCount == 1 || m_resourceExtractionType == Resource::Invalid");
    }

    void IPlanetModuleDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Price IPlanetModuleDefinition::GetBuildPrice(bool hasOwner, float moduleCostForSimilarTypesAdjustment) const
    {
        float factor = 1.0f;
        if (hasOwner && isAffectedBySimilarModuleCostResearch)
        {
            factor = std::clamp(1.0f - moduleCostForSimilarTypesAdjustment, 0.0f, 1.0f);
        }
        return Price(basePrice.m_Credits * factor, basePrice.m_Metal * factor, basePrice.m_Crystal * factor);
    }

    Price IPlanetModuleDefinition::GetBuildPrice(const Entity& module, const Galaxy* galaxy) const
    {
        const IPlayerOwned* owned = module.GetIPlayerOwnedPtr();
        const int ownerIndex = owned != nullptr ? owned->GetPlayerIndex() : -1;
        const IPlayer* owner = ownerIndex != -1 && galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(ownerIndex)) : nullptr;
        const float adjustment =
            owner != nullptr ? owner->GetResearchFloatModifier(ResearchFloatModifierType::ModuleCostForSimilarTypesAdjustment)
                             : 0.0f;
        return GetBuildPrice(owner != nullptr, adjustment);
    }
}
