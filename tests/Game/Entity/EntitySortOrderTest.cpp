// The one order of entities for the selection and the interface's lists,
// the search for the nearest focusable entity, the two role tests, and the
// saved copy of a mesh point.

#include "Game/Entity/EntitySortOrder.h"

#include "Engine/Render/Mesh/MeshRecords.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntityOrderQueries.h"
#include "Game/Entity/FindClosestFocusableEntity.h"
#include "Game/Entity/HasPlanetModuleWithRole.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Support/PointInfo.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        namespace Kind
        {
            // One bit for each part, so that kinds can be combined. An entity made with 0 has none
            // of these parts and still has its place in space.
            enum : unsigned
            {
                Fleet = 1u << 0,
                Node = 1u << 1,
                Planet = 1u << 2,
                Owned = 1u << 3,
                CapitalShip = 1u << 4,
                Frigate = 1u << 5,
                Module = 1u << 6,
            };
        }

        // An entity of the chosen parts, over a record named as one of the
        // loaded definitions (or not).
        class SortEntity final : public Entity,
                                 public IPlayerOwned,
                                 public IFleet,
                                 public IEmpireWindowNode,
                                 public IPlanet,
                                 public ICapitalShip,
                                 public IFrigate,
                                 public IPlanetModule,
                                 public ISpatial
        {
        public:
            // The interfaces are always inherited; kinds only decides which of them the accessors
            // below admit to. The entity ID and the owner are set here because the orders under
            // test compare them.
            SortEntity(EntityDef& def, unsigned kinds, int entityID, int owner)
                : Entity(&def)
                , IPlayerOwned(this)
                , IFleet(this, nullptr)
                , IPlanet(this, nullptr)
                , m_Kinds(kinds)
            {
                SetEntityID(entityID);
                SetPlayerIndex(owner, 0);
            }

// Defines the const and the plain accessor of one interface, null unless the entity has at least
// one bit of the mask. With Kind::Owned | Kind::Frigate, which is 8 + 32 = 40, GetIFrigatePtr
// tests 40 & 32 and returns the entity, while GetIPlanetPtr tests 40 & 4 and returns null.
#define KVAR_SORT_ACCESSORS(Interface, kind)                                                        \
    Interface* Get##Interface##Ptr() override { return (m_Kinds & (kind)) != 0 ? this : nullptr; } \
    const Interface* Get##Interface##Ptr() const override { return (m_Kinds & (kind)) != 0 ? this : nullptr; }
            // The mask for IPlayerOwned holds two bits, so a planet counts as owned without
            // Kind::Owned being given as well.
            KVAR_SORT_ACCESSORS(IFleet, Kind::Fleet)
            KVAR_SORT_ACCESSORS(IEmpireWindowNode, Kind::Node)
            KVAR_SORT_ACCESSORS(IPlanet, Kind::Planet)
            KVAR_SORT_ACCESSORS(IPlayerOwned, Kind::Owned | Kind::Planet)
            KVAR_SORT_ACCESSORS(ICapitalShip, Kind::CapitalShip)
            KVAR_SORT_ACCESSORS(IFrigate, Kind::Frigate)
            KVAR_SORT_ACCESSORS(IPlanetModule, Kind::Module)
#undef KVAR_SORT_ACCESSORS
            KVAR_ENTITY_ACCESSORS(ISpatial)

            const IFrigateDefinition* GetFrigateDef() const override { return &frigateDef; }
            int GetExperienceLevel() const override { return experienceLevel; }
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 1.0f; }

            // Held by the entity and not by its record, so two frigates of one definition can
            // still differ in price or roles.
            IFrigateDefinition frigateDef;
            GalaxyBasis basis;
            int experienceLevel = 0;

        private:
            unsigned m_Kinds;
        };

        // The user interface's answers, from tables by entity ID.
        class TableQueries final : public EntityOrderQueries
        {
        public:
            // Installs itself for the life of the object and keeps what was installed before,
            // which the destructor puts back. Objects of this kind must therefore end in the
            // reverse of the order they were made in. The tables are declared ahead of
            // m_pPrevious, so they exist by the time Install runs.
            TableQueries() : m_pPrevious(Install(this)) {}
            ~TableQueries() override { Install(m_pPrevious); }

            // An entity without an entry has category -1, so tests that leave the table empty see
            // equal categories and the later rules decide.
            int GetSelectionCategory(const Entity& e) const override { return Find(category, e, -1); }
            // Entities are focusable unless the table says otherwise, so a test lists just the
            // exceptions.
            bool IsFocusableEntity(const Entity& e) const override { return Find(focusable, e, true); }

            std::map<int, int> category;
            std::map<int, bool> focusable;

        private:
            template <class T>
            static T Find(const std::map<int, T>& table, const Entity& e, T fallback)
            {
                const auto i = table.find(e.GetEntityID());
                return i != table.end() ? i->second : fallback;
            }

            EntityOrderQueries* m_pPrevious;
        };

        // Frigate_A, Frigate_B and Planet_A, loaded in that order, as
        // g_EntitySystem; a world of six players whose local player the
        // tests choose (none at first).
        class SortFixture : public ::testing::Test
        {
        protected:
            SortFixture()
            {
                // The test entity types are chosen and the definitions added before Load. The
                // order of the Add calls is the manifest order that the tests on definitions
                // expect: Frigate_A, then Frigate_B.
                m_Definitions.UseTestEntity(EntityType::Frigate);
                m_Definitions.UseTestEntity(EntityType::Planet);
                for (const char* name : {"Frigate_A", "Frigate_B"})
                {
                    m_Definitions.Add(name, "entityType \"Frigate\"\r\nmass 1\r\nradius 1\r\n");
                }
                m_Definitions.Add("Planet_A", "entityType \"Planet\"\r\nmass 1\r\nradius 1\r\n");
                m_Definitions.Load();
            }

            // The records live in the order asked for, whatever the manifest's.
            EntityDef& Record(const char16_t* name)
            {
                // Each record is allocated on its own, so the reference handed out stays good when
                // the vector grows. Only the name is filled in here; it is what connects the
                // record to a loaded definition.
                m_Records.push_back(std::make_unique<Kvar::Test::TestEntityDef>());
                m_Records.back()->name = EntityDefName(name);
                return *m_Records.back();
            }

            // The fixture owns the entity until the test ends. An owner of -1 stands for no
            // player, as in the tests that do not look at owners.
            SortEntity& Make(EntityDef& def, unsigned kinds, int entityID, int owner = -1)
            {
                m_Entities.push_back(std::make_unique<SortEntity>(def, kinds, entityID, owner));
                return *m_Entities.back();
            }

            // The IDs of the entities sorted.
            std::vector<int> Sorted(std::vector<Entity*> entities, bool ownerOrderForPlanets = false)
            {
                // Fills a list in the order given and sorts it with the order under test.
                // Returning IDs lets a test compare against a plain list of numbers. The flag is
                // passed on to EntitySortOrder and changes how planets are ordered.
                EntityList list;
                for (Entity* entity : entities)
                {
                    list.PushBack(entity);
                }
                list.Sort(EntitySortOrder(ownerOrderForPlanets));
                std::vector<int> ids;
                for (Entity* entity : list)
                {
                    ids.push_back(entity->GetEntityID());
                }
                return ids;
            }

            // Members are destroyed from the last to the first, so this order matters: the queries
            // are uninstalled, then the entities go before the records they were built on, then
            // the world and the definitions. The capture comes first so that it is there for as
            // long as the others are.
            Kvar::Test::ReportCapture m_Capture;
            Kvar::Test::TestDefinitions m_Definitions;
            Kvar::Test::TestWorld m_World{6};
            std::vector<std::unique_ptr<EntityDef>> m_Records;
            std::vector<std::unique_ptr<SortEntity>> m_Entities;
            TableQueries m_Queries;
        };
    }

    TEST_F(SortFixture, FleetsFirstThenCategoriesThenEntityIDs)
    {
        EntityDef& def = Record(u"Frigate_A");
        SortEntity& ship = Make(def, 0, 1);
        SortEntity& fleet = Make(def, Kind::Fleet, 9);
        SortEntity& low = Make(def, 0, 3);
        SortEntity& high = Make(def, 0, 4);
        SortEntity& node = Make(def, Kind::Node, 5);
        // Pairs of entity ID and category. The fleet shares the smallest category with the node
        // and still leads. The remaining ships follow from the largest category down: 7, 2 and 1
        // give the IDs 4, 1 and 3, which is not the order of their IDs.
        m_Queries.category = {{1, 2}, {9, 0}, {3, 1}, {4, 7}, {5, 0}};
        // The node's category is the smallest, but a node comes first among
        // different categories.
        EXPECT_EQ(Sorted({&ship, &fleet, &low, &high, &node}), (std::vector<int>{9, 5, 4, 1, 3}));
        m_Capture.ExpectNone();
    }

    TEST_F(SortFixture, PlayerOwnedOrderTable)
    {
        EntityDef& frigateA = Record(u"Frigate_A");
        EntityDef& frigateB = Record(u"Frigate_B");
        struct Entry
        {
            EntityDef* def;
            unsigned kinds;
            int entityID;
            int owner;
        };
        // Each case lists its entities in an order that differs from the expected one or whose IDs
        // disagree with it, so a sort that did nothing would fail. Experience and prices are keyed
        // by entity ID. In the case of the two prices the dearer frigate has both the lower ID and
        // the earlier definition, so price must outrank the two.
        const struct
        {
            const char* what;
            std::vector<Entry> entries;
            std::map<int, int> experience;
            std::map<int, float> prices;
            std::vector<int> expected;
        } cases[] = {
            {"the local player, then friends, then by owner",
             {{&frigateA, Kind::Owned, 1, 4}, {&frigateA, Kind::Owned, 2, 3}, {&frigateA, Kind::Owned, 3, 0},
              {&frigateA, Kind::Owned, 4, 2}},
             {},
             {},
             {3, 4, 2, 1}},
            {"capital ships of levels 5 and 2: the higher first, equal levels by ID",
             {{&frigateA, Kind::Owned | Kind::CapitalShip, 1, 0}, {&frigateA, Kind::Owned | Kind::CapitalShip, 2, 0},
              {&frigateA, Kind::Owned | Kind::CapitalShip, 3, 0}},
             {{1, 2}, {2, 5}, {3, 5}},
             {},
             {2, 3, 1}},
            {"frigates priced 300 and 200: the cheaper first",
             {{&frigateA, Kind::Owned | Kind::Frigate, 1, 0}, {&frigateB, Kind::Owned | Kind::Frigate, 2, 0}},
             {},
             {{1, 300.0f}, {2, 200.0f}},
             {2, 1}},
            {"frigates of one price: by manifest order, one definition by ID",
             {{&frigateB, Kind::Owned | Kind::Frigate, 1, 0}, {&frigateA, Kind::Owned | Kind::Frigate, 4, 0},
              {&frigateA, Kind::Owned | Kind::Frigate, 3, 0}},
             {},
             {},
             {3, 4, 1}},
            {"other kinds: by manifest order, then ID",
             {{&frigateB, Kind::Owned | Kind::Module, 1, 0}, {&frigateA, Kind::Owned | Kind::Module, 2, 0}},
             {},
             {},
             {2, 1}},
        };
        m_World.localPlayerIndex = 0;
        // Makes player 2 a friend of local player 0. In the first case the owners 4, 3, 0 and 2
        // then sort as 0, 2, 3, 4, which are the IDs 3, 4, 2 and 1.
        m_World.Player(0).friends = {2};
        for (const auto& c : cases)
        {
            std::vector<Entity*> entities;
            for (const Entry& entry : c.entries)
            {
                // IDs repeat from case to case. That does no harm to the sort, as only the
                // entities of the current case go into the list.
                SortEntity& entity = Make(*entry.def, entry.kinds, entry.entityID, entry.owner);
                const auto price = c.prices.find(entry.entityID);
                // Frigates without an entry all cost 100, so in the case of one price the manifest
                // order decides: both of Frigate_A, by ID, then the one of Frigate_B.
                entity.frigateDef.basePrice.m_Credits = price != c.prices.end() ? price->second : 100.0f;
                const auto level = c.experience.find(entry.entityID);
                entity.experienceLevel = level != c.experience.end() ? level->second : 0;
                entities.push_back(&entity);
            }
            EXPECT_EQ(Sorted(entities), c.expected) << c.what;
        }
        m_Capture.ExpectNone();
    }

    // A frigate whose physics let it accelerate (linearly or by turning)
    // comes before a dearer one that cannot.
    TEST_F(SortFixture, MobileFrigatesComeBeforeOthers)
    {
        namespace TestKind = Kvar::Test::TestKind;
        m_World.localPlayerIndex = 0;
        std::vector<Entity*> entities;
        const struct
        {
            float linear, angular, price;
        } frigates[] = {{0.0f, 0.0f, 100.0f}, {2.0f, 0.0f, 900.0f}, {0.0f, 0.0f, 50.0f}, {0.0f, 1.0f, 800.0f}};
        for (const auto& frigate : frigates)
        {
            // Uses the world's own test entities here, since SortEntity has no ship physics to
            // give an acceleration.
            Kvar::Test::TestEntity& entity = m_World.Create(TestKind::Frigate | TestKind::ShipPhysics);
            entity.SetPlayerIndex(0, 0);
            entity.shipPhysicsDefinition.maxAccelerationLinear = frigate.linear;
            entity.shipPhysicsDefinition.maxAccelerationAngular = frigate.angular;
            entity.frigateDefinition.basePrice.m_Credits = frigate.price;
            entities.push_back(&entity);
        }
        const int first = entities[0]->GetEntityID();
        // Relies on Create handing out consecutive IDs. The two that can accelerate come first,
        // the one at 800 ahead of the one at 900, then the two that cannot, at 50 and 100. By
        // price alone the frigate at 50 would lead.
        EXPECT_EQ(Sorted(entities), (std::vector<int>{first + 3, first + 1, first + 2, first}));
        m_Capture.ExpectNone();
    }

    // The local player's planets by when they changed hands, then the others
    // by how recently the local player's sensors saw them.
    TEST_F(SortFixture, PlanetOrderTable)
    {
        namespace TestKind = Kvar::Test::TestKind;
        m_World.localPlayerIndex = 0;
        // Makes a planet that changed hands and was seen by player 0 at the given tick. The clock
        // and the sensor frame are set first, because the change of owner and the detection take
        // place at whatever time is current. Tick 50 stands for 0.5 seconds.
        const auto planetAt = [&](int owner, int64_t tick)
        {
            g_TimeSystem.SetGameTime(int(tick), double(tick) * 0.01);
            m_World.sensorFrame = unsigned(tick);
            Kvar::Test::TestEntity& planet = m_World.Create(TestKind::Planet);
            planet.SetPlayerIndex(owner, 0);
            m_World.Knowledge(planet).Get(0).MarkDetected();
            return &planet;
        };
        Entity* enemyOld = planetAt(3, 10);
        Entity* ownLate = planetAt(0, 50);
        Entity* ownEarly = planetAt(0, 20);
        Entity* neutralNew = planetAt(1, 40);
        // Never marked as detected, so player 0 has no sighting of it to compare.
        Kvar::Test::TestEntity& unseen = m_World.Create(TestKind::Planet);
        unseen.SetPlayerIndex(4, 0);
        // Moves the time past all the ticks used above before sorting, so that each sighting lies
        // in the past.
        g_TimeSystem.SetGameTime(100, 1.0);
        m_World.sensorFrame = 100;
        const auto ids = [](std::vector<Entity*> entities)
        {
            std::vector<int> result;
            for (Entity* entity : entities)
            {
                result.push_back(entity->GetEntityID());
            }
            return result;
        };
        // Player 0's planets come first, the one gained at tick 20 before the one gained at 50.
        // The others run the opposite way, the latest sighting first: tick 40, tick 10, then the
        // planet that was never seen.
        EXPECT_EQ(Sorted({&unseen, enemyOld, ownLate, ownEarly, neutralNew}),
                  ids({ownEarly, ownLate, neutralNew, enemyOld, &unseen}));
        // By owner, whoever the local player is.
        EXPECT_EQ(Sorted({&unseen, enemyOld, ownLate, ownEarly, neutralNew}, true),
                  ids({ownLate, ownEarly, neutralNew, enemyOld, &unseen}));
        // What the clock and the owner changes report is theirs to test.
        m_Capture.TakeAll();
    }

    TEST_F(SortFixture, WithoutALocalPlayerTheOrdersFallBackToEntityIDs)
    {
        EntityDef& planet = Record(u"Planet_A");
        EntityDef& frigate = Record(u"Frigate_A");
        SortEntity& planetB = Make(planet, Kind::Planet, 2, 0);
        SortEntity& planetA = Make(planet, Kind::Planet, 1, 5);
        SortEntity& shipB = Make(frigate, Kind::Owned, 4, 0);
        SortEntity& shipA = Make(frigate, Kind::Owned, 3, 5);
        // A friendship that would matter if player 5 were the local player. With none chosen,
        // neither it nor the owners count: by owner the IDs would come out as 2, 1 and 4, 3.
        m_World.Player(5).friends = {0};
        EXPECT_EQ(Sorted({&planetB, &planetA}), (std::vector<int>{1, 2}));
        EXPECT_EQ(Sorted({&shipB, &shipA}), (std::vector<int>{3, 4}));
        m_Capture.ExpectNone();
    }

    TEST_F(SortFixture, DefinitionsOrderByManifestWhateverTheirPlaceInMemory)
    {
        // Frigate_B's record lives before Frigate_A's in memory, and the
        // other way round: the manifest puts Frigate_A first both times.
        for (const bool isBFirst : {true, false})
        {
            EntityDef& first = Record(isBFirst ? u"Frigate_B" : u"Frigate_A");
            EntityDef& second = Record(isBFirst ? u"Frigate_A" : u"Frigate_B");
            // Names the records by definition again, whichever was made first, so that one
            // expectation serves both passes.
            EntityDef& a = isBFirst ? second : first;
            EntityDef& b = isBFirst ? first : second;
            // Frigate_B's entity gets the lower ID and goes into the list first. The expected 2, 1
            // can then come only from the order of the definitions.
            SortEntity& ofB = Make(b, Kind::Owned | Kind::Module, 1, 0);
            SortEntity& ofA = Make(a, Kind::Owned | Kind::Module, 2, 0);
            EXPECT_EQ(Sorted({&ofB, &ofA}), (std::vector<int>{2, 1}));
        }
        m_Capture.ExpectNone();
    }

    TEST_F(SortFixture, ClosestFocusableEntityKeepsTheFirstOfEqualDistances)
    {
        EntityDef& def = Record(u"Frigate_A");
        SortEntity& far = Make(def, 0, 1);
        SortEntity& first = Make(def, 0, 2);
        SortEntity& second = Make(def, 0, 3);
        SortEntity& hidden = Make(def, 0, 4);
        far.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(5.0f, 0.0f, 0.0f));
        first.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 3.0f, 0.0f));
        second.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, -3.0f));
        hidden.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1.0f, 0.0f, 0.0f));
        // The hidden entity is the nearest, at distance 1, so the search would settle on it if it
        // did not ask whether an entity is focusable.
        m_Queries.focusable = {{4, false}};

        // The search starts at the largest float, so no distance in this test is ruled out from
        // the start. It carries its best result from call to call, which is why one object is used
        // for the whole loop.
        FindClosestFocusableEntity search(GalaxyPosition(), std::numeric_limits<float>::max());
        // The distances met are 5, then 3, then the hidden 1, then 3 again. The null in between
        // has to be skipped without ending the search.
        for (Entity* entity : std::vector<Entity*>{&far, nullptr, &first, &hidden, &second})
        {
            search(entity);
        }
        // The second entity at distance 3 must not replace the first, so only a strictly smaller
        // distance may win.
        EXPECT_EQ(search.bestEntity, &first);
        EXPECT_FLOAT_EQ(search.bestDistance, 3.0f);
        m_Capture.ExpectNone();
    }

    TEST_F(SortFixture, RoleTests)
    {
        EntityDef& def = Record(u"Frigate_A");
        SortEntity& scout = Make(def, Kind::Frigate, 1);
        SortEntity& notFrigate = Make(def, 0, 2);
        scout.frigateDef.roles.Add(FrigateRoleType::Enum(2));
        // Has the role in its definition but not the frigate part, so the test below fails on the
        // missing interface and not on a missing role.
        notFrigate.frigateDef.roles.Add(FrigateRoleType::Enum(2));
        EXPECT_TRUE(IsFrigateWithRole(2)(&scout));
        EXPECT_FALSE(IsFrigateWithRole(3)(&scout));
        EXPECT_FALSE(IsFrigateWithRole(2)(&notFrigate));
        EXPECT_FALSE(IsFrigateWithRole(2)(nullptr));

        // The module half runs on a planet's real module lists (PlanetModulesTest);
        // what is no planet has no modules.
        EXPECT_FALSE(HasPlanetModuleWithRole(0, false)(&notFrigate));
        EXPECT_FALSE(HasPlanetModuleWithRole(0, false)(nullptr));
        m_Capture.ExpectNone();
    }

    TEST(PointInfoTest, CopiesAMeshPointAndSavesRotThenPos)
    {
        MeshPoint point;
        // A quarter turn whose transpose is a different matrix, so rows and columns swapped on the
        // way through the archive would be noticed.
        point.m_Orientation = Matrix33(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        // The three values differ, so mixed-up components show. They are also exact in binary,
        // which suits the comparison for equality after the text form.
        point.m_Position = Vector3(1.5f, -2.0f, 8.25f);
        PointInfo info(point);
        EXPECT_EQ(info.pos, point.m_Position);
        EXPECT_EQ(info.rot, point.m_Orientation);

        Kvar::Test::ReportCapture capture;
        for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            // A new object for each form, so values read from the text archive cannot stand in for
            // those the binary one should deliver.
            PointInfo loaded;
            Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(info, u"point", form, true), loaded, u"point", true);
            EXPECT_EQ(loaded.pos, info.pos);
            EXPECT_EQ(loaded.rot, info.rot);
        }
        Kvar::Test::ExpectArchiveRoundTrip(info, u"point", true);
        capture.ExpectNone();
    }
}
