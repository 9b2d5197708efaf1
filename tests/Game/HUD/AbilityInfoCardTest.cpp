// The ability card and the buff lines on a real card: which statistics an
// ability shows at which levels, the searches through the buffs it applies
// (cycles, shared buffs, duration against expiry), the target filter's
// sentence and colour, and the buff lines in definition and live mode.

#include "Engine/Window/MainWindow.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/HUD/AbilityInfoCard.h"
#include "Game/HUD/BuffInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Window/HUDColor.h"
#include "Engine/Core/Settings.h"
#include "Support/ScopedSettings.h"
#include "Support/ReportCapture.h"
#include "Support/TestAbility.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Bool = BuffEntityBoolModifierType;
        using Float = BuffEntityModifierType;

        // Taller than any line: a card's height says how many gaps it holds.
        constexpr int GAP = 1000;

        // One painted text with the colour it was painted in. Both are copies, so they stay valid
        // after the painter is flushed.
        struct Drawn
        {
            std::u16string text;
            Color colour;
        };

        // What one drawn card left behind: its texts in paint order and its total size. The tests
        // compare whole text lists, so a line that is missing, extra or out of order shows up as a
        // difference.
        struct CardRun
        {
            std::vector<Drawn> drawn;
            Point size;

            std::vector<std::u16string> Texts() const
            {
                std::vector<std::u16string> texts;
                for (const Drawn& d : drawn)
                {
                    texts.push_back(d.text);
                }
                return texts;
            }
            // Matches whole texts only: a count of u"4" does not include u"40%" or u"24".
            int Count(const std::u16string& text) const
            {
                return int(std::count_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == text; }));
            }
            // Returns the first match, or null when the text was not drawn. The pointer leads into
            // drawn, so it is good only while this CardRun lives and its list is unchanged.
            const Drawn* Find(const std::u16string& text) const
            {
                for (const Drawn& d : drawn)
                {
                    if (d.text == text)
                    {
                        return &d;
                    }
                }
                return nullptr;
            }
            // Integer division drops the height of the text lines: two gaps and 60 units of text
            // give 2060 / 1000 = 2. This holds only while the lines of a card together stay below
            // GAP.
            int Gaps() const { return size.y / GAP; }
        };

        // A card drawn at the alpha; the painter is emptied afterwards.
        CardRun RunCard(const std::function<void(InfoCard&)>& fill, float alpha = 1.0f)
        {
            InfoCardDef def;
            // The gap height is the only setting changed from the defaults; Gaps() relies on it
            // being GAP.
            def.categoryGapHeight = GAP;
            CardRun run;
            // The card reports its height through run.size, which is why the run has to exist
            // before the card does.
            InfoCard card(def, Point(), alpha, true, run.size);
            fill(card);
            // The items are read while the painter still holds them, so this must come after fill
            // and before Flush.
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                // Icons and other paint items are left out, so the texts a test expects name
                // nothing but drawn strings.
                if (items[i].kind == PaintItemKind::FontText)
                {
                    // The item's index is a place in the painter's list of font texts, not the
                    // item's own place i in the paint list.
                    const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                    run.drawn.push_back({info->text.Get(), info->colour});
                }
            }
            // The painter is global: without the flush, the next card's run would contain this
            // card's texts as well.
            g_WindowPainter.Flush();
            return run;
        }

        // Distinct interface colours for the length of a test.
        class CardColours
        {
        public:
            // The whole global colour set is saved before it is changed and put back by the
            // destructor, so an object of this class has to outlive every card and every
            // comparison with g_HUDColor in its test.
            CardColours() : m_Saved(g_HUDColor)
            {
                g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
                g_HUDColor.highlight = Color(1.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.normal = Color(0.5f, 0.5f, 0.5f, 1.0f);
                // The alliance colours carry an alpha of 0.25, unlike the alphas the cards are
                // drawn at, so a test can tell whether the card's alpha replaced the colour's own.
                g_HUDColor.maxAllianceEnemy = Color(0.8f, 0.1f, 0.1f, 0.25f);
                g_HUDColor.maxAllianceFriendly = Color(0.1f, 0.8f, 0.1f, 0.25f);
                g_HUDColor.maxAllianceActivePlayer = Color(0.1f, 0.1f, 0.8f, 0.25f);
            }
            ~CardColours() { g_HUDColor = m_Saved; }
            // A copy would restore the saved colours a second time, possibly while the original
            // object still needs the test colours in place.
            CardColours(const CardColours&) = delete;
            CardColours& operator=(const CardColours&) = delete;

        private:
            HUDColor m_Saved;
        };

        // Every text is its own word, so a drawn text names its key; a
        // value line draws its label and its values only (spaces are blank).
        TestStringTable CardStrings()
        {
            // Text in front of a value marker is drawn as an item of its own, spaces included.
            // "Cost *VALUE0*" therefore gives u"Cost " with its trailing space, while
            // "Stolen*VALUE0*" gives a plain u"Stolen" that Count can match. Changing a space here
            // changes the expected texts below.
            return TestStringTable({
                {"IDS_INFOCARD_STRINGINFO_BUFFVALUES", "*VALUE0* *VALUE1* *VALUE2* *VALUE3*"},
                {"IDS_INFOCARD_STRINGINFO_COST", "Cost *VALUE0*"},
                {"IDS_INFOCARD_LABEL_ABILITYANTIMATTERCOST", "Antimatter"},
                {"IDS_INFOCARD_LABEL_ABILITYCOOLDOWN", "Cooldown"},
                {"IDS_INFOCARD_LABEL_ABILITYRANGE", "Range"},
                {"IDS_INFOCARD_LABEL_MAXTARGETS", "Targets"},
                {"IDS_INFOCARD_LABEL_ABILITYDURATION", "Duration"},
                {"IDS_INFOCARD_LABEL_PERIODICACTIONCOUNT", "Repeats"},
                {"IDS_TARGETFILTER_START", "On "},
                {"IDS_TARGETFILTER_CONSTRAINTSSTART", " When "},
                {"IDS_SENTENCEEND", "."},
                {"IDS_ITEMSEPERATOR_MIDDLE", ", "},
                {"IDS_ITEMSEPERATOR_LAST", " and "},
                {"IDS_TARGETOWNERSHIP_ENEMY", "enemy"},
                {"IDS_TARGETOWNERSHIP_FRIENDLY", "friendly"},
                {"IDS_TARGETOBJECT_FRIGATE", "frigates"},
                {"IDS_INFOCARD_BUFFBOOL_PHASEDODGE", "Dodge"},
                {"IDS_INFOCARD_BUFFBOOL_CANNOTBESCUTTLED", "Unscuttlable"},
                {"IDS_INFOCARD_BUFFADJUSTMENT_WEAPONRANGE", "WeaponRange"},
                {"IDS_INFOCARD_BUFFADJUSTMENT_PLANETMAXPOPULATION", "MaxPopulation"},
                {"IDS_INFOCARD_BUFFADJUSTMENT_WEAPONCOOLDOWN", "WeaponCooldown"},
                {"IDS_INFOCARD_BUFFADJUSTMENT_ARMOR", "Armor"},
                {"IDS_INFOCARD_BUFFVALUE_DAMAGE", "Damage"},
                {"IDS_INFOCARD_BUFFVALUE_DAMAGERETALIATIONPERC", "Retaliation"},
                {"IDS_INFOCARD_STRINGINFO_BUFFPROXYSENSOR", "Proxy"},
                {"IDS_INFOCARD_STRINGINFO_BUFFPLANETPRODUCTIONSTOLEN", "Stolen*VALUE0* *VALUE1*"},
                {"IDS_INFOCARD_STRINGINFO_CANUSEABILITYSTATUS", "Unusable*VALUE0*"},
                {"IDS_CANUSEABILITYSTATUS_OWNERNOTBUILT", "Unbuilt"},
                {"IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL", "Key*VALUE0*"},
            });
        }

        // Gives the modifier a different value at each of levels 0 to 2, so that a drawn number
        // tells which level it was read from.
        BuffEntityModifier LevelModifier(Float::Enum type, float level0, float level1, float level2)
        {
            BuffEntityModifier modifier;
            modifier.buffEntityModifierType = type;
            modifier.value.SetValue(0, level0);
            modifier.value.SetValue(1, level1);
            modifier.value.SetValue(2, level2);
            return modifier;
        }

        // Levels count from 0: Levels(10, 8, 6) holds 8 at level 1. Different values keep the
        // current and the next level apart in the drawn texts.
        BuffLevelFloatTable Levels(float level0, float level1, float level2)
        {
            BuffLevelFloatTable table;
            table.SetValue(0, level0);
            table.SetValue(1, level1);
            table.SetValue(2, level2);
            return table;
        }

        // Draws the buff lines in definition mode: the context names a buff definition and no
        // entity. A level of -1 means that there is no such level, so the default nextLevel shows
        // the current value alone, and -1 for both leaves out the numbers.
        CardRun DefinitionLines(const IBuffDef& def, int level = 0, int nextLevel = -1)
        {
            return RunCard([&](InfoCard& card) {
                BuffInfoCardContext context;
                context.m_pCard = &card;
                context.m_pBuffDef = &def;
                context.m_Level = level;
                context.m_NextLevel = nextLevel;
                AddBuffInfoCardLines(context);
            });
        }
    }

    // Each case builds one buff and draws it at level 0. In the last case Armor shows 3, the first
    // of 3 and 5, with no sum. WeaponRange has the increases 0.1 and 0.3, of which the last gives
    // 30%, and the decrease -0.2, which gives a second line with 20%.
    TEST(BuffInfoCardLines, AdjustmentsShowTheFavourablePartFirstUnsignedAndClampedWhereTheRowSaysSo)
    {
        CardColours colours;
        TestStringTable strings = CardStrings();
        const Color positive = g_HUDColor.positive;
        const Color negative = g_HUDColor.negative;
        struct Case
        {
            const char* what;
            // Type and value at every level.
            std::vector<std::pair<Float::Enum, float>> modifiers;
            std::vector<std::u16string> texts;
            std::vector<Color> valueColours;
        };
        // Only the colour tells the direction of a change: -0.4 is drawn as 40% for range and for
        // cooldown alike, negative for the first and positive for the second. The same 1.5 is cut
        // to 100% for the population but stays 150% for the range.
        const std::vector<Case> cases = {
            {"an increase where it is favourable", {{Float::WeaponRange, 0.25f}}, {u"WeaponRange", u"25%"},
             {positive}},
            {"a decrease where an increase is favourable", {{Float::WeaponRange, -0.4f}},
             {u"WeaponRange", u"40%"}, {negative}},
            {"a decrease where it is favourable", {{Float::WeaponCooldown, -0.4f}},
             {u"WeaponCooldown", u"40%"}, {positive}},
            {"a clamped row", {{Float::PlanetMaxPopulation, 1.5f}}, {u"MaxPopulation", u"100%"}, {positive}},
            {"an unclamped row", {{Float::WeaponRange, 1.5f}}, {u"WeaponRange", u"150%"}, {positive}},
            // The value row takes the first modifier of its type; a part the last of its sign.
            {"two modifiers of one type",
             {{Float::ArmorAsDamageTarget, 3.0f}, {Float::ArmorAsDamageTarget, 5.0f},
              {Float::WeaponRange, 0.1f}, {Float::WeaponRange, -0.2f},
              {Float::WeaponRange, 0.3f}},
             {u"Armor", u"3", u"WeaponRange", u"30%", u"WeaponRange", u"20%"},
             {positive, positive, negative}},
        };
        for (const Case& c : cases)
        {
            IBuffDef def = PlainBuff();
            for (const auto& [type, value] : c.modifiers)
            {
                def.entityModifiers.Add(Modifier(type, value));
            }
            const CardRun run = DefinitionLines(def);
            EXPECT_EQ(c.texts, run.Texts()) << c.what;
            std::vector<Color> valueColours;
            // Every line here draws one label and then one value, so the odd places hold the
            // values. A line with a second value, as with a next level, would break this stepping.
            for (size_t i = 1; i < run.drawn.size(); i += 2)
            {
                valueColours.push_back(run.drawn[i].colour);
            }
            EXPECT_EQ(c.valueColours, valueColours) << c.what;
            // One gap even for the last case with its three lines: value rows and adjustments
            // share one category, and the gap belongs to the category, not to a line.
            EXPECT_EQ(1, run.Gaps()) << c.what;
        }
    }

    // Goes from no level to two levels with the same buff, then to a buff without modifiers, to
    // separate what depends on a level from what does not.
    TEST(BuffInfoCardLines, BoolModifiersShowAtAnyLevelAndNumbersOnlyAtALevel)
    {
        CardColours colours;
        TestStringTable strings = CardStrings();
        IBuffDef def = PlainBuff();
        def.entityBoolModifiers.Add(Bool::PhaseDodge);
        def.entityModifiers.Add(Modifier(Float::WeaponRange, 0.25f));

        // PhaseDodge is in both bool groups: once as a harm, once as a help.
        const CardRun noLevels = DefinitionLines(def, -1, -1);
        // The range modifier is in the definition but is not drawn: without a level there is no
        // value to pick from its table.
        EXPECT_EQ((std::vector<std::u16string>{u"Dodge", u"Dodge"}), noLevels.Texts());
        ASSERT_EQ(2u, noLevels.drawn.size());
        EXPECT_EQ(g_HUDColor.negative, noLevels.drawn[0].colour);
        EXPECT_EQ(g_HUDColor.positive, noLevels.drawn[1].colour);
        // The harmful and the helpful group each end with their own gap.
        EXPECT_EQ(2, noLevels.Gaps());

        // Both levels: the current value, the arrow and the next.
        def.entityModifiers[0] = LevelModifier(Float::WeaponRange, 0.1f, 0.2f, 0.3f);
        // Level 0 gives 10% and level 1 gives 20%; the 30% of level 2 must not appear. The arrow
        // is absent from the expected texts because RunCard collects font texts only.
        EXPECT_EQ((std::vector<std::u16string>{u"Dodge", u"Dodge", u"WeaponRange", u"10%", u"20%"}),
                  DefinitionLines(def, 0, 1).Texts());

        // Nothing at all: no line, no gap.
        const CardRun empty = DefinitionLines(PlainBuff(), 0, 1);
        EXPECT_TRUE(empty.drawn.empty());
        EXPECT_EQ(0, empty.size.y);
    }

    // The line is dropped when neither value that counts differs from 0. A current 0 is still
    // drawn when the next level has a value, so the change from 0 to 4 can be read.
    TEST(AbilityLevelValuesLine, ShowsALineOnlyForAValueThatIsNotZero)
    {
        CardColours colours;
        TestStringTable strings = CardStrings();
        struct Case
        {
            const char* what;
            AbilityInfoCard::LevelValues values;
            std::vector<std::u16string> texts;
        };
        // The values are: has a current level, its value, has a next level, its value. A number
        // whose flag is false is ignored: the 5 in the second case does not bring up a line, and
        // the 3 in the last case is not drawn.
        const std::vector<Case> cases = {
            {"0 and 0", {true, 0.0f, true, 0.0f}, {}},
            {"0 without a next level", {true, 0.0f, false, 5.0f}, {}},
            {"0 then a value", {true, 0.0f, true, 4.0f}, {u"Cooldown", u"0", u"4"}},
            {"a value without a next level", {true, 12.0f, false, 0.0f}, {u"Cooldown", u"12"}},
            {"no current level", {false, 3.0f, true, 4.0f}, {u"Cooldown", u"4"}},
        };
        for (const Case& c : cases)
        {
            // The function sets this flag through its argument when it draws a line. It starts as
            // false for each case, so a flag left over from an earlier case cannot hide a missing
            // one.
            bool shown = false;
            const CardRun run = RunCard([&](InfoCard& card) {
                AddLevelValuesLine(card, shown, u"IDS_INFOCARD_LABEL_ABILITYCOOLDOWN", card.GetHighlightColor(), 2,
                                   c.values);
            });
            EXPECT_EQ(c.texts, run.Texts()) << c.what;
            EXPECT_EQ(!c.texts.empty(), shown) << c.what;
        }
    }

    namespace
    {
        // Abilities and buffs loaded over the test classes, a world of two
        // players with player 0 local.
        class AbilityCardFixture : public ::testing::Test
        {
        protected:
            // The classes are registered before any definition is loaded, so that loaded abilities
            // and buffs are made as the test classes that Make and the buff containers work with.
            AbilityCardFixture()
            {
                m_Definitions.Register<TestAbility, AbilityDef>(EntityType::Ability);
                m_Definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
            }

            // The common starting point: the buff is always applied to the user itself, and the
            // level is fixed at 0 although there are three. Tests that raise the level have to
            // change m_levelSourceType to Intrinsic first.
            static IAbilityDef Ability(const char16_t* buff, UseCostType::Enum cost = UseCostType::None)
            {
                IAbilityDef def;
                def.m_buffApplyAction = ApplyToSelf(buff, InstantActionTriggerType::AlwaysPerform);
                def.m_maxNumLevels = 3;
                def.m_levelSourceType = LevelSourceType::FixedLevel0;
                def.m_useCostType = cost;
                def.m_orderAcknowledgementType = UnitSoundType::Invalid;
                return def;
            }

            // The definition is written out as the text of a file and read again by Load, so the
            // cards work on loaded data. It is taken by value: a caller may change its own copy
            // afterwards and add it under another name without touching the first one.
            void AddAbility(const char* name, IAbilityDef def)
            {
                AbilityDef record;
                record.abilityDef = def;
                m_Definitions.Add(name, RecordFileBody(record, "Ability"));
            }
            void AddBuff(const char* name, IBuffDef def) { m_Definitions.Add(name, BuffFileBody(def)); }

            // Call this once, after the last AddAbility or AddBuff and before the first Make. The
            // reports of loading are taken off the capture here, so an ExpectNone at the end of a
            // test covers only what happened after loading.
            void Load()
            {
                m_Definitions.Load();
                capture.TakeAll();
                world = std::make_unique<TestWorld>(2);
                world->localPlayerIndex = 0;
            }

            // Creates a new ability on each call, so levels gained by one do not carry over to the
            // next. The name must have been added before Load.
            TestAbility& Make(const char16_t* name) { return world->Create<TestAbility>(name); }

            // Draws only the ability's own card, without the entity card around it, so neither the
            // owner's status nor a key is among its texts.
            CardRun Card(TestAbility& ability, bool showNextLevel = false, float alpha = 1.0f)
            {
                return RunCard([&](InfoCard& card) { AbilityInfoCard(card, ability, showNextLevel).Fill(); }, alpha);
            }

            CardColours colours;
            TestStringTable strings = CardStrings();
            ReportCapture capture;
            // Null until Load has run; nothing in a test may use it or call Make before that.
            std::unique_ptr<TestWorld> world;

        private:
            TestDefinitions m_Definitions;
        };
    }

    TEST_F(AbilityCardFixture, TheCostTypeDecidesTheCostAndCooldownLines)
    {
        AddBuff("Buff_Nothing", PlainBuff());
        // The passive ability is given a cooldown and a cost on purpose: its empty card then comes
        // from its cost type and not from values of 0.
        IAbilityDef passive = Ability(u"Buff_Nothing", UseCostType::Passive);
        passive.m_cooldownTime.SetAllLevels(5.0f);
        passive.m_antiMatterCost.SetAllLevels(10.0f);
        AddAbility("Ability_Passive", passive);
        // A copy with the same 5 and 10, so the cost type is the only difference between the empty
        // card and the one with two lines.
        IAbilityDef antimatter = passive;
        antimatter.m_useCostType = UseCostType::AntiMatter;
        AddAbility("Ability_AntiMatter", antimatter);
        IAbilityDef resources = Ability(u"Buff_Nothing", UseCostType::Resources);
        resources.m_resourceCost = Price(100.0f, 0.0f, 0.0f);
        AddAbility("Ability_Resources", resources);
        Load();

        EXPECT_TRUE(Card(Make(u"Ability_Passive")).drawn.empty());
        const CardRun paid = Card(Make(u"Ability_AntiMatter"));
        EXPECT_EQ((std::vector<std::u16string>{u"Antimatter", u"10", u"Cooldown", u"5"}), paid.Texts());
        // Place 1 is the value of the first line, the 10 after u"Antimatter"; the label before it
        // is not checked for colour.
        EXPECT_EQ(g_HUDColor.highlight, paid.drawn[1].colour);
        EXPECT_EQ(1, paid.Gaps());
        // A resource cost alone is no statistic: no gap follows it.
        const CardRun bought = Card(Make(u"Ability_Resources"));
        // All three resources are drawn, also the two that cost 0, unlike the level values, where
        // a plain 0 drops the line.
        EXPECT_EQ((std::vector<std::u16string>{u"Cost ", u"100", u"0", u"0"}), bought.Texts());
        EXPECT_EQ(0, bought.Gaps());
        // No local player: nobody to tell.
        world->localPlayerIndex = -1;
        // This ability drew two lines above, so the empty card can only come from the missing
        // local player.
        EXPECT_TRUE(Card(Make(u"Ability_AntiMatter")).drawn.empty());
        capture.ExpectNone();
    }

    TEST_F(AbilityCardFixture, TheNextLevelIsShownWhenAskedAndBelowTheLastLevel)
    {
        AddBuff("Buff_Nothing", PlainBuff());
        // The cooldown falls from 10 to 8 to 6, so each drawn number belongs to exactly one level.
        IAbilityDef def = Ability(u"Buff_Nothing");
        def.m_levelSourceType = LevelSourceType::Intrinsic;
        def.m_cooldownTime = Levels(10.0f, 8.0f, 6.0f);
        AddAbility("Ability_Three", def);
        // More levels promised than any table holds.
        def.m_maxNumLevels = 5;
        // The name differs, but the table still has three values. A next level must therefore be
        // checked against the size of the table as well as against m_maxNumLevels.
        AddAbility("Ability_Five", def);
        Load();

        TestAbility& three = Make(u"Ability_Three");
        // A new ability has no level yet; the first increase brings it to level 0, which is why 10
        // is the current value and 8 the next.
        three.IncreaseLevel();
        EXPECT_EQ((std::vector<std::u16string>{u"Cooldown", u"10", u"8"}), Card(three, true).Texts());
        EXPECT_EQ((std::vector<std::u16string>{u"Cooldown", u"10"}), Card(three, false).Texts());
        // Three increases in all lead to level 2, the last of three. The next level is asked for
        // again, but only the 6 is drawn.
        three.IncreaseLevel();
        three.IncreaseLevel();
        EXPECT_EQ(2, three.GetLevel(UISimulationContext::UserInterface));
        EXPECT_EQ((std::vector<std::u16string>{u"Cooldown", u"6"}), Card(three, true).Texts());

        TestAbility& five = Make(u"Ability_Five");
        // Again level 2. Level 3 would be allowed by the maximum of 5 but lies past the end of the
        // table.
        for (int i = 0; i < 3; ++i)
        {
            five.IncreaseLevel();
        }
        InfoCardDef plain;
        Point size;
        InfoCard measuring(plain, Point(), 1.0f, false, size);
        // Asks for the values directly, which checks hasNext itself: a card without a second
        // number would not tell a missing next level from one that was merely not drawn.
        const AbilityInfoCard::LevelValues values =
            AbilityInfoCard(measuring, five, true).GetLevelValues(def.m_cooldownTime);
        EXPECT_TRUE(values.hasCurrent);
        EXPECT_EQ(6.0f, values.current);
        EXPECT_FALSE(values.hasNext);
        capture.ExpectNone();
    }

    // Three abilities separate the two sources of the duration line: a timed buff without effects,
    // the same buff beside a squad that expires, and a timed buff with an effect beside that
    // squad.
    TEST_F(AbilityCardFixture, DurationComesFromABuffWithEffectsAndElseTheExpiryIsTried)
    {
        // "Buff_Timed" ends after 7 s and does nothing; "Buff_TimedEffect"
        // ends after 9 s and changes the weapon range; "Buff_Expiring"
        // applies "Buff_Timed" and makes a squad that expires after 4 s.
        IBuffDef timed = PlainBuff();
        BuffFinishCondition seven = Finish(BuffFinishConditionType::TimeElapsed);
        seven.time.SetAllLevels(7.0f);
        timed.finishConditions.Add(seven);
        AddBuff("Buff_Timed", timed);
        IBuffDef effect = timed;
        // The copied condition is changed in place, so the buff ends after 9 s only. A condition
        // added beside it would have left the 7 s in the buff.
        effect.finishConditions[0].time.SetAllLevels(9.0f);
        effect.entityModifiers.Add(Modifier(Float::WeaponRange, 0.5f));
        AddBuff("Buff_TimedEffect", effect);
        IBuffDef expiring = PlainBuff();
        expiring.instantActions.Add(ApplyToSelf(u"Buff_Timed", InstantActionTriggerType::AlwaysPerform));
        BuffInstantAction spawn = ApplyToSelf(u"", InstantActionTriggerType::AlwaysPerform);
        // ApplyToSelf only supplies a filled action here; changing its type turns it into one that
        // makes a squad, whose expiryTime is then the 4 s looked for.
        spawn.buffInstantActionType = BuffInstantActionType::CreateSquad;
        spawn.expiryTime.SetAllLevels(4.0f);
        expiring.instantActions.Add(spawn);
        AddBuff("Buff_Expiring", expiring);
        IBuffDef both = expiring;
        // Action 0 applies the timed buff and action 1 makes the squad. Only the first is changed,
        // so this buff offers both a duration of 9 s and an expiry of 4 s.
        both.instantActions[0].buffType = EntityDefName(u"Buff_TimedEffect");
        AddBuff("Buff_Both", both);
        AddAbility("Ability_Timed", Ability(u"Buff_Timed"));
        AddAbility("Ability_Expiring", Ability(u"Buff_Expiring"));
        AddAbility("Ability_Both", Ability(u"Buff_Both"));
        Load();

        // The 7 s are not shown because the buff does nothing while it lasts, and there is no
        // expiry to use in their place.
        EXPECT_EQ(0, Card(Make(u"Ability_Timed")).Count(u"Duration"));
        // The search goes through Buff_Expiring to Buff_Timed, finds no effect there, and then
        // falls back to the squad's 4 s.
        const CardRun expiry = Card(Make(u"Ability_Expiring"));
        EXPECT_EQ(1, expiry.Count(u"Duration"));
        EXPECT_EQ(1, expiry.Count(u"4"));
        // The effect is found one buff further down, so its 9 s win. The 4 s must not appear at
        // all, neither in place of the 9 nor as a second line.
        const CardRun lasting = Card(Make(u"Ability_Both"));
        EXPECT_EQ(1, lasting.Count(u"Duration"));
        EXPECT_EQ(1, lasting.Count(u"9"));
        EXPECT_EQ(0, lasting.Count(u"4"));
        capture.ExpectNone();
    }

    TEST_F(AbilityCardFixture, EachBuffReachedIsDescribedOnceThroughCyclesAndSharedBuffs)
    {
        // A applies B and B again; B applies A back.
        IBuffDef a = PlainBuff();
        a.entityBoolModifiers.Add(Bool::CannotBeScuttled);
        a.instantActions.Add(ApplyToSelf(u"Buff_B", InstantActionTriggerType::AlwaysPerform));
        // The second application makes Buff_B a shared buff: it is reached twice without any
        // cycle.
        a.instantActions.Add(ApplyToSelf(u"Buff_B", InstantActionTriggerType::AlwaysPerform));
        AddBuff("Buff_A", a);
        IBuffDef b = PlainBuff();
        b.entityModifiers.Add(Modifier(Float::WeaponRange, 0.25f));
        // The way back to Buff_A closes the cycle. A search that did not remember the buffs it has
        // been to would never end here.
        b.instantActions.Add(ApplyToSelf(u"Buff_A", InstantActionTriggerType::AlwaysPerform));
        AddBuff("Buff_B", b);
        AddAbility("Ability_Loop", Ability(u"Buff_A"));
        Load();

        const CardRun run = Card(Make(u"Ability_Loop"));
        // The walk describes A, then B. The second B and the A reached from B add nothing;
        // otherwise u"WeaponRange" or u"Unscuttlable" would be there twice.
        EXPECT_EQ((std::vector<std::u16string>{u"Unscuttlable", u"WeaponRange", u"25%"}), run.Texts());
        capture.ExpectNone();
    }

    TEST_F(AbilityCardFixture, TheTargetSentenceNamesWhatItCanAndIsColouredByOneOwnership)
    {
        AddBuff("Buff_Nothing", PlainBuff());
        IAbilityDef enemy = Ability(u"Buff_Nothing");
        // The sentence is about targets, so the action is changed from applying to the user to
        // applying to a target, and the filter below then describes whom it may hit.
        enemy.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToTarget;
        TargetFilter& filter = enemy.m_buffApplyAction.targetFilter;
        filter.ownerships.Add(TargetOwnership::Enemy);
        // Placeholders are never named, but they still count for the separators.
        filter.objects.Add(TargetObject::PlaceHolderSpaceMine);
        filter.objects.Add(TargetObject::Frigate);
        filter.spaces.Add(TargetSpace::Normal);
        AddAbility("Ability_Enemy", enemy);
        // The copy keeps the Enemy ownership and gains Friendly below. Its only object is a
        // placeholder, so this ability tests two ownerships and a sentence without any named
        // object.
        IAbilityDef placeholders = enemy;
        placeholders.m_buffApplyAction.targetFilter.objects.Clear();
        placeholders.m_buffApplyAction.targetFilter.objects.Add(TargetObject::PlaceHolderPlanetModule);
        placeholders.m_buffApplyAction.targetFilter.ownerships.Add(TargetOwnership::Friendly);
        AddAbility("Ability_Placeholders", placeholders);
        Load();

        // The two spaces after "enemy" in the expected sentence have two sources: one parts the
        // ownerships from the objects, the other begins the separator " and ". The alpha of 0.5
        // differs from the 0.25 of the alliance colours.
        const CardRun run = Card(Make(u"Ability_Enemy"), false, 0.5f);
        ASSERT_FALSE(run.drawn.empty());
        // The skipped placeholder was the first object, so the frigates follow a last-item separator.
        EXPECT_EQ(u"On enemy  and frigates.", run.drawn[0].text);
        // With one ownership the sentence takes that ownership's colour, but at the card's alpha:
        // 0.5 replaces the colour's 0.25 and is not multiplied with it, which would give 0.125.
        Color expected = g_HUDColor.maxAllianceEnemy;
        expected.a = 0.5f;
        EXPECT_EQ(expected, run.drawn[0].colour);

        const CardRun two = Card(Make(u"Ability_Placeholders"), false, 0.5f);
        ASSERT_FALSE(two.drawn.empty());
        // The space before the full stop is the one that parts ownerships from objects; it stays
        // although no object is named.
        EXPECT_EQ(u"On enemy and friendly .", two.drawn[0].text);
        // Two ownerships have no single colour, so the normal one is used, here too at the card's
        // alpha.
        EXPECT_EQ(g_HUDColor.GetNormal(0.5f), two.drawn[0].colour);
        capture.TakeAll();
    }

    // A live card shows what is in force on the entity now. Damage dealt once by an action is not,
    // whereas retaliation, stolen production and a sensor last as long as their buffs do.
    TEST_F(AbilityCardFixture, LiveLinesShowWhatTheStartedBuffsExertAndNoValueOfOneUse)
    {
        IBuffDef strike = PlainBuff();
        BuffInstantAction hit = ApplyToSelf(u"", InstantActionTriggerType::AlwaysPerform);
        hit.buffInstantActionType = BuffInstantActionType::RetaliateDamage;
        hit.damageRetaliationPerc.SetAllLevels(0.3f);
        strike.instantActions.Add(hit);
        // The copy still carries the retaliation value of 0.3, but its type is now DoDamage. The
        // single u"Retaliation" expected below therefore also shows that the type decides which
        // value of an action is read.
        BuffInstantAction damage = hit;
        damage.buffInstantActionType = BuffInstantActionType::DoDamage;
        damage.damage.SetAllLevels(50.0f);
        strike.instantActions.Add(damage);
        AddBuff("Buff_Strike", strike);
        IBuffDef theft = PlainBuff();
        theft.entityModifiers.Add(Modifier(Float::PlanetProductionStolen, 0.2f));
        AddBuff("Buff_Theft", theft);
        IBuffDef sensor = PlainBuff();
        sensor.entityBoolModifiers.Add(Bool::ProxySensor);
        AddBuff("Buff_Sensor", sensor);
        Load();

        TestEntity& ship = world->Create(TestKind::Frigate | TestKind::Buffs);
        // Two copies of the same strike are applied, and the live card is still expected to hold a
        // single retaliation line.
        for (int i = 0; i < 2; ++i)
        {
            ship.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Strike"), nullptr, nullptr, nullptr, nullptr, 0,
                                                   0.0f, 0.0f);
        }
        // Player 1 steals from the ship's planet production; player 0 does not.
        ship.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Theft"), nullptr, world->GetPlayer(1), nullptr,
                                               nullptr, 0, 0.0f, 0.0f);
        // The live lines are about started buffs, so the world takes a step between applying a
        // buff and drawing the card.
        world->Tick();
        // Everything is captured by reference, so each call draws the ship and the local player as
        // they are at that moment. The context names an entity and no buff definition, which
        // selects live mode.
        const auto liveCard = [&]() {
            return RunCard([&](InfoCard& card) {
                BuffInfoCardContext context;
                context.m_pCard = &card;
                context.m_pEntity = &ship;
                AddBuffInfoCardLines(context);
            });
        };
        const CardRun run = liveCard();
        EXPECT_EQ(0, run.Count(u"Damage"));
        EXPECT_EQ(1, run.Count(u"Retaliation"));
        EXPECT_EQ(1, run.Count(u"Stolen"));
        const Drawn* share = run.Find(u"20%");
        ASSERT_NE(share, nullptr);
        // The share is drawn as a harm, since it is what another player takes from the ship's
        // side.
        EXPECT_EQ(g_HUDColor.negative, share->colour);
        // Checked before any sensor is applied, so the line found later must come from
        // Buff_Sensor.
        EXPECT_EQ(0, run.Count(u"Proxy"));

        // Player 0's proxy sensor on the ship: the local player sees through it.
        ship.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Sensor"), nullptr, world->GetPlayer(0), nullptr,
                                               nullptr, 0, 0.0f, 0.0f);
        world->Tick();
        const CardRun sensed = liveCard();
        // The sensor belongs to player 0, who is also the local player; the line depends on that
        // viewer, as the last part of the test shows.
        EXPECT_EQ(1, sensed.Count(u"Proxy"));
        EXPECT_EQ(1, sensed.Count(u"Retaliation"));

        // A viewer outside the ten player slots has no sensor of its own to
        // see through, but every other live line stays.
        world->localPlayerIndex = 10;
        // Index 10 is the first one past the slots 0 to 9. The ship and its buffs are unchanged
        // since the last card, so any difference comes from the viewer alone.
        const CardRun outside = liveCard();
        EXPECT_EQ(0, outside.Count(u"Proxy"));
        EXPECT_EQ(1, outside.Count(u"Retaliation"));
        EXPECT_EQ(1, outside.Count(u"Stolen"));
        EXPECT_EQ(sensed.Gaps(), outside.Gaps() + 1) << "the proxy line's gap goes with it";
        capture.TakeAll();
    }

    // The window draws the entity card of the ability: the ability's card, and
    // above it why its owner cannot use it now, which the upgrade view leaves
    // out (it shows the next level instead).
    TEST_F(AbilityCardFixture, TheDetailWindowDrawsTheCardOfTheAbilityItShowsWithTheNextLevelInTheUpgradeView)
    {
        AddBuff("Buff_Nothing", PlainBuff());
        IAbilityDef def = Ability(u"Buff_Nothing");
        def.m_levelSourceType = LevelSourceType::Intrinsic;
        def.m_cooldownTime = Levels(10.0f, 8.0f, 6.0f);
        AddAbility("Ability_Upgradable", def);
        Load();
        const unsigned ship = TestKind::CapitalShip | TestKind::Buffs;
        struct Case
        {
            const char* what;
            unsigned ownerKinds;
            bool upgradeView;
            std::vector<std::u16string> texts;
        };
        // Only the third case names a reason. The fourth has the same unfinished owner but asks
        // for the upgrade view, so the two status texts give way to the next level's 8.
        const Case cases[] = {
            {"a usable ability", ship, false, {u"Cooldown", u"10"}},
            {"the upgrade view", ship, true, {u"Cooldown", u"10", u"8"}},
            // A star base without damage parts is still under construction.
            {"an owner still being built", ship | TestKind::StarBase | TestKind::Damage, false,
             {u"Unusable", u"Unbuilt", u"Cooldown", u"10"}},
            {"an owner still being built, upgrade view", ship | TestKind::StarBase | TestKind::Damage, true,
             {u"Cooldown", u"10", u"8"}},
        };
        g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
        // One window serves all cases, so each Show also has to replace the ability and the view
        // of the case before.
        DetailedInfoCardWindow window;
        for (const Case& c : cases)
        {
            TestEntity& owner = world->Create(c.ownerKinds);
            TestAbility& ability = Make(u"Ability_Upgradable");
            // The status is that of the owner, so the ability needs one before it is shown; the
            // increase then brings it to level 0 with its cooldown of 10.
            ability.SetOwner(&owner);
            ability.IncreaseLevel();
            window.Show(DetailedInfoCardContext(&ability, nullptr, c.upgradeView, -1, -1));
            window.Paint(Point());
            std::vector<std::u16string> texts;
            // The window makes its own card, so RunCard cannot be used; the texts are collected in
            // the same way, and the painter is flushed after each case for the same reason.
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                if (items[i].kind == PaintItemKind::FontText)
                {
                    texts.push_back(g_WindowPainter.GetFontTextInfo(items[i].index)->text.Get());
                }
            }
            g_WindowPainter.Flush();
            EXPECT_EQ(c.texts, texts) << c.what;
        }
        window.Hide();
        capture.ExpectNone();
    }

    // The entity card of a unit lists what its started buffs exert now.
    TEST_F(AbilityCardFixture, TheEntityCardOfAUnitShowsItsStartedBuffs)
    {
        IBuffDef theft = PlainBuff();
        theft.entityModifiers.Add(Modifier(Float::PlanetProductionStolen, 0.2f));
        AddBuff("Buff_Theft", theft);
        IBuffDef sensor = PlainBuff();
        sensor.entityBoolModifiers.Add(Bool::ProxySensor);
        AddBuff("Buff_Sensor", sensor);
        Load();
        TestEntity& ship = world->Create(TestKind::Frigate | TestKind::Buffs);
        // The ship belongs to player 0, the local player, while the thief below is player 1: the
        // production is stolen from the viewer's own ship.
        ship.SetPlayerIndex(0, 0);
        const auto card = [&] {
            return RunCard([&](InfoCard& card) { EntityInfoCard(card, nullptr, ship, false, -1, -1).Fill(); });
        };
        // Drawn once without any buff, so the line counted later can only come from the buff
        // applied in between.
        EXPECT_EQ(0, card().Count(u"Stolen"));
        ship.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Theft"), nullptr, world->GetPlayer(1), nullptr,
                                               nullptr, 0, 0.0f, 0.0f);
        world->Tick();
        const CardRun run = card();
        EXPECT_EQ(1, run.Count(u"Stolen"));
        EXPECT_NE(run.Find(u"20%"), nullptr);
        capture.TakeAll();
    }

    // The card of an ability's button ends with the button's key; a passive
    // ability is never triggered, so its card names no key.
    TEST_F(AbilityCardFixture, TheEntityCardOfAnAbilityButtonNamesItsKeyUnlessTheAbilityIsPassive)
    {
        ScopedSettings settings({Settings::Index::ShowUserInputOnInfoCards});
        g_Settings.SetBool(Settings::Index::ShowUserInputOnInfoCards, true);
        const int input = UserInputID::ActionSquadOwnerLaunchAll2;
        UserInputSystem::UserInputMappings& mappings = *g_UserInputSystem.GetMappings(input);
        // mappings refers to the global input system, so this copy is what puts the original keys
        // back at the end of the test.
        const UserInputSystem::UserInputMappings saved = mappings;
        mappings.m_Mappings.Clear();
        // With the list cleared first, this is the only key of the input, and the text fetched
        // below describes it alone.
        UserInputSystem::AddMapping(mappings, UserInputDevice::KEYBOARD, 31, false, false, false);
        FixedString<256> key;
        g_UserInputSystem.GetMappingsText(input, key);
        // An empty key text would make the comparison below meaningless, so the test stops here
        // without one.
        ASSERT_FALSE(key.IsEmpty());

        AddBuff("Buff_Nothing", PlainBuff());
        AddAbility("Ability_Active", Ability(u"Buff_Nothing"));
        AddAbility("Ability_Passive", Ability(u"Buff_Nothing", UseCostType::Passive));
        Load();
        TestEntity& owner = world->Create(TestKind::CapitalShip | TestKind::Buffs);
        for (const auto& [name, keyed] : {std::pair{u"Ability_Active", true}, std::pair{u"Ability_Passive", false}})
        {
            TestAbility& ability = Make(name);
            ability.SetOwner(&owner);
            // Both abilities get the same input and the same owner. The cost type is the only
            // thing that can keep the key off the passive ability's card.
            const CardRun run = RunCard(
                [&](InfoCard& card) { EntityInfoCard(card, nullptr, ability, false, input, -1).Fill(); });
            EXPECT_EQ(keyed ? 1 : 0, run.Count(u"Key")) << Narrow(name);
            // The label and the key are counted apart: a label without its key, or a key without
            // its label, fails as well.
            EXPECT_EQ(keyed ? 1 : 0, run.Count(key.Get())) << Narrow(name);
        }
        mappings = saved;
        capture.ExpectNone();
    }
}
