/*
 * Runs player research inside a small test game: statuses and messages, modifier sums, field
 * tiers, prices, progress, artifacts, rebellions, taunts and field titles. Most tests follow one
 * path: subject definitions are added to the game, Start or Load builds the players from them,
 * upgrades are started or queued, and UpdateResearch carries the queue on. Lab counts are
 * refreshed by UpdateFieldTiers, so it has to follow a change of labs before tiers or statuses are
 * read. World state such as the clock, the constants and the recorded events is shared by the
 * players of a game. ReportCapture holds the tests to the exact reports they expect.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchModifierTable.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayer.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;
        using Kvar::Test::TestStringTable;
        using Status = IResearchSubject::UpgradeStatus;
        namespace UI = UISimulationContext;

        // The texts are kept short and differ from one another, so an expected event line shows
        // which string was chosen and with which arguments. Singular and plural differ as well:
        // "Need %d %s" for one point, "Need %d of %s" for several, "Lab" against "Labs". The
        // subject names stand for themselves.
        std::vector<std::pair<std::string, std::string>> Texts()
        {
            return {{"IDS_GAMEMESSAGE_RESEARCHALREADYMAXLEVEL", "Max %s"},
                    {"IDS_GAMEMESSAGE_RESEARCHMAXLEVELQUEUED", "Queued %s"},
                    {"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEONEPOINT", "Need %d %s"},
                    {"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEMANYPOINTS", "Need %d of %s"},
                    {"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULES", "Labs %d %s"},
                    {"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULE", "Lab %d %s"},
                    {"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULESMANYTYPES", "Labs %d %s+%s"},
                    {"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULEMANYTYPES", "Lab %d %s+%s"},
                    {"IDS_GAMEMESSAGE_RESEARCHCOMPLETE", "Done %s"},
                    {"Armor", "Armor"},
                    {"Hull", "Hull"},
                    {"Shields", "Shields"},
                    {"Relic", "Relic"},
                    {"Drives", "Drives"},
                    {"Labs", "Labs"},
                    {"IDS_COMBATLAB", "CombatLab"},
                    {"IDS_CIVILLAB", "CivilLab"}};
        }

        // Adds a table worth baseValue plus the level times perLevelValue: 0.1 and 0.25 give 0.1
        // at level 0 and 0.6 at level 2. The table is returned by reference so that the caller can
        // still link it to a weapon class; this has to happen before Start.
        ResearchFloatModifierTable& AddFloat(ResearchSubjectDef& record, ResearchFloatModifierType::Enum type,
                                             float baseValue, float perLevelValue)
        {
            ResearchFloatModifierTable& table = record.researchSubjectDef.floatModifierTables.AddNew();
            table.modifierType = type;
            table.baseValue = baseValue;
            table.perLevelValue = perLevelValue;
            return table;
        }

        // Sets the type alone. A caller that wants the flag to hold for one planet type sets the
        // link through the returned reference; otherwise the link keeps its default.
        ResearchBoolModifierTable& AddBool(ResearchSubjectDef& record, ResearchBoolModifierType::Enum type)
        {
            ResearchBoolModifierTable& table = record.researchSubjectDef.boolModifierTables.AddNew();
            table.modifierType = type;
            return table;
        }

        // A lab of the role owned by the player, finished or under construction.
        Kvar::Test::TestEntity& AddLab(TestPlayerGame& game, int playerIndex, PlanetModuleRoleType::Enum role, bool finished)
        {
            // The Damage kind is what sets an unfinished lab apart from a finished one here; role
            // and owner are set the same way for both.
            const unsigned kinds = finished ? Kvar::Test::TestKind::PlanetModule : Kvar::Test::TestKind::PlanetModule | Kvar::Test::TestKind::Damage;
            Kvar::Test::TestEntity& lab = game.World().Create(kinds);
            lab.planetModuleDefinition.planetModuleRoleType = role;
            // Creating a lab does not by itself bring the player's counts up to date; the tests
            // call UpdateFieldTiers afterwards.
            lab.SetPlayerIndex(playerIndex, 0);
            return lab;
        }

        // Tier 0 needs no lab, tier 1 needs 3, tier 2 needs 6, and so on up to 21 for tier 7. The
        // tests call this after Start and before they count labs.
        void SetTierLabCounts(TestPlayerGame& game)
        {
            for (int tier = 0; tier < 8; ++tier)
            {
                game.World().constants.tierLabCounts[tier] = 3 * tier;
            }
        }
    }

    // Walks one game through the statuses in the order in which they win over each other:
    // artifact, levels, prerequisites, price. The steps build on the levels left by the ones
    // before, so they can't be reordered freely. In GetUpgradeStatus the first argument asks for
    // the event to be posted, the second says that the level is already in progress.
    TEST(IResearchSubject, StatusesAreTestedInTheirOrderAndPostOnlyWhenAsked)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        TestPlayerGame game;
        game.AddSubject(u"Relic", ResearchField::Artifact, 1);
        game.AddSubject(u"Armor", ResearchField::Combat, 3);
        game.AddSubject(u"Hull", ResearchField::Combat, 2);
        ResearchSubjectDef& shields = game.AddSubject(u"Shields", ResearchField::Combat, 1);
        // Armor comes before Hull in the list, and the order counts: the first prerequisite that
        // is not met is the one the player is told about.
        shields.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Armor"), 2));
        shields.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Hull"), 1));
        game.AddSubject(u"Drives", ResearchField::Combat, 1).researchSubjectDef.baseCost.m_Credits = 100.0f;
        game.Start(1);
        game.World().localPlayerIndex = 0;
        // A reference to the world's own list: new events appear in it without another call, and
        // clear() empties the list itself.
        std::vector<std::string>& events = game.World().GameEvents().lines;

        // An artifact not held is not offered, whatever is asked.
        IResearchSubject& relic = game.Subject(0, u"Relic");
        EXPECT_EQ(Status::ARTIFACT_NOT_OWNED, relic.GetUpgradeStatus(true, false, UI::Simulation));

        // Level 1 researched and two queued: every level is spoken for.
        IResearchSubject& armor = game.Subject(0, u"Armor");
        const int armorID = game.SubjectEntity(0, u"Armor").GetEntityID();
        // With false the level is granted at once; with true it joins the queue. That leaves Armor
        // at level 1 with two levels queued, which together reach its maximum of 3.
        armor.StartUpgrade(false);
        armor.StartUpgrade(true);
        armor.StartUpgrade(true);
        EXPECT_EQ(1, armor.GetCurrentLevel());
        EXPECT_EQ(2, armor.GetQueuedLevels(UI::Simulation));
        // Starts from an empty list, so that the next two checks tell a silent query from one that
        // posts.
        events.clear();
        EXPECT_EQ(Status::MAX_LEVEL_QUEUED, armor.GetUpgradeStatus(false, false, UI::Simulation));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(Status::MAX_LEVEL_QUEUED, armor.GetUpgradeStatus(true, false, UI::Simulation));
        EXPECT_EQ(std::vector<std::string>{"ResearchMaxLevelQueued " + std::to_string(armorID) + " Queued Armor"},
                  events);
        // A level in progress skips the level tests.
        EXPECT_EQ(Status::CAN_BE_UPGRADED, armor.GetUpgradeStatus(true, true, UI::Simulation));

        // The first missing prerequisite alone is told, and the owned subject it names is marked.
        IResearchSubject& shieldSubject = game.Subject(0, u"Shields");
        events.clear();
        // Checked before the Shields query, so that the mark found on Hull later is known to work
        // by being set and not by being there from the start.
        EXPECT_FALSE(armor.IsRequiredAsPrerequisiteForUI());
        // Hull has neither a researched nor a queued level, so it fails its demand of 1 once Armor
        // has passed.
        IResearchSubject& hull = game.Subject(0, u"Hull");
        // Queued levels count for a purchase: 1 + 2 >= 2.
        EXPECT_EQ(Status::PREREQUISITES_NOT_MET, shieldSubject.GetUpgradeStatus(true, false, UI::Simulation));
        EXPECT_EQ(std::vector<std::string>{"ResearchNeedPrerequisite " + std::to_string(hull.GetResearchSubjectEntity()->GetEntityID()) + " Need 1 Hull"},
                  events);
        EXPECT_TRUE(hull.IsRequiredAsPrerequisiteForUI());
        // Without the queued levels Armor (1) is short first.
        events.clear();
        // Now Armor counts with its researched level alone, 1 against the 2 demanded, and is named
        // before Hull. Two points take the plural text.
        EXPECT_EQ(Status::PREREQUISITES_NOT_MET, shieldSubject.GetUpgradeStatus(true, true, UI::Simulation));
        EXPECT_EQ(std::vector<std::string>{"ResearchNeedPrerequisite " + std::to_string(armorID) + " Need 2 of Armor"},
                  events);

        // Max level reached.
        events.clear();
        // With instant build times one UpdateResearch call completes one queued level, so two
        // calls take Armor from 1 to 3 and post two completion events.
        game.World().areBuildTimesInstant = true;
        game.Player(0).UpdateResearch(1.0f);
        game.Player(0).UpdateResearch(1.0f);
        EXPECT_EQ(3, armor.GetCurrentLevel());
        EXPECT_EQ(0, armor.GetQueuedLevels(UI::Simulation));
        EXPECT_EQ((std::vector<std::string>{"ResearchComplete " + std::to_string(armorID) + " Done Armor",
                                            "ResearchComplete " + std::to_string(armorID) + " Done Armor"}),
                  events);
        // The completion events have to go first, or the next comparison would find them too. The
        // queue is empty by now, so the maximum is met by researched levels alone.
        events.clear();
        EXPECT_EQ(Status::ALREADY_AT_MAX_LEVEL, armor.GetUpgradeStatus(true, false, UI::Simulation));
        EXPECT_EQ(std::vector<std::string>{"ResearchAlreadyMaxLevel " + std::to_string(armorID) + " Max Armor"}, events);

        // The price decides last; the neutral economy affords nothing above 0.
        IResearchSubject& drives = game.Subject(0, u"Drives");
        // Drives has no prerequisites and costs 100 credits, so nothing but the price stands in
        // the way. A level in progress passes, because the price is asked of a purchase and not of
        // a level already running.
        EXPECT_EQ(Status::CANNOT_AFFORD, drives.GetUpgradeStatus(false, false, UI::Simulation));
        EXPECT_EQ(Status::CAN_BE_UPGRADED, drives.GetUpgradeStatus(false, true, UI::Simulation));
        capture.ExpectNone();
    }

    // Follows one tier 1 subject while labs are added one at a time. The number in the message is
    // the number of labs still missing, and the wording changes when it falls to one.
    TEST(IResearchSubject, MissingLabsAreCountedAndNamedPerRole)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        TestPlayerGame game;
        for (const auto& [name, role, text] :
             {std::tuple{u"CombatLab", PlanetModuleRoleType::RESEARCHCOMBAT, u"IDS_COMBATLAB"},
              std::tuple{u"CivilLab", PlanetModuleRoleType::RESEARCHNONCOMBAT, u"IDS_CIVILLAB"}})
        {
            // The lab names in the message come from the race's module definitions. They are found
            // through the role, so both modules need a role, a name string and a place in the
            // race's module page before the game starts.
            auto& module = game.Records().Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, name);
            module.planetModuleDef.planetModuleRoleType = role;
            module.planetModuleDef.nameStringID = text;
            game.Race().playerDef.entities.planetModuleInfo.pages[0].Add(EntityDefName(name));
        }
        // The last argument is the tier the subject belongs to. Tier 1 is what makes the lab count
        // matter; a subject of tier 0 would need no labs.
        game.AddSubject(u"Drives", ResearchField::Fleet, 1, 1);
        game.AddSubject(u"Armor", ResearchField::Combat, 1, 1);
        game.Start(1);
        SetTierLabCounts(game);
        game.World().localPlayerIndex = 0;
        std::vector<std::string>& events = game.World().GameEvents().lines;
        IResearchSubject& drives = game.Subject(0, u"Drives");
        const std::string id = std::to_string(drives.GetResearchSubjectEntity()->GetEntityID());

        // Tier 1 needs 3 labs; a Fleet subject counts both roles and names a module of each.
        AddLab(game, 0, PlanetModuleRoleType::RESEARCHCOMBAT, true);
        // Recounts the labs after one was added. One of 3 is there, so the event says that 2 are
        // missing.
        game.Player(0).UpdateFieldTiers();
        EXPECT_EQ(Status::NEED_MORE_LAB_MODULES, drives.GetUpgradeStatus(true, false, UI::Simulation));
        // The count for a purchase is now 2 of 3, which leaves 1 missing and selects the singular
        // text.
        AddLab(game, 0, PlanetModuleRoleType::RESEARCHNONCOMBAT, false);
        game.Player(0).UpdateFieldTiers();
        EXPECT_EQ(Status::NEED_MORE_LAB_MODULES, drives.GetUpgradeStatus(true, false, UI::Simulation));
        // Labs under construction count for a purchase, not for a level in progress.
        AddLab(game, 0, PlanetModuleRoleType::RESEARCHNONCOMBAT, false);
        game.Player(0).UpdateFieldTiers();
        EXPECT_EQ(Status::CAN_BE_UPGRADED, drives.GetUpgradeStatus(true, false, UI::Simulation));
        // One finished lab is short of 3 for a level in progress. The event is not asked for,
        // which is why the list below ends with two lines.
        EXPECT_EQ(Status::NEED_MORE_LAB_MODULES, drives.GetUpgradeStatus(false, true, UI::Simulation));
        EXPECT_EQ((std::vector<std::string>{"ResearchNeedMoreLabModules " + id + " Labs 2 CombatLab+CivilLab",
                                            "ResearchNeedMoreLabModules " + id + " Lab 1 CombatLab+CivilLab"}),
                  events);
        capture.ExpectNone();
    }

    // Same shortage as before, but the race lists no module that could be named. The status and
    // the event must still come, with the subject's ID and an empty text after the space.
    TEST(IResearchSubject, ARaceWithoutALabModulePostsTheEventWithoutText)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        TestPlayerGame game;
        game.AddSubject(u"Armor", ResearchField::Combat, 1, 1);
        game.Start(1);
        // No lab is created, so the subject is 3 labs short of tier 1 and the lab test decides the
        // status.
        SetTierLabCounts(game);
        game.World().localPlayerIndex = 0;
        IResearchSubject& armor = game.Subject(0, u"Armor");
        EXPECT_EQ(Status::NEED_MORE_LAB_MODULES, armor.GetUpgradeStatus(true, false, UI::Simulation));
        EXPECT_EQ(std::vector<std::string>{"ResearchNeedMoreLabModules " +
                                           std::to_string(armor.GetResearchSubjectEntity()->GetEntityID()) + " "},
                  game.World().GameEvents().lines);
        capture.ExpectNone();
    }

    // Two subjects carry a colonisation flag for the same planet type. They are researched in list
    // order, to show that the first one alone does not open the type.
    TEST(PlayerResearch, TheLaterColonisationTableDecidesAndAnUnresearchedOneForbids)
    {
        ReportCapture capture;
        TestPlayerGame game;
        for (const char16_t* name : {u"IceA", u"IceB"})
        {
            // Both tables are linked to Ice through the reference AddBool returns; this has to be
            // done before Start builds the player's sums.
            AddBool(game.AddSubject(name, ResearchField::NonCombat, 1), ResearchBoolModifierType::PlanetIsColonizable)
                .linkedPlanetType = LinkedPlanetType::Ice;
        }
        game.Start(1);
        IPlayer& player = game.Player(0);
        EXPECT_FALSE(player.IsPlanetTypeColonizable(LinkedPlanetType::Ice));
        // Desert is linked to no table, so nothing forbids it.
        EXPECT_TRUE(player.IsPlanetTypeColonizable(LinkedPlanetType::Desert));
        // IceA now grants the type, but IceB comes later in the list and is still at level 0, so
        // its refusal stands.
        game.Subject(0, u"IceA").StartUpgrade(false);
        EXPECT_FALSE(player.IsPlanetTypeColonizable(LinkedPlanetType::Ice));
        game.Subject(0, u"IceB").StartUpgrade(false);
        EXPECT_TRUE(player.IsPlanetTypeColonizable(LinkedPlanetType::Ice));
        capture.ExpectNone();
    }

    // Lookups by name must follow the subject list whenever it changes: a
    // lookup answered from before a release, a re-creation or a load would
    // hand out a freed entity.
    TEST(PlayerResearch, SubjectsAreFoundByNameAcrossReleaseRecreationAndLoad)
    {
        ReportCapture capture;
        TestPlayerGame game;
        for (const char16_t* name : {u"Hull", u"Armor", u"Drives"})
        {
            game.AddSubject(name, ResearchField::Combat, 2);
        }
        game.Start(1);
        // Walks the list from its beginning on each call. An iterator kept across the release and
        // re-creation below would point into a list that has been changed.
        const auto nth = [&game](int index) {
            auto subject = game.Player(0).GetResearchSubjects().begin();
            std::advance(subject, index);
            return *subject;
        };
        const auto find = [&game](const char16_t* name) { return game.Player(0).GetResearchSubject(EntityDefName(name)); };

        // The subjects keep the order in which they were added, so Armor is at place 1 and Drives
        // at place 2. A name that belongs to no subject gives nullptr.
        EXPECT_EQ(find(u"Armor"), nth(1));
        EXPECT_EQ(find(u"Drives"), nth(2));
        EXPECT_EQ(find(u"Shields"), nullptr);
        EXPECT_EQ(find(u""), nullptr);

        // Between release and re-creation the name must lead nowhere; afterwards it must lead to
        // the new entity at the same place.
        game.Player(0).ReleaseResearchSubjects();
        EXPECT_EQ(find(u"Armor"), nullptr);
        game.Player(0).CreateResearchSubjects();
        EXPECT_EQ(find(u"Armor"), nth(1));

        // A read list holds NULL until its fix-ups run.
        TestPlayerGame loaded;
        // The second game needs the same definitions before it loads, since its subjects are
        // looked up by these names.
        for (const char16_t* name : {u"Hull", u"Armor", u"Drives"})
        {
            loaded.AddSubject(name, ResearchField::Combat, 2);
        }
        // The first game's world is written in binary form and read into the second, so both exist
        // side by side and their entities can be compared.
        loaded.Load(Kvar::Test::WriteArchiveFile(game.World(), u"world", ArchiveForm::Binary, true));
        const Entity* loadedDrives = loaded.Player(0).GetResearchSubject(EntityDefName(u"Drives"));
        ASSERT_NE(loadedDrives, nullptr);
        // The ID is carried over by the archive while the object is a different one: the lookup
        // has to answer with the loaded game's own entity and not with one from the first game.
        EXPECT_EQ(loadedDrives->GetEntityID(), nth(2)->GetEntityID());
        EXPECT_NE(loadedDrives, nth(2));
        capture.ExpectNone();
    }

    // Uses one subject of three levels with four tables, two of them without a link. The flag
    // passed to the sums chooses between researched levels alone and researched plus queued ones.
    TEST(PlayerResearch, FloatTablesCountFromLevelZeroAndFutureSumsAddQueuedLevels)
    {
        ReportCapture capture;
        TestPlayerGame game;
        ResearchSubjectDef& armor = game.AddSubject(u"Armor", ResearchField::Combat, 3);
        AddFloat(armor, ResearchFloatModifierType::ArmorBaseAdjustment, 0.1f, 0.25f);
        AddBool(armor, ResearchBoolModifierType::AllowGalaxyTravel);
        // Links of -1: the float goes to the plain sum, the bool table is skipped.
        AddFloat(armor, ResearchFloatModifierType::PlanetPopulationCapAdjustment, 2.0f, 0.0f);
        AddBool(armor, ResearchBoolModifierType::PlanetIsColonizable);
        game.Start(1);
        // Drops what was reported while the game was being built, so that ExpectNone at the end
        // speaks for the queries below alone.
        capture.TakeAll();
        IPlayer& player = game.Player(0);
        // Nothing is researched yet: level 0 already gives the base value, 0.1 + 0 * 0.25.
        EXPECT_FLOAT_EQ(0.1f, player.GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, false));
        EXPECT_FLOAT_EQ(2.0f, player.GetPopulationCapAdjustment(LinkedPlanetType::Terran));

        game.Subject(0, u"Armor").StartUpgrade(true);
        game.Subject(0, u"Armor").StartUpgrade(true);
        EXPECT_FLOAT_EQ(0.1f, player.GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, false));
        // Two queued levels on top of level 0 give 0.1 + 2 * 0.25 = 0.6 in the future sum, while
        // the current sum stays at 0.1.
        EXPECT_FLOAT_EQ(0.6f, player.GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, true));
        // Queued levels grant no flag, in either sum.
        EXPECT_FALSE(player.GetModifierSums(false).bools[ResearchBoolModifierType::AllowGalaxyTravel]);
        EXPECT_FALSE(player.GetModifierSums(true).bools[ResearchBoolModifierType::AllowGalaxyTravel]);
        game.Subject(0, u"Armor").CancelQueuedLevel();
        // One queued level is left after the cancellation: 0.1 + 1 * 0.25 = 0.35.
        EXPECT_FLOAT_EQ(0.35f, player.GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, true));
        // The colonisation table has no planet type and Armor is still at level 0. If the table
        // were not skipped, an unresearched flag could close planet types here.
        for (int type = 0; type < LinkedPlanetType::EnumSize; ++type)
        {
            EXPECT_TRUE(player.IsPlanetTypeColonizable(LinkedPlanetType::Enum(type)));
        }
        capture.ExpectNone();
    }

    // Weapon research is summed per weapon class: the player answers a
    // weapon's value from the class sums, never asking for the linked type
    // as a plain value (which is a fault and reported).
    TEST(PlayerResearch, WeaponResearchIsAnsweredPerWeaponClass)
    {
        ReportCapture capture;
        TestPlayerGame game;
        ResearchSubjectDef& beams = game.AddSubject(u"Beams", ResearchField::Combat, 3);
        // The base value counts at level 0, so the adjustment holds without any research: 0.2 for
        // the linked class.
        AddFloat(beams, ResearchFloatModifierType::WeaponRateOfFireAdjustment, 0.2f, 0.0f).linkedWeaponClass =
            WeaponClassType::BEAM;
        game.Start(1);
        capture.TakeAll();
        const IPlayer& player = game.Player(0);
        EXPECT_FLOAT_EQ(0.2f, player.GetWeaponClassResearchModifier(ResearchFloatModifierType::WeaponRateOfFireAdjustment,
                                                                    WeaponClassType::BEAM));
        // The class that no table is linked to stays at 0, so the beam value has not leaked into a
        // common sum.
        EXPECT_FLOAT_EQ(0.0f, player.GetWeaponClassResearchModifier(ResearchFloatModifierType::WeaponRateOfFireAdjustment,
                                                                    WeaponClassType::GAUSS));
        capture.ExpectNone();
    }

    // Three labs are exactly what tier 1 needs. As all of them are unfinished, the built count
    // stays at 0 and so does the current tier, while the count that includes them lifts the future
    // tier to 1.
    TEST(PlayerResearch, LabsUnderConstructionRaiseOnlyTheFutureTier)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(1);
        SetTierLabCounts(game);
        for (int i = 0; i < 3; ++i)
        {
            AddLab(game, 0, PlanetModuleRoleType::RESEARCHCOMBAT, false);
        }
        IPlayer& player = game.Player(0);
        player.UpdateFieldTiers();
        EXPECT_EQ(0, player.GetBuiltLabCount(ResearchField::Combat));
        EXPECT_EQ(3, player.GetBuiltAndQueuedLabCount(ResearchField::Combat));
        EXPECT_EQ(0, player.GetCurrentTier(ResearchField::Combat));
        EXPECT_EQ(1, player.GetFutureTier(ResearchField::Combat));
        // Fleet counts the combat labs too; the other fields none.
        EXPECT_EQ(1, player.GetFutureTier(ResearchField::Fleet));
        EXPECT_EQ(0, player.GetFutureTier(ResearchField::NonCombat));
        capture.ExpectNone();
    }

    // Builds the table of ship slots by slot level from three subjects. Two form a chain of
    // prerequisites for levels 1 and 2; the third names a level the table does not have.
    TEST(PlayerResearch, SlotLevelTablesTakeEachSubjectsLevelAndSkipOnePastTheTable)
    {
        ReportCapture capture;
        TestPlayerGame game;
        ResearchSubjectDef& first = game.AddSubject(u"SlotsI", ResearchField::Fleet, 1);
        // At its single level SlotsI reaches slot level 0 + 1 = 1 and gives 4 + 2 = 6 slots.
        AddFloat(first, ResearchFloatModifierType::ShipMaxSlotLevel, 0.0f, 1.0f);
        AddFloat(first, ResearchFloatModifierType::ShipMaxSlots, 4.0f, 2.0f);
        ResearchSubjectDef& second = game.AddSubject(u"SlotsII", ResearchField::Fleet, 1);
        // The prerequisite joins the two subjects: slot levels add up to 1 + 1 = 2, and slots to 6
        // + 3 = 9.
        second.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"SlotsI"), 1));
        AddFloat(second, ResearchFloatModifierType::ShipMaxSlotLevel, 0.0f, 1.0f);
        AddFloat(second, ResearchFloatModifierType::ShipMaxSlots, 0.0f, 3.0f);
        ResearchSubjectDef& beyond = game.AddSubject(u"SlotsIX", ResearchField::Fleet, 1);
        // The base value alone gives slot level 9, one past the last valid level, 8. Three tables
        // are built at the start, so the same report is expected three times.
        AddFloat(beyond, ResearchFloatModifierType::ShipMaxSlotLevel, 9.0f, 0.0f);
        game.Start(1);
        // Built at the player's creation: the slots, the income lost and the pictures by ship slot level.
        capture.Expect({u"level >= 0 && level < table->Size()", u"level >= 0 && level < table->Size()",
                        u"level >= 0 && level < table->Size()"});
        const PlayerResearch::FloatPerFleetSubjectLevel& slots = game.Player(0).GetShipSlotsPerLevel();
        // Level 1 names level 0 by its base value; level 2 sums the prerequisite chain at the maximum levels.
        EXPECT_FLOAT_EQ(4.0f, slots.Get(0));
        EXPECT_FLOAT_EQ(6.0f, slots.Get(1));
        EXPECT_FLOAT_EQ(9.0f, slots.Get(2));
        // Level 8 is inside the table but filled by no subject, so it reads 0 without a report.
        // Level 9 also reads 0, and is the source of the one report expected below.
        EXPECT_FLOAT_EQ(0.0f, slots.Get(8));
        EXPECT_FLOAT_EQ(0.0f, slots.Get(9));
        capture.Expect({u"level >= 0 && level < Size()"});
    }

    // The developer's research lines: one per field with its built and its
    // built-and-queued labs, then every queued entry's definition, field by field.
    TEST(PlayerResearch, TheDebugLinesCountLabsPerFieldAndNameEachQueuedEntry)
    {
        ReportCapture capture;
        TestPlayerGame game;
        // Both subjects are of tier 0, so labs are not needed to queue them; the labs below are
        // there for the counts in the text.
        game.AddSubject(u"Deep", ResearchField::Combat, 1, 0);
        game.AddSubject(u"Armor", ResearchField::Combat, 1, 0);
        game.Start(1);
        SetTierLabCounts(game);
        AddLab(game, 0, PlanetModuleRoleType::RESEARCHCOMBAT, true);
        AddLab(game, 0, PlanetModuleRoleType::RESEARCHCOMBAT, false);
        IPlayer& player = game.Player(0);
        player.UpdateFieldTiers();
        game.Subject(0, u"Deep").StartUpgrade(true);
        game.Subject(0, u"Armor").StartUpgrade(true);
        DebugTextRender::StringList lines;
        player.PrintDebugText(lines);
        // Stops on a wrong number of lines before the list is indexed. The two extra lines are the
        // two queued subjects.
        ASSERT_EQ(PlayerResearch::FIELD_COUNT + 2, lines.Size());
        EXPECT_EQ(u"Combat Labs: C:1 C+Q:2", std::u16string(lines[ResearchField::Combat].text.Get()));
        EXPECT_EQ(u"Diplomacy Labs: C:0 C+Q:0", std::u16string(lines[ResearchField::Diplomacy].text.Get()));
        // The entries follow the field lines in the order in which they were queued, Deep before
        // Armor.
        EXPECT_EQ(std::u16string(game.SubjectEntity(0, u"Deep").GetDef()->name.GetText()),
                  std::u16string(lines[PlayerResearch::FIELD_COUNT].text.Get()));
        EXPECT_EQ(std::u16string(game.SubjectEntity(0, u"Armor").GetDef()->name.GetText()),
                  std::u16string(lines[PlayerResearch::FIELD_COUNT + 1].text.Get()));
        capture.ExpectNone();
    }

    // Each case gives the owner one modifier and reads the price and the time of an Armor upgrade.
    // A cost adjustment must leave the time alone, and a build rate adjustment the price.
    TEST(IResearchSubject, PriceAndTimeFollowTheOwnersModifiers)
    {
        const struct
        {
            ResearchFloatModifierType::Enum type;
            float value;
            float credits;
            float time;
        } cases[] = {
            {ResearchFloatModifierType::ResearchCostAdjustment, 0.0f, 150.0f, 10.0f},
            {ResearchFloatModifierType::ResearchCostAdjustment, -0.5f, 75.0f, 10.0f},
            {ResearchFloatModifierType::ResearchCostAdjustment, -1.5f, 0.0f, 10.0f},
            {ResearchFloatModifierType::ResearchBuildRateAdjustment, -1.0f, 150.0f, 20.0f},
            {ResearchFloatModifierType::ResearchBuildRateAdjustment, 1.0f, 150.0f, 5.0f},
        };
        for (const auto& c : cases)
        {
            // Adds the type and value of the case to a failure message, as all cases share the
            // same two checks.
            SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
            ReportCapture capture;
            TestPlayerGame game;
            ResearchSubjectDef& armor = game.AddSubject(u"Armor", ResearchField::Combat, 3);
            armor.researchSubjectDef.baseCost.m_Credits = 100.0f;
            armor.researchSubjectDef.perLevelCostIncrease.m_Credits = 50.0f;
            // The value is a base value, so it works from level 0 and the Modifier subject need
            // not be researched.
            AddFloat(game.AddSubject(u"Modifier", ResearchField::Combat, 1), c.type, c.value, 0.0f);
            game.Start(1);
            // The second level's price: one level before it.
            EXPECT_FLOAT_EQ(c.credits, game.Subject(0, u"Armor").GetUpgradePrice(1).m_Credits);
            EXPECT_FLOAT_EQ(c.time, game.Subject(0, u"Armor").GetUpgradeTime(0));
            capture.ExpectNone();
        }
    }

    // Deep is queued first but belongs to tier 1, and Armor to tier 0. A blocked entry must
    // neither stop the field nor lose its place in the queue.
    TEST(IResearchSubject, AFieldRunsItsFirstRunnableLevelWhileABlockedOneWaits)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.AddSubject(u"Deep", ResearchField::Combat, 1, 1);
        game.AddSubject(u"Armor", ResearchField::Combat, 1, 0);
        game.Start(1);
        SetTierLabCounts(game);
        for (int i = 0; i < 3; ++i)
        {
            // Labs under construction are enough to buy a tier 1 level but not to run it, which is
            // what keeps Deep waiting.
            AddLab(game, 0, PlanetModuleRoleType::RESEARCHCOMBAT, false);
        }
        IPlayer& player = game.Player(0);
        player.UpdateFieldTiers();
        game.Subject(0, u"Deep").StartUpgrade(true);
        game.Subject(0, u"Armor").StartUpgrade(true);
        EXPECT_EQ(&game.SubjectEntity(0, u"Armor"), player.GetFirstRunnableQueuedSubject(ResearchField::Combat));
        // The clock is moved first, then UpdateResearch is told how much time passed. Two steps of
        // 5 make up the 10 a level takes, so Armor is still at level 0 after the first.
        game.World().TickUntil(5.0);
        player.UpdateResearch(5.0f);
        EXPECT_EQ(0, game.Subject(0, u"Armor").GetCurrentLevel());
        game.World().TickUntil(10.0);
        player.UpdateResearch(5.0f);
        EXPECT_EQ(1, game.Subject(0, u"Armor").GetCurrentLevel());
        EXPECT_EQ(0, game.Subject(0, u"Deep").GetCurrentLevel());
        // Armor has left the queue with its completion, and Deep is still in it.
        EXPECT_EQ(std::vector<int>{game.SubjectEntity(0, u"Deep").GetEntityID()},
                  Kvar::Test::IDs(player.GetUpgradeQueue(ResearchField::Combat)));
        capture.ExpectNone();
    }

    // The level takes 10 seconds, so a step of one second is worth 0.1. The bar moves from the
    // value before the latest step to the value after it while the clock runs on.
    TEST(IResearchSubject, TheProgressBarInterpolatesBetweenSteps)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.AddSubject(u"Armor", ResearchField::Combat, 1);
        game.Start(1);
        IResearchSubject& armor = game.Subject(0, u"Armor");
        armor.StartUpgrade(true);
        game.World().TickUntil(1.0);
        game.Player(0).UpdateResearch(1.0f);
        // The first step has just been made, so the bar still shows the value before it, 0.
        EXPECT_FLOAT_EQ(0.0f, armor.GetUpgradeProgress());
        game.World().TickUntil(2.0);
        game.Player(0).UpdateResearch(1.0f);
        // The shown value trails a step: between 0.1 and 0.2 as the next second goes by.
        EXPECT_FLOAT_EQ(0.1f, armor.GetUpgradeProgress());
        game.World().TickUntil(2.5);
        // Half a second after the step the bar is halfway between 0.1 and 0.2, though
        // UpdateResearch was not called again.
        EXPECT_NEAR(0.15f, armor.GetUpgradeProgress(), 1e-5f);
        game.World().TickUntil(5.0);
        // The clock is three seconds past the last step, but the bar stops at the value that step
        // reached and does not run ahead of the simulation.
        EXPECT_FLOAT_EQ(0.2f, armor.GetUpgradeProgress());
        capture.ExpectNone();
    }

    // Even a step of a hundredth of a second completes the level. One level of two was queued, so
    // the subject stops at level 1 with an empty queue.
    TEST(IResearchSubject, InstantBuildTimesCompleteALevelAtItsFirstStep)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.AddSubject(u"Armor", ResearchField::Defense, 2);
        game.Start(1);
        game.World().areBuildTimesInstant = true;
        IResearchSubject& armor = game.Subject(0, u"Armor");
        armor.StartUpgrade(true);
        game.Player(0).UpdateResearch(0.01f);
        EXPECT_EQ(1, armor.GetCurrentLevel());
        EXPECT_EQ(0, armor.GetQueuedLevels(UI::Simulation));
        EXPECT_EQ(std::vector<std::string>{"22 Armor 0"}, game.World().tutorialEvents);
        capture.ExpectNone();
    }

    // Covers two cases where the level in force differs from the researched one: an artifact has a
    // level through ownership, and a subject tied to its tier loses its level while the labs are
    // missing.
    TEST(IResearchSubject, ArtifactsCountOwnershipAndTiersSuspendLevels)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.AddSubject(u"Relic", ResearchField::Artifact, 1);
        ResearchSubjectDef& deep = game.AddSubject(u"Deep", ResearchField::Combat, 2, 1);
        deep.researchSubjectDef.onlyWorksIfTierLabsExist = true;
        AddFloat(deep, ResearchFloatModifierType::ArmorBaseAdjustment, 0.0f, 1.0f);
        game.Start(1);
        SetTierLabCounts(game);

        IResearchSubject& relic = game.Subject(0, u"Relic");
        EXPECT_TRUE(relic.IsArtifactNeverOwned());
        // Owning the artifact twice still gives level 1, the subject's maximum, and the researched
        // level stays at 0 because nothing was researched.
        relic.ChangeArtifactOwnershipCount(true);
        relic.ChangeArtifactOwnershipCount(true);
        EXPECT_EQ(1, relic.GetCurrentLevel());
        EXPECT_EQ(0, relic.GetResearchedLevel());
        relic.ChangeArtifactOwnershipCount(false);
        relic.ChangeArtifactOwnershipCount(false);
        EXPECT_EQ(0, relic.GetCurrentLevel());
        EXPECT_TRUE(relic.IsArtifactNotOwned());
        // The highest count of 2 is kept after the last copy is gone, which is how a lost artifact
        // is told from one that was not owned before.
        EXPECT_FALSE(relic.IsArtifactNeverOwned());
        EXPECT_EQ(2, relic.GetHighestArtifactOwnershipCount());
        // One loss too many is reported and the count stays at 0, so a later gain would start from
        // 0 and not from -1.
        relic.ChangeArtifactOwnershipCount(false);
        capture.Expect({u"artifactOwnershipCount >= 0"});
        EXPECT_EQ(0, relic.GetArtifactOwnershipCount());

        // Three finished labs give tier 1; losing them suspends the level, which stays.
        std::vector<Kvar::Test::TestEntity*> labs;
        for (int i = 0; i < 3; ++i)
        {
            labs.push_back(&AddLab(game, 0, PlanetModuleRoleType::RESEARCHCOMBAT, true));
        }
        IPlayer& player = game.Player(0);
        player.UpdateFieldTiers();
        IResearchSubject& deepSubject = game.Subject(0, u"Deep");
        deepSubject.StartUpgrade(false);
        EXPECT_EQ(1, deepSubject.GetCurrentLevel());
        EXPECT_FLOAT_EQ(1.0f, player.GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, false));
        // Without its owner the lab no longer counts for player 0: 2 labs are left of the 3 that
        // tier 1 needs.
        labs[0]->SetPlayerIndex(-1, 0);
        player.UpdateFieldTiers();
        EXPECT_TRUE(deepSubject.IsDisabledByTier());
        EXPECT_EQ(0, deepSubject.GetCurrentLevel());
        // The researched level survives the suspension, while the level in force is 0.
        EXPECT_EQ(1, deepSubject.GetResearchedLevel());
        // The sums are rebuilt before they are read again. At a level in force of 0 the table
        // gives 0 + 0 * 1, where it gave 1 before.
        player.RecalculateModifiers(false);
        EXPECT_FLOAT_EQ(0.0f, player.GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, false));
        capture.ExpectNone();
    }

    TEST(IResearchSubject, CancellingTheLastQueuedLevelRefundsItsPriceAndProgress)
    {
        ReportCapture capture;
        TestPlayerGame game;
        ResearchSubjectDef& armor = game.AddSubject(u"Armor", ResearchField::Combat, 3);
        armor.researchSubjectDef.baseCost.m_Credits = 100.0f;
        armor.researchSubjectDef.perLevelCostIncrease.m_Credits = 50.0f;
        game.Start(1);
        IResearchSubject& subject = game.Subject(0, u"Armor");
        // The neutral economy refuses the price; the test asks for the purchase all the same.
        subject.StartUpgrade(true);
        subject.StartUpgrade(true);
        // Takes away what the two purchases reported, so that the rest of the test can demand
        // silence.
        capture.TakeAll();
        EXPECT_EQ(2, subject.GetQueuedLevels(UI::Simulation));
        // The argument is the number of levels that come before the one being priced. For the
        // second queued level that is 0 + 1, and the price is 100 + 1 * 50 = 150.
        EXPECT_EQ(150.0f, subject.GetUpgradePrice(subject.GetCurrentLevel() + 1).m_Credits);
        subject.CancelQueuedLevel();
        subject.CancelQueuedLevel();
        EXPECT_EQ(0, subject.GetQueuedLevels(UI::Simulation));
        // With its last queued level gone the subject must also leave the field's queue.
        EXPECT_TRUE(game.Player(0).GetUpgradeQueue(ResearchField::Combat).IsEmpty());
        // Pending requests show in the user interface only.
        subject.AddPendingQueuedLevelChange(1);
        EXPECT_EQ(1, subject.GetQueuedLevels(UI::UserInterface));
        // Forcing simulation values makes the user interface query ignore the pending request: it
        // falls from 1 back to 0, although the request is still there.
        game.World().forceShowSimulationValues = true;
        EXPECT_EQ(0, subject.GetQueuedLevels(UI::UserInterface));
        // Takes back the one pending request, so that none outlives the test.
        subject.RemoveOldestPendingQueuedLevelChange();
        capture.ExpectNone();
    }

    // Replays the random draws on a copy of the stream and compares results and seeds. Number and
    // order of the draws are part of what is checked, since the deterministic stream is shared and
    // one extra draw would shift whatever is drawn after it.
    TEST(PlayerResearch, RebellionsDrawTheirIntervalThenOnePlanetPerHostilePlayer)
    {
        ReportCapture capture;
        TestPlayerGame game;
        // One researched level gives a rebellion level of 0 + 1 * 2 = 2, which selects the second
        // entry below: an interval from 30 to 40 and the 5 in the expected line.
        AddFloat(game.AddSubject(u"Unrest", ResearchField::Diplomacy, 1), ResearchFloatModifierType::RebellionLevel,
                 0.0f, 2.0f);
        game.Start(2);
        game.Subject(0, u"Unrest").StartUpgrade(false);
        Kvar::Test::TestWorld& world = game.World();
        world.constants.rebellionInfos = {{10.0f, 20.0f, 3.0f, {}}, {30.0f, 40.0f, 5.0f, {}}};
        auto rebel = std::make_unique<Kvar::Test::TestPlayer>(12);
        rebel->isRebel = true;
        // The world takes over the rebel player, so the local pointer is empty from here on.
        world.Adopt(std::move(rebel));
        std::vector<int> planets;
        // Player 1 owns the first three planets and player 0 the last. A player's own planet is
        // not a target, which leaves three to choose from.
        for (int owner : {1, 1, 1, 0})
        {
            Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
            planet.SetPlayerIndex(owner, 0);
            planets.push_back(planet.GetEntityID());
        }
        world.TickUntil(1.0);
        capture.TakeAll();

        // A copy, taken before UpdateRebellion draws from the real stream. The interval is drawn
        // first and the planet second; the other order would give other values.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        const float interval = expected.RandomFloat(30.0f, 40.0f);
        const int pick = expected.RandomIndex(3);
        game.Player(0).UpdateRebellion();
        EXPECT_EQ(std::vector<std::string>{"12 " + std::to_string(planets[size_t(pick)]) + " 5"}, world.rebellions);
        EXPECT_EQ(expected.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        // The next rebellion is counted from the present time, 1, and so falls between 31 and 41.
        EXPECT_FLOAT_EQ(1.0f + interval, game.Player(0).GetTimeOfNextRebellion());

        // Not due yet, or no rebellion research: no draw at all.
        const int32_t seed = g_Core.GetDeterministicRandomStream().GetSeed();
        game.Player(0).UpdateRebellion();
        game.Player(1).UpdateRebellion();
        EXPECT_EQ(seed, g_Core.GetDeterministicRandomStream().GetSeed());
        EXPECT_EQ(0.0f, game.Player(1).GetTimeOfNextRebellion());
        capture.ExpectNone();
    }

    TEST(PlayerResearch, ARebellionLevelPastTheTableUsesItsLastEntryAndIsReportedOnce)
    {
        ReportCapture capture;
        TestPlayerGame game;
        // The base value gives level 3 without any research, while the table below has a single
        // entry.
        AddFloat(game.AddSubject(u"Unrest", ResearchField::Diplomacy, 1), ResearchFloatModifierType::RebellionLevel,
                 3.0f, 0.0f);
        game.Start(2);
        Kvar::Test::TestWorld& world = game.World();
        // Both ends of the interval are 10, so the next rebellion is due at 1 + 10 = 11 whatever
        // is drawn.
        world.constants.rebellionInfos = {{10.0f, 10.0f, 7.0f, {}}};
        auto rebel = std::make_unique<Kvar::Test::TestPlayer>(11);
        rebel->isRebel = true;
        world.Adopt(std::move(rebel));
        world.Create(Kvar::Test::TestKind::Planet).SetPlayerIndex(1, 0);
        world.TickUntil(1.0);
        capture.TakeAll();
        game.Player(0).UpdateRebellion();
        capture.Expect({u"rebellionLevel <= rebellionInfoCount"});
        // At 12 the second rebellion is due. It uses the last entry again but must not repeat the
        // report, and two recorded rebellions show that it did take place.
        world.TickUntil(12.0);
        game.Player(0).UpdateRebellion();
        capture.ExpectNone();
        EXPECT_EQ(2u, world.rebellions.size());
    }

    TEST(PlayerDiplomacyDef, ARandomTauntDrawsFromTheSecondStreamOnly)
    {
        ReportCapture capture;
        // The IDs are made up of the race's prefix, the name of the taunt type and a running
        // number. Two texts are given for one type and none for the other type asked for below.
        TestStringTable strings({{"IDS_TAUNT_R_AllyPlanetLost_1", "One"}, {"IDS_TAUNT_R_AllyPlanetLost_2", "Two"}});
        PlayerDiplomacyDef race;
        // The prefix has to be set before BuildTauntLists, which uses it to find the race's texts.
        race.raceNameParsePrefix = u"R";
        race.BuildTauntLists(g_StringSystem);
        // Different seeds keep the two streams apart, so a draw from the wrong one would show in
        // the seeds compared below.
        g_Core.GetRandomStream().Seed(9);
        g_Core.GetDeterministicRandomStream().Seed(4);
        RandomStream expected;
        expected.Seed(9);
        const int pick = expected.RandomIndex(2);
        EXPECT_EQ(std::u16string(pick == 0 ? u"One" : u"Two"), race.GetRandomTaunt(TauntType::AllyPlanetLost));
        EXPECT_EQ(expected.GetSeed(), g_Core.GetRandomStream().GetSeed());
        // This type has no text: the answer is nullptr, and the unchanged seed shows that nothing
        // was drawn for it.
        EXPECT_EQ(nullptr, race.GetRandomTaunt(TauntType::AllyCapitalShipLost));
        EXPECT_EQ(expected.GetSeed(), g_Core.GetRandomStream().GetSeed());
        RandomStream deterministic;
        deterministic.Seed(4);
        // A fresh stream seeded with 4 still matches, so choosing a taunt has not touched the
        // deterministic stream.
        EXPECT_EQ(deterministic.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        capture.ExpectNone();
    }

    TEST(ResearchField, TitlesComeFromThePlayersRace)
    {
        ReportCapture capture;
        TestPlayerGame game;
        // The field serves as the index into the titles, so their order matters: the first belongs
        // to Combat, the second to Defense.
        game.Race().playerDef.researchFieldTitles.Add(FixedString<256>(u"IDS_TAB_COMBAT"));
        game.Race().playerDef.researchFieldTitles.Add(FixedString<256>(u"IDS_TAB_DEFENSE"));
        game.Start(1);
        EXPECT_EQ(std::u16string(u"IDS_TAB_DEFENSE"), ResearchField::GetTitleStringID(0, ResearchField::Defense));
        // Two titles are listed and Fleet lies beyond them: the answer is nullptr and a report,
        // not a read past the list.
        EXPECT_EQ(nullptr, ResearchField::GetTitleStringID(0, ResearchField::Fleet));
        capture.Expect({u"field < researchFieldTitles.Size()"});
        // The game has one player, so index 3 finds none. Both the failed access and the missing
        // player are reported, in this order.
        EXPECT_EQ(nullptr, ResearchField::GetTitleStringID(3, ResearchField::Combat));
        capture.Expect({u"i < size", u"g_Game.GetPlayerSystem().GetAnyPlayer(playerIndex) != NULL"});
    }
}
