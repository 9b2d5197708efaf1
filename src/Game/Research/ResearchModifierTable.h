#pragma once
// One research modifier of a research subject, as stored in its entity file
// under the item key "researchModifier". The modifier type decides which link
// keys follow it: the write asks the type held, the read the type just read,
// so a file carries exactly the keys of its type and no optional ones.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/LinkedPlanetType.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"
#include "Game/Entity/Support/WeaponClassType.h"
#include "Game/Player/AllianceType.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    // Adds baseValue + perLevelValue x level to its owner's sum of the type.
    class ResearchFloatModifierTable : public Archivable
    {
    public:
        // What a float modifier type is summed per, if anything.
        enum class Link
        {
            None,
            PlanetType,
            UpgradePath,
            WeaponClass,
        };
        // Inline: the player's sums ask it on every read of a modifier.
        static constexpr Link GetLink(int modifierType)
        {
            switch (modifierType)
            {
            case ResearchFloatModifierType::PlanetPopulationCapAdjustment: return Link::PlanetType;
            case ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment:
            case ResearchFloatModifierType::PlanetUpgradeCostAdjustment: return Link::UpgradePath;
            case ResearchFloatModifierType::WeaponDamageAdjustment:
            case ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment:
            case ResearchFloatModifierType::WeaponRangeAdjustment:
            case ResearchFloatModifierType::WeaponRateOfFireAdjustment: return Link::WeaponClass;
            default: return Link::None;
            }
        }

        // False when the type is summed per link and its link is Invalid (an
        // unknown name in the file): such a table must not be applied.
        bool HasValidLink() const;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        ResearchFloatModifierType::Enum modifierType = ResearchFloatModifierType::Invalid;
        float baseValue = -1.0f;
        float perLevelValue = -1.0f;
        PlanetUpgradePathType::Enum linkedPlanetUpgradeType = PlanetUpgradePathType::Invalid;
        LinkedPlanetType::Enum linkedPlanetType = LinkedPlanetType::Invalid;
        WeaponClassType::Enum linkedWeaponClass = WeaponClassType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // In force while its subject's level is at least 1.
    class ResearchBoolModifierTable : public Archivable
    {
    public:
        // False when the type is tied to a planet type or a pact and that
        // link is Invalid: such a table must not be applied.
        bool HasValidLink() const;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        ResearchBoolModifierType::Enum modifierType = ResearchBoolModifierType::Invalid;
        LinkedPlanetType::Enum linkedPlanetType = LinkedPlanetType::Invalid;
        AllianceType::Enum allianceType = AllianceType::Invalid;
        EntityDefName pactUnlockEntityDefName;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
