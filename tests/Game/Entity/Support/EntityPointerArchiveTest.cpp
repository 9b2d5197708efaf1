// Entity pointers saved as entity IDs: the five wrappers, and the order in
// which a load registers entities and fills the pointers, driven by a
// stand-in saved-game reader over stand-in entities.

#include "Game/Entity/Support/ArchivableDummyEntityPtrList.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrArray.h"
#include "Game/Entity/Support/ArchivableEntityPtrFixedVector.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/EntityArchive.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/InlineVector.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityPool.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // An entity that is little more than an address and an ID, built without a definition.
        // That is enough for tests that compare pointers and look at saved IDs; StandInGame makes
        // its entities through the pools instead.
        class Marker final : public Entity
        {
        public:
            explicit Marker(int entityID)
                : Entity(nullptr)
            {
                SetEntityID(entityID);
            }
        };

        // A record whose key list is the given body, run by the reader or
        // the writer.
        class Probe final : public Archivable
        {
        public:
            using Body = std::function<void(ArchiveReader*, ArchiveWriter*)>;
            explicit Probe(Body body)
                : m_Body(std::move(body))
            {
            }
            // Hands the body one non-null pointer, and which of the two it is tells the body the
            // direction. Write does the same with the places exchanged, so a body may use the null
            // test as its switch.
            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                m_Body(&io, nullptr);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                m_Body(nullptr, &io);
            }

        private:
            Body m_Body;
        };

        // Turns a transfer written once for either direction into a Probe. Both calls below are
        // compiled for every transfer, so a generic lambda has to be valid for ArchiveReader and
        // ArchiveWriter alike, whichever way the Probe is used. The transfer itself is copied into
        // the Probe, but what it captured by reference is not: those variables must outlive the
        // Probe.
        template <class F>
        Probe MakeProbe(F transfer)
        {
            return Probe(
                [transfer](ArchiveReader* reader, ArchiveWriter* writer)
                {
                    if (reader != nullptr)
                    {
                        transfer(*reader);
                    }
                    else
                    {
                        transfer(*writer);
                    }
                });
        }

        // The reader's frame around reading bytes into a record: a registry
        // with NULL under -1 and the given entities, resolved and destroyed
        // after the read. Returns the pending pointer count seen at resolve.
        int LoadWithRegistry(const std::string& bytes, Archivable& record, const std::vector<const Marker*>& entities)
        {
            // The map has to exist before anything is registered or read, because both the
            // entities and the pointers waiting for them are recorded in it.
            g_EntityArchive.CreateUIDMap();
            // A saved null is the ID -1, and the single pointer looks it up like any other; this
            // entry is what makes it resolve to null instead of counting as an unregistered ID.
            g_EntityArchive.RegisterEntity(nullptr, -1);
            for (const Marker* entity : entities)
            {
                g_EntityArchive.RegisterEntity(const_cast<Marker*>(entity), entity->GetEntityID());
            }
            ReadArchiveFile(bytes, record, u"record", false);
            // Taken between the read and the resolve, while the pointers are still waiting. The
            // tests use it to tell an ID that was recorded for later from one settled during the
            // read.
            const int pending = g_EntityArchive.GetUIDMap()->GetPendingPointerCount();
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            return pending;
        }

        size_t CountOf(const std::string& text, const std::string& piece)
        {
            size_t count = 0;
            for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            {
                ++count;
            }
            return count;
        }

        // Three targets with distinct IDs that are not consecutive and do not start at 0, so an
        // index written in place of an ID would show. The pointers from All() refer to the
        // members, so the struct has to outlive the load.
        struct Entities
        {
            Marker a{4};
            Marker b{11};
            Marker c{23};
            std::vector<const Marker*> All() const { return {&a, &b, &c}; }
        };
    }

    TEST(EntityPointerArchive, ASinglePointerIsItsIDAndNullIsMinusOne)
    {
        ReportCapture capture;
        Entities entities;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            Entity* mission = &entities.b;
            Entity* dealer = nullptr;
            // Builds a Probe over two pointers chosen by the caller, so that the same transfer
            // writes one pair and later reads into another. The inner lambda captures reference
            // parameters and so reaches the caller's variables, which must stay alive as long as
            // the Probe.
            auto body = [](Entity*& missionMember, Entity*& dealerMember)
            {
                return MakeProbe(
                    [&](auto& io)
                    {
                        TransferEntityPtr(io, u"mission", missionMember);
                        // The other use: the wrapper as a labelled sub-object.
                        using IO = std::remove_reference_t<decltype(io)>;
                        // The wrapper has one form for each direction: a plain address to read
                        // into, and the address of a const pointer to write from. IO::IS_READING
                        // is a compile-time constant, so each instantiation keeps the branch for
                        // its own direction, and std::as_const is what selects the writing form.
                        if constexpr (IO::IS_READING)
                        {
                            ArchivableEntityPtr wrapper(u"entityID", &dealerMember);
                            io.Object(u"DamageDealer", wrapper);
                        }
                        else
                        {
                            ArchivableEntityPtr wrapper(u"entityID", &std::as_const(dealerMember));
                            io.Object(u"DamageDealer", wrapper);
                        }
                    });
            };
            Probe original = body(mission, dealer);
            const std::string first = WriteArchiveFile(original, u"record", form, false);
            if (form == ArchiveForm::Text)
            {
                EXPECT_NE(std::string::npos, first.find("mission 11\r\n")) << first;
                EXPECT_NE(std::string::npos, first.find("DamageDealer\r\n")) << first;
                EXPECT_NE(std::string::npos, first.find("entityID -1\r\n")) << first;
            }

            // Both start at an entity that was saved in neither place, so the checks below can
            // pass only if the load replaced them. A null start would hide a dealer that was never
            // filled.
            Entity* readMission = &entities.c;
            Entity* readDealer = &entities.c;
            Probe fresh = body(readMission, readDealer);
            EXPECT_EQ(2, LoadWithRegistry(first, fresh, entities.All())) << "-1 is recorded too";
            EXPECT_EQ(&entities.b, readMission);
            EXPECT_EQ(nullptr, readDealer) << "through the NULL registration";
            EXPECT_EQ(first, WriteArchiveFile(fresh, u"record", form, false));
        }
        capture.ExpectNone();
    }

    TEST(EntityPointerArchive, AFixedArrayIsFiveIDsAndOnlyTheSetOnesAreFixedUp)
    {
        ReportCapture capture;
        Entities entities;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            FixedArray<Entity*, 5> abilities;
            for (int i = 0; i < 5; ++i)
            {
                abilities[i] = nullptr;
            }
            // Slots 0 and 3 are set, which leaves slots 1, 2 and 4 null: five EntityID keys in the
            // text, three of them -1. The gap in the middle shows that positions are kept and
            // nulls are not skipped.
            abilities[0] = &entities.a;
            abilities[3] = &entities.c;
            auto body = [](FixedArray<Entity*, 5>& member)
            { return MakeProbe([&](auto& io) { TransferEntityPtrArray(io, member); }); };
            Probe original = body(abilities);
            const std::string first = WriteArchiveFile(original, u"record", form, false);
            if (form == ArchiveForm::Text)
            {
                EXPECT_EQ(5u, CountOf(first, "EntityID ")) << first;
                EXPECT_EQ(3u, CountOf(first, "EntityID -1\r\n")) << first;
                EXPECT_NE(std::string::npos,
                          first.find("EntityID 4\r\n\tEntityID -1\r\n\tEntityID -1\r\n\tEntityID 23"))
                    << first;
            }
            FixedArray<Entity*, 5> read;
            for (int i = 0; i < 5; ++i)
            {
                // A filler that no slot was saved with. The array's read has to clear the unset
                // slots itself, since it records no pending pointer for them.
                read[i] = &entities.b;
            }
            Probe fresh = body(read);
            // Two pending, not five: unlike the single pointer, which records -1 as well, the
            // array sends just its set slots through the registry.
            EXPECT_EQ(2, LoadWithRegistry(first, fresh, entities.All()));
            EXPECT_EQ(&entities.a, read[0]);
            EXPECT_EQ(nullptr, read[1]);
            EXPECT_EQ(nullptr, read[2]);
            EXPECT_EQ(&entities.c, read[3]);
            EXPECT_EQ(nullptr, read[4]);
            EXPECT_EQ(first, WriteArchiveFile(fresh, u"record", form, false));
        }
        capture.ExpectNone();
    }

    TEST(EntityPointerArchive, AFixedVectorIsNumEntitesAndItsIDs)
    {
        ReportCapture capture;
        Entities entities;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            FixedVector<Entity*, 9> upgrades;
            upgrades.Add(&entities.c);
            upgrades.Add(&entities.a);
            auto body = [](FixedVector<Entity*, 9>& member)
            { return MakeProbe([&](auto& io) { TransferEntityPtrFixedVector(io, member); }); };
            Probe original = body(upgrades);
            const std::string first = WriteArchiveFile(original, u"record", form, false);
            if (form == ArchiveForm::Text)
            {
                EXPECT_NE(std::string::npos, first.find("NumEntites 2\r\n\tEntityID 23\r\n\tEntityID 4\r\n")) << first;
            }
            FixedVector<Entity*, 9> read;
            Probe fresh = body(read);
            EXPECT_EQ(2, LoadWithRegistry(first, fresh, entities.All()));
            ASSERT_EQ(2, read.Size());
            EXPECT_EQ(&entities.c, read[0]);
            EXPECT_EQ(&entities.a, read[1]);
            EXPECT_EQ(first, WriteArchiveFile(fresh, u"record", form, false));
        }
        capture.ExpectNone();
    }

    // Nine are kept, the other two read and dropped, so the key after the
    // vector is still read from its own place.
    TEST(EntityPointerArchive, ElevenIDsIntoAVectorOfNineKeepNine)
    {
        ReportCapture capture;
        Entities entities;
        // The input is written by hand, since a vector with room for nine cannot save eleven. Even
        // positions carry ID 4 and odd ones 11, so position 8, the last one kept, must be
        // entities.a.
        std::string text = "\xEF\xBB\xBFTXT\r\nrecord\r\n\tNumEntites 11\r\n";
        for (int i = 0; i < 11; ++i)
        {
            text += "\tEntityID " + std::to_string(i % 2 == 0 ? 4 : 11) + "\r\n";
        }
        text += "\tafter 5\r\n";
        FixedVector<Entity*, 9> read;
        int after = 0;
        Probe fresh = MakeProbe(
            [&](auto& io)
            {
                TransferEntityPtrFixedVector(io, read);
                io.Int(u"after", after);
            });
        TempFolder folder;
        folder.WriteBytes("record", text);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        ASSERT_NE(nullptr, archive);
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(&entities.a, 4);
        g_EntityArchive.RegisterEntity(&entities.b, 11);
        archive->ReadObject(u"record", fresh);
        capture.ExpectWhat({u"More items than the list holds.\n"});
        EXPECT_TRUE(archive->HasReadFailed()) << "what was dropped would be lost by writing again";
        archives.CloseArchive(archive);
        // Runs after the archive is closed: the waiting pointers and their IDs are held by the
        // registry, not by the archive. The vector itself must still be in place, as its slots are
        // written now.
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        ASSERT_EQ(9, read.Size());
        EXPECT_EQ(&entities.a, read[8]);
        EXPECT_EQ(5, after);
        capture.ExpectNone();
    }

    // Both kinds of list: the pooled one and the one that keeps a few in
    // place, which here grows past its two places while the fix-ups wait on
    // its elements' addresses.
    template <class ListType>
    void ExpectListReadAppendsAndFillsInReadingOrder()
    {
        ReportCapture capture;
        Entities entities;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            ListType ships;
            ships.PushBack(&entities.c);
            ships.PushBack(&entities.a);
            ships.PushBack(&entities.b);
            auto body = [](ListType& member)
            { return MakeProbe([&](auto& io) { TransferEntityPtrList(io, u"numEntities", member); }); };
            Probe original = body(ships);
            const std::string first = WriteArchiveFile(original, u"record", form, false);
            if (form == ArchiveForm::Text)
            {
                EXPECT_NE(std::string::npos, first.find("numEntities 3\r\n\tid 23\r\n\tid 4\r\n\tid 11\r\n")) << first;
            }
            ListType read;
            // An element that is there before the read. The read adds behind it, so the result is
            // b, c, a, b, and the count of three pending pointers leaves it out. With the
            // two-place vector it also means that the second element read no longer fits in place.
            read.PushBack(&entities.b);
            Probe fresh = body(read);
            EXPECT_EQ(3, LoadWithRegistry(first, fresh, entities.All()));
            EXPECT_EQ((std::vector<Entity*>{&entities.b, &entities.c, &entities.a, &entities.b}),
                      std::vector<Entity*>(read.begin(), read.end()));
            // Takes away the element that was there at the start, not the equal one read last: the
            // rewritten text has to be 23, 4, 11 again, and that holds if the first match is the
            // one removed.
            read.Remove(&entities.b);
            EXPECT_EQ(first, WriteArchiveFile(fresh, u"record", form, false));
        }
        capture.ExpectNone();
    }

    TEST(EntityPointerArchive, AListReadAppendsAndFillsInReadingOrder)
    {
        ExpectListReadAppendsAndFillsInReadingOrder<EntityList>();
        ExpectListReadAppendsAndFillsInReadingOrder<InlineVector<Entity*, 2>>();
    }

    // A count the rest of the file cannot hold appends nothing and fails the
    // read; a negative one reads nothing more, as a missing one does.
    TEST(EntityPointerArchive, SavedCountsAreBoundedByTheInputThatRemains)
    {
        ReportCapture capture;
        const struct
        {
            int count;
            bool fails;
        } cases[] = {{1000000, true}, {-1, false}, {-7, false}};
        for (const auto& c : cases)
        {
            std::string bytes("BIN\n", 4);
            // A count followed by two IDs, written as raw ints in the machine's byte order without
            // any key names. After the count two ints remain, far too little for 1000000 elements,
            // so the first case must be refused.
            const int values[] = {c.count, 4, 11};
            bytes.append(reinterpret_cast<const char*>(values), sizeof(values));
            EntityList read;
            Probe fresh = MakeProbe([&](auto& io) { TransferEntityPtrList(io, u"numEntities", read); });
            TempFolder folder;
            folder.WriteBytes("record", bytes);
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
            ASSERT_NE(nullptr, archive);
            g_EntityArchive.CreateUIDMap();
            archive->ReadObject(u"record", fresh);
            EXPECT_EQ(c.fails, archive->HasReadFailed()) << c.count;
            archives.CloseArchive(archive);
            g_EntityArchive.DestroyUIDMap();
            if (c.fails)
            {
                capture.ExpectWhat({u"Invalid count 'numEntities' = 1000000: negative, or more items than the rest of the "
                                u"input can hold.\n"});
            }
            EXPECT_EQ(0, read.Size()) << c.count;
            capture.ExpectNone();
        }
    }

    TEST(EntityPointerArchive, NullElementsOfListsAreReportedAndWrittenAsMinusOne)
    {
        ReportCapture capture;
        Entities entities;
        EntityList ships;
        ships.PushBack(nullptr);
        FixedVector<Entity*, 3> weapons;
        weapons.Add(&entities.a);
        weapons.Add(nullptr);
        Probe original = MakeProbe(
            [&](auto& io)
            {
                TransferEntityPtrList(io, u"ships", ships);
                TransferEntityPtrFixedVector(io, weapons);
            });
        const std::string text = WriteArchiveFile(original, u"record", ArchiveForm::Text, false);
        // One report for the null in each container, none for the set element. The array and the
        // single pointer take a null silently, as their tests show by expecting no report; here it
        // is reported but still written as -1, so that the count and the number of IDs agree.
        capture.Expect({u"entity != NULL", u"entity != NULL"});
        EXPECT_NE(std::string::npos, text.find("ships 1\r\n\tid -1\r\n")) << text;
        EXPECT_NE(std::string::npos, text.find("NumEntites 2\r\n\tEntityID 4\r\n\tEntityID -1\r\n")) << text;
    }

    TEST(EntityPointerArchive, ADummyListReadsReferenceEntitiesByNameWithoutARegistry)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntitySystem& system = standIns.GetSystem();
        Entity* star = system.GetEntityRef(EntityDefName(u"Star_A"));
        Entity* frigate = system.GetEntityRef(EntityDefName(u"Frigate_A"));
        ASSERT_NE(nullptr, star);
        ASSERT_NE(nullptr, frigate);
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            EntityList build;
            build.PushBack(star);
            build.PushBack(frigate);
            build.PushBack(star);
            auto body = [](EntityList& member)
            { return MakeProbe([&](auto& io) { TransferDummyEntityPtrList(io, u"priorityBuildList", member); }); };
            Probe original = body(build);
            const std::string first = WriteArchiveFile(original, u"record", form, false);
            if (form == ArchiveForm::Text)
            {
                EXPECT_NE(std::string::npos,
                          first.find("priorityBuildList 3\r\n\tdefName \"Star_A\"\r\n\tdefName \"Frigate_A\"\r\n"))
                    << first;
            }
            EntityList read;
            Probe fresh = body(read);
            // A plain read with no map created: the names are looked up while reading, so nothing
            // is left to resolve.
            ReadArchiveFile(first, fresh, u"record", false);
            EXPECT_EQ((std::vector<Entity*>{star, frigate, star}), std::vector<Entity*>(read.begin(), read.end()));
            EXPECT_EQ(first, WriteArchiveFile(fresh, u"record", form, false));
        }

        // A known name, an unknown one and an empty one. The last two give null elements but keep
        // their places, so the list has three entries; the unknown name is reported and the empty
        // one is not.
        const std::string text = "\xEF\xBB\xBFTXT\r\nrecord\r\n\tlist 3\r\n\tdefName \"Star_A\"\r\n"
                                 "\tdefName \"NoSuchThing\"\r\n\tdefName \"\"\r\n";
        EntityList read;
        Probe fresh = MakeProbe([&](auto& io) { TransferDummyEntityPtrList(io, u"list", read); });
        ReadArchiveFile(text, fresh, u"record", false);
        capture.Expect({u"Entity Ref not found: NoSuchThing\n"});
        EXPECT_EQ((std::vector<Entity*>{star, nullptr, nullptr}), std::vector<Entity*>(read.begin(), read.end()));
        capture.ExpectNone();
    }

    TEST(EntityPointerArchive, WithoutARegistryAFixupIsReportedAndDropped)
    {
        ReportCapture capture;
        Entities entities;
        const std::string text = "\xEF\xBB\xBFTXT\r\nrecord\r\n\tmission 4\r\n";
        Entity* mission = &entities.b;
        Probe fresh = MakeProbe([&](auto& io) { TransferEntityPtr(io, u"mission", mission); });
        // With no map the waiting pointer has nowhere to be recorded. The read reports this, and
        // the pointer keeps the value it had, which shows that reading a single ID does not touch
        // the pointer before the resolve.
        ReadArchiveFile(text, fresh, u"record", false);
        capture.Expect({u"m_pUIDMap != NULL"});
        EXPECT_EQ(&entities.b, mission);
        g_EntityArchive.RegisterEntity(&entities.a, 4);
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        capture.Expect({u"m_pUIDMap != NULL", u"m_pUIDMap != NULL"});

        g_EntityArchive.CreateUIDMap();
        // A second creation while a map exists is reported, and the single destroy that follows
        // ends without a report.
        g_EntityArchive.CreateUIDMap();
        capture.Expect({u"pPtr == NULL"});
        g_EntityArchive.DestroyUIDMap();
        capture.ExpectNone();
    }

    TEST(EntityPointerArchive, AWrapperBuiltForTheOtherDirectionIsReported)
    {
        ReportCapture capture;
        Entity* pointer = nullptr;
        EntityList list;
        FixedArray<Entity*, 5> array;
        FixedVector<Entity*, 3> vector;
        TempFolder folder;
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForWrite(folder.Path("record").c_str(), ArchiveForm::Text, false);
        ASSERT_NE(nullptr, archive);
        // Each wrapper is built from the address of something modifiable, which is the reading
        // form, and then asked to write. The const pointer that writing needs is null in all five,
        // so each call gives one report, in the order of these lines. The single-pointer test
        // shows the other choice, where std::as_const selects the writing form.
        ArchivableEntityPtr(u"p", &pointer).Write(*archive);
        ArchivableEntityPtrList(u"l", &list).Write(*archive);
        ArchivableDummyEntityPtrList(u"d", &list).Write(*archive);
        ArchivableEntityPtrArray<FixedArray<Entity*, 5>>(&array).Write(*archive);
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, 3>>(&vector).Write(*archive);
        archives.CloseArchive(archive);
        capture.Expect({u"m_ppConstEntity != NULL", u"m_pConstList != NULL", u"m_pConstList != NULL",
                        u"m_pConstArray != NULL", u"m_pConstVector != NULL"});
    }

    namespace
    {
        // The stand-in of the saved-game reader and writer: a "selection"
        // section that points into the galaxy before it is read, then the
        // "galaxy" section, which makes each entity from its definition name,
        // gives it its saved ID and registers it before its own state (one
        // pointer, "target") is read.
        class StandInGame final : public Archivable
        {
        public:
            explicit StandInGame(EntityPool& pools)
                : m_Pools(pools)
            {
            }
            // Returns the entities to the pools they came from, those added by hand and those made
            // by a read alike. The pools must therefore outlive the game, and the tests let each
            // game go before they call FreeAll.
            ~StandInGame()
            {
                for (Entity* entity : entities)
                {
                    m_Pools.DestroyEntity(entity);
                }
            }

            Entity* Add(EntityType::Enum type, int entityID)
            {
                Entity* entity = m_Pools.CreateEntity(EntityDefName(StandInDefName(type).c_str()));
                entity->SetEntityID(entityID);
                entities.push_back(entity);
                return entity;
            }

            static Entity*& TargetOf(Entity* entity) { return static_cast<StandInEntity*>(entity)->target; }

            void Read(Archive& archive) override
            {
                // At this point the registry knows no entity of the galaxy, so the selected ID can
                // do no more than wait for the resolve at the end of LoadGame.
                Probe selection = MakeProbe([&](auto& io) { TransferEntityPtr(io, u"selected", selected); });
                archive.ReadObject(u"selection", selection);
                // A Probe made directly, not through MakeProbe, because reading and writing differ
                // here: the reader has to create and register entities where the writer walks
                // existing ones. The keys must still come in the same order as in Write.
                Probe galaxy(
                    [&](ArchiveReader* io, ArchiveWriter*)
                    {
                        int count = 0;
                        io->Int(u"entityCount", count);
                        for (int i = 0; i < count; ++i)
                        {
                            EntityDefName name;
                            io->SingleLine(u"entityDefName", name);
                            Entity* entity = m_Pools.CreateEntity(name);
                            int entityID = -1;
                            io->Int(u"entityID", entityID);
                            entity->SetEntityID(entityID);
                            g_EntityArchive.RegisterEntity(entity, entityID);
                            entities.push_back(entity);
                            // The target may be an entity that has not been made yet. What waits
                            // is the address of the slot inside the entity, and the entity does
                            // not move when the vector grows, since the vector holds pointers.
                            TransferEntityPtr(*io, u"target", TargetOf(entity));
                        }
                    });
                archive.ReadObject(u"galaxy", galaxy);
            }

            void Write(Archive& archive) override
            {
                Probe selection = MakeProbe([&](auto& io) { TransferEntityPtr(io, u"selected", selected); });
                archive.WriteObject(u"selection", selection);
                Probe galaxy(
                    [&](ArchiveReader*, ArchiveWriter* io)
                    {
                        int count = int(entities.size());
                        io->Int(u"entityCount", count);
                        for (Entity* entity : entities)
                        {
                            EntityDefName name = entity->GetDef()->name;
                            io->SingleLine(u"entityDefName", name);
                            int entityID = entity->GetEntityID();
                            io->Int(u"entityID", entityID);
                            TransferEntityPtr(*io, u"target", TargetOf(entity));
                        }
                    });
                archive.WriteObject(u"galaxy", galaxy);
            }

            Entity* selected = nullptr;
            std::vector<Entity*> entities;

        private:
            EntityPool& m_Pools;
        };

        // The galaxy's pass: it sees every pointer filled.
        class FilledCheck final : public EntityArchive::PostLoadHook
        {
        public:
            explicit FilledCheck(StandInGame& game)
                : m_Game(game)
            {
            }
            // Called once the pointers have been filled; the run counter lets the test check that
            // it happens exactly once. The flag starts from the selection and is then narrowed by
            // each target, so a single null turns it false. A game used with this check must
            // therefore have a selection and a target for every entity.
            void OnFixupsResolved() override
            {
                ++runs;
                everySlotFilled = m_Game.selected != nullptr;
                for (Entity* entity : m_Game.entities)
                {
                    everySlotFilled = everySlotFilled && StandInGame::TargetOf(entity) != nullptr;
                }
            }

            int runs = 0;
            bool everySlotFilled = false;

        private:
            StandInGame& m_Game;
        };

        // The same frame as LoadWithRegistry, except that no entities are passed in: the game
        // registers them itself while it is read. Null goes in under -1 first, so a game saved
        // with no selection loads a null one.
        void LoadGame(const std::string& bytes, StandInGame& game)
        {
            g_EntityArchive.CreateUIDMap();
            g_EntityArchive.RegisterEntity(nullptr, -1);
            ReadArchiveFile(bytes, game, u"savedGame", false);
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
        }
    }

    // The selection is read before any entity exists and still points at
    // its entity once the load is over; the galaxy's pass runs last.
    TEST(EntityPointerArchive, PointersReadBeforeTheGalaxyResolveAtTheEndAndTheHookSeesThemAll)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntityPool pools;
        pools.SetPoolCapacities();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            std::string first;
            {
                StandInGame game(pools);
                Entity* frigate = game.Add(EntityType::Frigate, 3);
                Entity* planet = game.Add(EntityType::Planet, 8);
                Entity* mission = game.Add(EntityType::MissionRaid, 12);
                // The three targets cover the possible orders in the file: the frigate points to
                // an entity read after it, the planet to itself, and the mission to one read
                // before it.
                StandInGame::TargetOf(frigate) = planet;
                StandInGame::TargetOf(planet) = planet;
                StandInGame::TargetOf(mission) = frigate;
                game.selected = mission;
                first = WriteArchiveFile(game, u"savedGame", form, false);
            }
            StandInGame loaded(pools);
            FilledCheck check(loaded);
            // The archive holds on to this address until the resolve, while check lives inside the
            // loop body, so the hook is cleared below before check goes out of scope.
            g_EntityArchive.SetPostLoadHook(&check);
            LoadGame(first, loaded);
            g_EntityArchive.SetPostLoadHook(nullptr);
            EXPECT_EQ(1, check.runs);
            EXPECT_TRUE(check.everySlotFilled);
            ASSERT_EQ(3u, loaded.entities.size());
            EXPECT_EQ(loaded.entities[2], loaded.selected);
            EXPECT_EQ(EntityType::MissionRaid, loaded.selected->GetDef()->type);
            EXPECT_EQ(loaded.entities[1], StandInGame::TargetOf(loaded.entities[0]));
            EXPECT_EQ(loaded.entities[0], StandInGame::TargetOf(loaded.entities[2]));
            // Equal bytes also cover what the checks above leave out, such as the saved IDs and
            // the planet's target, which is the planet itself.
            EXPECT_EQ(first, WriteArchiveFile(loaded, u"savedGame", form, false));
        }
        pools.FreeAll();
        capture.ExpectNone();
    }

    TEST(EntityPointerArchive, AnUnregisteredIDGivesNullAndADuplicateResolvesToTheFirst)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntityPool pools;
        pools.SetPoolCapacities();
        std::string bytes;
        {
            StandInGame game(pools);
            Entity* first = game.Add(EntityType::Fighter, 5);
            Entity* second = game.Add(EntityType::Fighter, 5);
            Entity* third = game.Add(EntityType::Squad, 6);
            // Both fighters have ID 5, so this pointer is saved as 5, the same as a pointer to the
            // first would be. On loading, 5 belongs to the fighter registered first, and the first
            // fighter ends up pointing at itself.
            StandInGame::TargetOf(first) = second;
            StandInGame::TargetOf(second) = third;
            // Its ID 40 gets into the bytes through the target, but it is not in the game's
            // entities, so the load never registers it.
            Marker missing(40);
            StandInGame::TargetOf(third) = &missing;
            bytes = WriteArchiveFile(game, u"savedGame", ArchiveForm::Binary, false);
        }
        {
            StandInGame loaded(pools);
            LoadGame(bytes, loaded);
            // In order of time: the second ID 5 is reported while the galaxy is read, the unknown
            // 40 when the pointers are resolved. Neither stops the load, and the other pointers
            // are still filled.
            capture.Expect({u"Find(uid) == NULL", u"pInfo != 0"});
            ASSERT_EQ(3u, loaded.entities.size());
            EXPECT_EQ(loaded.entities[0], StandInGame::TargetOf(loaded.entities[0])) << "ID 5 is the first fighter";
            EXPECT_EQ(loaded.entities[2], StandInGame::TargetOf(loaded.entities[1]));
            EXPECT_EQ(nullptr, StandInGame::TargetOf(loaded.entities[2]));
            EXPECT_EQ(nullptr, loaded.selected) << "saved as -1";
        }
        pools.FreeAll();
        capture.ExpectNone();
    }
}
