// The galaxy's saved form, its checksums and dump, its bounds and the passes
// after a load (the members declared under "The saved form" in Galaxy.h).

#include "Game/Galaxy/Galaxy.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/GalaxyContents.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/GalaxyViewData.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A row whose owner keeps no keys (yet): still written, as a
        // labelled empty object, so that the rows keep their places.
        class GalaxyEmptyRow final : public Archivable
        {
        public:
            // Both directions handle no keys and so agree. A key added to one of them needs its
            // counterpart in the other.
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        // An entity takes its name and its ID at least: two values, two lines.
        constexpr int SAVED_ENTITY_SMALLEST_BYTES = 8;
        // ReadEntities gives these to CheckCount as the least an entity can take up. They have to
        // stay lower bounds: set above what the smallest entity needs, they could get a sound
        // saved game refused.
        constexpr int SAVED_ENTITY_SMALLEST_LINES = 2;

        // The value is printed as a signed number, so sums from 2147483648 up appear negative:
        // 4294967295 is written as -1. Lines of two dumps still compare equal exactly when the
        // sums do.
        void WriteGalaxyDumpLine(CheckSumSystem& dump, const char16_t* format, uint32_t value)
        {
            FixedString<128> line;
            String::Format(line, format, int(value));
            dump.WriteSyncLog(line.Get());
        }

        // Rows 1 to 11, before the entities. The planet module, capital ship
        // and frigate systems keep no keys.
        template <class IO>
        void TransferGalaxyRowsBeforeEntities(IO& io, GalaxySetup& setup, PlayerSystem& players,
                                              GalaxySystems& systems, float& spatialRadius, GalaxyPosition& center)
        {
            // Write and Read both run through this one function, with io deciding the direction,
            // so the two cannot fall out of step. The labels and their order are the saved form
            // itself; moving or renaming a row changes what older saved games mean.
            GalaxyEmptyRow empty;
            io.Object(u"galaxySetup", setup);
            io.Object(u"playerSystem", players);
            io.Object(u"market", systems.market);
            io.Object(u"marketStats", systems.marketStats);
            io.Object(u"PlanetModuleSystem", empty);
            io.Object(u"CapitalShipSystem", systems.capitalShips);
            io.Object(u"FrigateSystem", systems.frigates);
            io.Object(u"pirateRaidSystem", systems.pirateRaids);
            io.Object(u"pipCloudContainerSystem", systems.pipClouds);
            io.Float(u"spatialRadius", spatialRadius);
            io.Object(u"Center", center);
        }

        // Rows 17 to 23, after "nextEntityID". The planet system keeps no
        // keys; the sky's row holds the chosen backdrop ("meshName").
        template <class IO>
        void TransferGalaxyRowsAfterEntities(IO& io, GalaxySystems& systems)
        {
            // Read comes here only after the entities were accepted. That matters for the last
            // row: the sky renderer is a global that the clean-up of a refused read does not
            // reset.
            GalaxyEmptyRow empty;
            io.Object(u"orbitSystem", systems.orbit);
            io.Object(u"sensorSystem", systems.sensors);
            io.Object(u"PlanetSystem", empty);
            io.Object(u"AIUpdateSystem", systems.ai);
            io.Object(u"damageSystem", systems.damage);
            io.Object(u"debrisSystem", systems.debris);
            io.Object(u"skyboxRenderer", g_SkyboxRenderer);
        }

        // A name in the manifest is not enough, its definition must be loaded too. Answering this
        // before CreateEntity lets the load be refused with a clear message. The index is tested
        // first, since a name that is not found gives a negative one.
        bool IsSavedDefinitionLoaded(const EntityDefName& name)
        {
            if (g_EntitySystem == nullptr || !name.IsValid())
            {
                return false;
            }
            const int index = g_EntitySystem->FindManifestIndex(name.GetText());
            return index >= 0 && g_EntitySystem->GetManifest(index).def != nullptr;
        }
    }

    // Visits the entities type by type, in list order within a type. Entities still waiting in
    // createdEntities stand in no type list and are passed over until the flush. The lists are
    // walked in place, so a visitor must not add or remove entities.
    template <class Visit>
    void Galaxy::ForEachEntity(Visit&& visit) const
    {
        if (m_pContents == nullptr)
        {
            return;
        }
        for (const EntityList& list : m_pContents->typeLists)
        {
            for (Entity* entity : list)
            {
                visit(*entity);
            }
        }
    }

    // The rows around the entities are one key list each; the entity rows
    // are written and read by hand, since reading makes the entities.
    void Galaxy::Write(Archive& archive)
    {
        // Only the type lists are written, so an entity still waiting in createdEntities would be
        // missing from the file. Both checks merely report; the writing goes on.
        GalaxyContents& contents = GetContents();
        VerifyText(contents.createdEntities.Size() == 0, u"m_CreatedEntities.Size() == 0");
        VerifyText(contents.releasedEntities.Size() == 0, u"m_ReleasedEntities.Size() == 0");
        ArchiveWriter io{archive};
        TransferGalaxyRowsBeforeEntities(io, m_GalaxySetup, *GetPlayerSystem(), contents.systems, m_SpatialRadius,
                                         m_Center);

        // The type lists joined in type order, then in ID order: a stable
        // sort keeps list order between equal IDs.
        std::vector<Entity*> entities;
        // Counts over the same lists that ForEachEntity walks, so the number written agrees with
        // the rows that follow. ReadEntities depends on that: it reads exactly this many entities
        // before it expects the next key.
        int count = 0;
        for (const EntityList& list : contents.typeLists)
        {
            count += list.Size();
        }
        entities.reserve(size_t(count));
        ForEachEntity([&](Entity& entity) { entities.push_back(&entity); });
        std::stable_sort(entities.begin(), entities.end(),
                         [](const Entity* a, const Entity* b) { return a->GetEntityID() < b->GetEntityID(); });
        ArchiveCountedField::WriteCount(archive, u"entityCount", count);
        for (Entity* entity : entities)
        {
            // An entity without a definition is written under an invalid name, which is how
            // ReadEntities recognises it. After the name come whatever WriteUndefinedEntity adds,
            // the ID and the entity's own keys, in the order in which they are read back.
            EntityDefName name(entity->GetDef() != nullptr ? entity->GetDef()->name : EntityDefName());
            name.Write(u"entityDefName", archive);
            if (!name.IsValid())
            {
                WriteUndefinedEntity(archive, *entity);
            }
            EntityIDField::Write(archive, u"entityID", entity);
            if (IArchive* saved = entity->GetIArchivePtr(); VerifyText(saved != NULL, u"entity->GetIArchivePtr() != NULL"))
            {
                saved->Save(archive);
            }
        }

        // Stands behind the entities because ReadEntities takes it as its last key and measures
        // all the IDs against it.
        const unsigned int nextEntityID = unsigned(m_NextEntityID);
        archive.WriteUnsignedInt(u"nextEntityID", nextEntityID);
        TransferGalaxyRowsAfterEntities(io, contents.systems);
    }

    // A load goes through stages: the front rows, the entities into the pending list, the flush,
    // the remaining rows, and last the hook that leads to OnFixupsResolved for the work that needs
    // filled pointers. A refusal can only come before the flush, while everything can still be
    // taken back.
    void Galaxy::Read(Archive& archive)
    {
        // The pending list has to be empty at the start, because a refused read discards all it
        // holds as entities of this load.
        GalaxyContents& contents = GetContents();
        VerifyText(contents.createdEntities.Size() == 0, u"m_CreatedEntities.Size() == 0");
        VerifyText(contents.releasedEntities.Size() == 0, u"m_ReleasedEntities.Size() == 0");
        // Entities read into a running galaxy would stand beside its own
        // under IDs it may hand out again.
        if (!VerifyText(!m_IsInReadContents, u"! m_isInReadContents") || !VerifyText(!m_IsStartedUp, u"!m_IsStartedUp"))
        {
            return;
        }
        m_IsInReadContents = true;
        // Taken before the first row is read, so that the roll back also covers what the front
        // rows enter in the registry.
        const UIDMap<Entity>::Mark mark = g_EntityArchive.GetMark();
        ArchiveReader io{archive};
        TransferGalaxyRowsBeforeEntities(io, m_GalaxySetup, *GetPlayerSystem(), contents.systems, m_SpatialRadius,
                                         m_Center);

        // Both tests are needed. A failure in the front rows ends the loop in ReadEntities without
        // an entity being read, and the method may then still return true; the archive's own flag
        // catches that.
        if (!ReadEntities(archive) || archive.HasReadFailed())
        {
            // Nothing of the refused galaxy stays: no entity, no ID in the
            // registry, no pointer waiting to be filled inside what went.
            DiscardCreatedEntities();
            g_EntityArchive.RollBack(mark);
            // The contents are made anew where they stand: the game object's
            // interface holds their player system for its whole life.
            GalaxyContents* refused = m_pContents.get();
            // The object is replaced at its address, so m_pContents goes on owning it and pointers
            // to it held elsewhere stay usable. DiscardCreatedEntities has to come first, since
            // the list it empties lies inside these contents.
            std::destroy_at(refused);
            std::construct_at(refused, *this);
            // These members live outside the contents and were already overwritten: radius, centre
            // and setup by the front rows, the next ID by ReadEntities, which stores it before it
            // compares the IDs.
            m_NextEntityID = 0;
            m_SpatialRadius = 0.0f;
            m_Center = GalaxyPosition();
            m_GalaxySetup = GalaxySetup();
            m_IsInReadContents = false;
            // Not each refusal has marked the archive by now: when CreateEntity gives null,
            // ReadEntities just returns false. Setting the flag here makes the failure visible to
            // the caller in that case too.
            archive.SetReadFailed();
            return;
        }
        // Held back until all the entities are accepted. Up to here they stand only in the pending
        // list, from which DiscardCreatedEntities can remove them.
        FlushCreatedEntities();

        TransferGalaxyRowsAfterEntities(io, contents.systems);
        // Still reading while it registers with the settings, so that their
        // first notices leave the stars' saved skyboxes as they were read.
        MarkStarted();
        m_IsInReadContents = false;
        // The pointers read above are not filled yet, so PostLoadEntities cannot run here; it
        // waits until OnFixupsResolved is called.
        g_EntityArchive.SetPostLoadHook(this);
    }

    // The entities, then "nextEntityID" (the IDs are checked against it
    // before anything registers). False, reported once, for a refused read.
    bool Galaxy::ReadEntities(Archive& archive)
    {
        // The starting value turns into -1 as an int, so if the key leaves it untouched, neither
        // the check nor the loop below runs. Stored counts from 2147483648 up turn negative in the
        // same way.
        unsigned int storedCount = 0xFFFFFFFFu;
        archive.ReadUnsignedInt(u"entityCount", storedCount);
        const int count = int(storedCount);
        // Tested before the loop, so that a count far beyond what the archive can hold is refused
        // before a single entity is made for it.
        if (count >= 1 && !ArchiveCountedField::CheckCount(archive, u"entityCount", count, SAVED_ENTITY_SMALLEST_BYTES,
                                                           SAVED_ENTITY_SMALLEST_LINES, u"entityDefName", true))
        {
            return false;
        }
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            EntityDefName name;
            name.Read(u"entityDefName", archive);
            if (archive.HasReadFailed())
            {
                return false;
            }
            // A missing name also looks invalid and would be taken for an undefined entity, so
            // this has to be asked before isUndefined is worked out.
            if (archive.WasValueMissing())
            {
                archive.FailRead(u"entityDefName", u"the saved game holds fewer entities than its entity count");
                return false;
            }
            const bool isUndefined = !name.IsValid();
            if (!isUndefined && !IsSavedDefinitionLoaded(name))
            {
                archive.FailRead(u"entityDefName", u"the saved entity's definition is not loaded");
                return false;
            }
            Entity* newEntity = isUndefined ? CreateUndefinedEntity(archive) : CreateEntity(name);
            if (newEntity == nullptr)
            {
                return false;
            }
            // The new entity already waits in createdEntities, so the refusals from here on need
            // no clean-up of their own: Read discards it with the rest.
            const int entityID = EntityIDField::Read(archive, u"entityID");
            newEntity->SetEntityID(entityID);
            newEntity->SetGalaxy(this);
            // Has to come before RegisterEntity. Afterwards the search for the ID would find this
            // very entity, and each ID would look like a duplicate.
            if (!IsSavedIDAccepted(archive, entityID, u"entityID"))
            {
                return false;
            }
            g_EntityArchive.RegisterEntity(newEntity, entityID);
            IArchive* saved = newEntity->GetIArchivePtr();
            if (!VerifyText(saved != NULL, u"newEntity->GetIArchivePtr() != NULL"))
            {
                // Its keys cannot be read in step without it.
                archive.SetReadFailed();
                return false;
            }
            // What each player knew of the body is read into its knowledge,
            // which registration would only make afterwards.
            if (IOrbitBody* body = newEntity->GetIOrbitBodyPtr())
            {
                body->OnAddedToGalaxy();
            }
            saved->Load(archive);
            // Done after Load, so that the mesh is reset on an entity that already has its saved
            // values.
            if (IMesh* mesh = newEntity->GetIMeshPtr())
            {
                mesh->ResetMesh();
            }
            // The saved form keeps no key for the background layers: they are built again.
            if (newEntity->GetIPlanetPtr() != nullptr)
            {
                GetViewData().BuildPlanetLayers(*newEntity);
            }
        }
        // Starts at 0, a value under which no accepted ID passes the test below, since negative
        // IDs were refused earlier. Entities without a usable next ID therefore get the load
        // refused.
        unsigned int nextEntityID = 0;
        archive.ReadUnsignedInt(u"nextEntityID", nextEntityID);
        m_NextEntityID = int(nextEntityID);
        // The flush has not run yet, so this list still holds all the entities just read. With
        // saved IDs 3 and 7 a next ID of 8 is accepted, while 7 is refused, because the next new
        // entity would be given 7 again.
        for (const Entity* entity : GetContents().createdEntities)
        {
            // Later entities would be given IDs the saved ones already have.
            if (entity->GetEntityID() >= m_NextEntityID)
            {
                archive.FailRead(u"nextEntityID", u"a saved entity ID is not below the next entity ID");
                return false;
            }
        }
        return true;
    }

    // Adds nothing, so the invalid name is all that marks such an entity in the file. What is
    // written here would have to be read by CreateUndefinedEntity, which is called at the same
    // place, between the name and the ID.
    void Galaxy::WriteUndefinedEntity(Archive&, Entity&) {}

    // Refuses the load: the failed read and the null make ReadEntities return false, and Read then
    // discards the galaxy.
    Entity* Galaxy::CreateUndefinedEntity(Archive& archive)
    {
        archive.FailRead(u"entityDefName", u"the saved entity's definition is not loaded");
        return nullptr;
    }

    // False, reported once under the label, for an ID that is negative or
    // that a saved entity (or anything else of the load) already has.
    bool Galaxy::IsSavedIDAccepted(Archive& archive, int entityID, const char16_t* label) const
    {
        if (entityID < 0)
        {
            archive.FailRead(label, u"a saved entity ID is negative");
            return false;
        }
        const UIDMap<Entity>* registry = g_EntityArchive.GetUIDMap();
        if (!VerifyText(registry != NULL, u"m_pUIDMap != NULL"))
        {
            archive.SetReadFailed();
            return false;
        }
        // Works because ReadEntities registers an accepted ID before it goes on to the next
        // entity: when ID 5 turns up a second time, the first holder is found here.
        if (registry->Find(entityID) != nullptr)
        {
            archive.FailRead(label, u"two saved entities have one ID");
            return false;
        }
        return true;
    }

    // Takes back the entities of a refused load. It covers only those still pending, which is why
    // Read calls it before any flush.
    void Galaxy::DiscardCreatedEntities()
    {
        if (m_pContents == nullptr)
        {
            return;
        }
        GalaxyContents& contents = *m_pContents;
        // Named, so that it lives until the method returns and all the DestroyEntity calls below
        // happen within its lifetime.
        const RefusedRead::Discard discard;
        while (!contents.createdEntities.IsEmpty())
        {
            // The front is fetched anew in each round instead of walking the list, so the loop
            // holds no position in it while entities are destroyed. List and records let go of the
            // entity first and so do not point to a destroyed one.
            Entity* entity = *contents.createdEntities.Begin();
            contents.createdEntities.PopFront();
            contents.records.Erase(entity);
            if (EntityDef* def = entity->GetDef())
            {
                // Takes the entity out of its definition's count of instances. The definition is
                // reached through the entity, so this has to happen before the entity is
                // destroyed.
                --def->instanceCount;
            }
            DestroyEntity(*entity);
        }
    }

    // From here on Read turns a load away. The sound system is given a pointer into the contents,
    // which therefore have to stay where they are; the rebuilding after a refused read happens
    // before this call.
    void Galaxy::MarkStarted()
    {
        m_IsStartedUp = true;
        g_Settings.AddCallback(this);
        g_SoundSystem.SetMovingSoundUpdater(&GetContents().systems.soundPositions);
    }

    void Galaxy::OnFixupsResolved()
    {
        // The hook is removed before the work starts, so that this load is finished only once. One
        // that belongs to another object is left in place.
        if (g_EntityArchive.GetPostLoadHook() == this)
        {
            g_EntityArchive.SetPostLoadHook(nullptr);
        }
        PostLoadEntities();
    }

    // Needs the pointers between entities to be filled. The entities are put in order first, then
    // the systems, and the buffs are listed at the end.
    void Galaxy::PostLoadEntities()
    {
        // The knowledge of the orbit bodies was read before the players'
        // pointers were filled: its entries learn whose they are now.
        EntityList players;
        // The players are added by ascending index, so a player's place in the list is its player
        // index.
        for (int i = 0; i < GetPlayerCount(); ++i)
        {
            players.PushBack(GetPlayer(i));
        }
        ForEachEntity([&](Entity& entity) {
            const IOrbitBody* body = entity.GetIOrbitBodyPtr();
            if (AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr)
            {
                knowledge->SetPlayers(players);
            }
            if (IWeaponOwner* weapons = entity.GetIWeaponOwnerPtr())
            {
                weapons->OnLoaded();
            }
            if (IMission* mission = entity.GetIMissionPtr())
            {
                mission->PostLoad();
            }
            if (IPlayer* player = entity.GetIPlayerPtr())
            {
                // The qualified name calls the version of PlayerAI itself, without virtual
                // dispatch. A plain PostLoad could reach a different one.
                player->PlayerAI::PostLoad();
            }
            // A fleet's clouds keep no lists in the file: its ships join them again.
            if (IFleet* fleet = entity.GetIFleetPtr())
            {
                fleet->RebuildPipClouds();
            }
            if (entity.GetIPlanetPtr() != nullptr)
            {
                GetViewData().LoadPlanetElevatorMeshes(entity);
            }
            if (ISpatial* spatial = entity.GetISpatialPtr())
            {
                spatial->RefreshBoundingSphere();
            }
        });
        // ForEachEntity copes with missing contents by itself; the systems below are reached
        // directly and need the test.
        if (m_pContents == nullptr)
        {
            return;
        }
        m_pContents->systems.orbit.PostLoad();
        m_pContents->systems.ai.PostLoad();
        m_pContents->systems.damage.PostLoad();
        m_pContents->systems.debris.GetDebrisUpdater().PostLoad();
        m_pContents->systems.sensors.PostLoad();
        m_pContents->systems.attack.PostLoad();
        m_pContents->systems.moves.PostLoad();
        m_pContents->systems.orders.PostLoad();
        m_pContents->systems.abilities.PostLoad();
        m_pContents->systems.planets.PostLoad();
        m_pContents->systems.stars.PostLoad();
        m_pContents->systems.squads.PostLoad();
        BuffSystem& buffs = m_pContents->systems.buffs;
        // A second walk over the entities, and not part of the first, so that the buffs are listed
        // only after all the systems above have finished their own work.
        ForEachEntity([&buffs](Entity& entity) { buffs.ListLoadedBuffs(entity); });
        GetPathFinder().ResizeOpenNodes();
    }

    // Works entity by entity, not step by step: an entity's container comes before its own player
    // part, but a player may have its turn before the containers of entities in later type lists.
    // For a player, both kinds of modifiers are recalculated before the slot tables are built and
    // the build AI is told.
    void Galaxy::RecalculateDerivedState()
    {
        ForEachEntity([](Entity& entity) {
            if (IBuffContainer* container = entity.GetIBuffContainerPtr())
            {
                container->RecalculateModifiers();
            }
            if (IPlayer* player = entity.GetIPlayerPtr())
            {
                player->RecalculateModifiers(false);
                player->RecalculateModifiers(true);
                player->BuildSlotLevelTables();
                player->GetBuildAI().OnGalaxyLoaded();
            }
        });
    }

    // Sends the notice that otherwise closes a change of owner to all owned entities, without
    // changing an index, so that they bring what hangs on their owner up to date.
    void Galaxy::RefreshEntityOwners()
    {
        ForEachEntity([](Entity& entity) {
            if (IPlayerOwned* owned = entity.GetIPlayerOwnedPtr())
            {
                owned->OnPlayerIndexChangeFinished();
            }
        });
    }

    void Galaxy::RebuildPotentiallyVisibleEntities()
    {
        if (m_pContents != nullptr)
        {
            m_pContents->systems.sensors.RebuildPotentiallyVisibleEntities();
        }
    }

    // Gives two different sums. The full one covers the systems and each entity's own checksum;
    // the short one covers only transforms and mesh data. They cannot be compared with each other.
    // All parts are added as unsigned values that wrap, 4294967295 + 2 giving 1, so the order of
    // the entities makes no difference.
    uint32_t Galaxy::GetCheckSum(bool full) const
    {
        uint32_t sum = 0;
        if (full && m_pContents != nullptr)
        {
            const GalaxySystems& systems = m_pContents->systems;
            sum += CalculateCheckSum(m_SpatialRadius);
            sum += CalculateEntityListCheckSum(systems.orbit.GetShipsInHyperspace());
            sum += systems.sensors.GetCheckSum();
            sum += systems.pirateRaids.GetCheckSum();
            sum += systems.pipClouds.GetCheckSum();
            sum += systems.ai.GetCheckSum();
            sum += systems.damage.GetCheckSum();
            const EntityStaggerUpdater& debris = systems.debris.GetDebrisUpdater();
            // The cursors count as state: two galaxies with equal entities still differ here if
            // their debris updaters have got to different places.
            sum += uint32_t(debris.GetSlowCursorIndex());
            sum += uint32_t(debris.GetFastCursorIndex());
            sum += CalculateCheckSum(debris.GetFastUpdateEntityCount());
            sum += systems.market.GetCheckSum();
        }
        ForEachEntity([&](const Entity& entity) {
            if (full)
            {
                if (const ICheckSum* checkSum = entity.GetICheckSumPtr())
                {
                    sum += checkSum->GetCheckSum();
                }
                // Ends the visit for the full sum, so that transforms and meshes are not added a
                // second time beside the entity's own checksum.
                return;
            }
            if (const ISpatial* spatial = entity.GetISpatialPtr())
            {
                sum += CalculateTransformCheckSum(spatial->GetBasis());
            }
            const IMesh* mesh = entity.GetIMeshPtr();
            if (const Mesh* current = mesh != nullptr ? mesh->GetMesh() : nullptr)
            {
                sum += current->GetData().GetCheckSum();
            }
        });
        return sum;
    }

    // Adds to the four totals without clearing them, so a caller that wants the sums of this
    // galaxy alone has to pass zeros. The entities total is the same entity part that
    // GetCheckSum(true) adds up; the other three break the state down by kind.
    void Galaxy::GetCheckSumDetail(uint32_t& entities, uint32_t& transforms, uint32_t& damage,
                                   uint32_t& orders) const
    {
        ForEachEntity([&](const Entity& entity) {
            if (const ICheckSum* checkSum = entity.GetICheckSumPtr())
            {
                entities += checkSum->GetCheckSum();
            }
            if (const ISpatial* spatial = entity.GetISpatialPtr())
            {
                transforms += CalculateTransformCheckSum(spatial->GetBasis());
            }
            if (const IDamage* hurt = entity.GetIDamagePtr())
            {
                damage += hurt->GetCheckSum();
            }
            if (const IOrder* order = entity.GetIOrderPtr())
            {
                orders += order->GetCheckSum();
            }
        });
    }

    void Galaxy::DumpCheckSums() const
    {
        CheckSumSystem* dump = GetCheckSumSystem();
        if (dump == nullptr || m_pContents == nullptr)
        {
            return;
        }
        const GalaxySystems& systems = m_pContents->systems;
        // Worked out once because it is written twice below, under two labels.
        const uint32_t shipsInHyperspace = CalculateEntityListCheckSum(systems.orbit.GetShipsInHyperspace());
        WriteGalaxyDumpLine(*dump, u"Galaxy:%d\n", GetCheckSum(true));
        WriteGalaxyDumpLine(*dump, u"OrbitSystem Checksum: %d\n", shipsInHyperspace);
        systems.sensors.DumpCheckSum();
        GetPlayerSystem()->WriteCheckSumDump(*dump);
        WriteGalaxyDumpLine(*dump, u"SpatialRadius:%d\n", CalculateCheckSum(m_SpatialRadius));
        WriteGalaxyDumpLine(*dump, u"OrbitSystem:%d\n", shipsInHyperspace);
        WriteGalaxyDumpLine(*dump, u"SensorSystem:%d\n", systems.sensors.GetCheckSum());
        // These lines print 0 whatever the game holds, so equal values here say nothing about the
        // players, planets, modules or ships.
        for (const char16_t* format : {u"PlayerSystem:%d\n", u"m_planetModuleSystem:%d\n", u"m_PlanetSystem:%d\n",
                                       u"m_CapitalShipSystem:%d\n", u"m_FrigateSystem:%d\n"})
        {
            WriteGalaxyDumpLine(*dump, format, 0);
        }
        WriteGalaxyDumpLine(*dump, u"m_pirateRaidSystem:%d\n", systems.pirateRaids.GetCheckSum());
        uint32_t combined = 0;
        ForEachEntity([&](const Entity& entity) {
            const ICheckSum* checkSum = entity.GetICheckSumPtr();
            if (checkSum == nullptr)
            {
                return;
            }
            // Read once and used for both the running sum and the line, so the two agree. The
            // entity's line goes out before WriteCheckSumText adds its details.
            const uint32_t value = checkSum->GetCheckSum();
            combined += value;
            FixedString<256> line;
            String::Format(line, u"[%d]%s: %d\n", entity.GetEntityID(),
                           entity.GetDef() != nullptr ? entity.GetDef()->name.GetText() : u"", int(value));
            dump->WriteSyncLog(line.Get());
            checkSum->WriteCheckSumText();
        });
        // The entity part of the first line: with Galaxy at 500 and this at 420, the systems and
        // the radius make up 80. That tells which side to search when two dumps differ.
        WriteGalaxyDumpLine(*dump, u"CombinedEntities:%d\n", combined);
    }

    // Sets the centre to the mean position of the stars and the radius to the farthest reach of a
    // star and its planets from there. Without stars the radius becomes 0 and the centre is left
    // as it was.
    void Galaxy::UpdateSpatialBounds()
    {
        const EntityList* stars = GetEntityListOfType(EntityType::Star);
        if (stars == nullptr || stars->IsEmpty())
        {
            m_SpatialRadius = 0.0f;
            return;
        }
        const ISpatial* first = nullptr;
        for (const Entity* star : *stars)
        {
            first = star->GetISpatialPtr();
            break;
        }
        // If the first star has no position, the method leaves both the old centre and the old
        // radius standing.
        if (!Verify(first != nullptr))
        {
            return;
        }
        // The stars are averaged as vectors from the first one and not as galaxy positions. With
        // stars 0, 300 and 600 along one axis the mean offset is 300, and the centre lies 300 from
        // the first star.
        const GalaxyPosition reference = first->GetPosition();
        Vector3 sum;
        for (const Entity* star : *stars)
        {
            if (const ISpatial* spatial = star->GetISpatialPtr())
            {
                sum += reference.GetVectorToPrecise(spatial->GetPosition());
            }
        }
        const Vector3 meanOffset = sum / float(stars->Size());
        m_Center = reference;
        m_Center.m_SectorPosition += meanOffset;
        // Follows the addition directly, because the mean offset was put onto the sector position
        // alone and may have carried it too far for its sector.
        m_Center.Normalize();
        // The lowest float, so that the first star that counts sets the radius whatever its value.
        float radius = -std::numeric_limits<float>::max();
        for (const Entity* star : *stars)
        {
            const ISpatial* spatial = star->GetISpatialPtr();
            const IStar* starPart = star->GetIStarPtr();
            if (!VerifyText(starPart != NULL, u"star->GetIStarPtr() != NULL") || spatial == nullptr)
            {
                continue;
            }
            // Both vectors start at the reference star, so their difference runs from the centre
            // to this star. For stars at 0, 300 and 600 with extents of 50, 80 and 50 the
            // candidates are 350, 80 and 350, and the radius becomes 350.
            const Vector3 offset = reference.GetVectorToPrecise(spatial->GetPosition()) - meanOffset;
            const float candidate = offset.GetLength() + starPart->GetPlanetExtentsRadius();
            if (candidate >= radius)
            {
                radius = candidate;
            }
        }
        m_SpatialRadius = radius;
    }
}
