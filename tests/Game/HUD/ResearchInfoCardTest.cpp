/*
 * Checks the lines a research card writes for a subject: modifier values by level and sign, the
 * lists of entities it improves, the unlock line and the queue line. The fixture registers a small
 * race; a test then adds subjects and modifiers, calls Start, and only afterwards draws. Drawing
 * goes through CardLines, which runs a fill on an InfoCard and hands back its texts, colours and
 * height. The global HUD colours are replaced while a fixture lives and restored when it goes.
 * Start drops the reports made so far, so those checked later come from the card's work.
 */
#include "Game/HUD/ResearchInfoCard.h"
#include "Game/HUD/EntityInfoCard.h"

#include "Engine/String/StringSystem.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/HUD/ResearchModifierGrouping.h"
#include "Game/Window/HUDColor.h"

#include "Game/HUD/CardLineTexts.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::ResearchInfoCardTests
{
    namespace
    {
        using Kvar::Test::CardLines;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;
        using Kvar::Test::TestStringTable;
        using Kvar::Test::Narrow;
        using Type = ResearchFloatModifierType;

        // The two colours differ clearly from each other, so a looked-up colour tells which of the
        // two HUD entries the card used.
        const Color POSITIVE(0.0f, 1.0f, 0.0f, 1.0f);
        const Color NEGATIVE(1.0f, 0.0f, 0.0f, 1.0f);

        // Asks the enum for the ID, so the table below cannot drift away from the ID the card
        // looks up.
        std::string Key(Type::Enum type) { return Narrow(Type::GetNameStringID(type)); }

        // The separator is a parameter because one test needs a very long one to overflow the
        // joined names. Entity names have no entry here; the expected lines carry the record names
        // as they are.
        std::vector<std::pair<std::string, std::string>> Texts(const std::string& separator)
        {
            // In the list formats the value follows the key directly: "Capitals: All" fills it,
            // while a list that names its entities leaves it empty and writes them on a line of
            // their own.
            return {{"IDSResearchInfoCardModifierValue", "*VALUE0*:*VALUE1*>*VALUE2*>*VALUE3*"},
                    {"IDSResearchInfoCardModifierValueAtMaxLevel", "*VALUE0*=*VALUE1*"},
                    {"IDSResearchInfoCardUnlock", "Unlocks*VALUE0*:*VALUE1*"},
                    {"IDS_RESEARCHINFOCARD_CAPITALSHIPSIMPROVED", "Capitals:*VALUE0*"},
                    {"IDS_RESEARCHINFOCARD_FRIGATESIMPROVED", "Frigates:*VALUE0*"},
                    {"IDS_RESEARCHINFOCARD_MODULESIMPROVED", "Modules:*VALUE0*"},
                    {"IDS_RESEARCHINFOCARD_FIGHTERSIMPROVED", "Fighters:*VALUE0*"},
                    {"IDS_RESEARCHINFOCARD_STARBASESIMPROVED", "Bases:*VALUE0*"},
                    {"IDS_RESEARCHINFOCARD_PLANETSIMPROVED", "Planets:*VALUE0*"},
                    {"IDS_RESEARCHINFOCARD_ALLENTITIES", "All"},
                    {"IDS_RESEARCHINFOCARD_ENTITIESSEPERATOR", separator},
                    {"IDS_RESEARCHINFOCARD_QUEUEDRESEARCHSUBJECTSTATUS", "Queued*VALUE0*:*VALUE1*"},
                    {Key(Type::HullPointsMaxAdjustment), "Hull"},
                    {Key(Type::CapitalShipMaxTrainableLevel), "Trainable"},
                    {Key(Type::IncomePercLost), "Lost"},
                    {Key(Type::ChanceToIgnoreShieldsAsDamageTarget), "Ignore"},
                    {Key(Type::ExperienceAwardedAdjustment), "Experience"},
                    {Key(Type::ShipBuildRateAdjustment), "Build"}};
        }

        // One player of "RaceA" with two capital ships, a frigate, three
        // modules (a frigate factory, a capital ship yard and a hangar), a
        // star base and a planet, and research subjects the test adds.
        class ResearchCard
        {
        public:
            // Everything is registered here, before Start, so a test only has to add its subjects.
            explicit ResearchCard(const std::string& separator = ", ") : strings(Texts(separator))
            {
                // The old colours must be saved before they are overwritten; the destructor puts
                // them back.
                savedPositive = g_HUDColor.positive;
                savedNegative = g_HUDColor.negative;
                g_HUDColor.positive = POSITIVE;
                g_HUDColor.negative = NEGATIVE;
                PlayerDefEntities& entities = game.Race().playerDef.entities;
                // A ship needs two entries: a record under its name, and that name in the race's
                // own list. Two capital ships are used so that "All" can stand for more than one.
                for (const char16_t* name : {u"ShipA", u"ShipB"})
                {
                    game.Records().Add<CapitalShipDef>(EntityType::CapitalShip, name);
                    entities.capitalShipInfo.page[0].Add(EntityDefName(name));
                }
                game.Records().Add<FrigateDef>(EntityType::Frigate, u"Scout");
                entities.frigateInfo.pages[0].Add(EntityDefName(u"Scout"));
                // The roles matter: a ship building modifier selects modules by exactly these two.
                // Making each entry a std::pair turns the string literals into plain pointers, so
                // names of different length still give the same type and fit in one list.
                for (const auto& [name, role] : {std::pair{u"Factory", PlanetModuleRoleType::FRIGATEFACTORY},
                                                 std::pair{u"Yard", PlanetModuleRoleType::CAPITALSHIPFACTORY}})
                {
                    game.Records()
                        .Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, name)
                        .planetModuleDef.planetModuleRoleType = role;
                    entities.planetModuleInfo.pages[0].Add(EntityDefName(name));
                }
                // The hangar uses another record type than the two factories and has a role that
                // ship building does not select. It is what keeps the module list partial in the
                // tests below.
                game.Records()
                    .Add<PlanetModuleOrbit_HangarDefenseDef>(EntityType::PlanetModuleHangarDefense, u"Hangar")
                    .planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::HANGARDEFENSE;
                entities.planetModuleInfo.pages[0].Add(EntityDefName(u"Hangar"));
                game.Records().Add<StarBaseDef>(EntityType::StarBase, u"Base");
                entities.starBaseInfo.names.Add(EntityDefName(u"Base"));
                // The planet only gets a record; no list of the race names it.
                game.Records().Add<PlanetDef>(EntityType::Planet, u"Terran");
            }

            // The HUD colours are global, so they have to be restored for the tests that run
            // afterwards in the same process.
            ~ResearchCard()
            {
                g_HUDColor.positive = savedPositive;
                g_HUDColor.negative = savedNegative;
            }

            // A table's value at a level is base + level x perLevel, so 0.1 and 0.1 at level 2
            // give 0.3. The table is returned so that a caller can set further fields on it.
            ResearchFloatModifierTable& AddModifier(ResearchSubjectDef& subject, Type::Enum type, float base,
                                                    float perLevel)
            {
                ResearchFloatModifierTable& table = subject.researchSubjectDef.floatModifierTables.AddNew();
                table.modifierType = type;
                table.baseValue = base;
                table.perLevelValue = perLevel;
                return table;
            }

            // Has to come after the subjects and modifiers have been added and before anything is
            // drawn. The one player is made the local player.
            void Start()
            {
                game.Start(1);
                game.World().localPlayerIndex = 0;
                // The records' own checks are not what these tests are about.
                capture.TakeAll();
            }

            // Returns the entity, which is what the card takes. To change the researched or queued
            // level, tests go through game.Subject instead.
            Entity& Subject(const char16_t* name) { return game.SubjectEntity(0, name); }

            // Makes a new ResearchInfoCard for each draw, so two draws differ only by what changed
            // in the game between them.
            CardLines ModifierLines(const char16_t* name)
            {
                return CardLines::Draw([&](InfoCard& card) { ResearchInfoCard(card, Subject(name)).AddModifierLines(); });
            }

            ReportCapture capture;
            TestStringTable strings;
            TestPlayerGame game;
            Color savedPositive;
            Color savedNegative;
        };
    }

    // The prerequisites form a diamond, so a plain walk from Top would meet Root twice and start
    // the hull line at 60%. The expected 30% shows that a subject already visited is not added
    // again.
    TEST(ResearchInfoCard, APrerequisiteReachedTwiceAddsItsFullValueOnce)
    {
        ResearchCard fixture;
        // Root -> Left, Root -> Right, (Left, Right) -> Top: Root's hull at its
        // two levels (0.1 + 2 x 0.1) counts once for Top.
        ResearchSubjectDef& root = fixture.game.AddSubject(u"Root", ResearchField::Combat, 2);
        fixture.AddModifier(root, Type::HullPointsMaxAdjustment, 0.1f, 0.1f);
        fixture.AddModifier(root, Type::CapitalShipMaxTrainableLevel, 1.0f, 1.0f);
        for (const char16_t* side : {u"Left", u"Right"})
        {
            // The prerequisite asks only for Root's level 1, and Root is not researched in this
            // test, yet Root counts with both its levels. The card assumes prerequisites at their
            // full value.
            fixture.game.AddSubject(side, ResearchField::Combat, 1)
                .researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Root"), 1));
        }
        ResearchSubjectDef& top = fixture.game.AddSubject(u"Top", ResearchField::Combat, 3);
        top.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Left"), 1));
        top.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Right"), 1));
        // Top is at level 0, so it adds nothing to the current 30%; its first level adds 0.05,
        // which gives the 35% shown as next.
        fixture.AddModifier(top, Type::HullPointsMaxAdjustment, 0.0f, 0.05f);
        // Root gives 1 + 2 = 3 trainable levels; the card shows one more.
        fixture.AddModifier(top, Type::CapitalShipMaxTrainableLevel, 0.0f, 1.0f);
        fixture.Start();

        const CardLines lines = fixture.ModifierLines(u"Top");
        // The last kind wins the filter: the capital ships, all of them.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Hull : 30% > > 35%", "Trainable : 4 > > 5", "--",
                                                         "Capitals: All", "--"}));
        // Both ends of the line take the positive colour, since more hull is an improvement.
        EXPECT_EQ(lines.ColourOf("30%"), POSITIVE);
        EXPECT_EQ(lines.ColourOf("35%"), POSITIVE);
        fixture.capture.ExpectNone();
    }

    // Follows one subject through its levels: none researched, one of two, and one researched with
    // another queued. The three modifiers cover a type where higher is better and two where lower
    // is better, one of them falling and one rising.
    TEST(ResearchInfoCard, ValuesByLevelAndSign)
    {
        ResearchCard fixture;
        ResearchSubjectDef& economy = fixture.game.AddSubject(u"Economy", ResearchField::NonCombat, 2);
        fixture.AddModifier(economy, Type::HullPointsMaxAdjustment, 0.0f, 0.1f);
        fixture.AddModifier(economy, Type::IncomePercLost, 0.0f, -0.1f);
        // A lower-is-better type that grows: once its current value is above zero, it must be
        // shown in the negative colour.
        fixture.AddModifier(economy, Type::ChanceToIgnoreShieldsAsDamageTarget, 0.0f, 0.2f);
        fixture.Start();

        // Level 0: a 0 current value is left blank; the next value takes the
        // colour of 0, which is negative only for the income lost.
        CardLines lines = fixture.ModifierLines(u"Economy");
        // Nothing here has hull or shields to improve: no list.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Hull : > > 10%", "Lost : > > -10%", "Ignore : > > 20%", "--"}));
        EXPECT_EQ(lines.ColourOf("10%"), POSITIVE);
        // The loss goes down, which is good, but the colour is still that of the current 0 and not
        // of the -10% itself. One level later the same modifier turns positive.
        EXPECT_EQ(lines.ColourOf("-10%"), NEGATIVE);
        EXPECT_EQ(lines.ColourOf("20%"), POSITIVE);

        // Level 1 of 2: signs decide, the lower-is-better types the other way.
        fixture.game.Subject(0, u"Economy").SetResearchedLevel(1);
        lines = fixture.ModifierLines(u"Economy");
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Hull : 10% > > 20%", "Lost : -10% > > -20%",
                                                         "Ignore : 20% > > 40%", "--"}));
        // The current value is now -10%, and below zero is good for a loss, so the whole line is
        // positive.
        EXPECT_EQ(lines.ColourOf("-20%"), POSITIVE);
        // The next value keeps the current value's colour.
        EXPECT_EQ(lines.ColourOf("40%"), NEGATIVE);

        // Queued levels count: 1 + 1 queued is the last level, shown alone.
        fixture.game.Subject(0, u"Economy").AddPendingQueuedLevelChange(1);
        lines = fixture.ModifierLines(u"Economy");
        // The last level gives 0 + 2 x 0.1 = 20%. There is no further level to compare with, so
        // the format with "=" replaces the one with two values.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Hull = 20%", "Lost = -20%", "Ignore = 40%", "--"}));
        fixture.capture.ExpectNone();
    }

    // The entity card of a subject ends its research section with the
    // research card's lines.
    TEST(ResearchInfoCard, TheEntityCardOfASubjectShowsItsModifierLines)
    {
        ResearchCard fixture;
        ResearchSubjectDef& economy = fixture.game.AddSubject(u"Economy", ResearchField::NonCombat, 2);
        fixture.AddModifier(economy, Type::HullPointsMaxAdjustment, 0.0f, 0.1f);
        fixture.Start();
        // Builds a new entity card on every call, so the second call sees the level set in
        // between. The texts are returned by value and outlive the drawing.
        const auto card = [&] {
            return CardLines::Draw([&](InfoCard& card) {
                EntityInfoCard(card, nullptr, fixture.Subject(u"Economy"), false, -1, -1).Fill();
            }).texts;
        };
        const std::vector<std::string> fresh = card();
        // The entity card writes other lines as well, so the modifier line is searched for instead
        // of comparing the whole list.
        EXPECT_NE(std::find(fresh.begin(), fresh.end(), "Hull : > > 10%"), fresh.end());
        fixture.game.Subject(0, u"Economy").SetResearchedLevel(1);
        const std::vector<std::string> half = card();
        EXPECT_NE(std::find(half.begin(), half.end(), "Hull : 10% > > 20%"), half.end());
        // Reports from the other parts of the entity card are dropped without being checked.
        fixture.capture.TakeAll();
    }

    TEST(ResearchInfoCard, OnlySlotLevelModifiersWriteNothing)
    {
        ResearchCard fixture;
        ResearchSubjectDef& slots = fixture.game.AddSubject(u"Slots", ResearchField::Combat, 2);
        // The values are not zero, so the empty result comes from the modifier types being skipped
        // and not from blank values.
        fixture.AddModifier(slots, Type::CapitalShipMaxSlotLevel, 1.0f, 1.0f);
        fixture.AddModifier(slots, Type::ShipMaxSlotLevel, 1.0f, 1.0f);
        fixture.Start();
        const CardLines lines = fixture.ModifierLines(u"Slots");
        EXPECT_TRUE(lines.texts.empty());
        // Zero height also rules out a closing gap, which the card otherwise writes even when no
        // list follows the values.
        EXPECT_EQ(lines.height, 0);
        fixture.capture.ExpectNone();
    }

    // The order of precedence is a weapon class first, then roles, then the last kind. In the role
    // case each ship building modifier adds two roles: the first fills slots 0 and 1, the second 2
    // and 3, and the metal modifier finds no slot left. The hull modifier between them does not
    // change the outcome.
    TEST(ResearchInfoCard, TheFilterFollowsTheModifiersInOrder)
    {
        // Feeds the modifiers to one builder in the order given and returns everything Build
        // produced as a tuple, so a single comparison covers the result, the kind, the weapon
        // class and the role slots.
        auto filterOf = [](std::initializer_list<std::pair<Type::Enum, WeaponClassType::Enum>> modifiers) {
            ResearchInfoCard::FilterBuilder builder;
            for (const auto& [type, weaponClass] : modifiers)
            {
                // A new table for each modifier, so no field is carried over from the one before.
                ResearchFloatModifierTable table;
                table.modifierType = type;
                table.linkedWeaponClass = weaponClass;
                builder.Add(table);
            }
            ResearchImprovedEntityFilter filter;
            // Build returns false when none of the modifiers contributed; the filter then still
            // has -1 in every field.
            const bool has = builder.Build(filter);
            // The role slots are a fixed array, copied into a vector so that they compare by
            // content. Slots not in use hold -1.
            return std::tuple{has, filter.kind, filter.weaponClass,
                              std::vector<int>(filter.roles, filter.roles + ResearchImprovedEntityFilter::ROLE_COUNT)};
        };
        constexpr auto none = WeaponClassType::Invalid;
        const auto some = WeaponClassType::Enum(1);
        // No contribution: no filter.
        EXPECT_EQ(filterOf({{Type::ArmorBaseAdjustment, none}}), std::tuple(false, -1, -1, std::vector<int>{-1, -1, -1, -1}));
        // The last kind wins.
        EXPECT_EQ(filterOf({{Type::HullPointsMaxAdjustment, none}, {Type::ExperienceAwardedAdjustment, none}}),
                  std::tuple(true, 10, -1, std::vector<int>{-1, -1, -1, -1}));
        // A weapon modifier without a class is kind 4.
        EXPECT_EQ(filterOf({{Type::WeaponDamageAdjustment, none}}), std::tuple(true, 4, -1, std::vector<int>{-1, -1, -1, -1}));
        // A weapon class wins over every kind and role, wherever it stands.
        EXPECT_EQ(filterOf({{Type::WeaponRangeAdjustment, some}, {Type::HullPointsMaxAdjustment, none},
                            {Type::CultureSpreadRateAdjustment, none}}),
                  std::tuple(true, 5, 1, std::vector<int>{-1, -1, -1, -1}));
        // Roles win over kinds; the fifth role is dropped, repeats stay.
        EXPECT_EQ(filterOf({{Type::ShipBuildRateAdjustment, none},
                            {Type::HullPointsMaxAdjustment, none},
                            {Type::ShipBuildRateAdjustment, none},
                            {Type::ExtractionRateMetalAdjustment, none}}),
                  std::tuple(true, 9, -1,
                             std::vector<int>{PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY,
                                              PlanetModuleRoleType::FRIGATEFACTORY,
                                              PlanetModuleRoleType::CAPITALSHIPFACTORY}));
    }

    // Covers the three ways a list is written: "All" on the key line when each list is wholly in
    // or wholly out, the joined names when only some entities pass, and "All" on its own line when
    // another list is partial.
    TEST(ResearchInfoCard, ImprovedEntityLists)
    {
        ResearchCard fixture;
        // Experience: every capital ship and nothing else.
        ResearchSubjectDef& veterans = fixture.game.AddSubject(u"Veterans", ResearchField::Combat, 1);
        // The base counts from level 0 on, so the current value is 0.1 + 0 x 0.1 = 10% and the
        // next is 0.1 + 1 x 0.1 = 20%.
        fixture.AddModifier(veterans, Type::ExperienceAwardedAdjustment, 0.1f, 0.1f);
        // Ship building: the factory and the yard, not the hangar.
        ResearchSubjectDef& yards = fixture.game.AddSubject(u"Yards", ResearchField::NonCombat, 1);
        fixture.AddModifier(yards, Type::ShipBuildRateAdjustment, 0.1f, 0.1f);
        fixture.Start();

        // Wholly uniform: the "all" value on the key line, one gap after the lists.
        CardLines lines = fixture.ModifierLines(u"Veterans");
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Experience : 10% > > 20%", "--", "Capitals: All", "--"}));
        EXPECT_EQ(lines.ColourOf("All"), POSITIVE);

        // Partial: the key, the joined names in the positive colour.
        lines = fixture.ModifierLines(u"Yards");
        // Two of the three modules pass, so they are named in the order the race lists them. The
        // other lists have no match and leave neither a key nor a gap.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Build : 10% > > 20%", "--", "Modules:", "Factory, Yard", "--"}));
        EXPECT_EQ(lines.ColourOf("Factory, Yard"), POSITIVE);

        // Squad owners: every capital ship and star base, the hangar alone of
        // the modules: the whole lists are not uniform, so each gets an "all" line.
        ResearchImprovedEntityFilter squads;
        // The kind is set by hand and passed straight to the list writer, so the modifiers of the
        // subject behind the card play no part in the result.
        squads.kind = 21;
        bool wrote = false;
        lines = CardLines::Draw([&](InfoCard& card) {
            wrote = ResearchInfoCard(card, fixture.Subject(u"Yards")).AddImprovedEntitiesLines(squads);
        });
        // The return value says whether any list was written, which lets a caller know if lines
        // were added.
        EXPECT_TRUE(wrote);
        // One of the three modules passes, which makes the result as a whole partial. The complete
        // lists therefore move their "All" to a second line too, and each list ends with its own
        // gap.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Capitals:", "All", "--", "Frigates:", "All", "--", "Modules:",
                                                         "Hangar", "--", "Bases:", "All", "--"}));

        // A kind outside the table fails every entity.
        ResearchImprovedEntityFilter odd;
        odd.kind = 23;
        lines = CardLines::Draw([&](InfoCard& card) {
            wrote = ResearchInfoCard(card, fixture.Subject(u"Yards")).AddImprovedEntitiesLines(odd);
        });
        // No entity passed, so nothing was written, not even a key or a gap.
        EXPECT_FALSE(wrote);
        EXPECT_TRUE(lines.texts.empty());
        // The unknown kind leads to a report; it is not passed over in silence.
        EXPECT_FALSE(fixture.capture.TakeAll().empty());
    }

    TEST(ResearchInfoCard, JoinedNamesAreCutAtTheirCapacity)
    {
        // The separator alone is longer than the room for the joined names, so the cut falls
        // inside it, before the second name.
        ResearchCard fixture(std::string(600, '-'));
        ResearchSubjectDef& yards = fixture.game.AddSubject(u"Yards", ResearchField::NonCombat, 1);
        fixture.AddModifier(yards, Type::ShipBuildRateAdjustment, 0.1f, 0.1f);
        fixture.Start();
        const CardLines lines = fixture.ModifierLines(u"Yards");
        // "Factory" and as much of the separator as fits in 511 characters;
        // "Yard" is lost, and the cut is reported.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Build : 10% > > 20%", "--", "Modules:",
                                                         "Factory" + std::string(504, '-'), "--"}));
        EXPECT_FALSE(fixture.capture.TakeAll().empty());
    }

    // Draws the two kinds of line that do not depend on modifiers; the subject used here has none.
    TEST(ResearchInfoCard, UnlockAndQueuedLines)
    {
        ResearchCard fixture;
        fixture.game.AddSubject(u"Hulls", ResearchField::Combat, 2);
        fixture.Start();
        Entity& subject = fixture.Subject(u"Hulls");
        // This is the definition the card reads, held by reference, so an unlocked entity set here
        // shows at the next draw without starting the game again.
        IResearchSubjectDefinition& def = *subject.GetIResearchSubjectPtr()->GetResearchSubjectDef();

        // Nothing unlocked: nothing.
        CardLines lines = CardLines::Draw([&](InfoCard& card) { ResearchInfoCard(card, subject).AddUnlockLines(); });
        EXPECT_TRUE(lines.texts.empty());

        // An unlocked entity without a HUD icon keeps its line, the icon slot empty.
        def.unlockedEntity = fixture.game.Records().GetSystem().GetEntityRef(EntityDefName(u"ShipA"));
        lines = CardLines::Draw([&](InfoCard& card) { ResearchInfoCard(card, subject).AddUnlockLines(); });
        // The format's first slot is for the icon and adds no text, so the colon follows the key
        // directly. The name is in the second slot and takes the positive colour.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Unlocks : ShipA", "--"}));
        EXPECT_EQ(lines.ColourOf("ShipA"), POSITIVE);
        // Takes the entity away again, so the queue lines below are drawn for a subject that
        // unlocks nothing.
        def.unlockedEntity = nullptr;

        // The queue line, with and without its progress.
        lines = CardLines::Draw([&](InfoCard& card) {
            // The queue line is a static call that gets the info card and the subject directly; no
            // ResearchInfoCard object is needed.
            ResearchInfoCard::AddQueuedStatusLine(card, subject, true);
            ResearchInfoCard::AddQueuedStatusLine(card, subject, false);
        });
        // Nothing has been researched yet, so the progress is 0%. Without it the value stays
        // empty, but the colon belongs to the format and remains.
        EXPECT_EQ(lines.texts, (std::vector<std::string>{"Queued Hulls : 0%", "Queued Hulls :"}));
        fixture.capture.ExpectNone();
    }
}
