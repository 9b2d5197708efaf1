// A race's derived lists, built from the loaded definitions its pages name:
// roles from the frigate, capital ship and module records, research fields,
// and the squads and fighters its carriers field.

#include "Game/Player/PlayerDefEntities.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Player/IPlayer.h"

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
        using Names16 = std::vector<std::u16string>;

        // Copies the text of the names so that a list can be compared with a plain vector in one
        // expectation, which covers order and duplicates as well as content.
        template <class List>
        Names16 Names(const List& list)
        {
            Names16 names;
            for (const EntityDefName& name : list)
            {
                names.emplace_back(name.GetText());
            }
            return names;
        }

        // Follows the race's name to its entity, its player and that player's definition. Each
        // step hands a null on instead of using it, so the one check at the end covers a failure
        // anywhere in the chain. It throws because there is nothing to return a reference to in
        // that case, and Google Test turns the exception into a failed test. The result points
        // into the definition and is good only as long as that lives.
        const PlayerDefEntities& BuiltEntities(EntitySystem& system, const char16_t* race)
        {
            const Entity* ref = system.GetEntityRef(EntityDefName(race));
            const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
            const IPlayerDef* def = player != nullptr ? player->GetPlayerDef() : nullptr;
            if (def == nullptr)
            {
                throw std::logic_error("the race has no definition");
            }
            return def->entities;
        }

        // Adds a frigate record with its roles in the order given; an empty list leaves it without
        // a role. The returned reference lets a caller set more on the record, such as its squads,
        // before Load is called.
        FrigateDef& AddFrigate(RecordDefinitions& records, const char16_t* name,
                               std::initializer_list<FrigateRoleType::Enum> roles)
        {
            FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, name);
            for (FrigateRoleType::Enum role : roles)
            {
                frigate.frigateDef.roles.Add(role);
            }
            return frigate;
        }

        // Fills the slots from 0 in list order. An empty string uses up a slot too, so {u"",
        // u"Squad_Bomber"} leaves slot 0 without a squad and puts Squad_Bomber in slot 1. The list
        // must not be longer than squadTypes.
        void SetSquads(ISquadOwnerDef& owner, std::initializer_list<const char16_t*> squads)
        {
            int slot = 0;
            for (const char16_t* squad : squads)
            {
                owner.squadTypes[slot++].squadTypeEntityDef = EntityDefName(squad);
            }
        }
    }

    TEST(PlayerDefEntitiesBuild, FrigatesJoinEveryRoleGroupTheirRecordListsAndOnlyPageNamesAreOnPage)
    {
        ReportCapture capture;
        RecordDefinitions records;
        AddFrigate(records, u"Frigate_Twin", {FrigateRoleType::Light, FrigateRoleType::AntiFighter});
        AddFrigate(records, u"Frigate_Plain", {});
        AddFrigate(records, u"Frigate_Hidden", {FrigateRoleType::Light});
        PlayerDef& race = records.Add<PlayerDef>(EntityType::Player, u"Race_A");
        // The test fills in just the pages and notOnPage. The full list, the on-page list and the
        // role groups are not touched here; they are looked up after Load, through the entity
        // system.
        PlayerDefEntities::FrigateInfo& frigates = race.playerDef.entities.frigateInfo;
        frigates.pages[0].Add(EntityDefName(u"Frigate_Twin"));
        frigates.pages[1].Add(EntityDefName(u"Frigate_Plain"));
        frigates.notOnPage.Add(EntityDefName(u"Frigate_Hidden"));
        records.Load();

        const PlayerDefEntities::FrigateInfo& built = BuiltEntities(records.GetSystem(), u"Race_A").frigateInfo;
        // Page 0 comes first, then page 1, then the names that are on no page.
        EXPECT_EQ(Names(built.allNames), (Names16{u"Frigate_Twin", u"Frigate_Plain", u"Frigate_Hidden"}));
        EXPECT_EQ(Names(built.onPageNames), (Names16{u"Frigate_Twin", u"Frigate_Plain"}));
        // Frigate_Hidden is on no page but still counts for its role, behind the frigates that
        // are. Frigate_Plain lists no role and appears in neither group.
        EXPECT_EQ(Names(built.roleGroups[FrigateRoleType::Light]), (Names16{u"Frigate_Twin", u"Frigate_Hidden"}));
        EXPECT_EQ(Names(built.roleGroups[FrigateRoleType::AntiFighter]), (Names16{u"Frigate_Twin"}));
        capture.ExpectNone();
    }

    // A role group is a HUD page: a tenth frigate of one role is left out of
    // the group, not of the lists.
    TEST(PlayerDefEntitiesBuild, ATenthFrigateOfARoleStaysOutOfTheFullGroup)
    {
        ReportCapture capture;
        RecordDefinitions records;
        PlayerDef& race = records.Add<PlayerDef>(EntityType::Player, u"Race_A");
        Names16 expectedGroup;
        for (int i = 0; i < 10; ++i)
        {
            // Names run from Frigate_0 to Frigate_9; adding i to the digit 0 works no further than
            // that. The sum is an int, hence the cast back to a character.
            const std::u16string name = u"Frigate_" + std::u16string(1, char16_t(u'0' + i));
            AddFrigate(records, name.c_str(), {FrigateRoleType::Colony});
            // A page holds nine names too, so i = 0 to 8 go to page 0 and i = 9 goes to page 1.
            // Page 0 is gone through first, which makes Frigate_9 the one that finds the group
            // full.
            race.playerDef.entities.frigateInfo.pages[i < 9 ? 0 : 1].Add(EntityDefName(name.c_str()));
            if (i < 9)
            {
                expectedGroup.push_back(name);
            }
        }
        records.Load();

        const PlayerDefEntities::FrigateInfo& built = BuiltEntities(records.GetSystem(), u"Race_A").frigateInfo;
        EXPECT_EQ(Names(built.roleGroups[FrigateRoleType::Colony]), expectedGroup);
        EXPECT_EQ(built.allNames.Size(), 10);
        capture.ExpectNone();
    }

    TEST(PlayerDefEntitiesBuild, CapitalShipsModulesAndResearchAreGroupedByTheirRecords)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_Colony").capitalShipDef.roleType =
            CapitalShipRoleType::COLONY;
        // Keeps its default role. It stands before Capital_Colony on the page, so a group that
        // ignored roles would show it first.
        records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_Battle");
        records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"Module_Trade")
            .planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::TRADEPORT;
        records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"Module_Metal")
            .planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
        // The fields run Defense, Fleet, Defense. The two Defense subjects are not neighbours in
        // the names list, so the result also shows that they keep their order: Research_Armor,
        // then Research_Hull.
        ResearchSubjectDef& armor = records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, u"Research_Armor");
        armor.researchSubjectDef.researchField = ResearchField::Defense;
        ResearchSubjectDef& fleet = records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, u"Research_Fleet");
        fleet.researchSubjectDef.researchField = ResearchField::Fleet;
        ResearchSubjectDef& hull = records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, u"Research_Hull");
        hull.researchSubjectDef.researchField = ResearchField::Defense;
        PlayerDef& race = records.Add<PlayerDef>(EntityType::Player, u"Race_A");
        PlayerDefEntities& entities = race.playerDef.entities;
        entities.capitalShipInfo.page[0].Add(EntityDefName(u"Capital_Battle"));
        entities.capitalShipInfo.page[0].Add(EntityDefName(u"Capital_Colony"));
        // Page 1 is filled before page 0, yet Module_Metal is expected first: allNames follows the
        // page number, not the order in which names were added.
        entities.planetModuleInfo.pages[1].Add(EntityDefName(u"Module_Trade"));
        entities.planetModuleInfo.pages[0].Add(EntityDefName(u"Module_Metal"));
        for (const char16_t* subject : {u"Research_Armor", u"Research_Fleet", u"Research_Hull"})
        {
            entities.researchInfo.names.Add(EntityDefName(subject));
        }
        records.Load();

        const PlayerDefEntities& built = BuiltEntities(records.GetSystem(), u"Race_A");
        EXPECT_EQ(Names(built.capitalShipInfo.roleGroups[CapitalShipRoleType::COLONY]), (Names16{u"Capital_Colony"}));
        EXPECT_EQ(Names(built.planetModuleInfo.allNames), (Names16{u"Module_Metal", u"Module_Trade"}));
        EXPECT_EQ(Names(built.planetModuleInfo.roleGroups[PlanetModuleRoleType::TRADEPORT]), (Names16{u"Module_Trade"}));
        EXPECT_EQ(Names(built.planetModuleInfo.roleGroups[PlanetModuleRoleType::METALEXTRACTOR]),
                  (Names16{u"Module_Metal"}));
        EXPECT_EQ(Names(built.researchInfo.fieldNames[ResearchField::Defense]),
                  (Names16{u"Research_Armor", u"Research_Hull"}));
        EXPECT_EQ(Names(built.researchInfo.fieldNames[ResearchField::Fleet]), (Names16{u"Research_Fleet"}));
        // No subject has this field, so its list stays empty.
        EXPECT_TRUE(built.researchInfo.fieldNames[ResearchField::Combat].IsEmpty());
        capture.ExpectNone();
    }

    // Squads and their fighters are listed once each, carriers in the order
    // capital ships, modules, frigates, star bases; empty slots name nothing.
    TEST(PlayerDefEntitiesBuild, SquadSlotsListEachSquadAndFighterOnceInCarrierOrder)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<SquadDef>(EntityType::Squad, u"Squad_Bomber").squadDef.fighterEntityDef =
            EntityDefName(u"Fighter_Bomber");
        records.Add<SquadDef>(EntityType::Squad, u"Squad_Interceptor").squadDef.fighterEntityDef =
            EntityDefName(u"Fighter_Interceptor");
        records.Add<SquadDef>(EntityType::Squad, u"Squad_Mine").squadDef.fighterEntityDef =
            EntityDefName(u"Fighter_Mine");
        // The carriers are added from star base to capital ship, the reverse of the order expected
        // in the lists. Taking them as added would give Squad_Mine, Squad_Bomber,
        // Squad_Interceptor.
        SetSquads(records.Add<StarBaseDef>(EntityType::StarBase, u"StarBase_A").squadOwnerDef, {u"Squad_Mine"});
        SetSquads(AddFrigate(records, u"Frigate_Carrier", {}).squadOwnerDef, {u"", u"Squad_Bomber"});
        // Only the hangar fields Squad_Interceptor, and it does so from slot 1. If the walk ended
        // at the first empty slot, this squad and its fighter would be missing from the lists.
        SetSquads(records
                      .Add<PlanetModuleOrbit_HangarDefenseDef>(EntityType::PlanetModuleHangarDefense,
                                                               u"Module_Hangar")
                      .squadOwnerDef,
                  {u"", u"Squad_Interceptor"});
        SetSquads(records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_Carrier").squadOwnerDef,
                  {u"Squad_Bomber"});
        PlayerDef& race = records.Add<PlayerDef>(EntityType::Player, u"Race_A");
        PlayerDefEntities& entities = race.playerDef.entities;
        entities.starBaseInfo.names.Add(EntityDefName(u"StarBase_A"));
        entities.frigateInfo.notOnPage.Add(EntityDefName(u"Frigate_Carrier"));
        entities.planetModuleInfo.pages[0].Add(EntityDefName(u"Module_Hangar"));
        entities.capitalShipInfo.page[0].Add(EntityDefName(u"Capital_Carrier"));
        records.Load();

        // The definition checks ask a star base for the ability that builds it.
        capture.Expect({u"starBase->GetIStarBasePtr()->GetDef().creationSourceAbility.IsValid()"});
        const PlayerDefEntities& built = BuiltEntities(records.GetSystem(), u"Race_A");
        // The capital ship gives Squad_Bomber, the module Squad_Interceptor, the frigate
        // Squad_Bomber again and the star base Squad_Mine. The repeat adds nothing, which leaves
        // three squads, and the fighters follow in the same order.
        EXPECT_EQ(Names(built.squadNames), (Names16{u"Squad_Bomber", u"Squad_Interceptor", u"Squad_Mine"}));
        EXPECT_EQ(Names(built.fighterNames), (Names16{u"Fighter_Bomber", u"Fighter_Interceptor", u"Fighter_Mine"}));
        // The star base report was matched above, so this asks that nothing else was reported.
        capture.ExpectNone();
    }

    // A page naming a definition of another kind is reported; the name stays
    // in the list of the page it was found on.
    TEST(PlayerDefEntitiesBuild, APageNameOfTheWrongKindIsReported)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Add<CapitalShipDef>(EntityType::CapitalShip, u"Capital_A");
        PlayerDef& race = records.Add<PlayerDef>(EntityType::Player, u"Race_A");
        // Capital_A is a loaded definition, so looking it up by name succeeds and only the frigate
        // interface is missing.
        race.playerDef.entities.frigateInfo.pages[0].Add(EntityDefName(u"Capital_A"));
        records.Load();

        // Checked before BuiltEntities is called, so the report must come from the load and not
        // from the lookup. Its text is the condition that failed.
        capture.Expect({u"ref->GetIFrigatePtr() != NULL"});
        const PlayerDefEntities& built = BuiltEntities(records.GetSystem(), u"Race_A");
        EXPECT_EQ(Names(built.frigateInfo.allNames), (Names16{u"Capital_A"}));
        // Roles are read from a frigate record. This name leads to none, so no group may pick it
        // up.
        for (const PlayerDefEntities::Group& group : built.frigateInfo.roleGroups)
        {
            EXPECT_TRUE(group.IsEmpty());
        }
    }
}
