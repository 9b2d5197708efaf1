/*
 * Walks the definitions of a loaded EntitySystem and reports relations between them that do not
 * hold. CheckAll drives it: first the name lists, one per kind of entity, then the whole manifest
 * for the checks that are not tied to one list. The checks reach a definition through the
 * reference entity of its name and the interface that entity offers. CheckAbilities is the shared
 * step, used for list entries and again for the squads of an owner; it leads into CheckBuffChain
 * and CheckBuffAction, which call each other down the chain of buffs. No state is kept between
 * checks.
 */
#include "Game/Entity/EntityRelationshipEntitySystemHelper.h"

#include "Engine/Debug/Report.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/ResearchEntitySystemHelper.h"

namespace Kvar
{
    namespace
    {
        // The kinds of instant action that apply a buff.
        bool AppliesBuff(BuffInstantActionType::Enum type)
        {
            // Both ends count, and the test goes by the enumerator's number: a kind inserted into
            // BuffInstantActionType or moved within it can change sides here without a compile
            // error.
            return type >= 0 && type <= 25;
        }

        // Accepts null so that the result of GetEntityRef can be passed straight in. A missing
        // entity, one that is no ability and an ability without a definition all give null, so
        // callers cannot tell them apart.
        const IAbilityDef* GetAbilityDef(const Entity* ref)
        {
            const IAbility* ability = ref != nullptr ? ref->GetIAbilityPtr() : nullptr;
            return ability != nullptr ? ability->GetAbilityDef() : nullptr;
        }
    }

    // The reference entities must be in place before this runs, because the checks read the
    // definitions through them. No check uses the result of another, so the order here only
    // decides the order of the reports.
    void EntityRelationshipEntitySystemHelper::CheckAll(EntitySystem& system)
    {
        using List = AllDefNameEntitySystemHelper::List;
        for (const int list : {int(List::CapitalShips), int(List::Frigates), int(List::Squads)})
        {
            for (const EntityDefName& name : system.GetDefNames(list))
            {
                // These carriers may have active and single target abilities. Squads pass here
                // without the single target rule; CheckSquadTypes applies it when it reaches a
                // squad through its owner.
                CheckAbilities(system, name, false, false);
            }
        }
        for (const EntityDefName& name : system.GetDefNames(List::Stars))
        {
            // Stars, like the planets below, may carry passive abilities only.
            CheckAbilities(system, name, true, false);
        }
        for (const EntityDefName& name : system.GetDefNames(List::StarBases))
        {
            CheckAbilities(system, name, false, false);
            CheckStarBase(system, name);
        }
        for (const EntityDefName& name : system.GetDefNames(List::Planets))
        {
            CheckPlanetBonuses(system, name);
            CheckAbilities(system, name, true, false);
        }
        // Prerequisites and squad slots are not bound to one of the lists above, so the whole
        // manifest is searched and each check returns early for an entity that has none.
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            const EntityManifest& entry = system.GetManifest(i);
            // The reference is dereferenced below, so an entry without one has to be skipped here.
            if (entry.ref != nullptr && entry.def != nullptr)
            {
                CheckResearchPrerequisites(system, *entry.ref);
                CheckSquadTypes(system, *entry.ref);
            }
        }
    }

    // Goes through the ability slots of one carrier. The flags describe the carrier: passiveOnly
    // for stars and planets, noSingleTarget for squads reached through an owner. The buff chain is
    // followed whatever the flags are.
    void EntityRelationshipEntitySystemHelper::CheckAbilities(EntitySystem& system, const EntityDefName& entityName,
                                                              bool passiveOnly, bool noSingleTarget)
    {
        const Entity* ref = system.GetEntityRef(entityName);
        const IAbilityContainer* container = ref != nullptr ? ref->GetIAbilityContainerPtr() : nullptr;
        const IAbilityContainerDef* slots = container != nullptr ? container->GetAbilityContainerDef() : nullptr;
        if (slots == nullptr)
        {
            return;
        }
        for (int i = 0; i < IAbilityContainerDef::SLOT_COUNT; ++i)
        {
            const EntityDefName& abilityName = slots->abilities[i];
            const IAbilityDef* ability = GetAbilityDef(system.GetEntityRef(abilityName));
            // A slot that leads to no ability does not end the loop, so a gap in the middle cannot
            // hide the slots after it.
            if (ability == nullptr)
            {
                continue;
            }
            const BuffInstantAction& action = ability->m_buffApplyAction;
            // An action without a buff is said once, not again as a missing buff.
            if (AppliesBuff(action.buffInstantActionType) &&
                VerifyText(action.buffType.IsValid(), u"action.buffType.IsValid()"))
            {
                // The ability itself is not counted: the buff it applies has depth 0.
                CheckBuffChain(system, action.buffType, 0);
            }
            // This test does not depend on the buff test above, so one ability can be reported for
            // both.
            if (passiveOnly && ability->m_useCostType != UseCostType::Passive)
            {
                ReportFormattedError(u"Entity '%s' can only support passive abilities and ability:%d '%s' is not passive\n",
                                     entityName.GetText(), i, abilityName.GetText());
            }
            if (noSingleTarget && ability->NeedsSingleTarget())
            {
                ReportFormattedError(u"Entity '%s' can't support abilities that single target and ability:%d '%s' has "
                                     u"a singleTarget buffInstantActionType",
                                     entityName.GetText(), i, abilityName.GetText());
            }
        }
    }

    // Checks that the buff exists, then follows the buffs its actions apply. The depth limit is
    // also what ends a circle: if buff A applies B and B applies A, the walk visits A, B, A, B, A
    // at depths 0 to 4 and stops. A buff reached by several paths is checked once for each path.
    void EntityRelationshipEntitySystemHelper::CheckBuffChain(EntitySystem& system, const EntityDefName& buffName,
                                                              int depth)
    {
        if (depth > MAX_BUFF_DEPTH)
        {
            return;
        }
        const Entity* thisBuff = system.GetEntityRef(buffName);
        if (!VerifyText(thisBuff != 0, u"thisBuff != 0"))
        {
            return;
        }
        const IBuff* buff = thisBuff->GetIBuffPtr();
        const IBuffDef* def = buff != nullptr ? buff->GetBuffDefPtr() : nullptr;
        // With MAX_BUFF_DEPTH at 4, a buff at depth 4 has been looked up, but 4 + 1 is past the
        // limit, so its own actions are not read. Testing here rather than one call later also
        // keeps CheckBuffAction from reporting an empty buff name beyond the limit.
        if (def == nullptr || depth + 1 > MAX_BUFF_DEPTH)
        {
            return;
        }
        for (int i = 0; i < def->instantActions.Size(); ++i)
        {
            CheckBuffAction(system, def->instantActions[i], depth + 1);
        }
        // A periodic action wraps an instant action, so both lists go through the same check at
        // the same depth.
        for (int i = 0; i < def->periodicActions.Size(); ++i)
        {
            CheckBuffAction(system, def->periodicActions[i].instantAction, depth + 1);
        }
    }

    // The depth is that of the buff the action applies, already raised by the caller, and is
    // passed on unchanged. An action of a kind that applies no buff returns before its buff name
    // is tested.
    void EntityRelationshipEntitySystemHelper::CheckBuffAction(EntitySystem& system, const BuffInstantAction& action,
                                                               int depth)
    {
        if (!AppliesBuff(action.buffInstantActionType))
        {
            return;
        }
        if (VerifyText(action.buffType.IsValid(), u"action.buffType.IsValid()"))
        {
            CheckBuffChain(system, action.buffType, depth);
        }
    }

    // The link must hold both ways: the star base names the ability that creates it, and that
    // ability must name this star base. Two star bases that share one source ability therefore
    // cannot both pass, since the ability holds a single entityTypeToCreate.
    void EntityRelationshipEntitySystemHelper::CheckStarBase(EntitySystem& system, const EntityDefName& starBaseName)
    {
        const Entity* starBase = system.GetEntityRef(starBaseName);
        const IStarBase* part = starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr;
        const IStarBaseDef* def = part != nullptr ? part->GetStarBaseDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        if (!VerifyText(def->creationSourceAbility.IsValid(),
                        u"starBase->GetIStarBasePtr()->GetDef().creationSourceAbility.IsValid()"))
        {
            return;
        }
        const IAbilityDef* source = GetAbilityDef(system.GetEntityRef(def->creationSourceAbility));
        // A valid name that leads to no ability ends the check here, before the definition is
        // dereferenced.
        if (source == nullptr)
        {
            return;
        }
        // The two tests are separate, so an ability with the wrong action and the wrong target
        // gives two reports.
        VerifyText(source->m_buffApplyAction.buffInstantActionType == BuffInstantActionType::CreateStarBase,
                   u"sourceAbility->GetIAbilityPtr()->GetDef()->m_buffApplyAction.buffInstantActionType == "
                   u"BuffInstantActionType::CreateStarBase");
        VerifyText(starBaseName == source->m_buffApplyAction.entityTypeToCreate,
                   u"starBaseName == sourceAbility->GetIAbilityPtr()->GetDef()->m_buffApplyAction.entityTypeToCreate");
    }

    void EntityRelationshipEntitySystemHelper::CheckPlanetBonuses(EntitySystem& system, const EntityDefName& planetName)
    {
        const Entity* planet = system.GetEntityRef(planetName);
        const IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        const IPlanetDefinition* def = part != nullptr ? part->GetPlanetDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        // Levels count from 0, so the highest is one less than the number of stages. With 4 stages
        // it is 3: a bonus that needs level 3 passes and one that needs 4 is reported. Without
        // stages it is -1, and even a bonus that needs level 0 is reported.
        const int maxArtifactLevel =
            def->planetUpgradeDef.GetPath(PlanetUpgradePathType::ArtifactLevel).stages.Size() - 1;
        // Loops over the addresses of the two lists, so neither is copied and both get the same
        // test.
        for (const auto* bonuses : {&def->requiredPlanetBonuses, &def->possibleRandomPlanetBonuses})
        {
            for (const EntityDefName& bonusName : *bonuses)
            {
                const Entity* bonusRef = system.GetEntityRef(bonusName);
                const IPlanetBonus* bonus = bonusRef != nullptr ? bonusRef->GetIPlanetBonusPtr() : nullptr;
                if (bonus == nullptr)
                {
                    ReportFormattedError(u"Planet '%s' references a non-existant bonus: %s\n", planetName.GetText(),
                                         bonusName.GetText());
                    // Goes on with the next bonus, so one bad name does not hide others in the
                    // same list.
                    continue;
                }
                const IPlanetBonusDefinition* bonusDef = bonus->GetPlanetBonusDef();
                if (bonusDef != nullptr && bonusDef->maxUpgradeLevelNeeded > maxArtifactLevel)
                {
                    ReportFormattedError(u"Planet '%s' has a bonus that exceeds the maximum artifact upgrade level: %s\n",
                                         planetName.GetText(), bonusName.GetText());
                }
            }
        }
    }

    void EntityRelationshipEntitySystemHelper::CheckResearchPrerequisites(EntitySystem& system, const Entity& ref)
    {
        const ResearchPrerequisites* prerequisites = ResearchEntitySystemHelper::FindPrerequisites(ref, true);
        if (prerequisites == nullptr || ref.GetDef() == nullptr)
        {
            return;
        }
        const char16_t* name = ref.GetDef()->name.GetText();
        for (int i = 0; i < prerequisites->prerequisites.Size(); ++i)
        {
            const ResearchPrerequisite& prerequisite = prerequisites->prerequisites[i];
            const Entity* subjectRef = system.GetEntityRef(prerequisite.subject);
            const IResearchSubject* subject = subjectRef != nullptr ? subjectRef->GetIResearchSubjectPtr() : nullptr;
            if (subject == nullptr)
            {
                ReportFormattedError(u"Entity '%s' references a non-existant prerequisite research subject: %s\n",
                                     name, prerequisite.subject.GetText());
                continue;
            }
            const IResearchSubjectDefinition* def = subject->GetResearchSubjectDef();
            // Here the level is a number of levels, not an index from 0 as with artifacts: a
            // subject with 3 levels satisfies a prerequisite of 3, and 4 is reported.
            if (def != nullptr && def->maxNumResearchLevels < prerequisite.level)
            {
                ReportFormattedError(
                    u"Entity '%s' has a prereq that needs %d levels of research subject '%s' which has a max level of %d\n",
                    name, prerequisite.level, prerequisite.subject.GetText(), def->maxNumResearchLevels);
            }
        }
    }

    // Reports a squad definition that fills more than one slot of the same owner, and holds each
    // squad's abilities to the single target rule.
    void EntityRelationshipEntitySystemHelper::CheckSquadTypes(EntitySystem& system, const Entity& ref)
    {
        const ISquadOwner* owner = ref.GetISquadOwnerPtr();
        const ISquadOwnerDef* def = owner != nullptr ? owner->GetSquadOwnerDef() : nullptr;
        if (def == nullptr || ref.GetDef() == nullptr)
        {
            return;
        }
        // Holds pointers to the names inside the definition, which stays in place during the call.
        // Each slot adds one pointer at most, so the array suffices as long as squadTypes has no
        // more than SLOT_COUNT entries.
        const EntityDefName* seen[ISquadOwnerDef::SLOT_COUNT] = {};
        int seenCount = 0;
        for (const ISquadOwnerDef::SquadType& squadType : def->squadTypes)
        {
            const EntityDefName& squadName = squadType.squadTypeEntityDef;
            if (!squadName.IsValid())
            {
                continue;
            }
            bool isSeen = false;
            for (int i = 0; i < seenCount; ++i)
            {
                // Compares the names themselves, not the pointers, as each slot has its own name
                // object.
                isSeen = isSeen || *seen[i] == squadName;
            }
            if (isSeen)
            {
                ReportFormattedError(u"Entity '%s' has more than one squad def of this type: %s\n",
                                     ref.GetDef()->name.GetText(), squadName.GetText());
            }
            else
            {
                // Only the first use of a name is stored. Slots A, B, A give one report, at the
                // third slot; A, A, A give two.
                seen[seenCount++] = &squadName;
            }
            // Runs for repeated squads as well, so the faults of their abilities are reported
            // again for each slot.
            CheckAbilities(system, squadName, false, true);
        }
    }
}
