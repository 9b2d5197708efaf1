/*
 * Works out which research an entity depends on by trying its parts in a fixed order, and uses
 * that to link each research subject back to an entity it unlocks. Build walks the manifest, asks
 * FindFirstPrerequisite for a subject name, resolves the name to the subject's reference entity
 * and writes into that subject's definition. The pointers the lookups return lead into the
 * definitions themselves, so they last no longer than those do.
 */
#include "Game/Entity/ResearchEntitySystemHelper.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"

namespace Kvar
{
    namespace
    {
        // A reference entity is at level 0: its next stage is the first.
        const ResearchPrerequisites* FindStarBaseUpgradePrerequisites(const Entity& ref)
        {
            const IStarBaseUpgrade* upgrade = ref.GetIStarBaseUpgradePtr();
            const IStarBaseUpgradeDef* def = upgrade != nullptr ? upgrade->GetStarBaseUpgradeDef() : nullptr;
            // An upgrade without stages has no element 0 to point at, so it is answered like an
            // entity that is no upgrade.
            if (def == nullptr || def->stages.Size() == 0)
            {
                return nullptr;
            }
            return &def->stages[0].researchPrerequisites;
        }

        // The first part that has a definition decides, asked in the order frigate, capital ship,
        // planet module. A result that is not null can still be an empty list: it says the entity
        // is such a unit, not that it needs research.
        const ResearchPrerequisites* FindUnitPrerequisites(const Entity& ref)
        {
            if (const IFrigate* frigate = ref.GetIFrigatePtr(); frigate != nullptr && frigate->GetFrigateDef())
            {
                return &frigate->GetFrigateDef()->prerequisites;
            }
            if (const ICapitalShip* ship = ref.GetICapitalShipPtr(); ship != nullptr && ship->GetCapitalShipDef())
            {
                return &ship->GetCapitalShipDef()->prerequisites;
            }
            if (const IPlanetModule* module = ref.GetIPlanetModulePtr();
                module != nullptr && module->GetPlanetModuleDefinition())
            {
                return &module->GetPlanetModuleDefinition()->prerequisites;
            }
            return nullptr;
        }

        const IAbilityDef* FindAbilityDef(const Entity& ref)
        {
            const IAbility* ability = ref.GetIAbilityPtr();
            return ability != nullptr ? ability->GetAbilityDef() : nullptr;
        }
    }

    // Without withResearchSubject a subject's own prerequisites are passed over and the search
    // goes on with the other parts. For an ability this gives the prerequisite list of its
    // definition, whereas FindFirstPrerequisite looks at the subject its levels come from.
    const ResearchPrerequisites* ResearchEntitySystemHelper::FindPrerequisites(const Entity& ref,
                                                                               bool withResearchSubject)
    {
        if (const IResearchSubject* subject = ref.GetIResearchSubjectPtr();
            withResearchSubject && subject != nullptr && subject->GetResearchSubjectDef() != nullptr)
        {
            return &subject->GetResearchSubjectDef()->prerequisites;
        }
        if (const ResearchPrerequisites* unit = FindUnitPrerequisites(ref))
        {
            return unit;
        }
        if (const IAbilityDef* ability = FindAbilityDef(ref))
        {
            return &ability->m_researchPrerequisites;
        }
        if (const ISquad* squad = ref.GetISquadPtr(); squad != nullptr && squad->GetSquadDef() != nullptr)
        {
            return &squad->GetSquadDef()->researchPrerequisites;
        }
        return FindStarBaseUpgradePrerequisites(ref);
    }

    // Tries units, then squads, then star base upgrades, and turns to abilities only when none of
    // these gave a list.
    const EntityDefName* ResearchEntitySystemHelper::FindFirstPrerequisite(const Entity& ref)
    {
        const ResearchPrerequisites* prerequisites = FindUnitPrerequisites(ref);
        if (prerequisites == nullptr)
        {
            if (const ISquad* squad = ref.GetISquadPtr(); squad != nullptr && squad->GetSquadDef() != nullptr)
            {
                prerequisites = &squad->GetSquadDef()->researchPrerequisites;
            }
        }
        if (prerequisites == nullptr)
        {
            prerequisites = FindStarBaseUpgradePrerequisites(ref);
        }
        if (prerequisites != nullptr)
        {
            // An empty list ends the search here with null: a frigate that needs no research is
            // not asked for an ability as well.
            return prerequisites->prerequisites.Size() > 0 ? &prerequisites->prerequisites[0].subject : nullptr;
        }
        if (const IAbilityDef* ability = FindAbilityDef(ref))
        {
            // An ability whose levels come from some other source names no research subject and
            // falls through to null.
            switch (ability->m_levelSourceType)
            {
            case LevelSourceType::ResearchWithBase:
                return &ability->m_baseSourceResearchSubject;
            case LevelSourceType::ResearchWithoutBase:
                return &ability->m_improveSourceResearchSubject;
            default:
                break;
            }
        }
        return nullptr;
    }

    // Each entity is linked to its first prerequisite only. One that needs subjects S and T, in
    // that order, is a candidate for S and never for T through this pass.
    void ResearchEntitySystemHelper::Build(EntitySystem& system)
    {
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            Entity* ref = system.GetManifest(i).ref;
            const EntityDefName* subjectName = ref != nullptr ? FindFirstPrerequisite(*ref) : nullptr;
            // Covers entries without a reference entity, entities that need no research, and
            // ability definitions whose subject name was left empty.
            if (subjectName == nullptr || !subjectName->IsValid())
            {
                continue;
            }
            Entity* researchRef = system.GetEntityRef(*subjectName);
            // A name that leads to no entity, or below to one that is no research subject, is
            // reported and costs only this entry; the pass goes on.
            if (!VerifyText(researchRef != 0, u"researchRef != 0"))
            {
                continue;
            }
            IResearchSubject* subject = researchRef->GetIResearchSubjectPtr();
            if (!VerifyText(subject != nullptr, u"researchRef->GetIResearchSubjectPtr() != 0") ||
                subject->GetResearchSubjectDef() == nullptr)
            {
                continue;
            }
            IResearchSubjectDefinition& def = *subject->GetResearchSubjectDef();
            // An ability only holds the place until something better comes. If ability A, frigate
            // F and frigate G need the same subject, in that manifest order, A is stored first, F
            // replaces it, and G is left out because F is not an ability. With abilities A and B
            // alone, B replaces A.
            if (def.unlockedEntity == nullptr || def.unlockedEntity->GetIAbilityPtr() != nullptr)
            {
                def.unlockedEntity = ref;
            }
        }
    }
}
