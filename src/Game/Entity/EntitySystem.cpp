#include "Game/Entity/EntitySystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"

namespace Kvar
{
    EntitySystem* g_EntitySystem = nullptr;

    namespace
    {
        // The file name without its folders and without its last extension,
        // as a piece of the path (no copy, so a name of any length can be
        // measured before it is stored anywhere).
        struct NamePiece
        {
            const char16_t* begin;
            int length;
        };

        NamePiece FindBaseName(const char16_t* path)
        {
            const char16_t* name = path;
            const char16_t* p = path;
            for (; *p != 0; ++p)
            {
                if (*p == u'\\' || *p == u'/' || *p == u':')
                {
                    name = p + 1;
                }
            }
            const char16_t* end = p;
            for (const char16_t* q = name; q != p; ++q)
            {
                if (*q == u'.')
                {
                    end = q;
                }
            }
            return {name, int(end - name)};
        }

        bool IsNamed(const EntityManifest& entry, const char16_t* text)
        {
            return entry.def != nullptr && String::IsEqualNoCase(entry.def->name.GetText(), text);
        }
    }

    EntityManifest::~EntityManifest()
    {
        Verify(ref == NULL);
        Verify(def == NULL);
        VerifyText(playerRefs.empty(), u"playerRefs.empty()");
    }

    namespace
    {
        // A frigate at the level a factory gives it, its level meshes visited
        // and its weapons made.
        void PrepareReferenceEntity(Entity& entity)
        {
            // Every level's mesh once, then the current level's, so that the
            // interface can show any level without reading a file mid-game.
            auto prepareMeshes = [&entity](auto* changeMesh)
            {
                if (changeMesh != nullptr)
                {
                    changeMesh->PrecacheMeshes();
                    changeMesh->UpdateMesh(entity);
                }
            };
            if (IFrigate* frigate = entity.GetIFrigatePtr())
            {
                frigate->UseBuiltLevel();
            }
            prepareMeshes(entity.GetIChangeMeshCapitalShipPtr());
            prepareMeshes(entity.GetIChangeMeshFrigatePtr());
            prepareMeshes(entity.GetIChangeMeshPlanetModulePtr());
            prepareMeshes(entity.GetIChangeMeshStarBasePtr());
            if (IWeaponOwner* weaponOwner = entity.GetIWeaponOwnerPtr())
            {
                weaponOwner->CreateWeapons();
            }
        }

        // Its weapons released first, then the entity; NULL is ignored.
        void DeleteReferenceEntity(Entity* entity)
        {
            if (entity == nullptr)
            {
                return;
            }
            // The weapons are entities of their own, held by the owner.
            if (IWeaponOwner* weaponOwner = entity->GetIWeaponOwnerPtr())
            {
                weaponOwner->ReleaseWeapons();
            }
            delete entity;
        }
    }

    EntitySystem::EntitySystem()
        : EntitySystem(*g_Core.GetFileArchiveSystem(), *g_Core.GetDataFileSystem())
    {
    }

    EntitySystem::EntitySystem(FileArchiveSystem& archives, const DataFileSystem& dataFiles)
        : m_Archives(archives)
        , m_DataFiles(dataFiles)
    {
    }

    EntitySystem::~EntitySystem()
    {
        Verify(entityManifests.Size() == 0);
    }

    void EntitySystem::LoadAll()
    {
        Verify(entityManifests.Size() == 0);

        m_HasLoadFailed = false;
        // Each file that fails says why where it fails (a missing one too);
        // a game is never built from part of its data.
        int failedFiles = 0;
        DynamicVector<FixedString<260>, 1> names;
        FixedString<260> manifestPath;
        if (m_DataFiles.FindDataFile(u".\\", manifestPath, u"entity.manifest", true))
        {
            FileArchive* archive = m_Archives.OpenForRead(manifestPath.Get(), false);
            if (archive != nullptr)
            {
                // Bounded by the input that remains: a hostile count reads
                // no name rather than reserving for it.
                ArchiveCountedField::Read(*archive, u"entityNameCount", u"entityName", names);
                failedFiles += archive->HasReadFailed() ? 1 : 0;
                m_Archives.CloseArchive(archive);
            }
            else
            {
                ++failedFiles;
            }
        }
        else
        {
            ++failedFiles;
        }

        // A text list cut short reads its last line again for each name it
        // lacks: the same name last twice running is that damage. Said once.
        const int nameCount = names.Size();
        if (nameCount >= 2 && String::IsEqual(names[nameCount - 1].Get(), names[nameCount - 2].Get()))
        {
            ReportError(u"entity.manifest lists \"%s\" more than once: the list is damaged (a list cut short "
                        u"repeats its last name).\n",
                        names[nameCount - 1]);
            ++failedFiles;
        }

        entityManifests.SetMaxSize(names.Size(), false);
        const FixedString<260> gameInfoFolder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        for (const FixedString<260>& name : names)
        {
            FixedString<260> fullPath;
            if (!m_DataFiles.FindDataFile(gameInfoFolder.Get(), fullPath, name.Get(), true))
            {
                ++failedFiles;
                continue;
            }
            EntityManifest& entry = entityManifests.AddNew();
            entry.fileName = fullPath;
            bool hasReadFailed = false;
            entry.def = LoadDefFromFile(fullPath.Get(), &hasReadFailed);
            failedFiles += hasReadFailed || entry.def == nullptr ? 1 : 0;
        }
        if (failedFiles > 0)
        {
            // Every later step would meet the holes (a weapon owner without
            // its weapon, a name that finds nothing) with a report each:
            // the records read are dropped, and whoever starts a game asks
            // HasLoadFailed first.
            for (EntityManifest& entry : entityManifests)
            {
                delete entry.def;
                entry.def = nullptr;
            }
            entityManifests.Clear();
            checkSum = 0;
            m_HasLoadFailed = true;
            return;
        }

        // Every record is read before the first reference entity is built:
        // an entity may look up other definitions while it is constructed.
        // Meshes asked for meanwhile are only registered by name; their files
        // are read when the game first needs them.
        g_MeshSystem.SetLoadOnGet(false);
        for (EntityManifest& entry : entityManifests)
        {
            entry.ref = CreateReferenceEntity(entry.def);
        }
        g_MeshSystem.SetLoadOnGet(true);

        ResolveConstDefNames();
        AllDefNameEntitySystemHelper::Build(*this);
        using List = AllDefNameEntitySystemHelper::List;
        AbilityDefNameEntitySystemHelper::Build(*this, GetDefNames(List::CapitalShips), GetDefNames(List::Frigates),
                                                GetDefNames(List::Squads));
        PipCloudEntitySystemHelper::Build(*this);
        EmpireWindowNodeEntitySystemHelper::Setup(*this);
        PlayerEntitySystemHelper::Build(*this);
        ResearchEntitySystemHelper::Build(*this);
        EntityRelationshipEntitySystemHelper::CheckAll(*this);
    }

    void EntitySystem::UnloadAll()
    {
        for (int i = 0; i < ConstDefNameEntitySystemHelper::Index::Count; ++i)
        {
            if (IsResolvedAfterLoad(i))
            {
                m_ConstDefNames[i].SetCachedIndex(-1);
            }
        }
        // The race lists first, while the player list still names them.
        PlayerEntitySystemHelper::Clear();
        AllDefNameEntitySystemHelper::Clear();
        AbilityDefNameEntitySystemHelper::Clear();
        PipCloudEntitySystemHelper::Clear();
        EmpireWindowNodeEntitySystemHelper::Clear();
        for (EntityManifest& entry : entityManifests)
        {
            DeleteReferenceEntity(entry.ref);
            entry.ref = nullptr;
            for (Entity* playerRef : entry.playerRefs)
            {
                DeleteReferenceEntity(playerRef);
            }
            entry.playerRefs.clear();
            delete entry.def;
            entry.def = nullptr;
        }
        checkSum = 0;
        m_HasLoadFailed = false;
        // The reserved block stays until the next load reserves again.
        entityManifests.Clear();
    }

    EntityDef* EntitySystem::LoadDefFromFile(const char16_t* path, bool* pHasReadFailed)
    {
        if (pHasReadFailed != nullptr)
        {
            *pHasReadFailed = false;
        }
        if (!Verify(path != NULL))
        {
            return nullptr;
        }
        FileArchive* archive = m_Archives.OpenForRead(path, false);
        if (archive == nullptr)
        {
            return nullptr;
        }

        EntityType::Enum type = EntityType::Invalid;
        ArchiveEnumField::Read(*archive, u"entityType", type);

        EntityDef* def = nullptr;
        const NamePiece baseName = FindBaseName(path);
        FixedString<260> name;
        String::CopySubString(0, name, baseName.length < 260 ? baseName.length : 259, baseName.begin);
        if (baseName.length > MAX_NAME_LENGTH)
        {
            ReportError(u"EntityDefName is too long: %s\n", name);
        }
        else if (archive->HasReadFailed())
        {
            // The type's name was not read (said where it failed).
        }
        else if (EntityDefFactory::GetCreateFunction(type) == nullptr)
        {
            // Said with where the type stands rather than as the factory's
            // assertion: the file is fine as a file, but nothing reads its type.
            archive->FailRead(u"entityType", archive->WasValueMissing()
                                                 ? u"Entity file without its type: its first key is \"entityType\"."
                                                 : u"Entity file of a type that has no record: nothing can read it.");
        }
        else
        {
            def = CreateEntityDef(type, name.Get());
            if (def != nullptr)
            {
                def->Read(*archive);
            }
        }

        checkSum += archive->GetCheckSum();
        // A record read must have taken the whole file. Without one, what
        // went wrong was said (or is, as a missing type, when the file closes).
        const bool isWhole = def != nullptr ? archive->FinishRead() : !archive->HasReadFailed();
        if (pHasReadFailed != nullptr)
        {
            *pHasReadFailed = !isWhole;
        }
        m_Archives.CloseArchive(archive);
        return def;
    }

    bool EntitySystem::SaveDefToFile(const char16_t* path, ArchiveForm form, EntityDef* def)
    {
        if (!Verify(def != NULL) || !Verify(path != NULL))
        {
            return false;
        }
        // Whole or not at all: a failed write leaves the destination as it was.
        ArchiveFileWriter writer(m_Archives, path, form, false);
        if (FileArchive* archive = writer.GetArchive())
        {
            ArchiveEnumField::Write(*archive, u"entityType", def->type);
            def->Write(*archive);
        }
        return writer.Commit();
    }

    EntityDef* EntitySystem::CreateEntityDef(int type, const char16_t* name)
    {
        EntityDef* def = EntityDefFactory::Create(type);
        if (!VerifyText(def != nullptr, u"false"))
        {
            return nullptr;
        }
        def->type = EntityType::Enum(type);
        def->name = EntityDefName(name);
        return def;
    }

    Entity* EntitySystem::CreateReferenceEntity(EntityDef* def, int playerIndex)
    {
        if (def == nullptr)
        {
            return nullptr;
        }
        // Level meshes asked for while the entity is built are only
        // registered by name; their files are read when the game needs them.
        const bool wasLoadOnGet = g_MeshSystem.IsLoadOnGet();
        g_MeshSystem.SetLoadOnGet(false);
        Entity* entity = EntityClassFactory::Create(*def);
        if (VerifyText(entity != nullptr, u"false"))
        {
            IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
            if (owned != nullptr && playerIndex != -1)
            {
                owned->SetPlayerIndex(playerIndex, 0);
            }
            PrepareReferenceEntity(*entity);
        }
        g_MeshSystem.SetLoadOnGet(wasLoadOnGet);
        return entity;
    }

    EntityDef* EntitySystem::GetDef(const EntityDefName& name)
    {
        if (name.GetCachedIndex() == -1)
        {
            name.SetCachedIndex(FindManifestIndex(name.GetText()));
        }
        const int i = name.GetCachedIndex();
        const bool isAboveFirst = Verify(i >= 0);
        const bool isBelowEnd = VerifyText(i < entityManifests.Size(), u"i < m_CurrentSize");
        return isAboveFirst && isBelowEnd ? entityManifests[i].def : nullptr;
    }

    Entity* EntitySystem::GetEntityRefForPlayer(const EntityDefName& name, int playerIndex)
    {
        if (name.GetCachedIndex() == -1)
        {
            name.SetCachedIndex(FindManifestIndex(name.GetText()));
        }
        const int i = name.GetCachedIndex();
        if (i == -1)
        {
            if (name.IsValid())
            {
                ReportError(u"Entity Ref not found: %s\n", name.GetText());
            }
            return nullptr;
        }
        if (!Verify(i >= 0) || !VerifyText(i < entityManifests.Size(), u"i < m_CurrentSize"))
        {
            return nullptr;
        }
        EntityManifest& entry = entityManifests[i];
        const bool isOwned = entry.ref != nullptr && entry.ref->GetIPlayerOwnedPtr() != nullptr;
        if (!isOwned || playerIndex == -1)
        {
            return entry.ref;
        }
        if (!VerifyText(playerIndex >= 0 && playerIndex < MAX_REFERENCE_OWNERS,
                        u"playerIndex >= -1 && playerIndex < MAX_REFERENCE_OWNERS"))
        {
            return entry.ref;
        }
        // A shared object whose owner each request changed would change
        // under a caller still holding it; each player gets his own.
        if (size_t(playerIndex) >= entry.playerRefs.size())
        {
            entry.playerRefs.resize(size_t(playerIndex) + 1, nullptr);
        }
        Entity*& playerRef = entry.playerRefs[size_t(playerIndex)];
        if (playerRef == nullptr)
        {
            // Built whenever a player first asks, perhaps on one machine
            // only: what its construction draws from the game's stream
            // (a planet's variant) must not move the simulation.
            RandomStream& stream = g_Core.GetDeterministicRandomStream();
            const RandomStream kept = stream;
            playerRef = CreateReferenceEntity(entry.def, playerIndex);
            stream = kept;
        }
        return playerRef;
    }

    int EntitySystem::FindManifestIndex(const char16_t* text) const
    {
        if (text == nullptr)
        {
            return -1;
        }
        for (int i = 0; i < entityManifests.Size(); ++i)
        {
            if (IsNamed(entityManifests[i], text))
            {
                return i;
            }
        }
        return -1;
    }

    void EntitySystem::ReloadDef(int index)
    {
        const bool isAboveFirst = Verify(index >= 0);
        const bool isBelowEnd = VerifyText(index < entityManifests.Size(), u"i < m_CurrentSize");
        if (!isAboveFirst || !isBelowEnd)
        {
            return;
        }
        EntityManifest& entry = entityManifests[index];
        FileArchive* archive = m_Archives.OpenForRead(entry.fileName.Get(), false);
        if (archive == nullptr)
        {
            return;
        }
        EntityType::Enum type = EntityType::Invalid;
        ArchiveEnumField::Read(*archive, u"entityType", type);
        if (entry.def != nullptr)
        {
            VerifyText(type == entry.def->type, u"entityType == manifest.def->type");
            entry.def->Read(*archive);
        }
        m_Archives.CloseArchive(archive);
    }

    void EntitySystem::ResolveConstDefNames()
    {
        for (int i = 0; i < ConstDefNameEntitySystemHelper::Index::Count; ++i)
        {
            const EntityDefName& name = m_ConstDefNames[i];
            if (IsResolvedAfterLoad(i) && name.GetCachedIndex() == -1)
            {
                name.SetCachedIndex(FindManifestIndex(name.GetText()));
            }
        }
    }
}
