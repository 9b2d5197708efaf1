#pragma once
// One stage of a star base upgrade: its price, build time, names, the
// research it needs, its HUD icons, and the property values and flags the
// star base has once the stage is complete. The icons' keys sit at the
// stage's level, after the research.
//
// The file holds only what a stage sets: "upgradeProperty" items (a property
// name and its value) and "upgradeBoolProperty" items (a flag name), each list
// behind its count. Reading, a later item for the same property overwrites
// an earlier one and an item with an unknown name is reported and dropped;
// writing gives one item per property that the text form does not show as
// 0 (a value below 0.0000005 reads back as 0) and per set flag, in
// type order. So a stage read and written back has no duplicates and no
// zero items.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    // One "upgradeProperty" item of a stage file.
    class StarBaseUpgradePropertyValueArchiveHelper : public Archivable
    {
    public:
        StarBaseUpgradePropertyValueArchiveHelper() = default;
        StarBaseUpgradePropertyValueArchiveHelper(StarBaseUpgradePropertyType::Enum type, float value)
            : propertyType(type), value(value)
        {
        }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        StarBaseUpgradePropertyType::Enum propertyType = StarBaseUpgradePropertyType::Invalid;
        float value = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class StarBaseUpgradeStageDef : public Archivable
    {
    public:
        StarBaseUpgradeStageDef();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float GetPropertyValue(StarBaseUpgradePropertyType::Enum type) const { return propertyValues[type]; }
        bool GetBoolPropertyValue(StarBaseUpgradeBoolPropertyType::Enum type) const { return boolPropertyValues[type]; }

        Price price;
        // Seconds.
        float upgradeTime = 0.0f;
        FixedString<256> nameStringID;
        FixedString<256> descStringID;
        ResearchPrerequisites researchPrerequisites;
        IHUDDefinition hudDef;
        FixedArray<float, StarBaseUpgradePropertyType::EnumSize> propertyValues;
        FixedArray<bool, StarBaseUpgradeBoolPropertyType::EnumSize> boolPropertyValues;

    private:
        template <class IO>
        void Transfer(IO& io);
        template <class IO>
        void TransferProperties(IO& io);
    };
}
