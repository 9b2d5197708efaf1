// The player screen card over real players: the openers, each from the
// reset state, the show sequence into the program's detailed info card
// window, the alliance and pact lines, and the small formats.

#include "Game/HUD/PlayerScreenInfoCard.h"

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Window/HUDColor.h"

#include "Game/HUD/CardLineTexts.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Kvar::PlayerScreenInfoCardTests
{
    namespace
    {
        using Kvar::Test::CardLines;
        using Kvar::Test::Narrow;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;
        using Kvar::Test::TestStringTable;

        // Builds the string table for PactGame. The IDs of the pact and the modifier are asked
        // from their enums, so the table follows them if an ID changes. The formats keep their
        // *VALUEn* marks and join them with plain signs, so an expected line shows which slot each
        // value went into: name, current value, a slot that adds no text here, and next value give
        // "Armor : 1.0 > > 1.5".
        std::vector<std::pair<std::string, std::string>> Texts()
        {
            return {{Narrow(AllianceType::GetNameStringID(AllianceType::ArmorPact)), "Armor pact"},
                    {Narrow(AllianceType::GetDescStringID(AllianceType::ArmorPact)), "Shares armor."},
                    {"IDSPlayerScreenInfoCardAllianceStatusString", "Status*VALUE0*"},
                    {"IDSPlayerScreenInfoCardAllianceStatusNoAlliance", "none"},
                    {"IDSPlayerScreenInfoCardAllianceStatusAllianceOfferedByActiveOnly", "offered"},
                    {"IDSPlayerScreenInfoCardAllianceStatusMutualAlliance", "mutual"},
                    {"IDSResearchInfoCardModifierValue", "*VALUE0*:*VALUE1*>*VALUE2*>*VALUE3*"},
                    {"IDSResearchInfoCardModifierValueAtMaxLevel", "*VALUE0*=*VALUE1*"},
                    {Narrow(ResearchFloatModifierType::GetNameStringID(ResearchFloatModifierType::ArmorBaseAdjustment)),
                     "Armor"},
                    {"IDSCanChangeAllianceNeedMoreResearch", "Needs research"},
                    {"IDSPlayerScreenInfoCardRejectMissionTitle", "Reject"},
                    {"IDSPlayerScreenInfoCardRejectMissionDesc", "Rejects the mission."}};
        }

        // Two players of "RaceA", the local one 0; "Plating" gives armor and
        // "ArmorPactBonus" is the subject the armor pact grants.
        class PactGame
        {
        public:
            // Puts every definition in place before Start creates the players. After that, tests
            // reach a subject by player index and name.
            PactGame() : strings(Texts())
            {
                ResearchSubjectDef& plating = game.AddSubject(u"Plating", ResearchField::Combat, 2);
                ResearchFloatModifierTable& armor = plating.researchSubjectDef.floatModifierTables.AddNew();
                armor.modifierType = ResearchFloatModifierType::ArmorBaseAdjustment;
                armor.baseValue = 0.0f;
                // The value at a level is the base plus the level times this step, so Plating at
                // level 1 gives 0 + 1 x 1 = 1 armor.
                armor.perLevelValue = 1.0f;
                ResearchSubjectDef& bonus = game.AddSubject(u"ArmorPactBonus", ResearchField::PactBonus, 1);
                ResearchFloatModifierTable& pactArmor = bonus.researchSubjectDef.floatModifierTables.AddNew();
                pactArmor.modifierType = ResearchFloatModifierType::ArmorBaseAdjustment;
                // With no step per level, the subject's first level is worth exactly this base.
                // That is the 0.5 the pact test expects between the current and the next value.
                pactArmor.baseValue = 0.5f;
                pactArmor.perLevelValue = 0.0f;
                // The unlock sits on Plating, not on the bonus subject, and points to the bonus by
                // name. ShowPact needs this row to find its research subject. The plating
                // reference is used again after a second AddSubject, so it has to stay valid
                // across adds.
                ResearchBoolModifierTable& unlock = plating.researchSubjectDef.boolModifierTables.AddNew();
                unlock.modifierType = ResearchBoolModifierType::UnlockPact;
                unlock.allianceType = AllianceType::ArmorPact;
                unlock.pactUnlockEntityDefName = EntityDefName(u"ArmorPactBonus");
                game.Start(2);
                game.World().localPlayerIndex = 0;
                game.World().playerSystem.SetActivePlayerIndex(0);
                // Drops whatever the setup reported, so that a later ExpectNone speaks only about
                // what the card did.
                capture.TakeAll();
            }

            // The painter and the window are globals that outlive the fixture. This body runs
            // before the members are destroyed, so the card is closed and the queued paint items
            // are gone while the game and the string table still exist, and the next test starts
            // with a closed window.
            ~PactGame()
            {
                g_WindowPainter.Flush();
                g_DetailedInfoCardWindow.Close();
            }

            // Fills the card directly, without the window, so the lines reflect the game's state
            // at the moment of the call. Tests can change a level and call this again without
            // reopening the card.
            CardLines Lines(PlayerScreenInfoCard& card)
            {
                return CardLines::Draw([&](InfoCard& infoCard) { card.FillDetailedInfoCard(infoCard); });
            }

            // Members are built in this order and destroyed in reverse: the capture exists before
            // the string table and the game, and is still there while they are torn down.
            ReportCapture capture;
            TestStringTable strings;
            TestPlayerGame game;
        };
    }

    // Zero, negative and positive factors each have their own colour index. A value of 0.01 either
    // way already leaves the zero colour, so nothing near zero is rounded into it.
    TEST(PlayerScreenInfoCard, FormatsOfTheGraceTimeAndTheFactors)
    {
        struct Case
        {
            float seconds;
            const char* text;
        };
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds, and the text is "02:05": the minutes
        // wrap at sixty and the hour is not shown. Both parts are padded to two digits, as 59
        // seconds and zero show.
        for (const Case& c : {Case{3725.0f, "02:05"}, Case{59.0f, "00:59"}, Case{0.0f, "00:00"}, Case{600.0f, "10:00"}})
        {
            char16_t text[16];
            PlayerScreenInfoCard::FormatGraceTime(c.seconds, text);
            EXPECT_EQ(Narrow(text), c.text) << c.seconds;
        }
        EXPECT_EQ(PlayerScreenInfoCard::GetFactorColourIndex(0.0f), 137);
        EXPECT_EQ(PlayerScreenInfoCard::GetFactorColourIndex(-0.01f), 112);
        EXPECT_EQ(PlayerScreenInfoCard::GetFactorColourIndex(0.01f), 50);
    }

    // One card object is opened twice on purpose. The pact opener moves the fields away from their
    // reset values, and the second opener must bring all of those checked back; a fresh card could
    // not show a leftover.
    TEST(PlayerScreenInfoCard, EachOpenerStartsFromTheResetStateAndShowsAtTheTopCentre)
    {
        PactGame fixture;
        PlayerScreenInfoCard card;
        // Proposing is passed as false because the reset value is true, which makes the return to
        // true visible after the next opener.
        card.ShowPact(fixture.game.Player(1).GetEntity(), AllianceType::ArmorPact, false);
        EXPECT_EQ(card.mode, PlayerScreenInfoCard::Pact);
        EXPECT_FALSE(card.isProposingAllowed);
        EXPECT_NE(card.pactResearchSubject, nullptr);
        // The window holds the card as its callback, and places it top-centre.
        const DetailedInfoCardContext& context = g_DetailedInfoCardWindow.GetContext();
        EXPECT_EQ(context.m_Kind, DetailedInfoCardContext::Callback);
        // The window stores the card through its callback base, so the card is converted to that
        // base before the pointers are compared.
        EXPECT_EQ(context.m_pCallback, static_cast<DetailedInfoCardContextCallback*>(&card));
        EXPECT_TRUE(g_DetailedInfoCardWindow.isVisible);
        EXPECT_TRUE(DetailedInfoCardWindow::PrefersTopCentre(context));

        card.ShowRejectMission();
        EXPECT_EQ(card.mode, PlayerScreenInfoCard::RejectMission);
        EXPECT_EQ(card.player, nullptr);
        // -1 stands for no alliance type; 0 could not serve, being a possible enum value.
        EXPECT_EQ(card.allianceType, -1);
        EXPECT_TRUE(card.isProposingAllowed);
        EXPECT_EQ(card.pactResearchSubject, nullptr);
        // The "--" entry is the mark CardLines gives for a break between blocks. It does not come
        // from the string table.
        EXPECT_EQ(fixture.Lines(card).texts, (std::vector<std::string>{"Reject", "--", "Rejects the mission."}));
        // A missing player is no error in this mode, unlike in the relationship card, which
        // reports it.
        fixture.capture.ExpectNone();
    }

    TEST(PlayerScreenInfoCard, APactShowsItsBonusFromThePlayersTotals)
    {
        PactGame fixture;
        PlayerScreenInfoCard card;
        Entity* other = fixture.game.Player(1).GetEntity();
        // The current value is the local player's total of the type (no
        // prerequisite bonus here); the next adds the subject's first level.
        fixture.game.Subject(0, u"Plating").SetResearchedLevel(1);
        // The totals must be brought up to date after the level is set, because the expected
        // values below are read from them.
        fixture.game.Player(0).RecalculateModifiers(false);
        const float total = fixture.game.Player(0).GetFloatModifier(ResearchFloatModifierType::ArmorBaseAdjustment, false);
        // Plating's level must be in the total before the card is opened; otherwise a match
        // further down would say nothing about where the card took its value from. Only a lower
        // bound is asked, so the test does not depend on Plating being the player's sole source of
        // armor.
        ASSERT_GE(total, 1.0f);
        auto oneDecimal = [](float value) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.1f", double(value));
            return std::string(text);
        };
        card.ShowPact(other, AllianceType::ArmorPact, true);
        CardLines lines = fixture.Lines(card);
        // With a total of 1.0 the line reads "Armor : 1.0 > > 1.5": the bonus subject is still at
        // level 0, so its 0.5 appears only in the next value. The status is "none" because neither
        // side has offered anything.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Armor pact", "Status none", "--",
                                                         "Armor : " + oneDecimal(total) + " > > " + oneDecimal(total + 0.5f),
                                                         "--", "Shares armor."}));

        // Once the subject has a level, only the value it gives now.
        fixture.game.Subject(0, u"ArmorPactBonus").SetResearchedLevel(1);
        lines = fixture.Lines(card);
        // Index 3 is the modifier line, after the title, the status and a break. The bonus subject
        // has a single level, so there is no next value and the format with "=" is used. The
        // totals were not recalculated since the first fill, so the figure is the same.
        EXPECT_EQ(lines.texts[3], "Armor = " + oneDecimal(total));

        // An alliance type no subject unlocks: the alliance lines alone.
        card.ShowPact(other, AllianceType::ShieldPact, true);
        // Only the lookup is checked here. The card is not filled, and Texts() holds no name or
        // description for this pact.
        EXPECT_EQ(card.pactResearchSubject, nullptr);
        fixture.capture.ExpectNone();
    }

    // Goes through the real window: Paint calls back into the open card, and the card's lines end
    // up in the painter's queue. The card is opened once and never shown again, so a changed
    // status can only come from a new fill during Paint.
    TEST(PlayerScreenInfoCard, TheWindowRefillsTheCardEveryFrame)
    {
        PactGame fixture;
        PlayerScreenInfoCard card;
        card.ShowAlliance(fixture.game.Player(1).GetEntity(), AllianceType::ArmorPact);
        // What the program's window draws in a frame: the status value.
        auto statusLine = [] {
            // Empties the queue first, so the items read below belong to this one frame.
            g_WindowPainter.Flush();
            g_DetailedInfoCardWindow.Paint(Point());
            std::string status;
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                // An item's index counts within its own kind, not within the queue, so it may be
                // used for a font text only after the kind has been checked.
                if (items[i].kind != PaintItemKind::FontText)
                {
                    continue;
                }
                const std::string text = Narrow(g_WindowPainter.GetFontTextInfo(items[i].index)->text.Get());
                // The label and its value are painted as separate texts, so the value is matched
                // alone and the label is put back by hand. If no status is painted the result
                // stays empty and the caller's comparison fails.
                if (text == "none" || text == "offered" || text == "mutual")
                {
                    status = "Status " + text;
                }
            }
            g_WindowPainter.Flush();
            return status;
        };
        EXPECT_EQ(statusLine(), "Status none");
        // The local player offers the pact: the next fill shows it.
        fixture.game.Player(0).ChangeAlliance(1, AllianceType::ArmorPact, true);
        EXPECT_EQ(statusLine(), "Status offered");
        // The diplomacy's own trace of the offer, and nothing else.
        for (const std::u16string& report : fixture.capture.TakeTexts())
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; the rest of the report's text is left open.
            EXPECT_EQ(Narrow(report).rfind("DIPLOMACY: Player 0 Offer ArmorPact", 0), 0u) << Narrow(report);
        }
    }

    TEST(PlayerScreenInfoCard, RelationshipFactorsTakeTheirColourBySign)
    {
        ReportCapture capture;
        std::vector<std::pair<std::string, std::string>> texts = {
            {"IDSPlayerScreenInfoCardRelationshipWindowName", "Relationship"},
            {"IDSPlayerScreenInfoCardRelationshipWindowBonusRelationshipStatus", "From*VALUE0*"},
            {"IDSPlayerScreenInfoCardRelationshipWindowBonsuRelationshipStatusNumbers", "*VALUE0*:*VALUE2*/*VALUE1*"},
            {"IDSPlayerScreenInfoCardRelationshipWindowHuman", "Human"},
            {"IDSPlayerScreenInfoCardRelationshipWindowDesc", "Factors:"},
            {"IDSPlayerScreenInfoCardRelationshipWindowRelationshipFactorStatus", "*VALUE0*=*VALUE1*"}};
        // Every level name gets a text, so the card finds one whichever level the factors lead to.
        // Each text is simply the end of its ID.
        for (const char* level : {"HATEFUL", "ABYSMAL", "WARMING", "NEUTRAL", "FRIENDLY", "PEACEFUL", "COOPERATIVE",
                                  "BENEFICIAL", "SYMBIOTIC", "DEVOTED"})
        {
            texts.emplace_back(std::string("IDS_RELATIONSHIPINFOCARD_") + level, level);
        }
        // The labels also stand for themselves, which lets the checks below look up a factor's
        // line by its label.
        for (const char* label : {"AGGRESSIVENESSLABEL", "RACERELATIONSLABEL", "ADJACENTERRITORYLABEL", "MISSIONSLABEL",
                                  "MISSIONREJECTIONS", "MILITARYPRESENCELABEL", "MILITARYACTIONSLABEL",
                                  "DIPLOMATICACTIONSLABEL", "RESOURCEGIVENLABEL", "TRADEBONUSLABEL", "ENVOYBONUSLABEL",
                                  "RESEARCHBONUS", "ISHUMAN"})
        {
            texts.emplace_back(std::string("IDS_RELATIONSHIPINFOCARD_") + label, label);
        }
        TestStringTable strings(texts);
        // The diplomacy keeps one record per player of a full game.
        TestPlayerGame game;
        game.Start(PlayerDiplomacyAI::NORMAL_PLAYER_COUNT);
        game.World().localPlayerIndex = 0;
        PlayerDiplomacyAI& diplomacy = game.Player(1).GetDiplomacyAI();
        // The records must be set up from the world's player entities before one can be fetched.
        diplomacy.InitPlayerInfo(*game.World().GetPlayerEntities());
        capture.TakeAll();
        // This is player 1's record about player 0, the local player, and so the one the card
        // shows when opened on player 1.
        PlayerDiplomacyAI::PlayerInfo* towardLocal = diplomacy.GetPlayerInfo(0);
        ASSERT_NE(towardLocal, nullptr);
        // Clears every factor, so that only the two set below differ from zero and the others can
        // serve as the neutral case.
        for (int i = 0; i < RelationshipModifier::EnumSize; ++i)
        {
            towardLocal->relationshipMod[i] = 0.0f;
        }
        towardLocal->relationshipMod[RelationshipModifier::Aggressiveness] = -0.01f;
        towardLocal->relationshipMod[RelationshipModifier::RaceRelations] = 0.5f;
        PlayerScreenInfoCard card;
        card.ShowRelationship(game.Player(1).GetEntity(), -1);
        auto fill = [&card] {
            return CardLines::Draw([&card](InfoCard& infoCard) { card.FillDetailedInfoCard(infoCard); });
        };
        const CardLines lines = fill();
        // Items hold a text and its colour, piece by piece. A factor's line has three pieces, the
        // label, "=" and the value, so the value's colour is two items after the label. The loop
        // stops early enough for that step to stay inside the list.
        auto colourOfLine = [&](const std::string& label) {
            for (size_t i = 0; i + 2 < lines.items.size(); ++i)
            {
                if (lines.items[i].first == label)
                {
                    return lines.items[i + 2].second;
                }
            }
            return Color();
        };
        EXPECT_NE(std::find(lines.texts.begin(), lines.texts.end(), "AGGRESSIVENESSLABEL = -0.01"), lines.texts.end());
        EXPECT_NE(std::find(lines.texts.begin(), lines.texts.end(), "RACERELATIONSLABEL = 0.50"), lines.texts.end());
        EXPECT_EQ(colourOfLine("AGGRESSIVENESSLABEL"), Color::GetNamedColor(112));
        EXPECT_EQ(colourOfLine("RACERELATIONSLABEL"), Color::GetNamedColor(50));
        // This factor was left at 0, so it takes the neutral colour.
        EXPECT_EQ(colourOfLine("MISSIONSLABEL"), Color::GetNamedColor(137));
        // A relationship card needs its player.
        card.ShowRelationship(nullptr, -1);
        EXPECT_TRUE(fill().texts.empty());
        // The failed check is reported with the text of its condition, and the fill ends without
        // writing a line.
        capture.ExpectWhat({u"GetPlayer() != 0"});
        // PactGame is not used here, so the global window has to be closed by hand while the card
        // and the game still exist.
        g_DetailedInfoCardWindow.Close();
    }

    // A weapon modifier belongs to one weapon class, so the player has a separate total for each.
    // Two classes are given different totals, and the pact's line must start from the class its
    // bonus is linked to.
    TEST(PlayerScreenInfoCard, APactBonusOfALinkedTypeStartsFromThePlayersTotalForItsLink)
    {
        ReportCapture capture;
        const WeaponClassType::Enum beams = WeaponClassType::Enum(1);
        TestStringTable strings(
            {{Narrow(AllianceType::GetNameStringID(AllianceType::BeamWeaponPact)), "Beam pact"},
             {Narrow(AllianceType::GetDescStringID(AllianceType::BeamWeaponPact)), "Shares beams."},
             {"IDSPlayerScreenInfoCardAllianceStatusString", "Status*VALUE0*"},
             {"IDSPlayerScreenInfoCardAllianceStatusNoAlliance", "none"},
             {"IDSResearchInfoCardModifierValue", "*VALUE0*:*VALUE1*>*VALUE2*>*VALUE3*"},
             {Narrow(ResearchFloatModifierType::GetNameStringID(ResearchFloatModifierType::WeaponDamageAdjustment)),
              "Damage"}});
        TestPlayerGame game;
        auto addDamage = [&](ResearchSubjectDef& subject, WeaponClassType::Enum weaponClass, float base, float perLevel) {
            ResearchFloatModifierTable& table = subject.researchSubjectDef.floatModifierTables.AddNew();
            table.modifierType = ResearchFloatModifierType::WeaponDamageAdjustment;
            table.linkedWeaponClass = weaponClass;
            table.baseValue = base;
            table.perLevelValue = perLevel;
        };
        // The player's beams are 20% stronger, its other class 50%.
        ResearchSubjectDef& lenses = game.AddSubject(u"Lenses", ResearchField::Combat, 1);
        addDamage(lenses, beams, 0.0f, 0.2f);
        ResearchSubjectDef& shells = game.AddSubject(u"Shells", ResearchField::Combat, 1);
        // This other class is there to be mistaken for the beams: a card reading it would start at
        // 50% instead of 20%.
        addDamage(shells, WeaponClassType::Enum(0), 0.0f, 0.5f);
        ResearchSubjectDef& bonus = game.AddSubject(u"BeamPactBonus", ResearchField::PactBonus, 1);
        // The bonus is worth 0.1 + 1 x 0 = 0.1 at its first level, ten points on top of the
        // current percentage.
        addDamage(bonus, beams, 0.1f, 0.0f);
        ResearchBoolModifierTable& unlock = lenses.researchSubjectDef.boolModifierTables.AddNew();
        unlock.modifierType = ResearchBoolModifierType::UnlockPact;
        unlock.allianceType = AllianceType::BeamWeaponPact;
        unlock.pactUnlockEntityDefName = EntityDefName(u"BeamPactBonus");
        game.Start(2);
        game.World().localPlayerIndex = 0;
        game.World().playerSystem.SetActivePlayerIndex(0);
        game.Subject(0, u"Lenses").SetResearchedLevel(1);
        game.Subject(0, u"Shells").SetResearchedLevel(1);
        game.Player(0).RecalculateModifiers(false);
        capture.TakeAll();
        // Read from the player instead of being written as 0.2, so the check holds for whatever
        // else adds to the beams' total.
        const float linked = game.Player(0).GetWeaponClassAdjustment(beams, ResearchFloatModifierType::WeaponDamageAdjustment);
        // The classes' totals differ, so the line shows which one it read.
        ASSERT_NE(linked, game.Player(0).GetWeaponClassAdjustment(WeaponClassType::Enum(0),
                                                                  ResearchFloatModifierType::WeaponDamageAdjustment));

        PlayerScreenInfoCard card;
        card.ShowPact(game.Player(1).GetEntity(), AllianceType::BeamWeaponPact, true);
        ASSERT_NE(card.pactResearchSubject, nullptr);
        const CardLines lines = CardLines::Draw([&card](InfoCard& infoCard) { card.FillDetailedInfoCard(infoCard); });
        auto percent = [](float value) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.0f%%", double(value * 100.0f));
            return std::string(text);
        };
        // With a linked total of 0.2 this looks for "Damage : 20% > > 30%". It may stand anywhere
        // among the lines, and all of them are printed if it is not found.
        EXPECT_NE(std::find(lines.texts.begin(), lines.texts.end(),
                            "Damage : " + percent(linked) + " > > " + percent(linked + 0.1f)),
                  lines.texts.end())
            << ::testing::PrintToString(lines.texts);
        g_DetailedInfoCardWindow.Close();
        capture.ExpectNone();
    }
}
