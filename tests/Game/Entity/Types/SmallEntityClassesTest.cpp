/*
 * Exercises small entity types, from abilities and fleets to fighters and mines, by creating them
 * in a test world and checking what they save, log, draw at random, show and report. Small fixture
 * structs set up a world with its definitions, an explosion system or a camera, and put back the
 * global they replaced when they go out of scope. Order matters within a test: definitions are
 * registered and filled before the game starts, explosion groups are bound before the entity is
 * created, and earlier reports are discarded before new ones are counted. Deaths then run through
 * Kill, DamageStep and ProcessReleases, and looking the id up again shows whether the entity is
 * gone.
 */
#include "Engine/Core/Core.h"
#include "Engine/Debug/GccWarnings.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/EmpireWindowNode.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/HUD/UserInterfaceCameraFocus.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Render/Effect/ExplosionEffectDefGroup.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // Whether a text save holds the key as a line of its own, at any depth.
        bool HasKeyLine(const std::string& text, const std::string& key)
        {
            // The leading tabs stand for nesting depth. The character after the key must end the
            // line or be a space, so a longer key that merely starts with the same letters does
            // not match. The key goes into the pattern unescaped, so a dot in it matches any
            // character, and the match is case sensitive.
            return std::regex_search(text, std::regex("(^|\n)\t*" + key + "(\r|\n| )"));
        }

        // An installed explosion system whose one group has as many
        // alternatives as asked; records name the group, and the test binds
        // the loaded record's reference to it.
        struct Explosions
        {
            // With 0 alternatives the group exists but is empty, which is a different case from
            // having no group at all. The play time of 1.0 and the mesh cut-off of 0.5 are what
            // the timed death test below counts its steps against.
            explicit Explosions(int alternatives)
            {
                group.groupName = u"ExplosionA";
                for (int i = 0; i < alternatives; ++i)
                {
                    ExplosionEffectDef& def = group.defs.AddNew();
                    def.totalPlayTime = 1.0f;
                    def.makeMeshInvisibleTime = 0.5f;
                }
                // The system installed before is kept so that the destructor can put it back;
                // otherwise the global would point at a destroyed member once the test ends.
                previous = ExplosionEffectSystem::Install(&system);
            }
            ~Explosions() { ExplosionEffectSystem::Install(previous); }

            // Must run before the entity is created, because creation is when the draw from the
            // group takes place. The cached pointer refers to a member of this struct, so the
            // struct has to outlive every use of the reference.
            void Bind(ExplosionEffectDefGroupRef& ref) { ref.SetCachedGroup(&group, system.GetGeneration()); }

            ExplosionEffectSystem system;
            ExplosionEffectDefGroup group;
            ExplosionEffectSystem* previous = nullptr;
        };

        // Looks a record up by name in the running entity system, so the game must have started
        // and the name must exist. The cast is unchecked: Record has to be the very type the name
        // was registered with.
        template <class Record>
        Record& LoadedDef(const char16_t* name)
        {
            return static_cast<Record&>(*g_EntitySystem->GetDef(EntityDefName(name)));
        }

        // A game of two players with the fighter classes of the game.
        struct FighterGame
        {
            // The class is registered before its record is added, and the record is filled in
            // before Start. The engine sound is empty unless a test asks for one. Two players are
            // started so that tests can give an entity to player 1.
            explicit FighterGame(const char16_t* engineSound = u"")
            {
                game.Records().Register<Fighter, FighterDef>(EntityType::Fighter);
                FighterDef& fighter = game.Records().Add<FighterDef>(EntityType::Fighter, u"FighterA");
                fighter.maxHullPoints = 50.0f;
                fighter.armorPoints = 2.0f;
                fighter.experiencePointsForDestroying = 7.0f;
                fighter.engineSoundID = SoundID(engineSound);
                game.Start(2);
            }

            Fighter& Make() { return game.World().Create<Fighter>(u"FighterA"); }
            // Fetches the record from the entity system after the start, so that a test can still
            // change it, for instance bind its explosion, before the first Make.
            FighterDef& Def() { return LoadedDef<FighterDef>(u"FighterA"); }

            // Declared before the game, so it is built first and destroyed last and is there for
            // reports made while the game starts and shuts down.
            ReportCapture capture;
            TestPlayerGame game;
        };
    }

    // Nothing is registered here by the test, so the create functions found must come from the
    // factory's own entries. Streaming the type names the failing one.
    TEST(SmallEntityClasses, TheGameBuildsEachClass)
    {
        for (EntityType::Enum type : {EntityType::Ability, EntityType::Buff, EntityType::Weapon, EntityType::Fleet,
                                      EntityType::Formation, EntityType::EmpireWindowNode, EntityType::Fighter})
        {
            EXPECT_NE(nullptr, EntityClassFactory::GetCreateFunction(type)) << type;
        }
    }

    // Position and owner are set first so that the save has something other than defaults to
    // carry. The log line is compared with the checksum converted to a signed int, so a checksum
    // above the signed range is expected as a negative number.
    TEST(SmallEntityClasses, AFighterSavesItsLowerCaseBasisAndWritesItsLine)
    {
        FighterGame f;
        Fighter& fighter = f.Make();
        fighter.GetModifiableBasis().m_Position = GalaxyPosition(0, 1, 0, Vector3(3.0f, -2.0f, 9.5f));
        fighter.SetPlayerIndex(1, 0);
        f.capture.TakeAll();

        TestWorld& world = f.game.World();
        const std::string text = WriteArchiveFile(world, u"world", ArchiveForm::Text, false);
        EXPECT_TRUE(HasKeyLine(text, "basis"));
        EXPECT_TRUE(HasKeyLine(text, "defIndex"));

        // Its line stands on a line of its own, wherever the dump order puts it.
        // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
        KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
        const std::string log = "\n" + world.CaptureSyncLog();
        KVAR_GCC_IGNORE_END
        EXPECT_NE(std::string::npos, log.find("\nFighter:" + std::to_string(int(fighter.GetCheckSum())) + "\n"))
            << log;
        // Run after the text checks on the same world, so the round trip covers the changed
        // position and owner too.
        ExpectSaveLoadSave(world);
        f.capture.TakeAll();
    }

    TEST(SmallEntityClasses, AFighterDrawsOnceFromAnExplosionGroupWithAlternativesAndNeverFromAnEmptyOne)
    {
        for (int alternatives : {2, 0})
        {
            SCOPED_TRACE(alternatives);
            FighterGame f;
            Explosions explosions(alternatives);
            explosions.Bind(f.Def().explosionName);
            // This is a copy, so advancing it leaves the game's stream alone. It is taken after
            // the game has started and just before the fighter is made, so that only draws made by
            // the creation can set the two seeds apart.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            if (alternatives > 0)
            {
                // One draw over the number of alternatives is the whole expected cost: with 2 the
                // copy moves on once, with 0 it stays where it was. An extra or missing draw would
                // leave the seeds different.
                expected.RandomIndex(alternatives);
            }
            Fighter& fighter = f.Make();
            EXPECT_EQ(expected.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
            // A chosen alternative shows as an index of 0 or more; with the empty group the index
            // must stay negative.
            EXPECT_EQ(alternatives > 0, fighter.GetDeathExplosion().GetDefIndex() >= 0);
            f.capture.ExpectNone();
        }
    }

    TEST(SmallEntityClasses, AFighterWithoutAnEngineSoundNameStaysSilentAndADockedOneDrawsAndPlaysNothing)
    {
        {
            FighterGame f(u"");
            Fighter& fighter = f.Make();
            // The fighter is taken out of the dock first, so that the missing sound can only be
            // due to the empty name and not to being docked.
            fighter.SetIsDocked(false);
            EXPECT_FALSE(fighter.HasEngineSound());
            EXPECT_EQ(nullptr, fighter.GetMovingSound());
        }
        {
            FighterGame f(u"EngineA");
            Fighter& fighter = f.Make();
            f.game.World().constants.fighterRadiusMultiplier = 1.0e9f;
            // A new fighter starts docked. The null sound and hidden mesh below prove something
            // only if that holds, so the test stops here otherwise.
            ASSERT_TRUE(fighter.IsDocked());
            EXPECT_EQ(nullptr, fighter.GetMovingSound());
            EXPECT_FALSE(fighter.IsMeshVisible(CameraID::Main));
            fighter.SetIsDocked(false);
            // Undocking is the only change since the null result above, which shows that the name
            // was usable and the docked state was what kept the fighter silent.
            EXPECT_NE(nullptr, fighter.GetMovingSound());
            f.capture.TakeAll();
        }
    }

    TEST(SmallEntityClasses, AFighterMissingItsMeshIsReportedAndStillBuilt)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Records().Register<Fighter, FighterDef>(EntityType::Fighter);
        // The name is set on the record before the start, while the lookup is expected to fail
        // only when the fighter is created.
        game.Records().Add<FighterDef>(EntityType::Fighter, u"FighterA").meshName = u"NoSuchMesh";
        game.Start(1);
        // Empties the capture so that the count of two below covers just the creation of the
        // fighter.
        capture.TakeAll();
        Fighter& fighter = game.World().Create<Fighter>(u"FighterA");
        EXPECT_EQ(nullptr, fighter.GetMesh());
        EXPECT_EQ(0.0f, fighter.GetRadius());
        const std::vector<std::u16string> reports = capture.TakeTexts();
        // An assertion rather than an expectation, since the next lines index both reports. Their
        // order counts: the first has to mention the mesh file and the second has to match in
        // full.
        ASSERT_EQ(2u, reports.size());
        EXPECT_NE(std::u16string::npos, reports[0].find(u"NoSuchMesh.mesh"));
        EXPECT_EQ(u"Could not find Mesh: NoSuchMesh\n", reports[1]);
    }

    TEST(SmallEntityClasses, AnIllusionFighterIsWorthNoExperienceAndHasNoShield)
    {
        FighterGame f;
        Fighter& fighter = f.Make();
        // Reading 7 first shows that the record's value reaches the fighter, so the 0 after
        // MakeIllusion comes from the illusion and not from an unset field.
        EXPECT_EQ(7.0f, fighter.GetExperienceForDestroying());
        EXPECT_EQ(0.0f, fighter.GetBaseMaxShieldPoints());
        EXPECT_EQ(50.0f, fighter.GetBaseMaxHullPoints());
        fighter.MakeIllusion(100.0f);
        EXPECT_EQ(0.0f, fighter.GetExperienceForDestroying());
        f.capture.ExpectNone();
    }

    // An explosion with nothing to play would keep the wreck forever.
    TEST(SmallEntityClasses, AFighterDyingWithAnExplosionGroupWithoutAlternativesIsReleasedAtItsNextDeadStep)
    {
        FighterGame f;
        Explosions explosions(0);
        explosions.Bind(f.Def().explosionName);
        Fighter& fighter = f.Make();
        // The id is copied while the fighter is alive; once releases are processed the reference
        // must not be used, and only a lookup by id can tell that it is gone.
        const int id = fighter.GetEntityID();
        fighter.Kill(nullptr, true);
        // Establishes that effects were wanted for this death. The release after a step of only
        // 0.01 is then due to the group having nothing to play, not to the effects being switched
        // off.
        ASSERT_TRUE(fighter.ShouldPlayDeathEffects());
        f.game.World().DamageStep(0.01f);
        f.game.World().ProcessReleases();
        EXPECT_EQ(nullptr, f.game.World().Find(id));
        f.capture.TakeAll();
    }

    TEST(SmallEntityClasses, AFighterDyingWithAnExplosionPlaysItOutBeforeItIsReleased)
    {
        FighterGame f;
        Explosions explosions(2);
        explosions.Bind(f.Def().explosionName);
        Fighter& fighter = f.Make();
        const int id = fighter.GetEntityID();
        fighter.Kill(nullptr, true);
        EXPECT_TRUE(fighter.GetDeathExplosion().IsStarted());
        // The alternatives play for 1.0 and hide the mesh at 0.5. After 0.6 the explosion is past
        // the second mark but not the first, so the wreck must still be found while its mesh is
        // gone. The next 0.6 makes 1.2, past the play time, and the release follows.
        f.game.World().DamageStep(0.6f);
        f.game.World().ProcessReleases();
        ASSERT_NE(nullptr, f.game.World().Find(id));
        EXPECT_EQ(nullptr, fighter.UpdateMeshState(CameraID::Main));
        f.game.World().DamageStep(0.6f);
        f.game.World().ProcessReleases();
        EXPECT_EQ(nullptr, f.game.World().Find(id));
        f.capture.TakeAll();
    }

    namespace
    {
        // Camera 0's focus as the user interface keeps it.
        struct FollowingCamera final : UserInterfaceCameraFocus
        {
            // Installs itself for its own lifetime and keeps the focus handler it replaced, which
            // the destructor restores.
            FollowingCamera() { previous = Install(this); }
            ~FollowingCamera() override { Install(previous); }

            void TransferCameraFocus(Entity* newEntity, Entity* oldEntity) override
            {
                // The focus moves only when the entity being left is the one followed and there is
                // a new one to go to. A transfer to null therefore leaves the camera on the old
                // entity, which the second case of the next test relies on.
                if (focus == oldEntity && newEntity != nullptr)
                {
                    focus = newEntity;
                }
            }

            Entity* focus = nullptr;
            UserInterfaceCameraFocus* previous = nullptr;
        };
    }

    // The camera follows a fighter until it dies, then the first of its
    // squad's fighters still out; with none out it stays where it was.
    TEST(SmallEntityClasses, KillingTheFollowedFighterMovesTheCameraToAnUndockedFighterOfItsSquad)
    {
        for (bool isOtherOut : {true, false})
        {
            SCOPED_TRACE(isOtherOut);
            FighterGame f;
            FollowingCamera camera;
            TestEntity& squad = f.game.World().Create(TestKind::Squad);
            Fighter& followed = f.Make();
            Fighter& docked = f.Make();
            Fighter& other = f.Make();
            // The order matters: the docked fighter joins before the other one, so a choice that
            // took the next squad member without looking at its docked state would pick the wrong
            // fighter.
            for (Fighter* fighter : {&followed, &docked, &other})
            {
                squad.AddFighter(fighter);
            }
            followed.SetIsDocked(false);
            // When the other fighter is docked as well, nobody in the squad is left to follow and
            // the focus has to stay on the dead one.
            other.SetIsDocked(!isOtherOut);
            camera.focus = &followed;
            followed.Kill(nullptr, true);
            EXPECT_EQ(isOtherOut ? static_cast<Entity*>(&other) : &followed, camera.focus);
            f.capture.TakeAll();
        }
    }

    TEST(SmallEntityClasses, AbilitiesBuffsAndWeaponsWriteNoLineYetCountInTheChecksum)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Records().Register<Ability, AbilityDef>(EntityType::Ability);
        game.Records().Register<Buff, BuffDef>(EntityType::Buff);
        game.Records().Register<Weapon, WeaponDef>(EntityType::Weapon);
        game.Records().Add<AbilityDef>(EntityType::Ability, u"AbilityA");
        game.Records().Add<BuffDef>(EntityType::Buff, u"BuffA");
        game.Records().Add<WeaponDef>(EntityType::Weapon, u"Weapon");
        game.Start(1);
        TestWorld& world = game.World();
        // Checksum and log are taken after the start but before the three entities exist, so both
        // serve as the baseline that their creation is measured against.
        const uint32_t before = world.GetCheckSum();
        const std::string logBefore = world.CaptureSyncLog();
        Ability& ability = world.Create<Ability>(u"AbilityA");
        world.Create<Buff>(u"BuffA");
        world.Create<Weapon>(u"Weapon");
        EXPECT_EQ(logBefore, world.CaptureSyncLog());
        // The world's checksum must grow by exactly the three entities' own sums. The buff and the
        // weapon are found through the ids following the ability's, so the three have to be
        // created in this order with nothing created in between.
        EXPECT_EQ(before + ability.GetCheckSum() + world.Find(ability.GetEntityID() + 1)->GetICheckSumPtr()->GetCheckSum() +
                      world.Find(ability.GetEntityID() + 2)->GetICheckSumPtr()->GetCheckSum(),
                  world.GetCheckSum());
        ExpectSaveLoadSave(world);
        capture.TakeAll();
    }

    namespace
    {
        // A world for fleets and formations, with definitions written as text and loaded, and a
        // race whose icon list belongs to player 0. The world member has to stay above the star,
        // whose initializer creates it in that world.
        struct FleetGame
        {
            FleetGame()
            {
                definitions.Register<Fleet, FleetDef>(EntityType::Fleet);
                definitions.Register<Formation, FormationDef>(EntityType::Formation);
                definitions.Add("Fleet", "entityType \"Fleet\"\r\ndefaultCohesionRange \"Near\"\r\n");
                definitions.Add("Formation", "entityType \"Formation\"\r\n");
                definitions.Load();
                // Three icons are the length that the modulo test below divides by; changing the
                // count changes its expected index.
                for (const char16_t* name : {u"FleetIconA", u"FleetIconB", u"FleetIconC"})
                {
                    race.hudSkinData.fleetIcons.Add(BrushRef(name));
                }
                // The player gets a pointer to the member and not a copy, so race must stay in
                // place while the player's definition is being used.
                world.Player(0).playerDef = &race;
            }

            // Adds a frigate with orders, owned by player 0 and placed under the star. Sharing
            // owner and parent lets the ships of a test go into one fleet or formation.
            TestEntity& Ship()
            {
                TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Orders);
                ship.SetPlayerIndex(0, 0);
                ship.SetParent(&star);
                return ship;
            }

            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            IPlayerDef race;
        };
    }

    TEST(SmallEntityClasses, AFleetTakesTheRaceIconAtItsNumberModuloTheList)
    {
        FleetGame g;
        TestEntity& leader = g.Ship();
        EntityList ships;
        ships.PushBack(&leader);
        ships.PushBack(&g.Ship());
        // Starting from 3, the fleet ends up with icon number 4. The list has three entries, so 4
        // modulo 3 gives index 1. A number beyond the list is used on purpose, as a smaller one
        // would pass without the modulo.
        g.world.Player(0).SetNextFleetIconIndex(3);
        Fleet& fleet = g.world.Create<Fleet>(u"Fleet");
        fleet.SetShips(&leader, ships);
        ASSERT_EQ(4, fleet.GetIconIndex());
        EXPECT_EQ(1, fleet.GetFleetIconIndex());
        // The index given for children has to be the wrapped one, not the raw number 4.
        EXPECT_EQ(1, fleet.GetInfoIndexForChildren());
        ExpectSaveLoadSave(g.world);
        g.capture.TakeAll();
    }

    TEST(SmallEntityClasses, AFleetWithoutALeaderReportsAndDrawsNothing)
    {
        FleetGame g;
        Fleet& fleet = g.world.Create<Fleet>(u"Fleet");
        // Drops what creating the fleet reported, so that the single text expected at the end
        // stems from the three calls below.
        g.capture.TakeAll();
        // Without ships there is no leader to take a race from: the index falls back to -1, the
        // icon to null, and drawing has to return without one.
        EXPECT_EQ(-1, fleet.GetFleetIconIndex());
        EXPECT_EQ(nullptr, fleet.GetFleetIcon());
        fleet.DrawIcon(CameraID::Main, Point(), 1.0f);
        g.capture.Expect({u"leader != 0"});
    }

    TEST(SmallEntityClasses, AFormationSavesWhatItsGroupSaves)
    {
        FleetGame g;
        TestEntity& leader = g.Ship();
        EntityList ships;
        ships.PushBack(&leader);
        ships.PushBack(&g.Ship());
        Formation& formation = g.world.Create<Formation>(u"Formation");
        // The leader is passed on its own and is also in the list, as in the fleet test, so the
        // round trip has a filled group to write and read back.
        formation.SetShips(&leader, ships);
        ExpectSaveLoadSave(g.world);
        g.capture.TakeAll();
    }

    TEST(SmallEntityClasses, AListNodeWithAnEmptyListShowsNoIcon)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        definitions.Register<EmpireWindowNode, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);
        definitions.Add("EmpireWindowNode", "entityType \"EmpireWindowNode\"\r\nhyperspaceNodeIcon \"NodeIcon\"\r\n");
        definitions.Load();
        capture.TakeAll();
        TestWorld world(1);
        EmpireWindowNode& node = world.Create<EmpireWindowNode>(u"EmpireWindowNode");
        Brush* brush = nullptr;
        Color colour;
        // An empty list is refused with false and a null brush, and the failed condition is
        // reported instead of the first entry being read.
        EXPECT_FALSE(node.GetNodeIcon(1.0f, brush, colour));
        EXPECT_EQ(nullptr, brush);
        capture.Expect({u"GetIEmpireWindowNodePtr()->m_entities.Size() > 0"});

        // The hyperspace node's icon is its record's, whatever its list holds.
        node.m_IsHyperspaceNode = true;
        // The call succeeds although no brush named NodeIcon can be found; the failure shows only
        // in the reports. The 0.5 passed in comes back as the colour's alpha.
        EXPECT_TRUE(node.GetNodeIcon(0.5f, brush, colour));
        EXPECT_FLOAT_EQ(0.5f, colour.a);
        capture.Expect({u"pipCloudContainer.IsSetup()", u"Failed to find brush: NodeIcon\n"});
        ExpectSaveLoadSave(world);
        capture.TakeAll();
    }

    // A list node shows its first entity as the empire window does: the
    // owner's theme icon of the empire window's kind in the entity's
    // display colour; an entity without an owner shows none.
    TEST(SmallEntityClasses, AListNodeShowsItsFirstEntitysOwnerThemeInTheEntitysColour)
    {
        ReportCapture capture;
        WindowDataFolder data;
        data.AddTexture("Skin.dds");
        // A UTF-8 byte order mark followed by the TXT line; the three theme files written below
        // all start with it.
        const std::string header = "\xEF\xBB\xBFTXT\r\n";
        data.Folder().WriteBytes("Window/PlayerThemesDef.playerThemesDef",
                                 header + "defaultPlayerThemeGroupName \"GroupA\"\r\n"
                                          "specialPlayerThemeGroupName \"\"\r\nunownedThemeIndex 0\r\nunknownThemeIndex 0\r\n");
        data.Folder().WriteBytes("playerThemes.manifest", header + "fileCount 1\r\nfileName \"GroupA.playerThemes\"\r\n");
        std::string group = header + "themeCount 2\r\n";
        for (const char* type : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
        {
            group += std::string(type) + "\r\n\ttextureName \"Skin\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 8\r\n"
                                         "\theight 8\r\n\trowItemCount 1\r\n\thorizontalStride 0\r\n\tverticalStride 0\r\n";
        }
        data.Folder().WriteBytes("Window/GroupA.playerThemes", group);
        PlayerThemeSystem themes;
        // The test's own theme system replaces the game's before loading, and the former one is
        // kept to be restored at the very end.
        PlayerThemeSystem* previous = PlayerThemeSystem::SetGameSystem(&themes);
        themes.Load();
        {
            // The game lives in an inner block so that it is destroyed, with its players' theme
            // references, before the themes are unloaded and the previous system returns.
            TestPlayerGame game;
            game.Records().Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
            game.Records().Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA");
            game.Records().Register<EmpireWindowNode, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);
            game.Records().Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
            game.Start(2);
            // Player 1 gets a theme of the loaded group and then owns the mine, so the icon can be
            // traced from the entity through its owner to the theme.
            game.Player(1).GetThemeRef().Set(u"GroupA", 1);
            SpaceMine& mine = game.World().Create<SpaceMine>(u"MineA");
            mine.SetPlayerIndex(1, 0);
            EmpireWindowNode& node = game.World().Create<EmpireWindowNode>(u"EmpireWindowNode");
            node.m_entities.PushBack(&mine);
            capture.TakeAll();

            Brush* brush = nullptr;
            Color colour;
            ASSERT_TRUE(node.GetNodeIcon(0.5f, brush, colour));
            EXPECT_NE(nullptr, brush);
            // Compares pointers: the node must hand out the very brush that the owner's theme
            // reference returns, not an equal one.
            EXPECT_EQ(game.Player(1).GetThemeRef().GetTheme(3), brush);
            EXPECT_EQ(g_HUDColor.GetEntityDisplayColor(&mine, 0.5f), colour);
            EXPECT_EQ(brush, node.GetIcon());

            // Takes the owner away. The brush still holds the icon from the call above, so the
            // null check below also proves that a refused call clears it.
            mine.SetPlayerIndex(-1, 0);
            EXPECT_FALSE(node.GetNodeIcon(1.0f, brush, colour));
            EXPECT_EQ(nullptr, brush);
            capture.TakeAll();
        }
        themes.Unload();
        PlayerThemeSystem::SetGameSystem(previous);
    }

    namespace
    {
        struct MineGame
        {
            // Hull and shield points are set before the start, and two players are started so that
            // a mine can change owner.
            MineGame()
            {
                game.Records().Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
                SpaceMineDef& mine = game.Records().Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA");
                mine.maxHullPoints = 20.0f;
                mine.maxShieldPoints = 5.0f;
                game.Start(2);
            }

            SpaceMine& Make() { return game.World().Create<SpaceMine>(u"MineA"); }
            SpaceMineDef& Def() { return LoadedDef<SpaceMineDef>(u"MineA"); }

            ReportCapture capture;
            TestPlayerGame game;
        };
    }

    TEST(SmallEntityClasses, AMineSavesItsKeysAndWritesItsLabelledLine)
    {
        MineGame g;
        SpaceMine& mine = g.Make();
        mine.SetPlayerIndex(1, 0);
        mine.GetModifiableBasis().m_Position = GalaxyPosition(0, 0, 1, Vector3(1.0f, 2.0f, 3.0f));
        g.capture.TakeAll();
        TestWorld& world = g.game.World();
        const std::string text = WriteArchiveFile(world, u"world", ArchiveForm::Text, false);
        // The last but one entry carries its value along with the key, so it checks that the delay
        // is saved as zero and not merely that the key is there.
        for (const char* key : {"Basis", "CurrentAntiMatter", "OrbitVelocity", "IsScuttled", "ScuttleTimer",
                                "remainingActivationDelay 0.000000", "totalTimeElapsed"})
        {
            EXPECT_TRUE(HasKeyLine(text, key)) << key;
        }
        const std::string log = world.CaptureSyncLog();
        // Pins the order of the labels and the uneven spaces around the commas. The numbers may be
        // anything, negative included, except PL, which must be the owner index 1 set above.
        const std::regex line("(^|\n)Ba=-?\\d+ , AC=-?\\d+, BC=-?\\d+ , DA=-?\\d+ , Orb=-?\\d+ , Ord=-?\\d+ , PL=1 , "
                              "Scu=-?\\d+ , ShP=-?\\d+ , SPa=-?\\d+ , SpM=-?\\d+\n");
        EXPECT_TRUE(std::regex_search(log, line)) << log;
        ExpectSaveLoadSave(world);
        g.capture.TakeAll();
    }

    TEST(SmallEntityClasses, AMineDrawsOnceFromAnExplosionGroupWithAlternativesAndNeverFromAnEmptyOne)
    {
        for (int alternatives : {2, 0})
        {
            SCOPED_TRACE(alternatives);
            MineGame g;
            Explosions explosions(alternatives);
            explosions.Bind(g.Def().explosionName);
            // Works as in the fighter test: the copied stream is advanced once for 2 alternatives
            // and not at all for 0, and must then match the stream that the mine's creation used.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            if (alternatives > 0)
            {
                expected.RandomIndex(alternatives);
            }
            g.Make();
            EXPECT_EQ(expected.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
            g.capture.ExpectNone();
        }
    }

    // Neither a death shown without an explosion to play nor a death not
    // shown keeps the wreck waiting.
    TEST(SmallEntityClasses, AMineWhoseDeathHasNothingToPlayIsReleasedAtItsNextDeadStep)
    {
        struct Case
        {
            const char* name;
            int alternatives;
            bool playDeathEffects;
            bool startsExplosion;
        };
        // In the first case the explosion starts but its group is empty; in the second there are
        // two alternatives but the death is not shown, so nothing starts. Both must be released
        // after 0.01, far less than the 1.0 an alternative would play.
        const Case cases[] = {{"no alternatives", 0, true, true}, {"death not shown", 2, false, false}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            MineGame g;
            Explosions explosions(c.alternatives);
            explosions.Bind(g.Def().explosionName);
            SpaceMine& mine = g.Make();
            const int id = mine.GetEntityID();
            mine.Kill(nullptr, c.playDeathEffects);
            EXPECT_EQ(c.startsExplosion, mine.GetDeathExplosion().IsStarted());
            g.game.World().DamageStep(0.01f);
            g.game.World().ProcessReleases();
            EXPECT_EQ(nullptr, g.game.World().Find(id));
            g.capture.TakeAll();
        }
    }

    TEST(SmallEntityClasses, MinesOfOneDefinitionAndOwnerGroupInTheEmpireWindow)
    {
        MineGame g;
        SpaceMine& a = g.Make();
        SpaceMine& b = g.Make();
        SpaceMine& c = g.Make();
        // Only the owner of c changes while the definition stays the same, so the refusal to group
        // below is down to the owner alone.
        c.SetPlayerIndex(1, 0);
        EXPECT_TRUE(a.CanGroupWith(&b));
        EXPECT_FALSE(a.CanGroupWith(&c));
        EXPECT_TRUE(a.IsListed());
        EXPECT_EQ(1, a.GetEmpireWindowCategory());
        // No step or release runs after the kill, so the mine still exists when it is asked; it
        // has to drop out of the list as soon as it dies.
        a.Kill(nullptr, false);
        EXPECT_FALSE(a.IsListed());
        g.capture.TakeAll();
    }
}
