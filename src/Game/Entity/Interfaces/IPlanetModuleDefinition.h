#pragma once
// The planet module part of every module definition: the slot it takes,
// its price and names, role, statistics count, hull and shield values, what
// it extracts, culture spread and placement, and how many entities one build
// order makes. The keys sit at the level of the module record.
//
// Checked after reading (reported; the values stay as read): both placement
// offsets not negative, a positive spawn count, and an extractor built one
// at a time.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class IPlanetModuleDefinition : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The price for an owner whose similar-module cost research sums to
        // the given modifier (0 for a module without an owner): the base
        // price times 1 - modifier, kept within [0, 1], when this module is
        // affected by that research; the base price otherwise.
        Price GetBuildPrice(bool hasOwner, float moduleCostForSimilarTypesAdjustment) const;
        // The same for a module entity in the galaxy: its owner's research
        // sum, read from the galaxy's player system. An owner index that no
        // player has counts as no owner.
        Price GetBuildPrice(const Entity& module, const Galaxy* galaxy) const;

        PlanetUpgradeModuleSlotType::Enum planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Invalid;
        float planetUpgradeSlotCount = 0.0f;
        Price basePrice;
        FixedString<256> nameStringID;
        FixedString<256> descriptionStringID;
        PlanetModuleRoleType::Enum planetModuleRoleType = PlanetModuleRoleType::Invalid;
        // Files always hold it.
        EntityCountType::Enum statCountType = EntityCountType::Invalid;
        ResearchPrerequisites prerequisites;
        float maxHullPoints = -1.0f;
        float hullPointRestoreRate = -1.0f;
        float baseArmorPoints = 0.0f;
        float maxShieldPoints = -1.0f;
        float shieldPointRestoreRate = -1.0f;
        float maxShieldMitigation = 0.0f;
        float experiencePointsForDestroying = -1.0f;
        // Invalid for a module that extracts nothing.
        Resource::Enum resourceExtractionType = Resource::Invalid;
        float cultureSpreadRate = 0.0f;
        bool isAffectedBySimilarModuleCostResearch = false;
        // Files always hold it.
        float placementRadius = 0.0f;
        float nearPlacementDistOffset = -1.0f;
        float farPlacementDistOffset = -1.0f;
        unsigned int spawnCount = 0;
        EntityDefName swapMineType;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
