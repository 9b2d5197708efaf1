// The user-input card over the game's selection, settings and key mappings:
// the table's frame (title, description, mapping lines), the status lines
// that read the real players, and the card the program's detailed info card
// window fills for an action button.

#include "Game/HUD/UserInputInfoCard.h"

#include "Engine/Core/Settings.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/HUD/UserInputStatusLines.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Window/HUDColor.h"

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/InfoCardStringInfo.h"

#include "Game/HUD/CardLineTexts.h"
#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedSettings.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::UserInputInfoCardTests
{
    namespace
    {
        using Kvar::Test::CardLines;
        using Kvar::Test::Narrow;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::ScopedSettings;
        using Kvar::Test::TestPlayerGame;
        using Kvar::Test::TestStringTable;
        using ID = UserInputID;

        // Pairs of string key and text for the test string table. The texts are kept short so a
        // drawn line shows which key built it and where its values went: "P*VALUE0*=*VALUE1*" with
        // AttackLabel and a key is expected back as "P AttackLabel = " plus the key's text.
        std::vector<std::pair<std::string, std::string>> Texts()
        {
            // Two value tokens need some text between them, if only a colon or a space, because a
            // token right after a token is refused when the line is parsed. CardLines joins the
            // pieces of a line with one space, so "Labs*VALUE0*:*VALUE1*" reads back as "Labs
            // CombatLab : 0".
            return {{"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", "Launch all"},
                    {"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC", "Launches the squads."},
                    {"IDS_INFOCARD_SQUADDOCK_NAME", "Dock"},
                    {"IDS_INFOCARD_SQUADDOCK_DESC", "Docks the squad."},
                    {"IDS_INFOCARD_TOGGLESCUTTLE_NAME", "Scuttle"},
                    {"IDS_INFOCARD_TOGGLESCUTTLE_DESC", "Scuttles the ship."},
                    {"IDS_USERINPUTID_MAPPINGLABEL_LAUNCHALLSQUADS", "LaunchLabel"},
                    {"IDS_USERINPUTID_MAPPINGLABEL_ATTACK", "AttackLabel"},
                    {"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOATTACK", "AutoLabel"},
                    {"IDS_INFOCARD_STRINGINFO_USERINPUT0_MAPPING", "P*VALUE0*=*VALUE1*"},
                    {"IDS_INFOCARD_STRINGINFO_USERINPUT1_MAPPING", "S*VALUE0*=*VALUE1*"},
                    {"IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL", "Key*VALUE0*"},
                    {"IDS_INFOCARD_STRINGINFO_USERINPUT0_EMPTYMAPPING", "P*VALUE0*=none"},
                    {"IDS_INFOCARD_STRINGINFO_USERINPUT1_EMPTYMAPPING", "S*VALUE0*=none"},
                    {"IDS_INFOCARD_STRINGINFO_SETTINGVALUE", "Now*VALUE0*"},
                    {"IDS_INFOCARD_STRINGINFO_SETTINGON", "on"},
                    {"IDS_INFOCARD_STRINGINFO_SETTINGOFF", "off"},
                    {"IDS_RESEARCHINFOCARD_QUEUEDRESEARCHSUBJECTSTATUS", "Queued*VALUE0*:*VALUE1*"},
                    {"IDS_INFOCARD_RESEARCHLABCOUNT", "Labs*VALUE0*:*VALUE1*"},
                    {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPMAXLEVELREACHED", "Max"},
                    {"IDS_INFOCARD_CAPITALSHIPCURRENTLEVEL", "Level*VALUE0*"},
                    {"IDS_INFOCARD_CURRENTLYUPGRADING_STATUS", "Buying*VALUE0*"},
                    {"IDS_INFOCARD_UPGRADECOST", "Cost*VALUE0*"},
                    {"IDS_INFOCARD_STRINGINFO_REFUNDAMOUNT", "Refund*VALUE0*"},
                    {"IDS_INFOCARD_UPGRADETIME", "Time*VALUE0*"},
                    {"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP", "Up %s"},
                    {"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKEDSTATUS", "*VALUE0*:*VALUE1*"},
                    {"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKED", "docked"},
                    {"IDS_INFOCARD_SQUADOWNER_SQUADISLAUNCHED", "out"},
                    {"IDSEconomyInfoCardIndividualPlanetIncomeOverflow", "more"},
                    {"IDS_USERINPUTINFOCARD_PLANETUPGRADEPATHSTATUS", "*VALUE0*:*VALUE1*|*VALUE2*/*VALUE3*"},
                    {"IDS_PLANETUPGRADEPATHTYPE_POPULATION", "Pop"},
                    {"IDS_PLANETUPGRADEPATHTYPE_CIVILIANMODULES", "Civ"},
                    {"IDS_PLANETUPGRADEPATHTYPE_TACTICALMODULES", "Tac"},
                    {"IDS_PLANETUPGRADEPATHTYPE_HOME", "Home"},
                    {"IDS_PLANETUPGRADEPATHTYPE_ARTIFACTLEVEL", "Art"},
                    {"IDS_PLANETUPGRADEPATHTYPE_INFRASTRUCTURE", "Inf"}};
        }

        // The key bindings of the inputs a test binds, put back afterwards.
        class Bindings
        {
        public:
            // Leaves the given inputs unbound for the test. List an id once only: a second entry
            // would save the already cleared mappings, and the destructor, going front to back,
            // would put those back last. GetMappings is dereferenced unchecked, so the ids must be
            // ones the input system holds mappings for.
            Bindings(std::initializer_list<int> ids)
            {
                for (int id : ids)
                {
                    // The whole mapping set is copied before the next line clears it; in the other
                    // order there would be nothing left to restore.
                    m_Saved.emplace_back(id, *g_UserInputSystem.GetMappings(id));
                    g_UserInputSystem.GetMappings(id)->m_Mappings.Clear();
                }
            }
            // Runs on an early return from a failed ASSERT too, so bindings made here don't leak
            // into the tests that follow.
            ~Bindings()
            {
                for (auto& [id, mappings] : m_Saved)
                {
                    *g_UserInputSystem.GetMappings(id) = mappings;
                }
            }
            // Adds a mapping to those the input already has. It saves nothing itself, so bind only
            // ids given to a live Bindings object; a key bound to another id would stay bound
            // after the test.
            static void Bind(int id, unsigned int key)
            {
                UserInputSystem::AddMapping(*g_UserInputSystem.GetMappings(id), UserInputDevice::KEYBOARD, key, false,
                                            false, false);
            }
            // The input system's own wording of the binding. Tests build their expected lines from
            // it, so they don't depend on what a key code is called.
            static std::string Text(int id)
            {
                FixedString<256> text;
                g_UserInputSystem.GetMappingsText(id, text);
                return Narrow(text.Get());
            }

        private:
            // Full copies rather than pointers, since the originals are cleared and rebound in
            // place while the test runs.
            std::vector<std::pair<int, UserInputSystem::UserInputMappings>> m_Saved;
        };

        // Draws the whole card for an input, with title, description, status and mapping lines as
        // they apply. A secondary of -1 means there is none. In the returned texts a gap reads as
        // "--".
        CardLines Fill(int primary, int secondary)
        {
            return CardLines::Draw([&](InfoCard& card) {
                UserInputInfoCard record(card, 1.0f, primary, secondary);
                UserInputInfoCard::Fill(record);
            });
        }

        // Draws the mapping lines alone, so the expected lists need not allow for a title or a
        // description.
        CardLines MappingLines(int primary, int secondary)
        {
            return CardLines::Draw([&](InfoCard& card) {
                UserInputInfoCard record(card, 1.0f, primary, secondary);
                UserInputInfoCard::AddMappingLines(record);
            });
        }
    }

    TEST(UserInputInfoCard, MappingLinesByLabelAndBinding)
    {
        // In place before the string table and the settings are touched, so the ExpectNone at the
        // end covers reports from those steps as well as from the drawing.
        ReportCapture capture;
        TestStringTable strings(Texts());
        // Names the setting this test writes. A test that sets another one has to add it to this
        // list.
        ScopedSettings settings({Settings::Index::ShowUserInputOnInfoCards});
        g_Settings.SetBool(Settings::Index::ShowUserInputOnInfoCards, true);
        // Attack and auto-attack have labels; launch-all of slot 2 has none.
        Bindings bindings({ID::ACTION_CAPITALSHIP_ATTACK, ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK,
                           ID::ActionSquadOwnerLaunchAll2, ID::ActionSquadOwnerLaunchAll3});
        // Three different key codes, so a line built from the wrong input would show the wrong key
        // text. Launch-all of slot 3 is bound only to show that a secondary without a label stays
        // out even when it has a key.
        Bindings::Bind(ID::ACTION_CAPITALSHIP_ATTACK, 30);
        Bindings::Bind(ID::ActionSquadOwnerLaunchAll2, 31);
        Bindings::Bind(ID::ActionSquadOwnerLaunchAll3, 32);
        // Read after binding, because the text reflects the mappings at the time of the call.
        const std::string attackKey = Bindings::Text(ID::ACTION_CAPITALSHIP_ATTACK);
        const std::string launchKey = Bindings::Text(ID::ActionSquadOwnerLaunchAll2);
        // With an empty key text the bound cases below would no longer prove that the key is
        // drawn.
        ASSERT_FALSE(attackKey.empty());

        // One pair of inputs and the exact lines expected for it, gap included.
        struct Case
        {
            int primary;
            int secondary;
            std::vector<std::string> lines;
        };
        // Launch-all of slot 1 and input 21 are not in the Bindings list above, so their cases
        // count on nothing else having bound them. Note the two kinds of empty result: an input
        // with nothing to show still gets the gap, while a primary of -1 gets no line even though
        // its secondary is labelled and bound.
        const Case cases[] = {
            // Labelled and bound; a labelled unbound secondary says so.
            {ID::ACTION_CAPITALSHIP_ATTACK, ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK,
             {"P AttackLabel = " + attackKey, "S AutoLabel =none", "--"}},
            // Labelled, unbound; a labelled bound secondary.
            {ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK, ID::ACTION_CAPITALSHIP_ATTACK,
             {"P AutoLabel =none", "S AttackLabel = " + attackKey, "--"}},
            // No label, bound; a bound secondary without a label adds nothing.
            {ID::ActionSquadOwnerLaunchAll2, ID::ActionSquadOwnerLaunchAll3, {"Key " + launchKey, "--"}},
            // No label, unbound: only the gap.
            {ID::ActionSquadOwnerLaunchAll1, -1, {"--"}},
            // An input outside the table, unbound.
            {21, -1, {"--"}},
            // No input: nothing at all.
            {-1, ID::ACTION_CAPITALSHIP_ATTACK, {}},
        };
        for (const Case& c : cases)
        {
            // Puts the primary id in the failure message, as the comparison sits in a loop.
            SCOPED_TRACE(c.primary);
            EXPECT_EQ(MappingLines(c.primary, c.secondary).texts, c.lines);
        }

        // The setting off: nothing, whatever the bindings.
        g_Settings.SetBool(Settings::Index::ShowUserInputOnInfoCards, false);
        // The result is fully empty, without even the gap that an unbound, unlabelled input leaves
        // when the setting is on.
        EXPECT_TRUE(MappingLines(ID::ACTION_CAPITALSHIP_ATTACK, ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK).texts.empty());
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, TitleDescriptionAndTable)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        ScopedSettings settings({Settings::Index::ShowUserInputOnInfoCards});
        // With the mapping lines switched off, what Fill draws below comes from the title, the
        // description and the status lines.
        g_Settings.SetBool(Settings::Index::ShowUserInputOnInfoCards, false);
        // The selection is global and entries depend on it, so the test sets it to empty instead
        // of relying on what ran before.
        g_Selection.SelectOnly(nullptr);

        // Launch-all of slots 0 and 2 share the title and description; only
        // slot 0 carries the label.
        const UserInputInfoCard::Entry first = UserInputInfoCard::GetEntry(ID::ActionSquadOwnerLaunchAll0);
        const UserInputInfoCard::Entry third = UserInputInfoCard::GetEntry(ID::ActionSquadOwnerLaunchAll2);
        // The keys are compared as text, so two rows may hold separate copies of the same key.
        EXPECT_EQ(Narrow(first.nameKey), Narrow(third.nameKey));
        EXPECT_EQ(Narrow(first.descriptionKey), Narrow(third.descriptionKey));
        EXPECT_EQ(Narrow(first.mappingLabelKey), "IDS_USERINPUTID_MAPPINGLABEL_LAUNCHALLSQUADS");
        EXPECT_EQ(third.mappingLabelKey, nullptr);

        // Without a squad owner selected there is no icon, so no title, but
        // the description stays; the same for a dock without a commanded squad.
        EXPECT_EQ(Fill(ID::ActionSquadOwnerLaunchAll2, -1).texts,
                  (std::vector<std::string>{"--", "Launches the squads.", "--"}));
        // Unlike the launch-all card, this one has no gap ahead of its description.
        EXPECT_EQ(Fill(ID::ActionSquadDock, -1).texts, (std::vector<std::string>{"Docks the squad.", "--"}));

        // Ids outside the table: the empty entry, and no line.
        for (int id : {-1, 0, 21, 245, 294, 317, 330})
        {
            SCOPED_TRACE(id);
            const UserInputInfoCard::Entry entry = UserInputInfoCard::GetEntry(id);
            EXPECT_EQ(entry.icon, nullptr);
            EXPECT_EQ(entry.nameKey, nullptr);
            EXPECT_EQ(entry.descriptionKey, nullptr);
            EXPECT_EQ(entry.mappingLabelKey, nullptr);
            // The height is checked instead of the texts: a card with no entry must take up no
            // room at all.
            EXPECT_EQ(Fill(id, -1).height, 0);
        }

        // Without a sub-selected planet of the local player, scuttling takes the ship form.
        EXPECT_EQ(Narrow(UserInputInfoCard::GetEntry(ID::ActionToggleScuttle).nameKey), "IDS_INFOCARD_TOGGLESCUTTLE_NAME");
        capture.ExpectNone();
    }

    // Checks the table in two passes: first that certain blocks of ids are present without a gap,
    // then that each row is consistent and can be found by its own id. An id added inside one of
    // the blocks, or a row entered twice, shows up here.
    TEST(UserInputInfoCard, EveryRowOfTheTableNamesAKnownInput)
    {
        // Ranges of rows the table spells out one by one.
        struct Range
        {
            // The first id of a block; the block runs over count consecutive ids, so 82 with a
            // count of 10 covers 82 to 91.
            int first;
            int count;
            const char* label;
        };
        // The blocks cover ids 82 to 91, 97 to 104, 129 to 168, 169 to 208 and 297 to 316. The
        // third and fourth touch, but are kept as separate blocks of 40.
        for (const Range& range : {Range{82, 10, "IDS_USERINPUTID_MAPPINGLABEL_ABILITY"},
                                   Range{97, 8, nullptr}, Range{129, 40, nullptr}, Range{169, 40, nullptr},
                                   Range{297, 20, nullptr}})
        {
            for (int id = range.first; id < range.first + range.count; ++id)
            {
                SCOPED_TRACE(id);
                const UserInputInfoCard::Row* row = UserInputInfoCard::FindRow(id);
                // An ASSERT, since the row is dereferenced on the next lines.
                ASSERT_NE(row, nullptr);
                // Rows in these blocks hold a mapping label but no name key of their own, and by
                // the check in the second pass no description key either.
                EXPECT_EQ(row->nameKey, nullptr);
                EXPECT_NE(row->mappingLabelKey, nullptr);
            }
        }
        // The second pass goes by row position, so it also covers rows outside the blocks above.
        for (int i = 0; i < UserInputInfoCard::GetRowCount(); ++i)
        {
            const UserInputInfoCard::Row& row = UserInputInfoCard::GetRow(i);
            EXPECT_NE(UserInputID::ToString(row.userInput), nullptr);
            // Comparing addresses makes the lookup return this very row. Two rows with the same id
            // could not both pass, so this also keeps the ids unique.
            EXPECT_EQ(UserInputInfoCard::FindRow(row.userInput), &row);
            // A title needs a name and an icon, and every row with a name has both kinds of text.
            EXPECT_EQ(row.nameKey == nullptr, row.descriptionKey == nullptr) << row.userInput;
        }
    }

    TEST(UserInputInfoCard, SettingStateAndQueuedResearch)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        ScopedSettings settings({Settings::Index::ShowNames, Settings::Index::ShowUserInputOnInfoCards});
        g_Settings.SetBool(Settings::Index::ShowUserInputOnInfoCards, false);
        TestPlayerGame game;
        // Two subjects share the Combat field, so its queue has one under research and one
        // waiting. Trade is alone in NonCombat, which shows that a second field starts its own
        // group.
        game.AddSubject(u"Armor", ResearchField::Combat, 3);
        game.AddSubject(u"Hulls", ResearchField::Combat, 3);
        game.AddSubject(u"Trade", ResearchField::NonCombat, 3);
        // One lab definition for each research role, so that the lab lines have a name to show for
        // both fields.
        for (const auto& [name, role] : {std::pair{u"CombatLab", PlanetModuleRoleType::RESEARCHCOMBAT},
                                         std::pair{u"CivilLab", PlanetModuleRoleType::RESEARCHNONCOMBAT}})
        {
            game.Records()
                .Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, name)
                .planetModuleDef.planetModuleRoleType = role;
            // The record alone is not enough: the race must also list the module, here on its
            // first page.
            game.Race().playerDef.entities.planetModuleInfo.pages[0].Add(EntityDefName(name));
        }
        // Subjects and labs are set up before the start, and the local player is named after it,
        // because the status lines read that player's labs and queue.
        game.Start(1);
        game.World().localPlayerIndex = 0;
        // Drops what was reported while the game was set up, so the ExpectNone at the end judges
        // only the cards.
        capture.TakeAll();

        // The research screen's labs: the first lab of each field's kind and
        // the player's count of them, one gap after both.
        EXPECT_EQ(CardLines::Draw([](InfoCard& card) {
                      // Calls the status step directly, so the title and description stay out of
                      // the result. No lab has been built, hence a count of 0 for both.
                      UserInputInfoCard record(card, 1.0f, ID::ActionOpenResearchScreen, -1);
                      UserInputStatusLines::AddAfterDescription(record);
                  }).texts,
                  (std::vector<std::string>{"Labs CombatLab : 0", "Labs CivilLab : 0", "--"}));

        // The card is drawn once for each value of the setting. "Now*VALUE0*" takes the "on" or
        // "off" text, which gives "Now on" and then "Now off".
        g_Settings.SetBool(Settings::Index::ShowNames, true);
        EXPECT_EQ(Fill(ID::ActionToggleShowNames, -1).texts, (std::vector<std::string>{"Now on", "--"}));
        g_Settings.SetBool(Settings::Index::ShowNames, false);
        EXPECT_EQ(Fill(ID::ActionToggleShowNames, -1).texts, (std::vector<std::string>{"Now off", "--"}));

        // The subject under research first with its progress, then the rest
        // of its field's queue (skipping it once), field by field.
        IPlayer& player = game.Player(0);
        // Queued only now, after the checks above, so those ran on an empty queue.
        for (const char16_t* name : {u"Armor", u"Hulls", u"Trade"})
        {
            player.AddToUpgradeQueue(game.SubjectEntity(0, name));
        }
        const CardLines lines = CardLines::Draw([&](InfoCard& card) {
            UserInputInfoCard record(card, 1.0f, ID::ActionOpenResearchScreen, -1);
            UserInputStatusLines::AddQueuedResearchLines(record);
        });
        // The test doesn't assume which Combat subject the player runs first. It asks the player
        // and builds the expected lines from the answer: with Hulls running, "Queued Hulls : 0%"
        // comes first and "Queued Armor :" second.
        Entity* current = player.GetFirstRunnableQueuedSubject(ResearchField::Combat);
        // A null result would otherwise fall through to the "Hulls" branch below and hide the real
        // cause.
        ASSERT_NE(current, nullptr);
        const std::string first = current == &game.SubjectEntity(0, u"Armor") ? "Armor" : "Hulls";
        const std::string second = first == "Armor" ? "Hulls" : "Armor";
        // A waiting subject has no progress, so its second value is empty and the line ends at the
        // colon. A gap closes each field's group.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Queued " + first + " : 0%", "Queued " + second + " :", "--",
                                                         "Queued Trade : 0%", "--"}));
        // Any other input writes no queue.
        EXPECT_TRUE(CardLines::Draw([&](InfoCard& card) {
                        // The queue is still filled at this point, so the empty result is down to
                        // the input and not to a lack of subjects.
                        UserInputInfoCard record(card, 1.0f, ID::ActionOpenPlayerScreen, -1);
                        UserInputStatusLines::AddQueuedResearchLines(record);
                    }).texts.empty());
        capture.ExpectNone();
    }

    // Goes through the real window and painter instead of CardLines, with the content set's
    // strings in place of the test table: one Show, then two painted frames that must both carry
    // the description.
    TEST(UserInputInfoCard, TheProgramsCardWindowFillsAnActionsCardEveryFrame)
    {
        ReportCapture capture;
        ScopedSettings settings({Settings::Index::ShowUserInputOnInfoCards});
        g_Settings.SetBool(Settings::Index::ShowUserInputOnInfoCards, false);
        Kvar::Test::HUDDriver driver(1024, 768);
        // Collects the strings queued for painting. An item holds only its kind and an index, so
        // the text is looked up in the painter's font text list, and items of other kinds are
        // skipped because their index doesn't refer to that list.
        auto drawnTexts = [] {
            std::vector<std::string> texts;
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                if (items[i].kind == PaintItemKind::FontText)
                {
                    texts.push_back(Narrow(g_WindowPainter.GetFontTextInfo(items[i].index)->text.Get()));
                }
            }
            return texts;
        };
        // An action button's context, as the grid and the bars give it on hover:
        // the content set's description of the input, each frame.
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(ID::ActionPing, -1));
        for (int frame = 0; frame < 2; ++frame)
        {
            // Empties the queue before painting. Without it the second frame could pass on the
            // text left over from the first.
            g_WindowPainter.Flush();
            g_DetailedInfoCardWindow.Paint(Point());
            const std::vector<std::string> texts = drawnTexts();
            // Looks for one text among the others, as the window may paint more than the
            // description. The message gives the frame that failed.
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Ping desc"), texts.end()) << frame;
        }
        g_WindowPainter.Flush();
        // The window is global, so it is closed here and doesn't stay open for later tests.
        g_DetailedInfoCardWindow.Close();
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, CapitalShipLevelLines)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        // Two players, so that the ship can be handed to one who is not the local player.
        Kvar::Test::TestWorld world(2);
        world.localPlayerIndex = 0;
        world.constants.purchaseNextLevelTime = 30.0f;
        // A different price for each level, 100 for level 0 up to 1000 for level 9, so the cost
        // shown tells which level was priced.
        for (int level = 0; level < 10; ++level)
        {
            world.constants.capitalShipLevels[size_t(level)].upgradePriceForNextLevel = 100.0f * float(level + 1);
        }
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::CapitalShip);
        ship.SetPlayerIndex(0, 0);
        // Set before the ship is selected; the check below makes sure that it really became the
        // sub-selected entity, which the level lines depend on.
        ship.hasUserInterface = true;
        g_Selection.SelectOnly(&ship);
        ASSERT_EQ(g_Selection.GetSubSelectedEntity(), &ship);
        // Draws a new card on each call, so each check sees the ship as it stands after the change
        // just before it.
        auto lines = [] {
            return CardLines::Draw([](InfoCard& card) {
                UserInputInfoCard record(card, 1.0f, ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, -1);
                UserInputStatusLines::AddCapitalShipLevelLines(record);
            }).texts;
        };
        using Lines = std::vector<std::string>;

        // Level 3 (shown as 4) with nothing bought: the price of level 3 and the time.
        ship.SetExperienceLevel(3, false);
        EXPECT_EQ(lines(), (Lines{"Level 4", "--", "Cost 400", "Time 30", "--"}));
        // Another player's ship: only the gap.
        ship.SetPlayerIndex(1, 0);
        EXPECT_EQ(lines(), (Lines{"--"}));
        ship.SetPlayerIndex(0, 0);
        // Two levels bought and waiting: the progress, then the price after them.
        ship.AddPendingLevelPurchase(2);
        EXPECT_EQ(lines(), (Lines{"Level 4", "--", "Buying 0%", "--", "Cost 600", "Time 30", "--"}));
        // Level 8 with two bought reaches past the last level: nothing to price.
        ship.SetExperienceLevel(8, false);
        EXPECT_EQ(lines(), (Lines{"Level 9", "--", "Buying 0%", "--", "--"}));
        // The last level: only that.
        ship.SetExperienceLevel(9, false);
        EXPECT_EQ(lines(), (Lines{"Max", "--"}));
        g_Selection.SelectOnly(nullptr);
        // Clearing the selection still leaves the last sub-selected entity remembered. The
        // selection is global and outlives this test's world, so it must let go of the ship before
        // the world destroys it.
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, SquadLinesStopAtTwentyFourAndSayThereIsMore)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        Kvar::Test::TestDefinitions definitions;
        // Squads are created by definition name below, so their entity type must be tied to the
        // test entity before the definitions are loaded.
        definitions.UseTestEntity(EntityType::Squad);
        definitions.Add("Squad_Wasp", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
        definitions.Load();
        // Made after the definitions and so destroyed before them, which keeps the squads'
        // definition alive as long as the squads.
        Kvar::Test::TestWorld world(2);
        world.localPlayerIndex = 0;
        Kvar::Test::TestEntity& carrier = world.Create(Kvar::Test::TestKind::CapitalShip);
        carrier.SetPlayerIndex(0, 0);
        carrier.hasUserInterface = true;
        carrier.isSquadOwner = true;
        // Slot 0 names the definition that the squads below are created from. That match is what
        // puts them in the lines of slot 0.
        carrier.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_Wasp";
        // Adds to the squads already there, so the two calls below make 24 and then 30 in total.
        auto addSquads = [&](int count) {
            for (int i = 0; i < count; ++i)
            {
                Kvar::Test::TestEntity& squad = world.Create<Kvar::Test::TestEntity>(u"Squad_Wasp");
                squad.SetPlayerIndex(0, 0);
                carrier.AddSquad(&squad);
            }
        };
        g_Selection.SelectOnly(&carrier);
        auto lines = [] {
            return CardLines::Draw([](InfoCard& card) {
                UserInputInfoCard record(card, 1.0f, ID::ActionSquadOwnerLaunchAll0, -1);
                UserInputStatusLines::AddSquadLaunchStateLines(record);
            }).texts;
        };
        // Exactly at the limit: 24 squad lines and the gap make 25, with no overflow line yet.
        addSquads(24);
        std::vector<std::string> shown = lines();
        // 24 squads, one line each (the carrier, made from kinds, has no name).
        ASSERT_EQ(shown.size(), 25u);
        // The first value is empty, so the line starts at the colon. "out" is the text for a
        // launched squad.
        EXPECT_EQ(shown[0], ": out");
        EXPECT_EQ(shown[24], "--");
        // The count goes to 30, but the lines only go from 25 to 26: 24 squads, the overflow line
        // and the gap.
        addSquads(6);
        shown = lines();
        ASSERT_EQ(shown.size(), 26u);
        // 30: the first 24 and the overflow line.
        EXPECT_EQ(shown[23], ": out");
        EXPECT_EQ(shown[24], "more");
        EXPECT_EQ(shown[25], "--");
        // Another slot's input lists none of them.
        EXPECT_EQ(CardLines::Draw([](InfoCard& card) {
                      // The carrier has a squad type in slot 0 only, so slot 1 comes down to the
                      // closing gap although 30 squads are present.
                      UserInputInfoCard record(card, 1.0f, ID::ActionSquadOwnerLaunchAll1, -1);
                      UserInputStatusLines::AddSquadLaunchStateLines(record);
                  }).texts,
                  (std::vector<std::string>{"--"}));
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, TheScuttleRowTakesItsPlanetFormForTheLocalPlayersPlanet)
    {
        ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        world.localPlayerIndex = 0;
        namespace TestKind = Kvar::Test::TestKind;
        // The kinds are flags and are combined with a bitwise or.
        Kvar::Test::TestEntity& planet = world.Create(TestKind::Planet | TestKind::Damage);
        Kvar::Test::TestEntity& ship = world.Create(TestKind::CapitalShip | TestKind::Damage);
        for (Kvar::Test::TestEntity* entity : {&planet, &ship})
        {
            entity->SetPlayerIndex(0, 0);
            entity->hasUserInterface = true;
        }
        // Makes sure the planet can be scuttled at all before the form of its row is tested.
        ASSERT_NE(planet.GetIScuttlePtr(), nullptr);
        // A planet changing hands tells the player systems this world does not start.
        capture.TakeAll();
        // Selects first and then looks up the entry, because the form depends on the selection at
        // that moment. It leaves the entity selected.
        auto nameKey = [](Entity* selected) {
            g_Selection.SelectOnly(selected);
            return Narrow(UserInputInfoCard::GetEntry(ID::ActionToggleScuttle).nameKey);
        };
        EXPECT_EQ(nameKey(&planet), "IDS_INFOCARD_TOGGLESCUTTLEPLANET_NAME");
        // Relies on the planet still being selected by the call above, so it has to stay ahead of
        // the check on the ship.
        EXPECT_EQ(Narrow(UserInputInfoCard::GetEntry(ID::ActionToggleScuttle).mappingLabelKey),
                  "IDS_USERINPUTID_MAPPINGLABEL_TOGGLESCUTTLEPLANET");
        EXPECT_EQ(nameKey(&ship), "IDS_INFOCARD_TOGGLESCUTTLE_NAME");
        // Another player's planet is not the local player's to scuttle.
        planet.SetPlayerIndex(1, 0);
        // Handing the planet over reports again, so those reports are dropped as well before the
        // final check.
        capture.TakeAll();
        // The same planet as in the first check; only its owner has changed, so ownership alone
        // switches the row back to the ship form.
        EXPECT_EQ(nameKey(&planet), "IDS_INFOCARD_TOGGLESCUTTLE_NAME");
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, TheScuttleRefundIsAPriceOfTheLocalPlayersOwnUnit)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        Kvar::Test::TestWorld world(2);
        world.localPlayerIndex = 0;
        namespace TestKind = Kvar::Test::TestKind;
        Kvar::Test::TestEntity& ship = world.Create(TestKind::CapitalShip | TestKind::Damage);
        ship.SetPlayerIndex(0, 0);
        ship.hasUserInterface = true;
        // Clears the reports made while the ship was created and given an owner.
        capture.TakeAll();
        g_Selection.SelectOnly(&ship);
        // Returns the whole CardLines, and draws again on each call so that the change of owner
        // below is seen.
        auto lines = [] {
            return CardLines::Draw([](InfoCard& card) {
                UserInputInfoCard record(card, 1.0f, ID::ActionToggleScuttle, -1);
                UserInputStatusLines::AddScuttleRefundLine(record);
            });
        };
        // The test world's players give nothing back; the three amounts are still shown.
        EXPECT_EQ(lines().texts, (std::vector<std::string>{"Refund 0 0 0", "--"}));
        ship.SetPlayerIndex(1, 0);
        capture.TakeAll();
        // Nothing is drawn here, not even a gap, unlike the level lines, which leave a gap for
        // another player's ship.
        EXPECT_TRUE(lines().texts.empty()) << "another player's ship is not the local player's to scuttle";
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, PlanetUpgradePathLines)
    {
        ReportCapture capture;
        TestStringTable strings(Texts());
        Kvar::Test::TestWorld world(2);
        world.localPlayerIndex = 0;
        Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
        // Every path has four stages (0 to 3).
        PlanetUpgradeDef& def = planet.planetDefinition.planetUpgradeDef;
        // The paths are filled in before the upgrade object is built on this definition.
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            PlanetUpgradePathDef& path = def.GetPath(PlanetUpgradePathType::Enum(type));
            path.pathType = PlanetUpgradePathType::Enum(type);
            for (int stage = 0; stage < 4; ++stage)
            {
                // Four stages give indices 0 to 3, so the last value on each line is 3 and not 4.
                path.stages.AddEmpty() = PlanetUpgradePathStageDef(path.pathType);
            }
        }
        // A local made after the world, so it is destroyed first, while the planet still exists.
        // The planet only borrows a pointer to it.
        PlanetUpgrade upgrade(&planet, &def);
        planet.givenPlanetUpgrade = &upgrade;
        planet.SetPlayerIndex(0, 0);
        planet.hasUserInterface = true;
        capture.TakeAll();
        // Population has two stages queued; the artifact path is at its last stage.
        upgrade.GetPath(PlanetUpgradePathType::Population).AddPendingQueueChange(1);
        upgrade.GetPath(PlanetUpgradePathType::Population).AddPendingQueueChange(1);
        // Moves the path from stage 0 to 3, its last, which reads as "3 / 3".
        upgrade.GetPath(PlanetUpgradePathType::ArtifactLevel).AdvanceStages(3);
        g_Selection.SelectOnly(&planet);
        const CardLines lines = CardLines::Draw([](InfoCard& card) {
            UserInputInfoCard record(card, 1.0f, ID::ActionPlanetOpenUpgradeManagement, -1);
            UserInputStatusLines::AddPlanetUpgradePathLines(record);
        });
        // "2 + " keeps its own trailing space.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Pop : 2 +  | 0 / 3", "Civ : | 0 / 3", "Tac : | 0 / 3",
                                                         "Home : | 0 / 3", "Art : | 3 / 3", "Inf : | 0 / 3", "--"}));
        // The colours are asked for with the same 1.0f the record was built with; another value
        // could give a different colour for the same text.
        EXPECT_EQ(lines.ColourOf("3"), g_HUDColor.GetHighlight(1.0f));
        EXPECT_EQ(lines.ColourOf("0"), g_HUDColor.GetNormal(1.0f));
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        // The upgrade is destroyed at the end of this scope, before the planet, so the planet must
        // not keep pointing to it.
        planet.givenPlanetUpgrade = nullptr;
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, TheModuleSlotCardListsThePlanetsModulesOfItsSlotTypeOnly)
    {
        ReportCapture capture;
        std::vector<std::pair<std::string, std::string>> texts = Texts();
        // Added to a copy of the shared texts, as only this test needs them.
        texts.insert(texts.end(), {{"IDS_USERINPUTINFOCARD_PLANETMODULEMAXSLOTCOUNT", "*VALUE0* slots: *VALUE1*"},
                                   {"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN", "Civilian"},
                                   {"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL", "Tactical"},
                                   {"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", "*VALUE0* *VALUE1* *VALUE2*"},
                                   {"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", "*VALUE0* *VALUE1* x*VALUE2* *VALUE3*"}});
        TestStringTable strings(texts);
        Kvar::Test::TestWorld world(2);
        world.localPlayerIndex = 0;
        Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
        planet.SetPlayerIndex(0, 0);
        planet.hasUserInterface = true;
        // Creates a module and puts it straight into the planet's list. The slot type and slot
        // count are set on the module's own definition, from which the card takes both its filter
        // and its sum.
        const auto addModule = [&](PlanetUpgradeModuleSlotType::Enum slotType, float slots) {
            Kvar::Test::TestEntity& module = world.Create(Kvar::Test::TestKind::PlanetModule);
            module.planetModuleDefinition.planetUpgradeSlotType = slotType;
            module.planetModuleDefinition.planetUpgradeSlotCount = slots;
            module.SetPlayerIndex(0, 0);
            planet.planetModules.PushBack(&module);
        };
        capture.TakeAll();
        g_Selection.SelectOnly(&planet);
        // Takes the input as a parameter because the orbit 0 input lists the civilian modules and
        // the orbit 1 input the tactical ones.
        const auto card = [](int input) {
            return CardLines::Draw([input](InfoCard& c) {
                UserInputInfoCard record(c, 1.0f, input, -1);
                UserInputStatusLines::AddModuleSlotLines(record);
            }).texts;
        };
        // No module of the type: the slot line alone.
        EXPECT_EQ(card(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0).size(), 2u);
        // The tactical module sits between the two civilian ones, so the civilian pair has to be
        // gathered across the list and not just from neighbours.
        addModule(PlanetUpgradeModuleSlotType::Civilian, 2.0f);
        addModule(PlanetUpgradeModuleSlotType::Tactical, 3.0f);
        addModule(PlanetUpgradeModuleSlotType::Civilian, 2.0f);
        const std::vector<std::string> civilian = card(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0);
        const std::vector<std::string> tactical = card(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1);
        // One item per definition, counted, with the slots its modules take; then a gap.
        const auto endsWith = [](const std::string& line, const std::string& tail) {
            return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        };
        // An ASSERT, because the lines are indexed below: the slot line is first, the item third
        // and the gap last.
        ASSERT_EQ(civilian.size(), 4u);
        // The doubled spaces are expected: the text " slots: " has its own, and joining the pieces
        // adds one on either side.
        EXPECT_EQ(civilian[0], "Civilian  slots:  0");
        // Two civilian modules of 2 slots each: a count of 2, and 2 + 2 = 4 slots taken.
        EXPECT_TRUE(endsWith(civilian[2], " x 2 4")) << civilian[2];
        EXPECT_EQ(civilian[3], "--");
        ASSERT_EQ(tactical.size(), 4u);
        // A single module still gets its count: 1 module with 3 slots. The two civilian ones don't
        // add to it.
        EXPECT_TRUE(endsWith(tactical[2], " x 1 3")) << tactical[2];
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

    TEST(UserInputInfoCard, TheContentSetsCardLinesParse)
    {
        ReportCapture capture;
        // No test string table here, as the point is to read the strings of the content set
        // itself.
        Kvar::Test::HUDDriver driver(1024, 768);
        // Every line the research, user-input and player screen cards build
        // from the content set's string table: its text exists and parses
        // (a token right after a token is refused, for one).
        for (const char16_t* key :
             {u"IDSResearchInfoCardModifierValue", u"IDSResearchInfoCardModifierValueAtMaxLevel",
              u"IDSResearchInfoCardUnlock", u"IDS_RESEARCHINFOCARD_CAPITALSHIPSIMPROVED",
              u"IDS_RESEARCHINFOCARD_PLANETSIMPROVED", u"IDS_RESEARCHINFOCARD_QUEUEDRESEARCHSUBJECTSTATUS",
              u"IDS_INFOCARD_STRINGINFO_USERINPUT0_MAPPING", u"IDS_INFOCARD_STRINGINFO_USERINPUT1_MAPPING",
              u"IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL", u"IDS_INFOCARD_STRINGINFO_USERINPUT0_EMPTYMAPPING",
              u"IDS_INFOCARD_STRINGINFO_USERINPUT1_EMPTYMAPPING", u"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR",
              u"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKEDSTATUS", u"IDS_INFOCARD_SQUADOWNER_SQUADHEALTHSTATUS",
              u"IDS_INFOCARD_CAPITALSHIPCURRENTLEVEL", u"IDS_INFOCARD_UPGRADECOST", u"IDS_INFOCARD_UPGRADETIME",
              u"IDS_USERINPUTINFOCARD_PLANETUPGRADEPATHSTATUS", u"IDS_USERINPUTINFOCARD_STARBASEUPGRADESTAGESTATUS",
              u"IDS_USERINPUTINFOCARD_PLANETMODULEMAXSLOTCOUNT", u"IDS_INFOCARD_RESEARCHLABCOUNT",
              u"IDS_INFOCARD_CURRENTRALLYPOINT", u"IDS_INFOCARD_STRINGINFO_SETTINGVALUE",
              u"IDSPlayerScreenInfoCardRelationshipWindowBonsuRelationshipStatusNumbers",
              u"IDSPlayerScreenInfoCardRelationshipWindowRelationshipFactorStatus",
              u"IDSPlayerScreenInfoCardAllianceStatusString", u"IDSPlayerScreenInfoCardPeaceTreatyCooldownStatusString",
              u"IDS_PLAYERSCREENINFOCARD_DIPLOMACYRATE", u"IDS_PLAYERSCREENINFOCARD_TOTALRELATIONSHIP"})
        {
            // Names the key in a failure, since one expectation serves the whole list.
            SCOPED_TRACE(Narrow(key));
            // A line that can't be built comes back empty, and the ExpectNone at the end also
            // catches anything reported while the texts were parsed.
            EXPECT_GT(InfoCardStringInfo::GetLine(key).Size(), 0);
        }
        // The lines were built from the content set's strings, so they are dropped before another
        // test looks up the same keys in its own table.
        InfoCardStringInfo::ClearCache();
        capture.ExpectNone();
    }
}
