#pragma once
// The entity system: the one owner of every entity definition of a game and
// of its reference entities: one per definition that belongs to no player,
// and, for a definition whose entity has an owner, one more per player that
// asked for it.
//
// How data flows. LoadAll reads "entity.manifest" (found in the data folders
// under ".\"): "entityNameCount", then that many "entityName" file names,
// each looked up in the "GameInfo" data folder. Every file found becomes one
// manifest entry, in list order, holding its full path, its record (NULL
// when the file yielded none) and, once every record is read, its reference
// entity; a player's own reference entity is built the first time he asks. The entry's index is what EntityDefName caches, so lookups after
// the first are an index. UnloadAll releases everything; the system must be
// unloaded before it is destroyed, and loaded at most once in between.
//
// An entity file is an archive (either form): "entityType", the EntityType's
// name, then the record's own keys. The definition's name is not in the file:
// it is the file's base name, without folder and extension, at most 79
// characters. LoadDefFromFile, SaveDefToFile and CreateEntityDef work on any
// system, loaded or not, and never touch the manifest; the conversion tool
// uses only them.
//
// The definition checksum: every file read through LoadDefFromFile adds its
// archive's running read checksum (wrapping); the build identity compares the
// sum between machines.
//
// The data loads whole or not at all: when the manifest or any file it names
// does not read whole (or is not found), LoadAll reports it, keeps no entry
// and HasLoadFailed says so; the game then starts no game. Entries without a
// record (a system filled otherwise) have no name: no lookup matches them.
//
// Entity is the base of every game object; code asks an entity what it can do
// only through its 93 GetI<Interface>Ptr accessor pairs, which the base
// answers with NULL; they are generated from the one list in
// EntityInterfaces.h. EntityDef is the base of every definition record. An
// entity file is "entityType" followed by the record's keys; the record's name
// is the file's base name (at most 79 characters) and is not stored in the
// file.
//
// Records are built by EntityDefFactory, a table indexed by EntityType filled
// at compile time from one row per type in EntityDefFactory.cpp; a record's
// own source file defines its create function, and naming it in the row is
// what keeps the record's object file in the static library (self-registering
// objects would be dropped by the linker, and libraries define no objects with
// dynamic initialisation). EntityClassFactory works the same way for entity
// classes. EntityDef.h says how a record is written: the definition parts are
// members, never bases; one private Transfer template holds the key list
// (parts first through TransferPart, whose keys sit at the record's level,
// then own keys), run by both directions.
//
// Definition parts keep their key list once. Where a record's keys depend on a
// value (a trigger kind, a stage's path type, a modifier type, a flag), the
// write decides from the value held and the read from the value just read, so
// a file carries exactly the keys its values ask for. Kinds are data: the 81
// instant-action kinds, the 17 over-time kinds, the particle emitter and
// affector kinds are tables consulted by both directions. Definition files
// hold angles in degrees and memory holds radians (DefinitionAngle, an exact
// inverse pair of factors). Fixed-capacity lists keep what fits, read the
// surplus into a scratch item so the file stays in step, report it, and fail
// the read, so the tool never writes a file that silently lost data.
//
// Every type but 29 and 30 has a record in src/Game/Entity/Types/, a plain
// structure holding its definition parts by value in declaration order and
// transferring them, with its own keys, in the file's order (which differs
// from the declaration order in a few records, e.g. the star base's HUD icons
// before its zoom limit). The orbital module kinds share the abstract
// PlanetModuleOrbitDef, which owns the seventeen common items; each kind's
// Read/Write calls the base first, then its own items. FrigateDef keeps one
// weapon owner, the file's own, and writes it back unchanged; reading builds
// one working copy per weapon level (0 to 2), scaled by the file's multipliers
// when "hasWeaponLevels" is set, so a conversion never feeds scaled values
// back into a file. Level values whose form depends on a flag ("hasLevels",
// "hasBombingLevels") go through BuffLevelFloatTable::TransferLevels: a sub-
// object of three levels, or one plain number that fills all three. Research
// prerequisites are a nested object of the capital ship, frigate and squad
// parts, of each star base upgrade stage, and of a level-mesh entry whose
// criterion is Research. A fixed-capacity list that drops items of a file (in
// either of its two report forms) fails the read, so the tool never writes a
// file that silently lost data. What a record learns from its meshes at run
// time (attach, weapon, hangar, bombing and exhaust points) is never in its
// file: ships keep it per level mesh (ShipMeshLevelCaches), made on request.
//
// A reference entity is built with the mesh system's load-on-get flag off:
// every level mesh of its change-mesh parts is visited once and the current
// level's bound, and a weapon owner makes its weapons; the weapons are handed
// back before the entity is deleted. GetEntityRefForPlayer with player -1, or
// for a kind without an owner, gives the one shared reference entity; for an
// owned kind each asking player gets one of his own, built at his first
// request and owned (IPlayerOwned::SetPlayerIndex) before its weapons are
// made. Such a late build keeps the game's deterministic random stream as it
// was, since it may happen on one machine only.
//
// After every record is read and every reference entity built, LoadAll runs
// the post-load helpers, which are bases of EntitySystem in a fixed order: the
// 14 definition lists (AllDefNameEntitySystemHelper, classified by the first
// matching interface part, selectable races by priority with a stable sort),
// the special abilities, the pip cloud per type, 100 empire window nodes made
// in advance (none, and one report at the first acquire, without the
// "EmpireWindowNode" definition), the research unlocks, and the relation
// checks, which report and go on. The helpers read definitions only through
// the entities' parts (IAbility::GetAbilityDef, IFrigate::GetFrigateDef...),
// so tests build entities from chosen parts
// (tests/Support/DefinitionPartsEntity over game records written by
// RecordDefinitions). UnloadAll clears them first. EntitySortOrder orders
// definitions by manifest index, never by address; it reads the players,
// planets and ships themselves, and only the selection category and
// "focusable" of the user interface through EntityOrderQueries, which the
// user interface's camera control answers while it is installed.
// g_IsWritingLocalState keeps machine-local state (expanded empire window
// nodes, game event times) out of the state the sync check compares.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/AbilityDefNameEntitySystemHelper.h"
#include "Game/Entity/AllDefNameEntitySystemHelper.h"
#include "Game/Entity/ConstDefNameEntitySystemHelper.h"
#include "Game/Entity/EmpireWindowNodeEntitySystemHelper.h"
#include "Game/Entity/EntityRelationshipEntitySystemHelper.h"
#include "Game/Entity/PipCloudEntitySystemHelper.h"
#include "Game/Entity/PlayerEntitySystemHelper.h"
#include "Game/Entity/ResearchEntitySystemHelper.h"
#include "Game/Entity/Support/EntityType.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class DataFileSystem;
    class Entity;
    class EntityDef;
    class EntityDefName;
    class FileArchiveSystem;

    struct EntityManifest
    {
        Entity* ref = nullptr;    // owned; built after every record is read
        // Owned; by player index, each built at its player's first request.
        std::vector<Entity*> playerRefs;
        EntityDef* def = nullptr; // owned; NULL when the file yielded no record
        FixedString<260> fileName;

        EntityManifest() = default;
        EntityManifest(const EntityManifest&) = default;
        EntityManifest& operator=(const EntityManifest&) = default;
        // Both must have been released by EntitySystem::UnloadAll.
        ~EntityManifest();
    };

    // After every record is read and every reference entity built, LoadAll
    // derives the helpers' tables (definition lists, special abilities, pip
    // clouds, empire window nodes, per-race lists, research unlocks) and
    // checks the relations between definitions; UnloadAll clears them first.
    class EntitySystem : public ConstDefNameEntitySystemHelper,
                         public AllDefNameEntitySystemHelper,
                         public EmpireWindowNodeEntitySystemHelper,
                         public AbilityDefNameEntitySystemHelper,
                         public PipCloudEntitySystemHelper,
                         public PlayerEntitySystemHelper,
                         public ResearchEntitySystemHelper,
                         public EntityRelationshipEntitySystemHelper
    {
    public:
        static constexpr int MAX_NAME_LENGTH = 79;
        static constexpr int MAX_REFERENCE_OWNERS = 32;

        // Core's archives and data file search, as the game uses them.
        EntitySystem();
        // The files are opened through archives and found through dataFiles;
        // both must outlive the system.
        EntitySystem(FileArchiveSystem& archives, const DataFileSystem& dataFiles);
        virtual ~EntitySystem();
        EntitySystem(const EntitySystem&) = delete;
        EntitySystem& operator=(const EntitySystem&) = delete;

        // A manifest that is missing or does not read whole, a file it names
        // that is not found, does not read whole or yields no record: each
        // is reported where it fails, and LoadAll then keeps no record at
        // all (HasLoadFailed).
        void LoadAll();
        void UnloadAll();
        // The last LoadAll kept nothing because part of the data did not
        // load; no game may start from the system then.
        bool HasLoadFailed() const { return m_HasLoadFailed; }

        // One entity file; the caller owns the record. NULL when the file
        // cannot be opened, its "entityType" names no record, or its base
        // name is too long (each reported). pHasReadFailed, when given, tells
        // whether the archive's read failed (a record still comes back, as
        // the game keeps it; the tool refuses it).
        EntityDef* LoadDefFromFile(const char16_t* path, bool* pHasReadFailed = nullptr);
        // "entityType" and the record's keys, in the form, written whole or
        // not at all. False (reported) when the file could not be written;
        // the destination is then left as it was.
        bool SaveDefToFile(const char16_t* path, ArchiveForm form, EntityDef* def);

        // The empty record of the type, named; NULL (asserting "false") for a
        // type without a record.
        EntityDef* CreateEntityDef(int type, const char16_t* name);
        // The definition's entity on the heap, belonging to the player (-1:
        // to none) before its weapons are made; NULL for no definition, or
        // (asserting "false") for a type without an entity class.
        Entity* CreateReferenceEntity(EntityDef* def, int playerIndex = -1);

        // Lookups by name: each resolves the name's cached index first.
        EntityDef* GetDef(const EntityDefName& name);
        // NULL for a name that is not loaded ("Entity Ref not found: %s\n",
        // silent for the empty name). Each player has his own reference
        // entity of an owned kind, so one player's request never changes what
        // another holds; playerIndex -1, and a kind without an owner, give
        // the one shared object. A player index below -1 or from
        // MAX_REFERENCE_OWNERS up is reported and answered as -1.
        Entity* GetEntityRefForPlayer(const EntityDefName& name, int playerIndex);
        Entity* GetEntityRef(const EntityDefName& name) { return GetEntityRefForPlayer(name, -1); }

        // The first entry whose definition's name equals the text ignoring
        // case, or -1.
        int FindManifestIndex(const char16_t* text) const;
        // Reads entry index's file again into its existing record, in place;
        // the checksum is not changed.
        void ReloadDef(int index);
        void ResolveConstDefNames();

        int GetManifestCount() const { return entityManifests.Size(); }
        const EntityManifest& GetManifest(int index) const { return entityManifests[index]; }
        uint32_t GetCheckSum() const { return checkSum; }

    private:
        FileArchiveSystem& m_Archives;
        const DataFileSystem& m_DataFiles;
        // Reserved once per load, so entries never move while loading.
        DynamicVector<EntityManifest, 0> entityManifests;
        uint32_t checkSum = 0;
        bool m_HasLoadFailed = false;
    };

    // The game's entity system; every EntityDefName resolves through it. NULL
    // while no game owns one (the tool never sets it).
    extern EntitySystem* g_EntitySystem;
}
