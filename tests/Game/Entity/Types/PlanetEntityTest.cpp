#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Player/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestMainView.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // Mesh files the data file search finds by name, each with its
        // bounding radius; the global mesh system lets them go at the end.
        class MeshFiles
        {
        public:
            MeshFiles(std::initializer_list<std::pair<const char*, float>> meshes)
            {
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str());
                for (const auto& [name, radius] : meshes)
                {
                    MeshData data;
                    data.SetBoundingRadius(radius);
                    const std::u16string path = m_Folder.Path(std::string(name) + ".mesh");
                    EXPECT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
                }
            }
            ~MeshFiles() { g_MeshSystem.Shutdown(); }

        private:
            TempFolder m_Folder;
        };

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
        // "PlanetVoid" without one (a null-mesh body), "PlanetNone" with no
        // variant at all, "PlanetMany" with three.
        struct PlanetGame
        {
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
                planet.planetDef.minZoomDistanceMult = 2.0f;
                PlanetDef& empty = Add(u"PlanetVoid");
                AddVariant(empty, u"", 7.0f, u"Void").nullMeshParticleEffect = ParticleSimulationDefinitionRef(u"Glow");
                empty.planetDef.isColonizable = false;
                Add(u"PlanetNone");
                PlanetDef& many = Add(u"PlanetMany");
                for (const char16_t* prefix : {u"M0", u"M1", u"M2"})
                {
                    AddVariant(many, u"", 2.0f, prefix);
                }
                game.Start(2);
                // The refused reference planet of "PlanetNone".
                capture.TakeAll();
            }

            // A record with only the variants the test gives it.
            PlanetDef& Add(const char16_t* name)
            {
                PlanetDef& def = game.Records().Add<PlanetDef>(EntityType::Planet, name);
                def.planetDef.meshInfos.Clear();
                return def;
            }

            // The planet, with knowledge of it for both players.
            Planet& Make(const char16_t* name)
            {
                Planet& planet = game.World().Create<Planet>(name);
                EntityList players;
                players.PushBack(game.World().GetPlayer(0));
                players.PushBack(game.World().GetPlayer(1));
                planet.GetAllPlayerOrbitBodyInfo()->Init(players);
                return planet;
            }

            MeshFiles meshes{{"PlanetMeshA", 3.0f}, {"RuinedPlanetAfterNuke", 5.0f}};
            ReportCapture capture;
            TestPlayerGame game;
        };

        std::u16string MissingBrush(const std::u16string& name) { return u"Failed to find brush: " + name + u"\n"; }
    }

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
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 3);
            seen[index] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    }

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
        EXPECT_EQ(nullptr, planet.GetMesh());
        EXPECT_FLOAT_EQ(0.0f, planet.GetRenderRadius());

        planet.ResetMesh();
        ASSERT_NE(nullptr, planet.GetMesh());
        EXPECT_FLOAT_EQ(3.0f, planet.GetRenderRadius());
        EXPECT_FLOAT_EQ(4.5f, planet.GetRadius());
        EXPECT_EQ(3, planet.GetMeshCategory());

        planet.MakeRuined(0);
        EXPECT_TRUE(planet.IsRuined());
        EXPECT_FLOAT_EQ(5.0f, planet.GetRenderRadius());
        // Asked again, the ruined planet keeps its ruin.
        planet.ResetMesh();
        EXPECT_FLOAT_EQ(5.0f, planet.GetRenderRadius());
        g.capture.ExpectNone();
    }

    TEST(PlanetEntity, ANullMeshPlanetTakesItsRadiusFromTheVariantAndPlaysItsEffect)
    {
        // The planet goes first at the end, while its effect's system lives.
        ParticleSimulationDefinition glow;
        TestEffectSimulations simulations;
        simulations.Add(glow, u"Glow");
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetVoid");
        planet.ResetMesh();
        EXPECT_EQ(nullptr, planet.GetMesh());
        EXPECT_FLOAT_EQ(7.0f, planet.GetRenderRadius());
        EXPECT_FLOAT_EQ(10.5f, planet.GetRadius());
        EXPECT_FALSE(planet.IsNullMeshEffectPlaying());

        planet.RenderWithoutMesh(CameraID::Main);
        EXPECT_TRUE(planet.IsNullMeshEffectPlaying());
        g.capture.ExpectNone();

        // A variant with neither mesh nor radius cannot be drawn.
        static_cast<PlanetDef&>(*planet.GetDef()).planetDef.meshInfos[0].nullMeshRadius = 0.0f;
        planet.ResetMesh();
        g.capture.Expect({u"IPlanet::GetDefinition().meshInfo.At(m_MeshNameIndex).nullMeshRadius > 0.f"});
    }

    TEST(PlanetEntity, IconsAndPictureFollowTheLocalPlayersExploration)
    {
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetA");
        g.game.World().localPlayerIndex = 0;
        PlayerOrbitBodyInfo* knowledge = planet.GetPlayerOrbitBodyInfo(0);
        ASSERT_NE(nullptr, knowledge);
        struct Case
        {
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
            c.ask(planet);
            g.capture.Expect({MissingBrush(c.explored)});
        }
        // Without a local normal player there is no race to ask.
        knowledge->SetExplored(false);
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
        EXPECT_FLOAT_EQ(4.5f * 2.0f, planet.GetMinZoomDistance());
        view.isFrontEndActive = true;
        EXPECT_FLOAT_EQ(4.5f * 1.4f, planet.GetMinZoomDistance());
    }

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
        const Case cases[] = {
            {&wild, true, -1, true},
            {&wild, false, -1, false},
            {&habitable, true, -1, false},
            // Owned but without its elevator pips yet.
            {&habitable, true, 1, false},
        };
        for (const Case& c : cases)
        {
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

    TEST(PlanetEntity, AnOwnerChangeReachesThePlanetAndOthersSeeTheOwnerTheyKnow)
    {
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetA");
        EXPECT_FLOAT_EQ(-1.0f, planet.GetLastTimePlayerOwnerChanged());
        planet.SetPlayerIndex(1, 0);
        EXPECT_NE(-1.0f, planet.GetLastTimePlayerOwnerChanged());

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

        const std::string text = WriteArchiveFile(world, u"world", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("MeshNameIndex " + std::to_string(planet.GetMeshNameIndex())));
        EXPECT_NE(std::string::npos, text.find("PlanetNameA"));
        const std::string log = world.CaptureSyncLog();
        const std::regex line("(^|\n)Planet ID-" + std::to_string(planet.GetEntityID()) +
                              ", C-(-?\\d+), B-(-?\\d+), AC-(-?\\d+), BC-(-?\\d+), Ch-0, Na-(-?\\d+), Ob=(-?\\d+), "
                              "Pa-(-?\\d+), Pl=(-?\\d+), Po=1, Sp=(-?\\d+), Sb=(-?\\d+)\n");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(log, match, line)) << log;
        EXPECT_EQ(std::to_string(int(planet.GetCheckSum())), match[2].str());
        ExpectSaveLoadSave(world);
        g.capture.TakeAll();
    }

    TEST(PlanetEntity, ALoadedVariantIndexOutsideTheTypesListIsReportedAndReadAs0)
    {
        // The planet's own keys as a record of their own.
        class SavedPlanet final : public Archivable
        {
        public:
            explicit SavedPlanet(Planet& planet) : m_Planet(planet) {}
            void Read(Archive& archive) override { m_Planet.Load(archive); }
            void Write(Archive& archive) override { m_Planet.Save(archive); }

        private:
            Planet& m_Planet;
        };
        PlanetGame g;
        Planet& planet = g.Make(u"PlanetMany");
        SavedPlanet saved(planet);
        g.capture.TakeAll();
        std::string text = WriteArchiveFile(saved, u"planet", ArchiveForm::Text, false);
        const std::string key = "MeshNameIndex " + std::to_string(planet.GetMeshNameIndex());
        const size_t at = text.find(key);
        ASSERT_NE(std::string::npos, at);
        text.replace(at, key.size(), "MeshNameIndex 7");

        ReadArchiveFile(text, saved, u"planet", false);
        EXPECT_EQ(0, planet.GetMeshNameIndex());
        const auto texts = g.capture.TakeTexts();
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), u"MeshNameIndex out of range"));
    }
}
