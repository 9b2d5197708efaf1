#include "Game/Entity/Interfaces/IFrigateDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    bool IFrigateDefinition::HasRole(FrigateRoleType::Enum role) const
    {
        for (FrigateRoleType::Enum listed : roles)
        {
            if (listed == role)
            {
                return true;
            }
        }
        return false;
    }

    bool IFrigateDefinition::HasAnyRole(std::span<const FrigateRoleType::Enum> wanted) const
    {
        return CountRoles(wanted) > 0;
    }

    int IFrigateDefinition::CountRoles(std::span<const FrigateRoleType::Enum> wanted) const
    {
        int count = 0;
        for (FrigateRoleType::Enum role : wanted)
        {
            if (HasRole(role))
            {
                ++count;
            }
        }
        return count;
    }

    template <class IO>
    void IFrigateDefinition::Transfer(IO& io)
    {
        io.Counted(u"typeCount", u"frigateRoleType", roles, FixedVectorForm::Plain);
        io.Enum(u"statCountType", statCountType);
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.SingleLine(u"picture", picture);
        io.String(u"NameStringID", NameStringID);
        io.String(u"DescriptionStringID", DescriptionStringID);
        io.String(u"counterDescriptionStringID", counterDescriptionStringID);
        io.Object(u"basePrice", basePrice);
        io.Float(u"slotCount", slotCount);
        io.Float(u"BuildTime", BuildTime);
        io.Bool(u"hasLevels", hasLevels);
        // The level values follow, each a level table with "hasLevels" and a
        // single float without: "ExperiencePointsForDestroying",
        // "MaxHullPoints", "MaxShieldPoints", "HullPointRestoreRate",
        // "ShieldPointRestoreRate", "BaseArmorPoints", "maxMitigation"; then
        // "Prerequisites". They arrive with the level tables and the research
        // prerequisites.
    }

    void IFrigateDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IFrigateDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
