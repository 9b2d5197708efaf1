/*
 * Loads the table of scenario types from its file, checks the names in it and answers two lookups
 * from the filled lists. LoadFile finds and opens the file and hands the archive to Read, which
 * fills the lists through Transfer and then runs CheckNames. Each class here has one Transfer
 * template that Read and Write use with a reader or a writer, so both directions follow the same
 * keys in the same order. The checks ask the global entity, picture and theme systems, so those
 * have to be set up before the table is read.
 */
#include "Game/Galaxy/GalaxyScenarioDef.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Galaxy/GalaxyScenarioShuffle.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeSystem.h"

namespace Kvar
{
    namespace
    {
        bool IsLoadedEntityDef(const EntityDefName& name)
        {
            // Without an entity system no name counts as loaded, so reading the table too early
            // reports every entity definition name in the checked lists.
            return g_EntitySystem != nullptr && g_EntitySystem->FindManifestIndex(name.GetText()) != -1;
        }

        // A template because the picture and theme systems are separate classes that both offer
        // FindGroupIndex. A null system carries no group, so the name is then reported as invalid.
        template <class System>
        bool IsCarriedGroup(const System* system, const char16_t* groupName)
        {
            return system != nullptr && system->FindGroupIndex(groupName) != -1;
        }
    }

    template <class IO>
    void GalaxyScenarioDef::OrbitBodyTypeInfo::Transfer(IO& io)
    {
        io.String(u"typeName", typeName);
        io.SingleLine(u"entityDefName", entityDefName);
        io.String(u"defaultTemplateName", defaultTemplateName);
    }

    void GalaxyScenarioDef::OrbitBodyTypeInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioDef::OrbitBodyTypeInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioDef::MultipleOrbitBodyTypeInfo::Transfer(IO& io)
    {
        io.String(u"designName", designName);
        io.String(u"designStringId", designStringId);
        io.Counted(u"orbitBodyTypeCount", u"orbitBodyType", orbitBodyTypes);
    }

    void GalaxyScenarioDef::MultipleOrbitBodyTypeInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioDef::MultipleOrbitBodyTypeInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioDef::SingleEntityTypeInfo::Transfer(IO& io)
    {
        io.String(u"designName", designName);
        io.SingleLine(u"entityDefName", entityDefName);
    }

    void GalaxyScenarioDef::SingleEntityTypeInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioDef::SingleEntityTypeInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The keys and their order are the file layout. The two player lists share the element key
    // "player" and are told apart by their count keys and their place in the sequence.
    template <class IO>
    void GalaxyScenarioDef::Transfer(IO& io)
    {
        io.Counted(u"starTypeCount", u"starType", starTypes);
        io.Counted(u"planetTypeCount", u"planetType", planetTypes);
        io.Counted(u"orbitBodyTypeCount", u"orbitBodyType", orbitBodyTypes);
        io.Counted(u"planetItemTypeCount", u"planetItemType", planetItemTypes);
        io.Counted(u"playerTypeCount", u"playerType", playerTypes);
        io.Counted(u"planetItemsTemplateCount", u"planetItemsTemplate", planetItemsTemplates);
        io.Counted(u"validPictureGroups", u"pictureGroup", validPictureGroups);
        io.Counted(u"validThemeGroups", u"themeGroup", validThemeGroups);
        io.Counted(u"autoAddPlayers", u"player", autoAddPlayers);
        // The key text is part of the file format, so its spelling can only change together with
        // the data files.
        IntAsUnsigned(io, u"autoAddMiltiaPlayerCountPerGalaxy", autoAddMiltiaPlayerCountPerGalaxy);
        io.Counted(u"autoAddMilitiaPlayers", u"player", autoAddMilitiaPlayers);
    }

    bool GalaxyScenarioDef::LoadFile()
    {
        FixedString<260> path;
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        const FixedString<260> gameInfo = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        if (dataFiles == nullptr || !dataFiles->FindDataFile(gameInfo.Get(), path, FILE_NAME, false))
        {
            // When the search finds nothing, the bare file name is tried as it stands; the
            // existence check below then decides whether there is anything to open.
            path = FILE_NAME;
        }
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == nullptr || !g_FileSystem.DoesFileExist(path.Get(), false))
        {
            return false;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return false;
        }
        // Read also runs the name checks. A bad name is only reported there, so LoadFile still
        // returns true for a table that contains one.
        Read(*archive);
        // The earlier returns all happen before an archive is open, so this is the one place that
        // has to close it.
        archives->CloseArchive(archive);
        return true;
    }

    void GalaxyScenarioDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // The checks walk the filled lists, so they must come after Transfer.
        CheckNames();
    }

    void GalaxyScenarioDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Covers the entity definition names of orbit body, planet item and player types, and the
    // picture and theme groups. It is const and drops no entry, so code that uses the table can
    // still meet a name that was reported here.
    void GalaxyScenarioDef::CheckNames() const
    {
        static constexpr const char16_t* INVALID_NAME =
            u"GalaxyScenarioDef Error: Invalid EntityDefName(%s) found for '%s'.\n";
        for (const OrbitBodyTypeInfo& info : orbitBodyTypes)
        {
            if (!IsLoadedEntityDef(info.entityDefName))
            {
                ReportError(INVALID_NAME, info.entityDefName.GetText(), info.typeName.Get());
            }
        }
        // Planet item and player types have the same element type, so one loop serves both; the
        // list holds pointers so that neither vector is copied.
        for (const DynamicVector<SingleEntityTypeInfo, 1>* list : {&planetItemTypes, &playerTypes})
        {
            for (const SingleEntityTypeInfo& info : *list)
            {
                if (!IsLoadedEntityDef(info.entityDefName))
                {
                    ReportError(INVALID_NAME, info.entityDefName.GetText(), info.designName.Get());
                }
            }
        }
        for (const FixedString<256>& group : validPictureGroups)
        {
            if (!IsCarriedGroup(PlayerPictureSystem::GetGameSystem(), group.Get()))
            {
                ReportError(u"GalaxyScenarioDef Error: Invalid PictureGroupName(%s) found.\n", group.Get());
            }
        }
        for (const FixedString<256>& group : validThemeGroups)
        {
            if (!IsCarriedGroup(PlayerThemeSystem::GetGameSystem(), group.Get()))
            {
                ReportError(u"GalaxyScenarioDef Error: Invalid ThemeGroupName(%s) found.\n", group.Get());
            }
        }
    }

    // Takes the first entries of a shuffled index order, so the list itself stays as loaded. With
    // five players and a count of three, an order of 4, 0, 2, 1, 3 gives players 4, 0 and 2.
    GalaxyScenarioPlayerVector GalaxyScenarioDef::GetRandomMilitiaPlayers(RandomStream& randomStream) const
    {
        GalaxyScenarioPlayerVector result;
        const int count = autoAddMilitiaPlayers.Size();
        // An empty list returns before the shuffle, so nothing is drawn from the random stream in
        // that case.
        if (count == 0)
        {
            return result;
        }
        const DynamicVector<int, 1> order = GalaxyScenarioShuffle::MakeOrder(count, randomStream);
        // A count per galaxy above the list would read past the shuffled
        // order: the list's own players are all there is to give.
        const int taken = autoAddMiltiaPlayerCountPerGalaxy < count ? autoAddMiltiaPlayerCountPerGalaxy : count;
        // The count comes from the file and may be zero or negative. The size is then held at zero
        // and the loop below does not run, so the result is empty.
        result.SetMaxSize(taken > 0 ? taken : 0, false);
        for (int i = 0; i < taken; ++i)
        {
            result.Add(autoAddMilitiaPlayers[order[i]]);
        }
        return result;
    }

    // Searches from the front, so with duplicate design names the earliest entry in the file wins.
    const char16_t* GalaxyScenarioDef::GetPlanetItemTypeEntityDefName(const char16_t* designName) const
    {
        for (const SingleEntityTypeInfo& info : planetItemTypes)
        {
            if (String::IsEqual(info.designName.Get(), designName))
            {
                return info.entityDefName.GetText();
            }
        }
        return nullptr;
    }
}
