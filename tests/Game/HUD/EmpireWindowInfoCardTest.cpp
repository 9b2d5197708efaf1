// The empire window's button card: what each opener keeps and shows, and
// the lines each kind of button gets, read again from the game at every
// fill.

#include "Game/HUD/EmpireWindowInfoCard.h"

#include "Engine/Core/Settings.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Interaction/UserInterface.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedSettings.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The button card together with the texts it draws. The openers hand the card to the
        // global detailed info card window, which keeps a pointer to it, while Lines fills the
        // same card directly and so shows what the last opener stored.
        struct EmpireCards
        {
            ~EmpireCards()
            {
                // The window would still point at this card after the fixture is gone, so it is
                // hidden while the card exists; a destructor's body runs before the members are
                // destroyed.
                g_DetailedInfoCardWindow.Hide();
                InfoCardStringInfo::ClearCache();
            }

            std::vector<std::string> Lines() { return CardLineTexts(def, [this](InfoCard& c) { card.FillDetailedInfoCard(c); }); }

            ReportCapture capture;
            TestTextMeasurer measurer{10, CARD_LINE_HEIGHT};
            // Two styles of placeholder meet here: the hot key texts take the group number through
            // "%d", the others take their values through the numbered marks.
            TestStringTable strings{{
                {"IDSEmpireWindowInfoCardIsStackedButtonName", "Stack"},
                {"IDSEmpireWindowInfoCardIsStackedStatus", "Stacking: *VALUE0"},
                {"IDSEmpireWindowInfoCardIsStackedTrue", "on"},
                {"IDSEmpireWindowInfoCardIsStackedFalse", "off"},
                {"IDSEmpireWindowInfoCardIsStackedButtonDesc", "Stacks ships."},
                {"IDSEmpireWindowInfoCardFinderButtonName", "Finder"},
                {"IDSEmpireWindowInfoCardFinderButtonDesc", "Finds things."},
                {"IDSEmpireWindowInfoCardHotKeyButtonFormat", "Group %d"},
                {"IDSEmpireWindowInfoCardHotKeyButtonNoEntities", "Group %d is empty."},
                {"IDSEmpireWindowInfoCardSelectEntitiesButtonNoEntities", "None found."},
                {"IDSEmpireWindowInfoCardToggleShowChildrenButton", "Contents"},
                {"IDSEmpireWindowInfoCardShowChildrenStatus", "Contents: *VALUE0"},
                {"IDSEmpireWindowInfoCardAreChildrenVisibleTrue", "shown"},
                {"IDSEmpireWindowInfoCardAreChildrenVisibleFalse", "hidden"},
                {"IDSEmpireWindowInfoCardToggleShowChildrenButtonDesc", "Shows what the row holds."},
                {"IDS_FIND_SCOUTS", "Scouts find the scouts."},
                {"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", "*VALUE0*ships x*VALUE2*: *VALUE3*"},
                {"IDS_UNDETECTED_ENTITY_NAME", "Unknown"},
            }};
            const InfoCardDef def = CardDef();
            EmpireWindowInfoCard card;
        };
    }

    TEST(EmpireWindowInfoCard, EachOpenerKeepsItsButtonAndShowsTheCard)
    {
        EmpireCards cards;
        cards.card.ShowHotKeyButton(nullptr, 3);
        EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().m_Kind, DetailedInfoCardContext::Callback);
        // The window holds the card's own address and not a copy, so the card must stay alive for
        // as long as it is shown.
        EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().m_pCallback, &cards.card);
        // The group is kept by the opener and read when the card is filled.
        EXPECT_EQ(cards.card.hotKeyGroup, 3);
        // A later opener sets every member anew.
        cards.card.ShowSelectEntitiesButton(nullptr, u"Scouts", u"IDS_FIND_SCOUTS", 1);
        EXPECT_EQ(cards.card.kind, EmpireWindowInfoCard::FinderSelection);
        EXPECT_EQ(cards.card.hotKeyGroup, -1);
        EXPECT_EQ(cards.card.selectionValue, 1);
        // The finder's opener needs no text, description or selection, and clears what the scouts'
        // opener has just left in them.
        cards.card.ShowFinderButton(nullptr);
        EXPECT_EQ(cards.card.selectionValue, -1);
        EXPECT_TRUE(cards.card.text.IsEmpty());
        EXPECT_TRUE(cards.card.description.IsEmpty());
        cards.capture.ExpectNone();
    }

    TEST(EmpireWindowInfoCard, TheStackedStatusFollowsTheSettingAtEveryFill)
    {
        // Declared before the cards, so it is destroyed after them.
        ScopedSettings settings{Settings::Index::IsEmpireWindowStacked};
        EmpireCards cards;
        // Opened once for both checks. The setting changes afterwards, and the second drawing
        // reads "off" without another opener call, so the status must be looked up at the fill and
        // not stored by the opener.
        cards.card.ShowStackedButton(nullptr);
        g_Settings.SetBool(Settings::Index::IsEmpireWindowStacked, true);
        EXPECT_EQ(cards.Lines(), (std::vector<std::string>{"Stack", "Stacking: on", "--", "Stacks ships."}));
        g_Settings.SetBool(Settings::Index::IsEmpireWindowStacked, false);
        EXPECT_EQ(cards.Lines(), (std::vector<std::string>{"Stack", "Stacking: off", "--", "Stacks ships."}));
        // The finder's card has no status line.
        cards.card.ShowFinderButton(nullptr);
        EXPECT_EQ(cards.Lines(), (std::vector<std::string>{"Finder", "Finds things."}));
        cards.capture.ExpectNone();
    }

    // A group or selection without entities still gets its title and says in words that it is
    // empty, instead of leaving the card blank. For a selection the description stands between the
    // two.
    TEST(EmpireWindowInfoCard, EmptyGroupsAndSelectionsSayTheyHoldNothing)
    {
        EmpireCards cards;
        cards.card.ShowHotKeyButton(nullptr, 3);
        EXPECT_EQ(cards.Lines(), (std::vector<std::string>{"Group 3", "Group 3 is empty."}));
        // No empire window, so no scout of the local player is found.
        // The selection's own input card follows: its input has no row of its
        // own and no key here, so it adds only its closing gap.
        cards.card.ShowSelectEntitiesButton(nullptr, u"Scouts", u"IDS_FIND_SCOUTS", 1);
        EXPECT_EQ(cards.Lines(),
                  (std::vector<std::string>{"Scouts", "Scouts find the scouts.", "--", "None found.", "--", "--"}));
        cards.capture.ExpectNone();
        // A selection outside the ten reports once per pass and adds no more.
        cards.card.ShowSelectEntitiesButton(nullptr, u"Scouts", u"IDS_FIND_SCOUTS", 10);
        EXPECT_EQ(cards.Lines(),
                  (std::vector<std::string>{"Scouts", "Scouts find the scouts.", "--", "None found.", "--"}));
        // One drawing fills the card twice, hence two reports from a single Lines call. The line
        // list above is one "--" shorter than for selection 1, because the input card that would
        // add its closing gap is not drawn.
        cards.capture.Expect({u"false", u"false"});
    }

    TEST(EmpireWindowInfoCard, AShowChildrenButtonWithoutARowSaysHidden)
    {
        EmpireCards cards;
        // No row is given, so there is nothing whose contents could be visible; the card falls
        // back to "hidden" and reports nothing.
        cards.card.ShowChildrenButton(nullptr, nullptr, 0);
        EXPECT_EQ(cards.Lines(),
                  (std::vector<std::string>{"Contents", "Contents: hidden", "--", "Shows what the row holds."}));
        cards.capture.ExpectNone();
    }

    // A hot key group's ships are one group item per definition with their
    // hull left in percent.
    TEST(EmpireWindowInfoCard, AHotKeyGroupListsItsShipsWithTheirHull)
    {
        EmpireCards cards;
        // Declared after the cards, so the world and its ships are destroyed first, while the
        // global hot key groups live on. That is why the groups are cleared before the test ends.
        TestWorld world(2);
        world.localPlayerIndex = 0;
        for (int i = 0; i < 2; ++i)
        {
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Damage);
            ship.SetPlayerIndex(0, 0);
            ship.baseMaxHullPoints = 100.0f;
            // Hulls of 100 and 50 out of 100 each give 150 / 200, the 75% of the single group
            // item.
            ship.SetCurrentHullPoints(i == 0 ? 100.0f : 50.0f);
            g_UserInterface.GetHotKeyGroups().AddEntityToHotKeyGroup(3, &ship);
        }
        cards.capture.TakeAll();
        cards.card.ShowHotKeyButton(nullptr, 3);
        EXPECT_EQ(cards.Lines(), (std::vector<std::string>{"Group 3", "ships x2: 75%", "--"}));
        // Takes the two ships out of the global groups while they still exist; a later test using
        // group 3 would otherwise find them there.
        g_UserInterface.GetHotKeyGroups().Clear();
        cards.capture.ExpectNone();
    }
}
