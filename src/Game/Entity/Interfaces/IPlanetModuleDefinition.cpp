/*
 * Reads and writes the module part of a definition through one list of keys, and works out what a
 * module costs to build. Read and Write run the same transfer with a reader or a writer, and each
 * value check stands right behind the last field it needs. The GetBuildPrice that takes an entity
 * only finds the owner and the research modifier; it passes both to the other form, which holds
 * the pricing rule.
 */
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    // The keys mix spellings such as "MaxHullPoints" and "placementRadius" and do not always match
    // the member's case. They belong to the file format, so renaming a member must leave its key
    // alone.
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
        // Written as not (x >= 0) instead of x < 0 so that a NaN is reported too, since comparing
        // with NaN is false. An offset of 0 passes; the member's default of -1 does not.
        ArchiveValueReport::ReportIf(io, !(nearPlacementDistOffset >= 0.0f), u"nearPlacementDistOffset",
                                     u"A module's near placement offset is below 0 (kept as read).");
        io.Float(u"farPlacementDistOffset", farPlacementDistOffset);
        ArchiveValueReport::ReportIf(io, !(farPlacementDistOffset >= 0.0f), u"farPlacementDistOffset",
                                     u"A module's far placement offset is below 0 (kept as read).");
        // For example, 3000000000 becomes -1294967296 in the signed test below and is reported
        // just as 0 is.
        io.UnsignedInt(u"spawnCount", spawnCount);
        // The text form writes the count as a signed number: past 2^31 it is
        // negative there, and no spawn either.
        ArchiveValueReport::ReportIf(io, !(static_cast<int>(spawnCount) > 0), u"spawnCount",
                                     u"A module spawns no module: its spawn count is not above 0 (kept as read).");
        // Needs both fields, so it stands after resourceExtractionType has been transferred. An
        // extractor with a count of 2 gets this report alone, one with 0 gets this and the
        // previous one, and a module that extracts nothing may have a count of 2 unreported.
        ArchiveValueReport::ReportIf(io, spawnCount != 1 && resourceExtractionType != Resource::Invalid,
                                     u"spawnCount",
                                     u"A module that extracts a resource spawns another number of modules than 1 "
                                     u"(kept as read).");
        io.SingleLine(u"swapMineType", swapMineType);
    }

    void IPlanetModuleDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPlanetModuleDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Price IPlanetModuleDefinition::GetBuildPrice(bool hasOwner, float moduleCostForSimilarTypesAdjustment) const
    {
        float factor = 1.0f;
        // If either condition fails the factor stays 1 and the modifier is not looked at.
        if (hasOwner && isAffectedBySimilarModuleCostResearch)
        {
            // With a base of 500 credits, a modifier of 0.2 gives a factor of 0.8 and 400 credits.
            // A modifier of 1.3 would give -0.3 and is held at 0, so the price cannot turn
            // negative; -0.5 would give 1.5 and is held at 1, so research cannot raise the price
            // above the base.
            factor = std::clamp(1.0f - moduleCostForSimilarTypesAdjustment, 0.0f, 1.0f);
        }
        return Price(basePrice.m_Credits * factor, basePrice.m_Metal * factor, basePrice.m_Crystal * factor);
    }

    Price IPlanetModuleDefinition::GetBuildPrice(const Entity& module, const Galaxy* galaxy) const
    {
        const IPlayerOwned* owned = module.GetIPlayerOwnedPtr();
        const int ownerIndex = owned != nullptr ? owned->GetPlayerIndex() : -1;
        // Both tests guard the whole lookup, as && binds tighter than the conditional: the galaxy
        // is not asked for player -1, nor used when null.
        const IPlayer* owner = ownerIndex != -1 && galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(ownerIndex)) : nullptr;
        const float adjustment =
            owner != nullptr ? owner->GetResearchFloatModifier(ResearchFloatModifierType::ModuleCostForSimilarTypesAdjustment)
                             : 0.0f;
        // Whether there is an owner is decided by the player found, not by the index, so an index
        // without a player pays the base price.
        return GetBuildPrice(owner != nullptr, adjustment);
    }
}
