// Display names as the local player may see them, through the game's
// main-view answers, over the game's own entity classes: reference entities
// show their definition's or type's name, a planet shows its own name only
// once explored, a research subject hides an artifact nobody has held, and
// a star base upgrade is named by the stage it would buy next.

#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/HUD/EntityDisplayName.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Program/GameMainViewAnswers.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        using Test::TestEntity;
        namespace TestKind = Test::TestKind;

        // Each test runs against a small two-player game that the constructor builds from a
        // handful of definitions, a string table and the game's own main-view answers. The answers
        // are installed as the global MainViewInterface, and tests ask for names through Shown, so
        // a lookup goes from interface to rule to string id to text. Members are initialised in
        // declaration order before the constructor body, so the report capture and the string
        // table exist before the game does. Tests change entity or player state between lookups
        // and expect the next answer to follow.
        class EntityDisplayNameTest : public ::testing::Test
        {
        protected:
            EntityDisplayNameTest()
            {
                Kvar::Test::RecordDefinitions& records = game.Records();
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<Fleet, FleetDef>(EntityType::Fleet);
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                capital.capitalShipDef.NameStringID = u"IDS_CAPITALA";
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA").frigateDef.NameStringID = u"IDS_FRIGATEA";
                PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                // The planet definition gets its shown name from the type name of a mesh entry,
                // not from a NameStringID as the ships do.
                planet.planetDef.meshInfos[0].typeNameStringID = u"IDS_PLANETTYPE_ICE";
                records.Add<FleetDef>(EntityType::Fleet, u"Fleet");
                game.AddSubject(u"Armor", ResearchField::Combat, 3).researchSubjectDef.nameStringID = u"IDS_ARMOR";
                // The Artifact field sets this subject apart from Armor: its name stays hidden
                // until the artifact has been held, while a Combat subject shows its name at once.
                game.AddSubject(u"Relic", ResearchField::Artifact, 1).researchSubjectDef.nameStringID = u"IDS_RELIC";
                // Two players are needed because the planet test moves the local view from player
                // 0 to player 1.
                game.Start(2);
                game.World().localPlayerIndex = 0;
                // Install hands back the interface that was active before, which the destructor
                // needs to restore it.
                previous = MainViewInterface::Install(&answers);
                // Clears whatever set-up reported, so ExpectNone at the end of a test judges only
                // that test's own lookups.
                capture.TakeAll();
            }
            // The destructor body runs before the members are destroyed, so the global interface
            // stops pointing at answers while that object is still alive.
            ~EntityDisplayNameTest() override { MainViewInterface::Install(previous); }

            // Goes through the installed interface rather than calling answers directly. Returning
            // a std::u16string makes EXPECT_EQ compare characters, not pointers.
            static std::u16string Shown(const Entity& entity)
            {
                return MainViewInterface::Get().GetEntityDisplayName(entity).Get();
            }

            Kvar::Test::ReportCapture capture;
            // Ids set on definitions and stages resolve here. "Unknown" is the text of the
            // undetected id, so a test that expects it is checking that the real name was withheld
            // or that no rule supplied one.
            Kvar::Test::TestStringTable strings{{
                {"IDS_UNDETECTED_ENTITY_NAME", "Unknown"},
                {"IDS_CAPITALA", "Battle Carrier"},
                {"IDS_FRIGATEA", "Scout Frigate"},
                {"IDS_PLANETTYPE_ICE", "Ice Planet"},
                {"IDS_ARMOR", "Armour Plating"},
                {"IDS_RELIC", "Old Relic"},
                {"IDS_STAGE0", "Bare Dock"},
                {"IDS_STAGE1", "Trade Hub"},
            }};
            Kvar::Test::TestPlayerGame game;
            PipCloudBrushInfo::Records layouts;
            GameFrontEnd* const noFrontEnd = nullptr;
            // Must stay below layouts and noFrontEnd, since its initialiser uses both and members
            // are built in declaration order.
            GameMainViewAnswers answers{layouts, noFrontEnd};
            const MainViewInterface* previous = nullptr;
        };
    }

    TEST_F(EntityDisplayNameTest, ReferenceEntitiesShowTheirDefinitionsNamesAndUnitsTheirOwn)
    {
        // This is the definition's reference entity, not a ship created in the world, and nobody
        // has named it, so the definition's string is shown.
        Entity* reference = g_EntitySystem->GetEntityRef(EntityDefName(u"CapitalA"));
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(Shown(*reference), u"Battle Carrier");
        CapitalShip& ship = game.World().Create<CapitalShip>(u"CapitalA");
        ship.SetName(u"Resolute");
        // The ship's own name wins over "Battle Carrier", the name its definition would give.
        EXPECT_EQ(Shown(ship), u"Resolute");

        // No SetName here, so the frigate falls back to the name in its definition.
        EXPECT_EQ(Shown(game.World().Create<Frigate>(u"FrigateA")), u"Scout Frigate");
        // A kind no rule names.
        EXPECT_EQ(Shown(game.World().Create<Fleet>(u"Fleet")), u"Unknown");
        // A null entity gives empty text, not the "Unknown" used for an entity that no rule names.
        EXPECT_EQ(std::u16string(GetEntityDisplayName(nullptr).Get()), u"");
        EXPECT_EQ(std::u16string(GetEntityDefDisplayName(EntityDefName(u"FrigateA")).Get()), u"Scout Frigate");
        capture.ExpectNone();
    }

    TEST_F(EntityDisplayNameTest, APlanetShowsItsNameOnlyOnceTheLocalPlayerExploredIt)
    {
        Entity* reference = g_EntitySystem->GetEntityRef(EntityDefName(u"PlanetA"));
        ASSERT_NE(reference, nullptr);
        // The reference planet shows its type name without any exploring; the explored check
        // matters for planets placed in the world.
        EXPECT_EQ(Shown(*reference), u"Ice Planet");

        Planet& planet = game.World().Create<Planet>(u"PlanetA");
        planet.SetName(u"Vessa");
        // The planet already has a name, so "Unknown" comes from the missing exploration and not
        // from a missing name.
        EXPECT_EQ(Shown(planet), u"Unknown");
        // Index 0 matches the local player set in the constructor; exploring for another index
        // would not reveal the name here.
        PlayerOrbitBodyInfo* known = planet.GetPlayerOrbitBodyInfo(0);
        ASSERT_NE(known, nullptr);
        known->SetExplored(true);
        EXPECT_EQ(Shown(planet), u"Vessa");
        // Another machine's player has not explored it: the name is this machine's view.
        game.World().localPlayerIndex = 1;
        // Player 0's explored flag is still set, but the lookup now reads player 1's. The same
        // planet goes from "Vessa" back to "Unknown", so the answer has to be worked out for the
        // current local player.
        EXPECT_EQ(Shown(planet), u"Unknown");
        capture.ExpectNone();
    }

    TEST_F(EntityDisplayNameTest, AnArtifactNobodyHeldKeepsItsNameHidden)
    {
        // Nobody has researched or held anything yet, which shows that the hiding applies to the
        // artifact and not to research subjects in general.
        EXPECT_EQ(Shown(*game.Subject(0, u"Armor").GetResearchSubjectEntity()), u"Armour Plating");
        IResearchSubject& relic = game.Subject(0, u"Relic");
        EXPECT_EQ(Shown(*relic.GetResearchSubjectEntity()), u"Unknown");
        relic.ChangeArtifactOwnershipCount(true);
        EXPECT_EQ(Shown(*relic.GetResearchSubjectEntity()), u"Old Relic");
        // Lost again, it stays known.
        relic.ChangeArtifactOwnershipCount(false);
        // The count went up once and down once, so a rule that looked only at the present number
        // of owners would give "Unknown" here.
        EXPECT_EQ(Shown(*relic.GetResearchSubjectEntity()), u"Old Relic");
        capture.ExpectNone();
    }

    TEST_F(EntityDisplayNameTest, AStarBaseUpgradeIsNamedByTheStageItWouldBuyNext)
    {
        TestEntity& upgrade = game.World().Create(TestKind::StarBaseUpgrade);
        // Stage 0 is where every upgrade starts.
        upgrade.starBaseUpgradeDefinition.stages.AddEmpty().nameStringID = u"IDS_STAGE0";
        // The stages take indexes 0 and 1 in the order they are added. The new upgrade stands at
        // 0, so the next one to buy is index 1, "Trade Hub"; "Bare Dock" would mean the current
        // stage was named instead.
        upgrade.starBaseUpgradeDefinition.stages.AddEmpty().nameStringID = u"IDS_STAGE1";
        EXPECT_EQ(Shown(upgrade), u"Trade Hub");
        capture.ExpectNone();
    }
}
