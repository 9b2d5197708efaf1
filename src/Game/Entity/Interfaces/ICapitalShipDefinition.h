#pragma once
// What a capital ship is: its price and build time, its slot count, the
// values that grow with its experience level, its names and its role. The
// experience tables default to -1 / -1, "BuildTime" to -1.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/Support/CapitalShipRoleType.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Entity/Support/ExperienceLevelFloatTable.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    class ICapitalShipDefinition : public Archivable
    {
    public:
        ICapitalShipDefinition() = default;
        virtual ~ICapitalShipDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BrushRef mainViewIcon;
        Price basePrice;
        // Ship slots the ship takes of its player's fleet supply.
        float slotCount = 0.0f;
        float BuildTime = -1.0f;
        ExperienceLevelFloatTable MaxHullPoints;
        ExperienceLevelFloatTable MaxShieldPoints;
        ExperienceLevelFloatTable HullPointRestoreRate;
        ExperienceLevelFloatTable ShieldPointRestoreRate;
        ExperienceLevelFloatTable ArmorPointsFromExperience;
        ExperienceLevelFloatTable maxMitigation;
        ExperienceLevelFloatTable MaxAntiMatter;
        ExperienceLevelFloatTable AntiMatterRestoreRate;
        ExperienceLevelFloatTable CultureProtectRate;
        FixedString<256> NameStringID;
        FixedString<256> DescriptionStringID;
        BrushRef picture;
        // Research the owner needs before it can build the ship.
        ResearchPrerequisites prerequisites;
        CapitalShipRoleType::Enum roleType = CapitalShipRoleType::Invalid;
        EntityCountType::Enum statCountType = EntityCountType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
