// The tables the entity system derives once every definition is loaded, the
// checks of the relations between definitions, and the race choice stepping
// over the selectable races.

#include "Game/Entity/EntitySystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/StepSelectablePlayer.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PipCloudDef.h"
#include "Game/Entity/Types/PlanetBonusDef.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/QuestDef.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Entity/Types/StarDef.h"

#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::RecordDefinitions;
        using Kvar::Test::ReportCapture;
        using DefList = AllDefNameEntitySystemHelper::List;

        // Copies the text out of every name so that a whole list compares against literals in one
        // expectation. Order and repeats take part in the comparison, which the tests on manifest
        // order and on one entry per carrier depend on.
        std::vector<std::u16string> Names(const DynamicVector<EntityDefName, 1>& list)
        {
            std::vector<std::u16string> names;
            for (const EntityDefName& name : list)
            {
                names.emplace_back(name.GetText());
            }
            return names;
        }

        // The action goes into the ability's buff-apply action, which the ability tables and the
        // load checks go by. The use cost is set to passive because a star reports a carried
        // ability that is not; a test that wants that report overrides the cost through the
        // returned reference before Load.
        AbilityDef& AddAbility(RecordDefinitions& records, const char16_t* name, BuffInstantActionType::Enum action)
        {
            AbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, name);
            ability.abilityDef.m_buffApplyAction.buffInstantActionType = action;
            ability.abilityDef.m_useCostType = UseCostType::Passive;
            return ability;
        }

        // The priority orders the selectable races from high to low, so 9 comes before 5. It has
        // no effect on a race that is not selectable.
        PlayerDef& AddPlayer(RecordDefinitions& records, const char16_t* name, bool isSelectable, unsigned priority)
        {
            PlayerDef& player = records.Add<PlayerDef>(EntityType::Player, name);
            player.playerDef.isSelectable = isSelectable;
            player.playerDef.selectablePriorty = priority;
            return player;
        }

        // One level is the default because it is enough for a prerequisite asking for level 1. A
        // prerequisite above the maximum is reported at load, so a test that asks for more has to
        // pass a suitable maximum.
        ResearchSubjectDef& AddSubject(RecordDefinitions& records, const char16_t* name, ResearchField::Enum field,
                                       int maxLevels = 1)
        {
            ResearchSubjectDef& subject = records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, name);
            subject.researchSubjectDef.researchField = field;
            subject.researchSubjectDef.maxNumResearchLevels = maxLevels;
            return subject;
        }
    }

    // Loads definitions of many types at once and reads back the derived lists, then unloads and
    // expects all of them empty. The definitions are added in an order that is not alphabetical,
    // so a list that sorted by name would show.
    TEST(PostLoadTablesTest, ListsClassifyInManifestOrderAndEmptyOnUnload)
    {
        // Declared before the records, so it is destroyed after them and is still in place while
        // they are torn down. The other tests keep the same order.
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<StarDef>(EntityType::Star, u"Star_A");
        records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_A");
        records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_B");
        records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_A");
        records.Add<SquadDef>(EntityType::Squad, u"Squad_A");
        records.Add<BuffDef>(EntityType::Buff, u"Buff_A");
        // The three fields differ on purpose: the artifact and the pact subject must appear in
        // their own list and also stay in the general one, while the combat subject appears in the
        // general list alone.
        AddSubject(records, u"Research_Combat", ResearchField::Combat);
        AddSubject(records, u"Research_Artifact", ResearchField::Artifact);
        AddSubject(records, u"Research_Pact", ResearchField::PactBonus);
        records.Add<PlanetBonusDef>(EntityType::PlanetBonus, u"Bonus_A");
        AddPlayer(records, u"Race_Low", true, 5);
        // The highest priority belongs to the race that is not selectable. If the filter were
        // lost, it would come first in the selectable list and the comparison would fail.
        AddPlayer(records, u"Race_Hidden", false, 20);
        AddPlayer(records, u"Race_High", true, 9);
        records.Add<PlanetDef>(EntityType::Planet, u"Planet_A");
        records.Add<QuestDef>(EntityType::Quest, u"Quest_A");
        // The star base and its creation ability have to name each other. The load checks report a
        // creation ability that has another action or creates another entity, and the expectation
        // of no reports below would then fail.
        records.Add<StarBaseDef>(EntityType::StarBase, u"StarBase_A").starBaseDef.creationSourceAbility =
            EntityDefName(u"Ability_BuildBase");
        AbilityDef& build = AddAbility(records, u"Ability_BuildBase", BuffInstantActionType::CreateStarBase);
        build.abilityDef.m_buffApplyAction.entityTypeToCreate = EntityDefName(u"StarBase_A");
        records.Load();
        EntitySystem& system = records.GetSystem();

        using Names16 = std::vector<std::u16string>;
        // Frigates keep the order they were added in, B before A. Players do too, hidden race
        // included, whereas the selectable list drops the hidden one and sorts by falling
        // priority: 5, 20 and 9 become Race_High (9), Race_Low (5).
        const struct
        {
            int list;
            Names16 names;
        } cases[] = {
            {DefList::Stars, {u"Star_A"}},
            {DefList::Planets, {u"Planet_A"}},
            {DefList::CapitalShips, {u"Capital_A"}},
            {DefList::Frigates, {u"Frigate_B", u"Frigate_A"}},
            {DefList::Squads, {u"Squad_A"}},
            {DefList::Buffs, {u"Buff_A"}},
            {DefList::ResearchSubjects, {u"Research_Combat", u"Research_Artifact", u"Research_Pact"}},
            {DefList::ArtifactResearchSubjects, {u"Research_Artifact"}},
            {DefList::PactBonusResearchSubjects, {u"Research_Pact"}},
            {DefList::PlanetBonuses, {u"Bonus_A"}},
            {DefList::Players, {u"Race_Low", u"Race_Hidden", u"Race_High"}},
            {DefList::SelectablePlayers, {u"Race_High", u"Race_Low"}},
            {DefList::Quests, {u"Quest_A"}},
            {DefList::StarBases, {u"StarBase_A"}},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(Names(system.GetDefNames(c.list)), c.names) << "list " << c.list;
        }
        // The ability is loaded and the star base names it as its source, yet the list is empty:
        // being a creation source does not count as carrying. The ability lists are filled from
        // the ability slots of the entities that carry them.
        EXPECT_EQ(Names(system.GetAbilityNames(AbilityDefNameEntitySystemHelper::List::BuildStarBase)), Names16{})
            << "no frigate carries it";
        // Looked at before unloading, so that a report made by the load is not mistaken for one
        // made by the unload.
        capture.ExpectNone();

        system.UnloadAll();
        // Runs up to Count and not over the cases above, so a list added to the enumeration later
        // is checked for emptiness without a change here.
        for (int list = 0; list < DefList::Count; ++list)
        {
            EXPECT_EQ(system.GetDefNames(list).Size(), 0) << "list " << list;
        }
        EXPECT_EQ(system.GetAvailableNodeCount(), 0);
        for (int list = 0; list < AbilityDefNameEntitySystemHelper::List::Count; ++list)
        {
            EXPECT_EQ(system.GetAbilityNames(list).Size(), 0) << "ability list " << list;
        }
        capture.ExpectNone();
    }

    // A node still handed out at unload is a fault of the caller. It is reported once, and the
    // node is still dropped from the used list and not put back among the available ones, so both
    // counts end at zero.
    TEST(PostLoadTablesTest, UnloadingWithANodeInUseSaysSoAndFreesIt)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
        records.Load();
        EntitySystem& system = records.GetSystem();
        // An assertion and not an expectation, because with no node in use the unload would have
        // nothing to report and the rest of the test would mean nothing.
        ASSERT_NE(system.AcquireNode(nullptr), nullptr);
        system.UnloadAll();
        capture.Expect({u"usedNodes.Size() == 0"});
        EXPECT_EQ(system.GetUsedNodeCount(), 0);
        EXPECT_EQ(system.GetAvailableNodeCount(), 0);
    }

    // The lists take one entry for each slot that carries a matching ability and do not remove
    // repeats. The lookups by entity then search those lists for an ability the entity itself
    // carries.
    TEST(PostLoadTablesTest, SpecialAbilitiesAreListedOncePerCarrierAndFoundOnTheirEntity)
    {
        ReportCapture capture;
        RecordDefinitions records;
        // The slots used in this test are 0, 1, 3 and 4, with empty ones between and before them.
        // An empty slot must be skipped and must not end the scan, or Ability_Other in slot 3 and
        // the squad's ability in slot 4 would be lost.
        records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_A").abilityContainerDef.abilities[0] =
            EntityDefName(u"Ability_Colonize");
        FrigateDef& colonizer = records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_Colonizer");
        colonizer.abilityContainerDef.abilities[1] = EntityDefName(u"Ability_Colonize");
        colonizer.abilityContainerDef.abilities[3] = EntityDefName(u"Ability_Other");
        records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_Miner").abilityContainerDef.abilities[0] =
            EntityDefName(u"Ability_Mines");
        records.Add<SquadDef>(EntityType::Squad, u"Squad_A").abilityContainerDef.abilities[4] =
            EntityDefName(u"Ability_SquadMines");
        AddAbility(records, u"Ability_Colonize", BuffInstantActionType::ColonizePlanet);
        AddAbility(records, u"Ability_Other", BuffInstantActionType::ColonizePlanet);
        // Two different actions lead to the same list: creating a mine and turning squad members
        // into mines both count as mine abilities.
        AddAbility(records, u"Ability_Mines", BuffInstantActionType::CreateSpaceMine);
        AddAbility(records, u"Ability_SquadMines", BuffInstantActionType::ConvertSquadMembersToMines);
        records.Load();
        EntitySystem& system = records.GetSystem();

        using Names16 = std::vector<std::u16string>;
        // Ability_Colonize comes twice, from slot 0 of Capital_A and slot 1 of Frigate_Colonizer;
        // Ability_Other follows from slot 3 of the frigate.
        EXPECT_EQ(Names(system.GetAbilityNames(AbilityDefNameEntitySystemHelper::List::Colonize)),
                  (Names16{u"Ability_Colonize", u"Ability_Colonize", u"Ability_Other"}));
        EXPECT_EQ(Names(system.GetAbilityNames(AbilityDefNameEntitySystemHelper::List::Mine)),
                  (Names16{u"Ability_Mines", u"Ability_SquadMines"}));

        // The frigate carries both colonize abilities: the last of the list
        // that it carries answers.
        const Entity* frigate = system.GetEntityRef(EntityDefName(u"Frigate_Colonizer"));
        EXPECT_EQ(std::u16string(system.GetColonizeAbility(frigate).GetText()), u"Ability_Other");
        const Entity* ship = system.GetEntityRef(EntityDefName(u"Capital_A"));
        EXPECT_EQ(std::u16string(system.GetColonizeAbility(ship).GetText()), u"Ability_Colonize");
        // An entity without a matching ability, and a null entity, both give an invalid name and
        // no report, so a caller tests the name and not the entity.
        EXPECT_FALSE(system.GetMineAbility(ship).IsValid());
        EXPECT_FALSE(system.GetColonizeAbility(nullptr).IsValid());
        capture.ExpectNone();
    }

    // The flag acts as one more stop between the last race and the first. Stepping past either end
    // first keeps the name and sets the flag; the next step in the same direction clears it and
    // moves to the other end.
    TEST(PostLoadTablesTest, StepSelectablePlayerWrapsThroughTheAtEndFlag)
    {
        ReportCapture capture;
        RecordDefinitions records;
        // With priorities 3 and 2 the order is Race_A, Race_B, so Race_A is the first and Race_B
        // the last.
        AddPlayer(records, u"Race_A", true, 3);
        AddPlayer(records, u"Race_B", true, 2);
        records.Load();
        EntitySystem& system = records.GetSystem();

        bool isAtEnd = false;
        EntityDefName name(u"Race_A");
        // Each row continues from the state the row before left, so the rows cannot be reordered.
        // Forward from A: B, then B with the flag set, then A. Backward from there: A with the
        // flag set, then B, then A with the flag clear.
        const struct
        {
            bool isForward;
            const char16_t* name;
            bool isAtEnd;
        } steps[] = {
            {true, u"Race_B", false},  {true, u"Race_B", true},   {true, u"Race_A", false},
            {false, u"Race_A", true},  {false, u"Race_B", false}, {false, u"Race_A", false},
        };
        for (const auto& step : steps)
        {
            StepSelectablePlayer(isAtEnd, name, system, step.isForward);
            EXPECT_EQ(std::u16string(name.GetText()), step.name);
            EXPECT_EQ(isAtEnd, step.isAtEnd);
        }

        // A name that is not selectable steps to the first.
        name = EntityDefName(u"Race_Unknown");
        // The flag is clear here, as the last row left it. The unknown name has no position to
        // step from, so the first race of the priority order is taken.
        StepSelectablePlayer(isAtEnd, name, system, true);
        EXPECT_EQ(std::u16string(name.GetText()), u"Race_A");
        capture.ExpectNone();
    }

    // The name is that of a loaded race that is not selectable. The rule of falling back to the
    // first race has no first to go to here, so both the name and the flag must come back
    // untouched.
    TEST(PostLoadTablesTest, StepSelectablePlayerOverNoRaceChangesNothing)
    {
        ReportCapture capture;
        RecordDefinitions records;
        AddPlayer(records, u"Race_Hidden", false, 3);
        records.Load();

        // Both starting values are tried, because a step that always cleared or always set the
        // flag would pass with one of them.
        for (const bool isAtEnd : {false, true})
        {
            bool flag = isAtEnd;
            EntityDefName name(u"Race_Hidden");
            StepSelectablePlayer(flag, name, records.GetSystem(), true);
            EXPECT_EQ(flag, isAtEnd);
            EXPECT_EQ(std::u16string(name.GetText()), u"Race_Hidden");
        }
        capture.ExpectNone();
    }

    // Follows the pool of nodes through its life: filled at load, grown when it runs out, a
    // released node reset and reused, and a second release of the same node refused.
    TEST(PostLoadTablesTest, EmpireWindowNodesAreMadeInAdvanceAndOnDemand)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
        records.Load();
        EntitySystem& system = records.GetSystem();
        // Stops the test if the load made another number, since the loop below is sized to go
        // exactly one past it.
        ASSERT_EQ(system.GetAvailableNodeCount(), 100);

        std::vector<Entity*> nodes;
        // The first 100 requests empty the pool and the 101st finds nothing available, so that
        // node has to be built on the spot. That gives 0 available and 101 used.
        for (int i = 0; i < 101; ++i)
        {
            nodes.push_back(system.AcquireNode(nullptr));
            ASSERT_NE(nodes.back(), nullptr);
        }
        EXPECT_EQ(system.GetAvailableNodeCount(), 0);
        EXPECT_EQ(system.GetUsedNodeCount(), 101);

        // A released node comes back with its group emptied.
        Entity* last = nodes.back();
        Entity* grouped = nodes.front();
        // The group and the ID are given values that a fresh node does not have, so the reset can
        // be seen afterwards. Without this the checks on the reused node would hold even if
        // nothing were reset.
        last->GetIEmpireWindowNodePtr()->m_entities.PushBack(grouped);
        last->SetEntityID(7);
        system.ReleaseNode(last);
        // The released node leaves the local list too, or the loop at the end would release it
        // twice and add a report.
        nodes.pop_back();
        EXPECT_EQ(system.GetAvailableNodeCount(), 1);
        // The released node is the only one available, so the request must return that same
        // pointer and not build a 102nd.
        Entity* again = system.AcquireNode(nullptr);
        EXPECT_EQ(again, last);
        EXPECT_EQ(again->GetEntityID(), -1);
        EXPECT_EQ(again->GetIEmpireWindowNodePtr()->m_entities.Size(), 0);
        // Put back so that the loop below releases all 101 nodes in use.
        nodes.push_back(again);

        for (Entity* node : nodes)
        {
            system.ReleaseNode(node);
        }
        // This node went back in the loop, so it is no longer among the used ones. The release
        // reports that and leaves the pool alone: the count stays at 101, where adding it again
        // would give 102 and let one node be handed to two callers.
        system.ReleaseNode(again);
        capture.Expect({u"i != usedNodes.End()"});
        EXPECT_EQ(system.GetAvailableNodeCount(), 101);
    }

    // Loading without the definition is allowed and silent. The report comes with the first
    // request for a node, which returns null, and is not repeated for the second, so a caller
    // asking again and again does not flood the log.
    TEST(PostLoadTablesTest, WithoutTheNodeDefinitionNoNodeIsMadeAndThatIsSaidOnce)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<QuestDef>(EntityType::Quest, u"Quest_A");
        records.Load();
        EntitySystem& system = records.GetSystem();
        EXPECT_EQ(system.GetAvailableNodeCount(), 0);
        capture.ExpectNone();

        EXPECT_EQ(system.AcquireNode(nullptr), nullptr);
        EXPECT_EQ(system.AcquireNode(nullptr), nullptr);
        // Two requests were made and one report is expected; the whole list is compared, so a
        // second one would fail here.
        capture.Expect({u"No empire window node: the definition 'EmpireWindowNode' is not loaded.\n"});
    }

    // The table is indexed by the value of the type, so every value needs a definition, and one
    // whose type lies outside the range cannot be stored.
    TEST(PostLoadTablesTest, PipCloudsAreTabledByTypeAndABadTypeIsSkipped)
    {
        ReportCapture capture;
        RecordDefinitions records;
        // Indexed by the type value in both loops, so it needs one name for each value below
        // EnumSize, in the order of the enumeration.
        const char16_t* names[] = {u"Pips_Planets", u"Pips_Modules", u"Pips_Friends", u"Pips_Enemies"};
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            records.Add<PipCloudDef>(EntityType::PipCloud, names[type]).pipCloudDef.pipCloudType =
                PipCloudType::Enum(type);
        }
        // Keeps the type a new definition starts with, which the report below shows as -1. It is
        // added last, after all four places are filled, and must not disturb them.
        records.Add<PipCloudDef>(EntityType::PipCloud, u"Pips_None");
        records.Load();
        EntitySystem& system = records.GetSystem();
        // Takes the reports of the load away, so the check at the end of the test covers the
        // lookups alone.
        capture.Expect({u"Pip cloud 'Pips_None' has no pip cloud type: -1\n"});
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            EXPECT_EQ(std::u16string(system.GetPipCloudDefName(type).GetText()), names[type]);
        }
        // The values just outside both ends, -1 and 4, give an invalid name without a report.
        EXPECT_FALSE(system.GetPipCloudDefName(-1).IsValid());
        EXPECT_FALSE(system.GetPipCloudDefName(4).IsValid());
        capture.ExpectNone();
    }

    // Filling the table and checking that it is full are two steps, and the order of the reports
    // shows it. The second Planets cloud finds its place taken, which gives the first report; then
    // three of the four types are found empty, which gives the other three. The loads of other
    // tests have no pip cloud at all and report nothing, so the check for gaps needs at least one
    // to be loaded.
    TEST(PostLoadTablesTest, AMissingPipCloudTypeIsAsserted)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<PipCloudDef>(EntityType::PipCloud, u"Pips_Planets").pipCloudDef.pipCloudType =
            PipCloudType::Planets;
        records.Add<PipCloudDef>(EntityType::PipCloud, u"Pips_Planets2").pipCloudDef.pipCloudType =
            PipCloudType::Planets;
        records.Load();
        capture.Expect({u"!pipCloudEntityDefNames.At(pipCloudType).IsValid()",
                        u"pipCloudEntityDefNames.At(i).IsValid()", u"pipCloudEntityDefNames.At(i).IsValid()",
                        u"pipCloudEntityDefNames.At(i).IsValid()"});
    }

    // Several definitions can point to one subject, and the rule picks one: the first entity that
    // is not an ability, and only without such an entity the last ability.
    TEST(PostLoadTablesTest, ASubjectUnlocksItsFirstNonAbilityEntityElseItsLastAbility)
    {
        ReportCapture capture;
        RecordDefinitions records;
        // Added ahead of both frigates and tied to the same subject, so it shows that an ability
        // met earlier still gives way to a frigate met later.
        AbilityDef& first = AddAbility(records, u"Ability_First", BuffInstantActionType::ColonizePlanet);
        first.abilityDef.m_levelSourceType = LevelSourceType::ResearchWithoutBase;
        first.abilityDef.m_improveSourceResearchSubject = EntityDefName(u"Research_Ships");
        // A frigate is tied to a subject by a prerequisite, an ability by its improve source
        // subject together with a research level source. Level 1 stays within the default maximum
        // of the subject, so the load reports nothing.
        records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_A")
            .frigateDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Research_Ships"), 1));
        records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_B")
            .frigateDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Research_Ships"), 1));
        // Nothing but abilities points to Research_Abilities, so here the last one added wins:
        // Ability_Two replaces Ability_One, the opposite of the frigates, where Frigate_A is kept
        // and Frigate_B ignored.
        for (const char16_t* name : {u"Ability_One", u"Ability_Two"})
        {
            AbilityDef& ability = AddAbility(records, name, BuffInstantActionType::ColonizePlanet);
            ability.abilityDef.m_levelSourceType = LevelSourceType::ResearchWithoutBase;
            ability.abilityDef.m_improveSourceResearchSubject = EntityDefName(u"Research_Abilities");
        }
        AddSubject(records, u"Research_Ships", ResearchField::Combat);
        AddSubject(records, u"Research_Abilities", ResearchField::Combat);
        AddSubject(records, u"Research_Nothing", ResearchField::Combat);
        records.Load();
        EntitySystem& system = records.GetSystem();

        // Reads the result from the definition behind the subject's reference entity. What it
        // holds is a pointer to another reference entity, so the expectations compare it by
        // address with what the system returns for the name.
        const auto unlocked = [&system](const char16_t* subject)
        {
            Entity* ref = system.GetEntityRef(EntityDefName(subject));
            return ref->GetIResearchSubjectPtr()->GetResearchSubjectDef()->unlockedEntity;
        };
        EXPECT_EQ(unlocked(u"Research_Ships"), system.GetEntityRef(EntityDefName(u"Frigate_A")));
        EXPECT_EQ(unlocked(u"Research_Abilities"), system.GetEntityRef(EntityDefName(u"Ability_Two")));
        // A subject that nothing points to keeps a null pointer, which readers of the field have
        // to allow for.
        EXPECT_EQ(unlocked(u"Research_Nothing"), nullptr);
        capture.ExpectNone();
    }

    // Each case loads a small set of definitions with one or two faults and compares the complete
    // list of reports, in order. The definitions around the fault have to be sound, because any
    // further report would fail the case.
    TEST(PostLoadTablesTest, ChecksReportEachFaultOnceWithItsText)
    {
        // Adds a buff that applies the next one to itself, which is how a chain is linked; null
        // for the next name ends the chain. It captures nothing, so it converts to a plain
        // function pointer and can be handed to the cases.
        BuffDef& (*addBuff)(RecordDefinitions&, const char16_t*, const char16_t*) =
            [](RecordDefinitions& records, const char16_t* name, const char16_t* next) -> BuffDef&
        {
            BuffDef& buff = records.Add<BuffDef>(EntityType::Buff, name);
            if (next != nullptr)
            {
                BuffInstantAction& action = buff.buffDef.instantActions.AddEmpty();
                action.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
                action.buffType = EntityDefName(next);
            }
            return buff;
        };
        // The build member is a plain function pointer, so the lambdas of the cases cannot capture
        // anything. They receive the buff helper as an argument instead, and those that need no
        // buff leave it unnamed.
        const struct
        {
            const char* what;
            void (*build)(RecordDefinitions&, BuffDef& (*)(RecordDefinitions&, const char16_t*, const char16_t*));
            std::vector<std::u16string> reports;
        } cases[] = {
            {"a missing buff in a chain",
             [](RecordDefinitions& records, auto addBuff)
             {
                 // The check goes from the carrier to its ability, to Buff_1 and on to the buff
                 // that is missing. Two reports follow: one from the failed lookup, and one from
                 // the check that finds no buff.
                 records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_A").abilityContainerDef.abilities[0] =
                     EntityDefName(u"Ability_Buff");
                 AddAbility(records, u"Ability_Buff", BuffInstantActionType::ApplyBuffToSelf)
                     .abilityDef.m_buffApplyAction.buffType = EntityDefName(u"Buff_1");
                 addBuff(records, u"Buff_1", u"Buff_Missing");
             },
             {u"Entity Ref not found: Buff_Missing\n", u"thisBuff != 0"}},
            {"a chain longer than five is checked to the fifth",
             [](RecordDefinitions& records, auto addBuff)
             {
                 records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_A").abilityContainerDef.abilities[2] =
                     EntityDefName(u"Ability_Buff");
                 AddAbility(records, u"Ability_Buff", BuffInstantActionType::ApplyBuffToSelf)
                     .abilityDef.m_buffApplyAction.buffType = EntityDefName(u"Buff_1");
                 // Buff_1 to Buff_5 are the five buffs that are looked at, and the missing one
                 // would be the sixth. No report is expected, which fixes the limit: looking one
                 // buff further would give the two reports of the case above.
                 addBuff(records, u"Buff_1", u"Buff_2");
                 addBuff(records, u"Buff_2", u"Buff_3");
                 addBuff(records, u"Buff_3", u"Buff_4");
                 addBuff(records, u"Buff_4", u"Buff_5");
                 addBuff(records, u"Buff_5", u"Buff_Missing");
             },
             {}},
            {"a buff-applying action without a buff",
             [](RecordDefinitions& records, auto)
             {
                 records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_A").abilityContainerDef.abilities[0] =
                     EntityDefName(u"Ability_Buff");
                 // The action applies a buff but its buff name is left unset. That is caught on
                 // the name itself, before any lookup, so there is no report of an entity not
                 // found.
                 AddAbility(records, u"Ability_Buff", BuffInstantActionType::ApplyBuffToSelf);
             },
             {u"action.buffType.IsValid()"}},
            {"a non-passive ability on a star",
             [](RecordDefinitions& records, auto)
             {
                 records.Add<StarDef>(EntityType::Star, u"Star_A").abilityContainerDef.abilities[1] =
                     EntityDefName(u"Ability_Costly");
                 // The helper makes the ability passive, so the cost is changed afterwards. A cost
                 // of None is not the same as passive and is reported, with the slot number 1 in
                 // the text.
                 AddAbility(records, u"Ability_Costly", BuffInstantActionType::ColonizePlanet)
                     .abilityDef.m_useCostType = UseCostType::None;
             },
             {u"Entity 'Star_A' can only support passive abilities and ability:1 'Ability_Costly' is not passive\n"}},
            {"a single-target ability on a squad, and a duplicate squad type",
             [](RecordDefinitions& records, auto addBuff)
             {
                 // Slot 1 stays empty and is not taken for a type. Squad_A in slots 0 and 3 is a
                 // single repeat and gives one report.
                 FrigateDef& carrier = records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_Carrier");
                 carrier.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(u"Squad_A");
                 carrier.squadOwnerDef.squadTypes[2].squadTypeEntityDef = EntityDefName(u"Squad_B");
                 carrier.squadOwnerDef.squadTypes[3].squadTypeEntityDef = EntityDefName(u"Squad_A");
                 records.Add<SquadDef>(EntityType::Squad, u"Squad_A");
                 records.Add<SquadDef>(EntityType::Squad, u"Squad_B").abilityContainerDef.abilities[0] =
                     EntityDefName(u"Ability_Single");
                 // Applying a buff to a target counts as single target, which a squad cannot
                 // support. The buff exists and ends its chain, so nothing else is reported about
                 // the ability. This report comes before the one on the carrier although the
                 // carrier was added first.
                 AddAbility(records, u"Ability_Single", BuffInstantActionType::ApplyBuffToTarget)
                     .abilityDef.m_buffApplyAction.buffType = EntityDefName(u"Buff_1");
                 addBuff(records, u"Buff_1", nullptr);
             },
             {u"Entity 'Squad_B' can't support abilities that single target and ability:0 'Ability_Single' has a "
              u"singleTarget buffInstantActionType",
              u"Entity 'Frigate_Carrier' has more than one squad def of this type: Squad_A\n"}},
            {"a missing prerequisite and one above the maximum",
             [](RecordDefinitions& records, auto)
             {
                 // The first prerequisite asks for level 3 of a subject with 2 levels. The second
                 // names no loaded subject and gives two reports, the failed lookup and then the
                 // one that names the frigate. The check carries on after the first fault.
                 FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_A");
                 frigate.frigateDef.prerequisites.prerequisites.Add(
                     ResearchPrerequisite(EntityDefName(u"Research_A"), 3));
                 frigate.frigateDef.prerequisites.prerequisites.Add(
                     ResearchPrerequisite(EntityDefName(u"Research_Missing"), 1));
                 AddSubject(records, u"Research_A", ResearchField::Combat, 2);
             },
             {u"Entity 'Frigate_A' has a prereq that needs 3 levels of research subject 'Research_A' which has a max "
              u"level of 2\n",
              u"Entity Ref not found: Research_Missing\n",
              u"Entity 'Frigate_A' references a non-existant prerequisite research subject: Research_Missing\n"}},
            {"a missing and a too-high planet bonus",
             [](RecordDefinitions& records, auto)
             {
                 PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"Planet_A");
                 // Two stages on the artifact path are the limit for the bonuses: one that needs
                 // level 1 still fits, one that needs level 2 is reported.
                 planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::ArtifactLevel).stages.AddEmpty();
                 planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::ArtifactLevel).stages.AddEmpty();
                 // Required and possible random bonuses are both checked, the required ones first,
                 // so the missing bonus is reported ahead of the one that is too high.
                 planet.planetDef.requiredPlanetBonuses.Add(EntityDefName(u"Bonus_Missing"));
                 planet.planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"Bonus_Fits"));
                 planet.planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"Bonus_High"));
                 records.Add<PlanetBonusDef>(EntityType::PlanetBonus, u"Bonus_Fits").planetBonusDef.maxUpgradeLevelNeeded = 1;
                 records.Add<PlanetBonusDef>(EntityType::PlanetBonus, u"Bonus_High").planetBonusDef.maxUpgradeLevelNeeded = 2;
             },
             {u"Entity Ref not found: Bonus_Missing\n", u"Planet 'Planet_A' references a non-existant bonus: Bonus_Missing\n",
              u"Planet 'Planet_A' has a bonus that exceeds the maximum artifact upgrade level: Bonus_High\n"}},
            {"a star base whose creation ability does not create it",
             [](RecordDefinitions& records, auto)
             {
                 // The ability colonizes and names no entity to create, so it fails on both
                 // counts. The two checks are independent: the wrong action does not keep the
                 // entity name from being checked.
                 records.Add<StarBaseDef>(EntityType::StarBase, u"StarBase_A").starBaseDef.creationSourceAbility =
                     EntityDefName(u"Ability_Colonize");
                 AddAbility(records, u"Ability_Colonize", BuffInstantActionType::ColonizePlanet);
             },
             {u"sourceAbility->GetIAbilityPtr()->GetDef()->m_buffApplyAction.buffInstantActionType == "
              u"BuffInstantActionType::CreateStarBase",
              u"starBaseName == sourceAbility->GetIAbilityPtr()->GetDef()->m_buffApplyAction.entityTypeToCreate"}},
        };
        for (const auto& c : cases)
        {
            // A new capture and new records for each case keep the reports and definitions of one
            // from reaching the next. The capture has to exist before Load, which is where the
            // checks run.
            ReportCapture capture;
            RecordDefinitions records;
            c.build(records, addBuff);
            records.Load();
            // The whole vector is compared, so a missing report, an extra one, a repeat or another
            // order fails the case, and the case's description tells which one it was.
            EXPECT_EQ(capture.TakeWhats(), c.reports) << c.what;
        }
    }
}
