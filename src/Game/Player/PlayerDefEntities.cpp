#include "Game/Player/PlayerDefEntities.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
    template <int PAGE_COUNT>
    template <class IO>
    void PlayerDefEntities::Pages<PAGE_COUNT>::Transfer(IO& io)
    {
        for (int page = 0; page < PAGE_COUNT; ++page)
        {
            FixedString<16> key;
            String::Format(key, u"Page:%d", page);
            io.Object(key.Get(), (*this)[page]);
        }
    }

    void PlayerDefEntities::PlanetModuleInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        pages.Transfer(io);
    }

    void PlayerDefEntities::PlanetModuleInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        pages.Transfer(io);
    }

    void PlayerDefEntities::CapitalShipInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        page.Transfer(io);
    }

    void PlayerDefEntities::CapitalShipInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        page.Transfer(io);
    }

    void PlayerDefEntities::FrigateInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        pages.Transfer(io);
        io.Object(u"NotOnPage", notOnPage);
    }

    void PlayerDefEntities::FrigateInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        pages.Transfer(io);
        io.Object(u"NotOnPage", notOnPage);
    }

    template <class IO>
    void PlayerDefEntities::Transfer(IO& io)
    {
        io.Object(u"planetModuleInfo", planetModuleInfo);
        io.Object(u"capitalShipInfo", capitalShipInfo);
        io.Object(u"frigateInfo", frigateInfo);
        io.Object(u"researchInfo", researchInfo);
        io.Object(u"starBaseInfo", starBaseInfo);
    }

    void PlayerDefEntities::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDefEntities::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PlayerDefEntities::Reset()
    {
        for (Group& group : capitalShipInfo.roleGroups)
        {
            group.Clear();
        }
        frigateInfo.allNames.Clear();
        frigateInfo.onPageNames.Clear();
        for (Group& group : frigateInfo.roleGroups)
        {
            group.Clear();
        }
        planetModuleInfo.allNames.Clear();
        for (Group& group : planetModuleInfo.roleGroups)
        {
            group.Clear();
        }
        fighterNames.Clear();
        for (NameList& names : researchInfo.fieldNames)
        {
            names.Clear();
        }
        starBaseInfo.names.Clear();
        squadNames.Clear();
    }
}
