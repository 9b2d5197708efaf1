/*
 * Builds small in-memory games and checks how planet entities behave in them: which variant they
 * take, the mesh, icons, sounds and flair that follow from it, their ownership, saving and main
 * view items. PlanetGame sets up the types, mesh files and players; a test makes planets from it,
 * alters their definition, a player's knowledge or the world, and compares both the planet's
 * answers and the reports in the capture. A planet has no mesh until ResetMesh or MakeRuined is
 * called, so tests of radius, flair or visibility call one of them first. The mesh system,
 * settings, painter, overlay definition and type name table are process-wide, so tests clean up
 * after themselves or compare against a count taken beforehand.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Core/Settings.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Window/HUDColor.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/PlanetTypeNameTable.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/SavedEntityState.h"
#include "Support/TempFolder.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/SoundDataFolder.h"
#include "Support/TestMainView.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // Mesh files the data file search finds by name, each with its
        // bounding radius and mesh points; the global mesh system lets them
        // go at the end.
        class MeshFiles
        {
        public:
            // The place of a name in points becomes its mesh point index, which the flair test
            // compares, so reordering a list changes expected values there.
            struct File
            {
                const char* name;
                float radius;
                std::vector<const char16_t*> points;
            };

            // Each mesh is written as "<name>.mesh" into a folder added to the data file search,
            // so a variant's meshName reaches it without a path or extension.
            MeshFiles(std::initializer_list<File> meshes)
            {
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str());
                for (const auto& [name, radius, points] : meshes)
                {
                    MeshData data;
                    data.SetBoundingRadius(radius);
                    data.GetPoints().SetSize(int(points.size()));
                    for (size_t i = 0; i < points.size(); ++i)
                    {
                        // SetSize has already made room for every point, so this only fills the
                        // slots in order.
                        data.GetPoints()[int(i)].m_Name = points[i];
                        data.GetPoints()[int(i)].m_Orientation = Matrix33();
                    }
                    const std::u16string path = m_Folder.Path(std::string(name) + ".mesh");
                    EXPECT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
                }
            }
            // The body of a destructor runs before the members go, so the meshes are released
            // while their folder still exists.
            ~MeshFiles() { g_MeshSystem.Shutdown(); }

        private:
            TempFolder m_Folder;
        };

        // Every brush name is the prefix plus a fixed ending: prefix "A" gives "AHud",
        // "ASmallHud", "AUndetected" and so on. Since no such brush is loaded, these names come
        // back in reports and show which icon was chosen. The reference returned points into the
        // definition's own list, so a caller can set further fields on the variant.
        IPlanetDefinition::MeshInfo& AddVariant(PlanetDef& def, const char16_t* meshName, float nullMeshRadius,
                                                const char16_t* iconPrefix)
        {
            IPlanetDefinition::MeshInfo& info = def.planetDef.meshInfos.AddEmpty();
            info.meshName = meshName;
            info.nullMeshRadius = nullMeshRadius;
            const std::u16string prefix(iconPrefix);
            info.hudIcon = BrushRef((prefix + u"Hud").c_str());
            info.smallHudIcon = BrushRef((prefix + u"SmallHud").c_str());
            info.infoCardIcon = BrushRef((prefix + u"InfoCard").c_str());
            info.picture = BrushRef((prefix + u"Picture").c_str());
            info.mainViewIcon = BrushRef((prefix + u"MainView").c_str());
            info.undetectedMainViewIcon = BrushRef((prefix + u"Undetected").c_str());
            return info;
        }

        // Two players of one race; planet types: "PlanetA" with a mesh,
        // "PlanetVoid" without one (a null-mesh body), "PlanetMany" with three, "PlanetPair" with two
        // meshes whose flair points sit at other indices.
        struct PlanetGame
        {
            // All the definitions are filled in before game.Start, and both players share the one
            // race whose skin holds the "Unknown" brushes.
            PlanetGame()
            {
                auto& race = game.Race().playerDef.hudSkinData.skinBrushes;
                race[size_t(HUDSkinBrushID::UnknownPlanetHUDIcon)] = BrushRef(u"UnknownHud");
                race[size_t(HUDSkinBrushID::UnknownPlanetHUDSmallIcon)] = BrushRef(u"UnknownSmallHud");
                race[size_t(HUDSkinBrushID::UnknownPlanetInfoCardIcon)] = BrushRef(u"UnknownInfoCard");
                race[size_t(HUDSkinBrushID::UnknownPlanetPicture)] = BrushRef(u"UnknownPicture");
                race[size_t(HUDSkinBrushID::UnknownPlanetMainViewIcon)] = BrushRef(u"UnknownMainView");
                game.Records().Register<Planet, PlanetDef>(EntityType::Planet);
                PlanetDef& planet = Add(u"PlanetA");
                AddVariant(planet, u"PlanetMeshA", 0.0f, u"A");
                // Differs from the 1.4 used behind a front end screen, so the zoom test can tell
                // which of the two factors was applied.
                planet.planetDef.minZoomDistanceMult = 2.0f;
                PlanetDef& empty = Add(u"PlanetVoid");
                // No mesh name, so the radius of 7 stands in for a mesh's bounding radius and the
                // particle effect for its drawing.
                AddVariant(empty, u"", 7.0f, u"Void").nullMeshParticleEffect = ParticleSimulationDefinitionRef(u"Glow");
                // Lets the ambience test hear this planet without an owner, while "PlanetA" stays
                // silent in the same state.
                empty.planetDef.isColonizable = false;
                PlanetDef& many = Add(u"PlanetMany");
                for (const char16_t* prefix : {u"M0", u"M1", u"M2"})
                {
                    // The three variants differ only in their brush names; without a mesh name
                    // they need the radius above zero to count as drawable.
                    AddVariant(many, u"", 2.0f, prefix);
                }
                PlanetDef& pair = Add(u"PlanetPair");
                AddVariant(pair, u"PlanetMeshA", 0.0f, u"A");
                AddVariant(pair, u"PlanetMeshB", 0.0f, u"B");
                game.Start(2);
            }

            // A record with only the variants the test gives it.
            PlanetDef& Add(const char16_t* name)
            {
                // The list is emptied because a variant already in the record would shift the
                // indices that the tests count from 0.
                PlanetDef& def = game.Records().Add<PlanetDef>(EntityType::Planet, name);
                def.planetDef.meshInfos.Clear();
                return def;
            }

            // The planet, with knowledge of it for both players.
            Planet& Make(const char16_t* name)
            {
                // Init gives the planet an entry for players 0 and 1, which the tests then fetch
                // with GetPlayerOrbitBodyInfo. It needs the players that game.Start(2) made.
                Planet& planet = game.World().Create<Planet>(name);
                EntityList players;
                players.PushBack(game.World().GetPlayer(0));
                players.PushBack(game.World().GetPlayer(1));
                planet.GetAllPlayerOrbitBodyInfo()->Init(players);
                return planet;
            }

            // Members are destroyed in reverse order: the game with its planets first, then the
            // capture, and the mesh files last, so no planet outlives the mesh it is bound to. The
            // flair points sit at index 0, 2 and 1 of the three meshes, and the last mesh, of
            // radius 5, is the one a ruined planet takes.
            MeshFiles meshes{{"PlanetMeshA", 3.0f, {u"Flair-Glow"}},
                             {"PlanetMeshB", 3.0f, {u"Spare", u"Spare", u"Flair-Spark"}},
                             {"RuinedPlanetAfterNuke", 5.0f, {u"Spare", u"Flair-Smoke"}}};
            ReportCapture capture;
            TestPlayerGame game;
        };

        // Gives the whole text of the report, line end included, because the capture is compared
        // with complete texts.
        std::u16string MissingBrush(const std::u16string& name) { return u"Failed to find brush: " + name + u"\n"; }
    }

    // A type with one variant can only give index 0, while one with three must give each index at
    // some point. With even draws, the chance that 40 planets miss one of three variants is about
    // 3 * (2/3)^40, or below one in a million.
    TEST(PlanetEntity, AVariantIsDrawnAtCreation)
    {
        PlanetGame g;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(0, g.Make(u"PlanetA").GetMeshNameIndex());
        }
        bool seen[3] = {};
        for (int i = 0; i < 40; ++i)
        {
            const int index = g.Make(u"PlanetMany").GetMeshNameIndex();
            // These have to be fatal checks, since index is used to write into the three-element
            // array right after.
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 3);
            seen[index] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    }

    // The definition is made by hand, without PlanetGame, and its list of variants stays empty.
    // The factory then answers with null and a report instead of a planet that has no variant to
    // index.
    TEST(PlanetEntity, ATypeWithoutAVariantMakesNoPlanet)
    {
        ReportCapture capture;
        PlanetDef def;
        def.type = EntityType::Planet;
        EXPECT_EQ(nullptr, EntityClassFactory::Create(def));
        capture.Expect({u"A planet type has no mesh info"});
    }

    TEST(PlanetEntity, TheMeshIsBoundOnRequestAndTheRuinedFormReplacesItForGood)
    {
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetA");
        // Creation picks the variant but binds nothing, so the mesh is null and the render radius
        // 0 until ResetMesh.
        EXPECT_EQ(nullptr, planet.GetMesh());
        EXPECT_FLOAT_EQ(0.0f, planet.GetRenderRadius());

        planet.ResetMesh();
        ASSERT_NE(nullptr, planet.GetMesh());
        EXPECT_FLOAT_EQ(3.0f, planet.GetRenderRadius());
        // The planet's radius is 1.5 times its render radius: 3 * 1.5 = 4.5.
        EXPECT_FLOAT_EQ(4.5f, planet.GetRadius());
        EXPECT_EQ(3, planet.GetMeshCategory());

        // MakeRuined binds the ruin's mesh itself; the radius goes from 3 to 5 with no ResetMesh
        // in between.
        planet.MakeRuined(0);
        EXPECT_TRUE(planet.IsRuined());
        EXPECT_FLOAT_EQ(5.0f, planet.GetRenderRadius());
        // Asked again, the ruined planet keeps its ruin.
        planet.ResetMesh();
        // Had ResetMesh gone back to the variant, this would be 3 again.
        EXPECT_FLOAT_EQ(5.0f, planet.GetRenderRadius());
        g.capture.ExpectNone();
    }

    TEST(PlanetEntity, ANullMeshPlanetTakesItsRadiusFromTheVariantAndPlaysItsEffect)
    {
        // The planet goes first at the end, while its effect's system lives.
        ParticleSimulationDefinition glow;
        // Declared before the game because locals are destroyed in reverse order, which keeps the
        // effect's system alive until the planet is gone.
        TestEffectSimulations simulations;
        simulations.Add(glow, u"Glow");
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetVoid");
        planet.ResetMesh();
        EXPECT_EQ(nullptr, planet.GetMesh());
        EXPECT_FLOAT_EQ(7.0f, planet.GetRenderRadius());
        // The same factor of 1.5 applies without a mesh: 7 * 1.5 = 10.5.
        EXPECT_FLOAT_EQ(10.5f, planet.GetRadius());
        EXPECT_FALSE(planet.IsNullMeshEffectPlaying());

        // ResetMesh leaves the effect alone; it is the first draw without a mesh that starts it.
        planet.RenderWithoutMesh(CameraID::Main);
        EXPECT_TRUE(planet.IsNullMeshEffectPlaying());
        g.capture.ExpectNone();

        // A variant with neither mesh nor radius cannot be drawn.
        static_cast<PlanetDef&>(*planet.GetDef()).planetDef.meshInfos[0].nullMeshRadius = 0.0f;
        // ResetMesh reads the variant from the definition again, so the changed radius takes
        // effect on a planet that already exists. The report is the text of the condition that
        // failed.
        planet.ResetMesh();
        g.capture.Expect({u"IPlanet::GetDefinition().meshInfo.At(m_MeshNameIndex).nullMeshRadius > 0.f"});
    }

    // Each icon is asked for twice, before and after exploration by the local player. Unexplored
    // planets take the brush from the race's skin, explored ones from their own variant, and the
    // name in the missing brush report tells the two apart.
    TEST(PlanetEntity, IconsAndPictureFollowTheLocalPlayersExploration)
    {
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetA");
        g.game.World().localPlayerIndex = 0;
        PlayerOrbitBodyInfo* knowledge = planet.GetPlayerOrbitBodyInfo(0);
        ASSERT_NE(nullptr, knowledge);
        struct Case
        {
            // A plain function pointer is enough because the lambdas below capture nothing.
            Brush* (*ask)(const Planet&);
            const char16_t* unexplored;
            const char16_t* explored;
        };
        const Case cases[] = {
            {[](const Planet& p) { return p.GetHUDIcon(); }, u"UnknownHud", u"AHud"},
            {[](const Planet& p) { return p.GetSmallHUDIcon(); }, u"UnknownSmallHud", u"ASmallHud"},
            {[](const Planet& p) { return p.GetInfoCardIcon(); }, u"UnknownInfoCard", u"AInfoCard"},
            {[](const Planet& p) { return p.GetPicture(); }, u"UnknownPicture", u"APicture"},
            // Known but not seen now: the variant's undetected icon.
            {[](const Planet& p) { return p.GetMainViewIconBrush(); }, u"UnknownMainView", u"AUndetected"},
        };
        // No brush set is loaded: the look-up's report names the brush chosen.
        for (const Case& c : cases)
        {
            knowledge->SetExplored(false);
            EXPECT_EQ(nullptr, c.ask(planet));
            g.capture.Expect({MissingBrush(c.unexplored)});
            knowledge->SetExplored(true);
            // The result is ignored here; the report checked next already names the brush that was
            // looked up.
            c.ask(planet);
            g.capture.Expect({MissingBrush(c.explored)});
        }
        // Without a local normal player there is no race to ask.
        knowledge->SetExplored(false);
        // The game has players 0 and 1 only, so index 10 finds nobody. The planet is set to
        // unexplored first because just the unknown icons come from the race; the failed index
        // check is reported and the answer is null.
        g.game.World().localPlayerIndex = 10;
        EXPECT_EQ(nullptr, planet.GetHUDIcon());
        g.capture.Expect({u"i < size"});
    }

    TEST(PlanetEntity, TheMinimumZoomUsesTheTypesFactorOr1Point4BehindAFrontEndScreen)
    {
        PlanetGame g;
        TestMainView view;
        Planet& planet = g.Make(u"PlanetA");
        planet.ResetMesh();
        // The planet's radius, not the mesh's, is multiplied: 3 * 1.5 = 4.5, then 4.5 * 2 = 9.
        // Behind a front end screen the type's factor drops out and the result is 4.5 * 1.4 = 6.3.
        EXPECT_FLOAT_EQ(4.5f * 2.0f, planet.GetMinZoomDistance());
        view.isFrontEndActive = true;
        EXPECT_FLOAT_EQ(4.5f * 1.4f, planet.GetMinZoomDistance());
    }

    // GetMovingSound doubles as the test of audibility: it gives null when the ambience must not
    // be heard. The local player has to detect the planet now, and the type must be one that
    // cannot be colonized, or else settled; an owner alone is not enough.
    TEST(PlanetEntity, TheAmbienceIsHeardOnlyWhereSeenAndUninhabitableOrSettled)
    {
        PlanetGame g;
        TestWorld& world = g.game.World();
        world.localPlayerIndex = 0;
        Planet& wild = g.Make(u"PlanetVoid");
        Planet& habitable = g.Make(u"PlanetA");
        struct Case
        {
            Planet* planet;
            bool detected;
            int owner;
            bool heard;
        };
        // The order matters: the second case relies on the first having marked the same planet as
        // detected in frame 5.
        const Case cases[] = {
            {&wild, true, -1, true},
            {&wild, false, -1, false},
            {&habitable, true, -1, false},
            // Owned but without its elevator pips yet.
            {&habitable, true, 1, false},
        };
        for (const Case& c : cases)
        {
            // MarkDetected goes with the current sensor frame. In the undetected case the frame
            // moves on to 6, so a mark left from frame 5 no longer counts as seeing the planet.
            world.sensorFrame = 5;
            PlayerOrbitBodyInfo* info = c.planet->GetPlayerOrbitBodyInfo(0);
            ASSERT_NE(nullptr, info);
            if (c.detected)
            {
                info->MarkDetected();
            }
            else
            {
                world.sensorFrame = 6;
            }
            c.planet->SetPlayerIndex(c.owner, 0);
            EXPECT_EQ(c.heard, c.planet->GetMovingSound() != nullptr)
                << (c.planet == &wild) << c.detected << c.owner;
        }
        g.capture.TakeAll();
    }

    // What a game's start does for the pip clouds: every planet's type name
    // (its variant's) is in the process-wide table once, each planet holds
    // its name's index, and the table keeps its own copy of the text.
    TEST(PlanetEntity, AGameStartEntersEachTypeNameOnceAndEachPlanetKeepsItsIndex)
    {
        PlanetGame g;
        // Returns a reference to the list inside the registered definition, so a name written
        // through it applies to every planet of that type, including ones already made.
        const auto variants = [](const char16_t* type) -> auto& {
            const int index = g_EntitySystem->FindManifestIndex(type);
            return static_cast<PlanetDef*>(g_EntitySystem->GetManifest(index).def)->planetDef.meshInfos;
        };
        // "PlanetA" and the first variant of "PlanetMany" share one name on purpose, to show that
        // two types still lead to a single entry.
        variants(u"PlanetA")[0].typeNameStringID = u"IDS_TYPENAMETEST_ROCK";
        const char16_t* many[] = {u"IDS_TYPENAMETEST_ROCK", u"IDS_TYPENAMETEST_ICE", u"IDS_TYPENAMETEST_GAS"};
        for (int i = 0; i < 3; ++i)
        {
            variants(u"PlanetMany")[i].typeNameStringID = many[i];
        }
        std::vector<Planet*> planets{&g.Make(u"PlanetA"), &g.Make(u"PlanetA")};
        for (int i = 0; i < 12; ++i)
        {
            planets.push_back(&g.Make(u"PlanetMany"));
        }
        // Collects the names that the start should add. The twelve "PlanetMany" planets need not
        // cover all three variants, and the table may already hold some names, so the expected
        // growth is counted from the planets made rather than fixed at three.
        std::set<std::u16string> newNames;
        for (const Planet* planet : planets)
        {
            EXPECT_EQ(-1, planet->GetTypeNameIndex()) << "no index before a start";
            if (PlanetTypeNameTable::Find(planet->GetTypeNameStringID()) == -1)
            {
                newNames.insert(planet->GetTypeNameStringID());
            }
        }
        const int countBefore = PlanetTypeNameTable::GetCount();

        PlanetTypeNameTable::EnterPlanets(g.game.World());
        EXPECT_EQ(countBefore + int(newNames.size()), PlanetTypeNameTable::GetCount()) << "one entry per name";
        for (const Planet* planet : planets)
        {
            const int index = planet->GetTypeNameIndex();
            EXPECT_EQ(std::u16string(planet->GetTypeNameStringID()), PlanetTypeNameTable::Get(index));
            EXPECT_EQ(index, PlanetTypeNameTable::Find(planet->GetTypeNameStringID()));
        }
        EXPECT_EQ(planets[0]->GetTypeNameIndex(), planets[1]->GetTypeNameIndex());

        // A second start (a loaded game's) adds nothing and moves no index,
        // and an index still names its text once the definition's is gone.
        const int rock = planets[0]->GetTypeNameIndex();
        PlanetTypeNameTable::EnterPlanets(g.game.World());
        EXPECT_EQ(countBefore + int(newNames.size()), PlanetTypeNameTable::GetCount());
        EXPECT_EQ(rock, planets[0]->GetTypeNameIndex());
        // Changing the definition's text leaves the entry as it was, which shows that the table
        // does not refer back to the definition.
        variants(u"PlanetA")[0].typeNameStringID = u"IDS_TYPENAMETEST_RENAMED";
        EXPECT_EQ(std::u16string(u"IDS_TYPENAMETEST_ROCK"), PlanetTypeNameTable::Get(rock));
        // Valid indices run from 0 to GetCount() - 1; -1 and GetCount() itself lie just outside
        // and give an empty text.
        EXPECT_EQ(std::u16string(), PlanetTypeNameTable::Get(-1));
        EXPECT_EQ(std::u16string(), PlanetTypeNameTable::Get(PlanetTypeNameTable::GetCount()));
        g.capture.TakeAll();
    }

    TEST(PlanetEntity, AnOwnerChangeReachesThePlanetAndOthersSeeTheOwnerTheyKnow)
    {
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetA");
        // -1 is the time reported while the owner has never been changed.
        EXPECT_FLOAT_EQ(-1.0f, planet.GetLastTimePlayerOwnerChanged());
        planet.SetPlayerIndex(1, 0);
        EXPECT_NE(-1.0f, planet.GetLastTimePlayerOwnerChanged());

        // The knowledge is set by hand so that the two players disagree: player 0 believes the
        // planet has no owner, player 1 knows its own. Each gets the answer from their own entry,
        // and an observer of -1 gets -1.
        planet.GetPlayerOrbitBodyInfo(0)->SetLastDetectedPlayerOwnerIndex(-1);
        planet.GetPlayerOrbitBodyInfo(1)->SetLastDetectedPlayerOwnerIndex(1);
        EXPECT_EQ(-1, planet.GetPlayerIndexSeenBy(0));
        EXPECT_EQ(1, planet.GetPlayerIndexSeenBy(1));
        EXPECT_EQ(-1, planet.GetPlayerIndexSeenBy(-1));
        g.capture.TakeAll();
    }

    TEST(PlanetEntity, SaveLoadSaveKeepsTheVariantNameAndOwnerAndWritesItsLine)
    {
        PlanetGame g;
        TestWorld& world = g.game.World();
        Planet& planet = g.Make(u"PlanetMany");
        planet.SetName(u"PlanetNameA");
        planet.SetPlayerIndex(1, 0);
        g.capture.TakeAll();

        // The text form is used so that the key and its value can be searched for as plain
        // characters.
        const std::string text = WriteArchiveFile(world, u"world", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("MeshNameIndex " + std::to_string(planet.GetMeshNameIndex())));
        EXPECT_NE(std::string::npos, text.find("PlanetNameA"));
        const std::string log = world.CaptureSyncLog();
        // Group 1 is only the start of the line, so group 2 is the number after "C-", which is
        // compared with the planet's checksum below. The entity ID in the pattern picks out this
        // planet's line from the rest of the log.
        const std::regex line("(^|\n)Planet ID-" + std::to_string(planet.GetEntityID()) +
                              ", C-(-?\\d+), B-(-?\\d+), AC-(-?\\d+), BC-(-?\\d+), Ch-0, Na-(-?\\d+), Ob=(-?\\d+), "
                              "Pa-(-?\\d+), Pl=(-?\\d+), Po=1, Sp=(-?\\d+), Sb=(-?\\d+)\n");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(log, match, line)) << log;
        // The checksum is cast to int because the log writes it signed, as the optional minus in
        // the pattern allows.
        EXPECT_EQ(std::to_string(int(planet.GetCheckSum())), match[2].str());
        ExpectSaveLoadSave(world);
        g.capture.TakeAll();
    }

    TEST(PlanetEntity, ALoadedVariantIndexOutsideTheTypesListIsReportedAndReadAs0)
    {
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetMany");
        SavedEntityState saved(planet);
        g.capture.TakeAll();
        std::string text = WriteArchiveFile(saved, u"planet", ArchiveForm::Text, false);
        // The variant was drawn at random, so the text to replace is built from the index this
        // planet actually got.
        const std::string key = "MeshNameIndex " + std::to_string(planet.GetMeshNameIndex());
        const size_t at = text.find(key);
        ASSERT_NE(std::string::npos, at);
        // "PlanetMany" has variants 0 to 2, so 7 lies outside its list; any later use of it as an
        // index would miss the variants.
        text.replace(at, key.size(), "MeshNameIndex 7");

        ReadArchiveFile(text, saved, u"planet", false);
        EXPECT_EQ(0, planet.GetMeshNameIndex());
        const auto texts = g.capture.TakeTexts();
        // Looks for the one report among all that were captured, so others made during the load do
        // not matter.
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), u"MeshNameIndex out of range"));
    }

    // A planet type's variants have meshes of their own: the flair found on
    // one mesh is not looked for at the same point of another, and the
    // ruin's mesh has its own tables again.
    TEST(PlanetEntity, EachMeshKeepsItsOwnFlairTablesAndTheRuinLetsTheVariantsGo)
    {
        PlanetGame g;
        // Planets are made until both variants have turned up, 40 at most. If a variant is drawn
        // again, the later planet takes the slot; none of them has a mesh yet, so no flair table
        // is in use before the checks begin.
        Planet* byVariant[2] = {};
        for (int i = 0; i < 40 && (byVariant[0] == nullptr || byVariant[1] == nullptr); ++i)
        {
            Planet& planet = g.Make(u"PlanetPair");
            byVariant[planet.GetMeshNameIndex()] = &planet;
        }
        ASSERT_TRUE(byVariant[0] != nullptr && byVariant[1] != nullptr);
        // Both planets come from the one "PlanetPair" definition, so its caches can be read
        // through either of them.
        PlanetDef& def = static_cast<PlanetDef&>(*byVariant[0]->GetDef());
        struct Case
        {
            int variant;
            int flairPoint;
        };
        // "Flair-Glow" is point 0 of the first mesh and "Flair-Spark" point 2 of the second. A
        // table shared between the variants would carry the index of one mesh over to the other.
        for (const Case& c : {Case{0, 0}, Case{1, 2}})
        {
            Planet& planet = *byVariant[c.variant];
            EXPECT_EQ(0, planet.GetFlair().GetCount());
            planet.ResetMesh();
            EXPECT_EQ(1, planet.GetFlair().GetCount()) << c.variant;
            const auto& flair = def.meshCaches.Get(c.variant).flair;
            EXPECT_EQ(1, flair.setupReferenceCount) << c.variant;
            ASSERT_EQ(1, flair.effectDefs.Size()) << c.variant;
            EXPECT_EQ(c.flairPoint, flair.effectDefs[0].meshPointIndex) << c.variant;
        }

        // The planet gives up its hold on cache 1 and takes one on the ruin's cache. As it was the
        // only user, the count falls from 1 to 0 and the table is emptied; the ruin's table finds
        // "Flair-Smoke" at point 1.
        byVariant[1]->MakeRuined(0);
        EXPECT_EQ(0, def.meshCaches.Get(1).flair.setupReferenceCount);
        EXPECT_EQ(0, def.meshCaches.Get(1).flair.effectDefs.Size());
        const auto& ruin = def.meshCaches.Get(PlanetDef::RUINED_MESH_CACHE).flair;
        EXPECT_EQ(1, ruin.setupReferenceCount);
        ASSERT_EQ(1, ruin.effectDefs.Size());
        EXPECT_EQ(1, ruin.effectDefs[0].meshPointIndex);
        EXPECT_EQ(1, byVariant[1]->GetFlair().GetCount());
        // The other variant's planet is untouched by the ruin.
        EXPECT_EQ(1, def.meshCaches.Get(0).flair.setupReferenceCount);
        g.capture.ExpectNone();
    }

    TEST(PlanetEntity, VisibilityDistancesAndTheScuttleTimeComeFromTheGameplayConstants)
    {
        PlanetGame g;
        TestWorld& world = g.game.World();
        world.localPlayerIndex = 0;
        TestConstants& constants = world.constants;
        constants.planetRadiusMultiplier = 10.0f;
        constants.asteroidRadiusMultiplier = 20.0f;
        constants.childrenPlanetRadiusMultiplier = 2.0f;
        constants.childrenAsteroidRadiusMultiplier = 3.0f;
        constants.planetScuttleTime = 45.0f;
        Planet& planet = g.Make(u"PlanetA");
        planet.ResetMesh();
        planet.GetPlayerOrbitBodyInfo(0)->SetExplored(true);
        PlanetDef& def = static_cast<PlanetDef&>(*planet.GetDef());
        TestCamera camera;
        // The base has to be named, since IMainViewIcon brings a GetVisibility of its own. The
        // reference leads to the planet's own sample, so the values written below are what
        // IsMeshVisible reads.
        RenderVisibility& sample = planet.IRender::GetVisibility(CameraID::Main);
        struct Case
        {
            bool isAsteroid;
            float cameraDistance;
            float visibilityDistance;
            float childIconDistance;
            bool isMeshVisible;
        };
        // The mesh radius is 3; a mesh turns visible 10 inside the distance.
        const Case cases[] = {
            {false, 10.0f, 30.0f, 6.0f, true},
            {false, 100.0f, 30.0f, 6.0f, false},
            {true, 40.0f, 60.0f, 9.0f, true},
            {true, 100.0f, 60.0f, 9.0f, false},
        };
        for (const Case& c : cases)
        {
            def.planetDef.isAsteroid = c.isAsteroid;
            EXPECT_FLOAT_EQ(c.visibilityDistance, planet.GetVisibilityDistance()) << c.isAsteroid;
            EXPECT_FLOAT_EQ(c.childIconDistance, planet.GetChildIconDistance()) << c.isAsteroid;
            // A sample counts only in the frame it was taken, so its frame is set to the camera's
            // along with the distance.
            sample.m_DistanceFrame = camera.frame;
            sample.m_DistanceToCamera = c.cameraDistance;
            EXPECT_EQ(c.isMeshVisible, planet.IsMeshVisible(CameraID::Main)) << c.isAsteroid << c.cameraDistance;
        }
        // Near enough, but never explored: no mesh.
        planet.GetPlayerOrbitBodyInfo(0)->SetExplored(false);
        sample.m_DistanceToCamera = 1.0f;
        EXPECT_FALSE(planet.IsMeshVisible(CameraID::Main));
        // Not sampled this frame: no mesh either.
        planet.GetPlayerOrbitBodyInfo(0)->SetExplored(true);
        // The distance is still 1, but the sample now belongs to the frame before and is not used.
        ++camera.frame;
        EXPECT_FALSE(planet.IsMeshVisible(CameraID::Main));
        EXPECT_FLOAT_EQ(45.0f, planet.GetBaseScuttleTime());
        g.capture.ExpectNone();
    }

    TEST(PlanetEntity, TheTypesAmbienceSoundIsLookedUpOnceAndAMissingOneLeavesThePlanetSilent)
    {
        SoundDataFolder data;
        data.AddFixture("SoundEffects.sounddata");
        PlanetGame g;
        SoundDataPool& pool = g_SoundSystem.GetSoundDataPool();
        pool.LoadEffects();
        TestWorld& world = g.game.World();
        world.localPlayerIndex = 0;
        world.sensorFrame = 5;
        // This planet is made just to reach the type's definition, which the cases then change.
        PlanetDef& def = static_cast<PlanetDef&>(*g.Make(u"PlanetVoid").GetDef());
        struct Case
        {
            const char16_t* name;
            SoundData* expected;
        };
        // The expected data is looked up once the effects are loaded. The check after the table
        // makes sure "LASER" was found, as otherwise its case would compare null with null.
        const Case cases[] = {
            {u"LASER", pool.Find(u"LASER", false)},
            {u"NO_SUCH_SOUND", nullptr},
            {u"", nullptr},
        };
        ASSERT_NE(nullptr, cases[0].expected);
        for (const Case& c : cases)
        {
            // Set before the planet is made, and a new planet is made for each case, so no look-up
            // from an earlier name is carried over.
            def.planetDef.ambienceSoundID = SoundID(c.name);
            Planet& planet = g.Make(u"PlanetVoid");
            planet.GetPlayerOrbitBodyInfo(0)->MarkDetected();
            Sound3D* ambience = planet.GetMovingSound();
            // A planet without sound data still has its Sound3D when it may be heard; what is null
            // is the data inside it.
            ASSERT_NE(nullptr, ambience);
            EXPECT_EQ(c.expected, ambience->GetSoundData()) << Narrow(c.name);
        }
        pool.ReleaseAll();
        g.capture.TakeAll();
    }

    // The icon list of a planet: the owner's mark above the icon unless the
    // icons are hidden or the name takes its place, the icon, then the
    // HUD's overlays; the second layer is the overlay brush alone.
    TEST(PlanetEntity, TheMainViewItemsPutTheOwnersMarkAboveTheIconUnlessTheNameTakesItsPlace)
    {
        PlanetGame g;
        TestMainView view;
        MainViewOverlaySystemDef overlays;
        // Moves the owner's mark up by 12: the icon spans 200 to 220 from top to bottom, so the
        // mark spans 188 to 208.
        overlays.planetPlayerThemeOffsetFromCenter = 12;
        // Installs a pointer to a local object, which is why it is replaced with null before the
        // test ends.
        MainViewOverlaySystemDef::Install(&overlays);
        Brush mark;
        Brush overlay;
        view.ownerIcon = &mark;
        view.iconOverlayBrush = &overlay;
        Planet& planet = g.Make(u"PlanetA");
        planet.SetPlayerIndex(1, 0);
        const Rectangle icon(100, 200, 120, 220);
        planet.IMainViewIcon::GetVisibility(CameraID::Main).iconRectangle = icon;
        const std::string id = std::to_string(planet.GetEntityID());
        struct Case
        {
            bool showIcons;
            bool holdNames;
            bool hasMark;
        };
        // Only the first case draws the mark: hidden icons drop it in the second, and the held key
        // for all names drops it in the third.
        const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.showIcons << c.holdNames);
            g_Settings.SetBool(Settings::Index::ShowMainViewIcons, c.showIcons);
            view.heldInputs.clear();
            if (c.holdNames)
            {
                view.heldInputs.insert(int(MainViewInterface::HeldInput::ShowAllNames));
            }
            view.calls.clear();
            // Empties the painter between cases, so the indices in the list refer to brushes added
            // for this case alone.
            g_WindowPainter.Flush();
            LayeredItem list;
            planet.AddLayeredItems(list, CameraID::Main, 0, 0.5f);
            EXPECT_EQ(14, list.key);
            ASSERT_EQ(c.hasMark ? 3 : 2, list.subItems.Size());
            if (c.hasMark)
            {
                const BrushInfo* drawn = g_WindowPainter.GetBrushInfo(list.subItems[0].index);
                ASSERT_NE(nullptr, drawn);
                EXPECT_EQ(&mark, drawn->brush);
                EXPECT_EQ(Rectangle(100, 188, 120, 208), drawn->area);
            }
            // The icon follows the mark when there is one and comes first otherwise, hence the
            // index of 1 or 0.
            const BrushInfo* own = g_WindowPainter.GetBrushInfo(list.subItems[c.hasMark ? 1 : 0].index);
            ASSERT_NE(nullptr, own);
            EXPECT_EQ(icon, own->area);
            EXPECT_FLOAT_EQ(0.5f * Color::GetNamedColor(135).a, own->colour.a);
            // The overlays are asked for exactly once in every case, with the setting passed
            // along. Holding the names key removes the mark but still passes 1.
            EXPECT_EQ(std::vector<std::string>{"overlays " + id + (c.showIcons ? " 1" : " 0")}, view.calls);
        }
        // Settings are process-wide, so the icons are switched back on for the rest of this test
        // and for the tests after it.
        g_Settings.SetBool(Settings::Index::ShowMainViewIcons, true);

        g_WindowPainter.Flush();
        LayeredItem second;
        planet.AddLayeredItems(second, CameraID::Main, 1, 0.5f);
        EXPECT_EQ(18, second.key);
        ASSERT_EQ(1, second.subItems.Size());
        const BrushInfo* drawn = g_WindowPainter.GetBrushInfo(second.subItems[0].index);
        ASSERT_NE(nullptr, drawn);
        EXPECT_EQ(&overlay, drawn->brush);
        EXPECT_FLOAT_EQ(g_HUDColor.GetEntityDisplayColor(&planet, 0.5f).a, drawn->colour.a);

        LayeredItem other;
        // Only layers 0 and 1 exist for a planet. Layer 2 adds no items and leaves the report
        // "false" that is looked for at the end.
        planet.AddLayeredItems(other, CameraID::Main, 2, 1.0f);
        EXPECT_EQ(0, other.subItems.Size());
        MainViewOverlaySystemDef::Install(nullptr);
        // The unloaded icon brushes report their names; the kind is refused.
        const auto texts = g.capture.TakeTexts();
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), u"false"));
    }
}
