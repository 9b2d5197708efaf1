/*
 * Checks a star base against its list of required upgrade levels and moves that list to and from
 * an archive. AreMet supplies the live property values and AreMetBy does the comparing; the outer
 * Transfer handles the counted list, and each item handles its own pair of keys.
 */
#include "Game/Entity/Support/StarBaseLevelRequirements.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/StarBaseUpgradeValues.h"

namespace Kvar
{
    bool StarBaseLevelRequirements::AreMet(const Entity& starBase) const
    {
        // An entity without the star base part is reported here; its values would all come back as
        // 0.
        VerifyText(starBase.GetIStarBasePtr() != nullptr, u"starBase->GetIStarBasePtr() != NULL");
        // Progress within a level is cut off: a value of 2.9 floors to 2, which meets level 2 but
        // not level 3.
        return AreMetBy([&starBase](StarBaseUpgradePropertyType::Enum type) {
            return GetStarBaseUpgradePropertyValue(starBase, type);
        });
    }

    template <class IO>
    void StarBaseLevelRequirements::Transfer(IO& io)
    {
        io.Counted(u"levelRequirementCount", u"levelRequirement", requirements);
    }

    void StarBaseLevelRequirements::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void StarBaseLevelRequirements::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}

namespace Kvar
{
    template <class IO>
    void StarBaseLevelRequirements::StarBaseLevelRequirement::Transfer(IO& io)
    {
        io.Enum(u"upgradePropertyType", upgradePropertyType);
        io.UnsignedInt(u"upgradeLevel", upgradeLevel);
    }

    void StarBaseLevelRequirements::StarBaseLevelRequirement::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void StarBaseLevelRequirements::StarBaseLevelRequirement::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
