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
        TransferLevelValue(io, u"ExperiencePointsForDestroying", ExperiencePointsForDestroying);
        TransferLevelValue(io, u"MaxHullPoints", MaxHullPoints);
        TransferLevelValue(io, u"MaxShieldPoints", MaxShieldPoints);
        TransferLevelValue(io, u"HullPointRestoreRate", HullPointRestoreRate);
        TransferLevelValue(io, u"ShieldPointRestoreRate", ShieldPointRestoreRate);
        TransferLevelValue(io, u"BaseArmorPoints", BaseArmorPoints);
        TransferLevelValue(io, u"maxMitigation", maxMitigation);
        io.Object(u"Prerequisites", prerequisites);
    }

    // "hasLevels" is transferred before any level value, so both directions
    // see the same form.
    template <class IO>
    void IFrigateDefinition::TransferLevelValue(IO& io, const char16_t* label, BuffLevelFloatTable& value)
    {
        if (hasLevels)
        {
            io.Object(label, value);
        }
        else
        {
            value.TransferFirstLevel(io, label);
        }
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
