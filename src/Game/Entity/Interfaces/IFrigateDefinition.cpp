/*
 * Answers role questions by scanning the short role list and moves the definition's fields to and
 * from an archive. Read and Write each wrap the archive in a reader or a writer and hand it to the
 * one Transfer, so both directions share the same keys in the same order.
 */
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

    // Counts entries of wanted, not distinct roles: a role given twice there and held counts
    // twice. An empty span gives 0, so HasAnyRole is false for it.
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

    // The order of these calls is the order of the keys in the file, so moving one changes the
    // format for reading and writing alike.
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
        // Has to come before the level tables: when reading, the calls below take the flag just
        // read to choose their form.
        io.Bool(u"hasLevels", hasLevels);
        ExperiencePointsForDestroying.TransferLevels(io, u"ExperiencePointsForDestroying", hasLevels);
        MaxHullPoints.TransferLevels(io, u"MaxHullPoints", hasLevels);
        MaxShieldPoints.TransferLevels(io, u"MaxShieldPoints", hasLevels);
        HullPointRestoreRate.TransferLevels(io, u"HullPointRestoreRate", hasLevels);
        ShieldPointRestoreRate.TransferLevels(io, u"ShieldPointRestoreRate", hasLevels);
        BaseArmorPoints.TransferLevels(io, u"BaseArmorPoints", hasLevels);
        maxMitigation.TransferLevels(io, u"maxMitigation", hasLevels);
        io.Object(u"Prerequisites", prerequisites);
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
