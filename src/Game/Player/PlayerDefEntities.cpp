/*
 * Reads and writes the name lists of a race's "entities" object, then sorts those names into lists
 * by role, research field, fighter and squad. Read and Write share one Transfer template per
 * class, so both directions use the same keys in the same order. Build runs after the lists are
 * read and once the entity system can resolve their names, because it looks at the definition
 * behind each name. Inside Build the order matters: squads and fighters are gathered from the
 * module and frigate lists that its earlier steps fill. Reset empties what Build has filled.
 */
#include "Game/Player/PlayerDefEntities.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"

namespace Kvar
{
    template <int PAGE_COUNT>
    template <class IO>
    void PlayerDefEntities::Pages<PAGE_COUNT>::Transfer(IO& io)
    {
        // The label comes from the index, so the position of a group in the array is its identity
        // in the file: two pages give "Page:0" and "Page:1".
        for (int page = 0; page < PAGE_COUNT; ++page)
        {
            FixedString<16> key;
            String::Format(key, u"Page:%d", page);
            io.Object(key.Get(), (*this)[page]);
        }
    }

    void PlayerDefEntities::PlanetModuleInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Only the pages are stored; allNames and roleGroups stay as they are until Build fills
        // them.
        pages.Transfer(io);
    }

    void PlayerDefEntities::PlanetModuleInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        pages.Transfer(io);
    }

    void PlayerDefEntities::CapitalShipInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        page.Transfer(io);
    }

    void PlayerDefEntities::CapitalShipInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        page.Transfer(io);
    }

    void PlayerDefEntities::FrigateInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        pages.Transfer(io);
        // Frigates are the one kind with stored names outside the pages. Build needs this group
        // too, since its names count towards allNames and the role groups.
        io.Object(u"NotOnPage", notOnPage);
    }

    void PlayerDefEntities::FrigateInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        pages.Transfer(io);
        io.Object(u"NotOnPage", notOnPage);
    }

    // Fighter and squad names have no key here because Build works them out from the carriers. A
    // key added here takes effect for reading and writing alike.
    template <class IO>
    void PlayerDefEntities::Transfer(IO& io)
    {
        io.Object(u"planetModuleInfo", planetModuleInfo);
        io.Object(u"capitalShipInfo", capitalShipInfo);
        io.Object(u"frigateInfo", frigateInfo);
        io.Object(u"researchInfo", researchInfo);
        io.Object(u"starBaseInfo", starBaseInfo);
    }

    void PlayerDefEntities::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDefEntities::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    namespace
    {
        template <class Names>
        void AddUnlessListed(Names& names, const EntityDefName& name)
        {
            // A linear search keeps the order of first appearance: if carriers yield A, B, A, the
            // list ends as A, B.
            if (names.Find(name) == names.End())
            {
                names.Add(name);
            }
        }

        // Role groups hold what a HUD page shows: beyond nine a name is left out.
        template <class Group>
        void AddToGroup(Group& group, const EntityDefName& name)
        {
            if (!group.IsFull())
            {
                group.Add(name);
            }
        }

        // A template because the callers pass both fixed-size groups and dynamic lists; names are
        // visited in stored order.
        template <class Names>
        void ForEachName(const Names& names, auto&& visit)
        {
            for (const EntityDefName& name : names)
            {
                visit(name);
            }
        }
    }

    void PlayerDefEntities::Build(EntitySystem& system, int)
    {
        // Every name resolves to the unowned reference entity.
        constexpr int NO_PLAYER = -1;
        for (const EntityDefName& name : capitalShipInfo.page[0])
        {
            const Entity* ref = system.GetEntityRefForPlayer(name, NO_PLAYER);
            const ICapitalShip* ship = ref != nullptr ? ref->GetICapitalShipPtr() : nullptr;
            // A name that resolves to nothing and one that resolves to another kind both arrive
            // here as a null ship, so a single test reports either and goes on to the next name.
            if (!VerifyText(ship != nullptr, u"ref->GetICapitalShipPtr() != NULL"))
            {
                continue;
            }
            const ICapitalShipDefinition* def = ship->GetCapitalShipDef();
            // A missing definition becomes -1, which the range test below rejects before the role
            // is used as an index. Such a ship stays on its page but joins no role group.
            const int role = def != nullptr ? int(def->roleType) : -1;
            if (role >= 0 && role < CapitalShipRoleType::EnumSize)
            {
                AddToGroup(capitalShipInfo.roleGroups[role], name);
            }
        }

        // Both capacities are set before the first Add. With 9 and 4 names on the pages and 3 off
        // them, onPageNames gets room for 13 and allNames for 16.
        const int onPageCount = frigateInfo.pages[0].Size() + frigateInfo.pages[1].Size();
        frigateInfo.onPageNames.SetMaxSize(onPageCount, false);
        frigateInfo.allNames.SetMaxSize(onPageCount + frigateInfo.notOnPage.Size(), false);
        const auto addFrigate = [&](const EntityDefName& name, bool isOnPage) {
            // The name is listed before its entity is looked up, so allNames and onPageNames
            // follow the stored groups one for one; only the role groups depend on the definition.
            frigateInfo.allNames.Add(name);
            if (isOnPage)
            {
                frigateInfo.onPageNames.Add(name);
            }
            const Entity* ref = system.GetEntityRefForPlayer(name, NO_PLAYER);
            const IFrigate* frigate = ref != nullptr ? ref->GetIFrigatePtr() : nullptr;
            if (!VerifyText(frigate != nullptr, u"ref->GetIFrigatePtr() != NULL"))
            {
                return;
            }
            if (const IFrigateDefinition* def = frigate->GetFrigateDef())
            {
                // A frigate can have several roles and is offered to the group of each, so one
                // name may appear in more than one group.
                for (FrigateRoleType::Enum role : def->roles)
                {
                    if (role >= 0 && role < FrigateRoleType::EnumSize)
                    {
                        AddToGroup(frigateInfo.roleGroups[role], name);
                    }
                }
            }
        };
        // The pages go before notOnPage, so frigates that are on a page take the nine places of a
        // role group first. If seven of them share a role, only two from notOnPage still fit.
        ForEachName(frigateInfo.pages[0], [&](const EntityDefName& name) { addFrigate(name, true); });
        ForEachName(frigateInfo.pages[1], [&](const EntityDefName& name) { addFrigate(name, true); });
        ForEachName(frigateInfo.notOnPage, [&](const EntityDefName& name) { addFrigate(name, false); });

        // The sum of both pages is an upper bound, as names that fail the check below are not
        // added.
        planetModuleInfo.allNames.SetMaxSize(planetModuleInfo.pages[0].Size() + planetModuleInfo.pages[1].Size(),
                                             false);
        for (const Group& page : planetModuleInfo.pages)
        {
            for (const EntityDefName& name : page)
            {
                const Entity* ref = system.GetEntityRefForPlayer(name, NO_PLAYER);
                const IPlanetModule* module = ref != nullptr ? ref->GetIPlanetModulePtr() : nullptr;
                if (!VerifyText(module != nullptr, u"ref->GetIPlanetModulePtr() != NULL"))
                {
                    continue;
                }
                const IPlanetModuleDefinition* def = module->GetPlanetModuleDefinition();
                const int role = def != nullptr ? int(def->planetModuleRoleType) : -1;
                if (role >= 0 && role < PlanetModuleRoleType::EnumSize)
                {
                    AddToGroup(planetModuleInfo.roleGroups[role], name);
                }
                // Reached whatever the role was, so a module without a usable role is still listed
                // and still counts as a carrier below.
                planetModuleInfo.allNames.Add(name);
            }
        }

        // The carriers, in the order fighters and squads are listed: the
        // capital ships, every module, every frigate, the star bases.
        const auto forEachCarrier = [&](auto&& visit) {
            const auto visitName = [&](const EntityDefName& name) {
                const Entity* ref = system.GetEntityRefForPlayer(name, NO_PLAYER);
                const ISquadOwner* owner = ref != nullptr ? ref->GetISquadOwnerPtr() : nullptr;
                const ISquadOwnerDef* def = owner != nullptr ? owner->GetSquadOwnerDef() : nullptr;
                // Owning no squads is normal for a ship or module, so such an entity is passed
                // over without a report.
                if (def != nullptr)
                {
                    visit(*ref, *def);
                }
            };
            ForEachName(capitalShipInfo.page[0], visitName);
            // This list and frigateInfo.allNames are filled by the steps above; run any earlier,
            // the walk would miss those carriers.
            ForEachName(planetModuleInfo.allNames, visitName);
            ForEachName(frigateInfo.allNames, visitName);
            ForEachName(starBaseInfo.names, visitName);
        };
        forEachCarrier([&](const Entity& ref, const ISquadOwnerDef& def) {
            const IPlayerOwned* owned = ref.GetIPlayerOwnedPtr();
            // The squad is looked up for the carrier's own owner, with -1 standing in when the
            // carrier has no owner interface.
            const int owner = owned != nullptr ? owned->GetPlayerIndex() : NO_PLAYER;
            for (const ISquadOwnerDef::SquadType& slot : def.squadTypes)
            {
                // An empty slot gives a null reference, and each lookup after it passes the null
                // on, so the one test of squadDef covers every way the chain can break.
                const Entity* squadRef =
                    slot.squadTypeEntityDef.IsValid() ? system.GetEntityRefForPlayer(slot.squadTypeEntityDef, owner)
                                                      : nullptr;
                const ISquad* squad = squadRef != nullptr ? squadRef->GetISquadPtr() : nullptr;
                const ISquadDef* squadDef = squad != nullptr ? squad->GetSquadDef() : nullptr;
                if (squadDef != nullptr)
                {
                    // The fighter is named only in the squad's definition, which is why the squad
                    // has to be resolved here. Carriers that share a fighter type add it once.
                    AddUnlessListed(fighterNames, squadDef->fighterEntityDef);
                }
            }
        });

        for (NameList& names : researchInfo.fieldNames)
        {
            // Each field gets room for the whole research list, the worst case of all subjects
            // lying in one field: 40 names mean a capacity of 40 per field.
            names.SetMaxSize(researchInfo.names.Size(), false);
        }
        for (const EntityDefName& name : researchInfo.names)
        {
            const Entity* ref = system.GetEntityRefForPlayer(name, NO_PLAYER);
            const IResearchSubject* subject = ref != nullptr ? ref->GetIResearchSubjectPtr() : nullptr;
            if (!VerifyText(subject != nullptr, u"ref->GetIResearchSubjectPtr() != NULL"))
            {
                continue;
            }
            const IResearchSubjectDefinition* def = subject->GetResearchSubjectDef();
            // A missing definition gives -1 and so fails the Verify below, whereas a ship or
            // module without a role is passed over quietly.
            const int field = def != nullptr ? int(def->researchField) : -1;
            // A field outside the seven would index past the lists.
            if (Verify(field >= 0 && field < ResearchField::EnumSize))
            {
                researchInfo.fieldNames[field].Add(name);
            }
        }

        // A second walk over the same carriers. The squad name is taken straight from the slot
        // without being resolved, so a squad that yielded no fighter above is still listed here.
        forEachCarrier([&](const Entity&, const ISquadOwnerDef& def) {
            for (const ISquadOwnerDef::SquadType& slot : def.squadTypes)
            {
                if (slot.squadTypeEntityDef.IsValid())
                {
                    AddUnlessListed(squadNames, slot.squadTypeEntityDef);
                }
            }
        });
    }

    // The pages, notOnPage and researchInfo.names keep what was read. Build adds to the role
    // groups without emptying them, so a second Build with no Reset between would offer each name
    // to its group again.
    void PlayerDefEntities::Reset()
    {
        for (Group& group : capitalShipInfo.roleGroups)
        {
            group.Clear();
        }
        frigateInfo.allNames.Clear();
        frigateInfo.onPageNames.Clear();
        for (Group& group : frigateInfo.roleGroups)
        {
            group.Clear();
        }
        planetModuleInfo.allNames.Clear();
        for (Group& group : planetModuleInfo.roleGroups)
        {
            group.Clear();
        }
        fighterNames.Clear();
        for (NameList& names : researchInfo.fieldNames)
        {
            names.Clear();
        }
        starBaseInfo.names.Clear();
        squadNames.Clear();
    }
}
