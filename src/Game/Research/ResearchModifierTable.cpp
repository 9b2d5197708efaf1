/*
 * Stores and checks the two kinds of research modifier. In each class Read and Write wrap the
 * archive and run the same Transfer, so both directions share one key order. Reading does not
 * reject a bad link; HasValidLink is the separate question to ask before a table is applied.
 */
#include "Game/Research/ResearchModifierTable.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    bool ResearchFloatModifierTable::HasValidLink() const
    {
        // Only the link that belongs to the type is looked at. A type without a link, Invalid
        // included, answers true, so this says nothing about the type itself.
        switch (GetLink(modifierType))
        {
        case Link::PlanetType: return linkedPlanetType != LinkedPlanetType::Invalid;
        case Link::UpgradePath: return linkedPlanetUpgradeType != PlanetUpgradePathType::Invalid;
        case Link::WeaponClass: return linkedWeaponClass != WeaponClassType::Invalid;
        case Link::None: return true;
        }
        return true;
    }

    template <class IO>
    void ResearchFloatModifierTable::Transfer(IO& io)
    {
        // Must come first: when reading, the switch below depends on the value this line fills in.
        // A WeaponRangeAdjustment thus has the keys modifierType, baseValue, perLevelValue and
        // linkedWeaponClass, in that order.
        io.Enum(u"modifierType", modifierType);
        io.Float(u"baseValue", baseValue);
        io.Float(u"perLevelValue", perLevelValue);
        switch (GetLink(modifierType))
        {
        case Link::PlanetType: io.Enum(u"linkedPlanetType", linkedPlanetType); break;
        case Link::UpgradePath: io.Enum(u"linkedPlanetUpgradeType", linkedPlanetUpgradeType); break;
        case Link::WeaponClass: io.Enum(u"linkedWeaponClass", linkedWeaponClass); break;
        case Link::None: break;
        }
    }

    void ResearchFloatModifierTable::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ResearchFloatModifierTable::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool ResearchBoolModifierTable::HasValidLink() const
    {
        switch (modifierType)
        {
        case ResearchBoolModifierType::PlanetIsColonizable: return linkedPlanetType != LinkedPlanetType::Invalid;
        // Judges the alliance type alone; pactUnlockEntityDefName is not checked here.
        case ResearchBoolModifierType::UnlockPact: return allianceType != AllianceType::Invalid;
        default: return true;
        }
    }

    // Can stay in the source file because it is private and only Read and Write below instantiate
    // it. Links of other types are left untouched, so a reused table keeps their old values.
    template <class IO>
    void ResearchBoolModifierTable::Transfer(IO& io)
    {
        io.Enum(u"modifierType", modifierType);
        if (modifierType == ResearchBoolModifierType::PlanetIsColonizable)
        {
            io.Enum(u"linkedPlanetType", linkedPlanetType);
        }
        else if (modifierType == ResearchBoolModifierType::UnlockPact)
        {
            io.Enum(u"allianceType", allianceType);
            io.SingleLine(u"pactUnlockEntityDefName", pactUnlockEntityDefName);
        }
    }

    void ResearchBoolModifierTable::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ResearchBoolModifierTable::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
