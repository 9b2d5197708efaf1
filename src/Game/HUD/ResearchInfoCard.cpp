/*
 * Writes a research subject's lines onto an info card: its modifier values, the local player's
 * entities they improve, what it unlocks and its queue status. AddModifierLines goes through the
 * float modifiers once, printing a line for each named one while a FilterBuilder condenses the
 * same modifiers into a single filter. That filter goes to AddImprovedEntitiesLines, which gathers
 * six name lists, tests their reference entities with IsEntityImproved and has AddList write the
 * matches. Card, subject, alpha and local player are fixed at construction and shared by the
 * member methods.
 */
#include "Game/HUD/ResearchInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/ResearchModifierGrouping.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        using Contribution = ResearchModifierGrouping::Contribution;

        // Null means either that the entity has no weapon owner interface or that its owner has no
        // definition; the callers below treat both as unarmed.
        const IWeaponOwnerDefinition* WeaponsOf(const Entity& entity)
        {
            const IWeaponOwner* owner = entity.GetIWeaponOwnerPtr();
            return owner != nullptr ? owner->GetWeaponOwnerDefinition() : nullptr;
        }

        // Having the weapon owner interface is not enough: an entity whose weapon list is empty
        // counts as unarmed.
        bool HasWeapon(const Entity& entity)
        {
            const IWeaponOwnerDefinition* weapons = WeaponsOf(entity);
            return weapons != nullptr && weapons->m_weaponDefs.Size() > 0;
        }

        // One matching weapon is enough, so an entity with mixed weapons passes for each class it
        // carries. The class is compared as an int because the filter stores it that way.
        bool HasWeaponOfClass(const Entity& entity, int weaponClass)
        {
            const IWeaponOwnerDefinition* weapons = WeaponsOf(entity);
            if (weapons == nullptr)
            {
                return false;
            }
            for (const IWeaponDefinition& weapon : weapons->m_weaponDefs)
            {
                if (int(weapon.m_DamageEnums.m_WeaponClassType) == weaponClass)
                {
                    return true;
                }
            }
            return false;
        }

        // Null covers both an entity that is no planet module and a module without a definition,
        // so the module kinds of IsEntityImproved need just this one check.
        const IPlanetModuleDefinition* ModuleDefOf(const Entity& entity)
        {
            const IPlanetModule* module = entity.GetIPlanetModulePtr();
            return module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        }

        // True when at least one ability in the container lists the subject among its research
        // prerequisites. A slot may be empty or hold something without an ability definition, so
        // the null is carried through the three lookups and tested once at the end.
        bool HasAbilityNeeding(const Entity& entity, const EntityDefName& subjectName)
        {
            const IAbilityContainer* container = entity.GetIAbilityContainerPtr();
            if (container == nullptr)
            {
                return false;
            }
            for (int slot = 0; slot < IAbilityContainer::SLOT_COUNT; ++slot)
            {
                const Entity* ability = container->GetAbility(slot);
                const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
                const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
                if (def != nullptr && def->m_researchPrerequisites.HasSubject(subjectName))
                {
                    return true;
                }
            }
            return false;
        }

        const Galaxy* RunningGalaxy() { return Galaxy::GetRunningGalaxy(); }

        // Turns a list into a pointer and a count without copying the names, so the source list
        // must outlive the result. NameList is read by index, which needs the list's elements to
        // lie next to each other in memory.
        template <class List>
        ResearchInfoCard::NameList Span(const List& list)
        {
            // An empty list has no first element to dereference, so it becomes a null pointer with
            // count 0, which the counting loops never read.
            return ResearchInfoCard::NameList{list.Size() > 0 ? &*list.begin() : nullptr, list.Size()};
        }
    }

    // Gathers state only; Build decides what wins. The pending kind and the weapon class each keep
    // the last value added, while roles accumulate, so the order of modifiers matters for the
    // first two.
    void ResearchInfoCard::FilterBuilder::Add(const ResearchFloatModifierTable& modifier)
    {
        const ResearchModifierGrouping::Row& row = ResearchModifierGrouping::Get(modifier.modifierType);
        switch (row.contribution)
        {
        case Contribution::Kind:
            m_PendingKind = row.value0;
            break;
        case Contribution::Roles:
            // A row brings up to two roles, with -1 marking an unused one. A repeated role takes
            // another slot but does not change which modules match.
            for (int role : {row.value0, row.value1})
            {
                // Roles past the fourth are dropped.
                if (role != -1 && m_RoleCount < ResearchImprovedEntityFilter::ROLE_COUNT)
                {
                    m_Roles[m_RoleCount++] = role;
                }
            }
            break;
        case Contribution::WeaponClass:
            // A modifier without a linked class falls back to kind 4, any weapon. That goes into
            // the pending kind, so a later Kind row can replace it, and a weapon class or a role
            // from another modifier outranks it.
            if (modifier.linkedWeaponClass != WeaponClassType::Invalid)
            {
                m_WeaponClass = modifier.linkedWeaponClass;
            }
            else
            {
                m_PendingKind = 4;
            }
            break;
        case Contribution::None:
            break;
        }
    }

    // Picks one filter by rank: weapon class first, then roles, then the pending kind. With one
    // role and pending kind 4 collected, the result is kind 9 and the 4 is ignored; add a weapon
    // class and it becomes kind 5.
    bool ResearchInfoCard::FilterBuilder::Build(ResearchImprovedEntityFilter& filter) const
    {
        // Clears whatever the caller passed in, so no role or class from an earlier use survives
        // beside the new kind.
        filter = ResearchImprovedEntityFilter();
        if (m_WeaponClass != -1)
        {
            filter.kind = 5;
            filter.weaponClass = m_WeaponClass;
            return true;
        }
        if (m_RoleCount == 0)
        {
            // With nothing collected the kind stays -1 and the result is false. Callers must then
            // not use the filter, since IsEntityImproved has no case for -1.
            filter.kind = m_PendingKind;
            return m_PendingKind != -1;
        }
        filter.kind = 9;
        for (int i = 0; i < ResearchImprovedEntityFilter::ROLE_COUNT; ++i)
        {
            filter.roles[i] = m_Roles[i];
        }
        return true;
    }

    // Alpha and the local player are read once here and kept, so a later change to either is not
    // seen by this object. Card and subject are held by reference and must outlive it.
    ResearchInfoCard::ResearchInfoCard(InfoCard& card, Entity& subject)
        : m_Card(card)
        , m_Alpha(card.GetAlpha())
        , m_Subject(subject)
        , m_pPlayer(HUDWindowPaint::LocalPlayer())
        , m_PlayerIndex(HUDWindowPaint::LocalPlayerIndex())
    {
    }

    // An entity that is no research subject yields 0. Counting queued levels means the card moves
    // on to the following level as soon as one is queued, before it is finished.
    int ResearchInfoCard::GetShownLevel(const Entity& subject)
    {
        const IResearchSubject* research = subject.GetIResearchSubjectPtr();
        return research != nullptr
                   ? research->GetCurrentLevel() + research->GetQueuedLevels(UISimulationContext::UserInterface)
                   : 0;
    }

    float ResearchInfoCard::GetPrerequisiteBonus(const Entity& subject, const ResearchFloatModifierTable& modifier)
    {
        const IResearchSubject* research = subject.GetIResearchSubjectPtr();
        float bonus = research != nullptr ? research->GetPrerequisiteChainFloatModifierValue(modifier) : 0.0f;
        // The extra 1 applies even when the prerequisites add nothing. As GetModifierValue calls
        // this for the current and the next level alike, it shifts both values and leaves their
        // difference unchanged.
        if (modifier.modifierType == ResearchFloatModifierType::CapitalShipMaxTrainableLevel)
        {
            bonus += 1.0f;
        }
        return bonus;
    }

    // Linear in the level: with 0.1 per level, a base of 0.05 and a prerequisite bonus of 0.2,
    // level 2 gives 0.2 + 0.05 + 0.2 = 0.45. The level is not clamped here; callers keep it within
    // the subject's maximum.
    float ResearchInfoCard::GetModifierValue(const ResearchFloatModifierTable& modifier, int level) const
    {
        return float(level) * modifier.perLevelValue + modifier.baseValue + GetPrerequisiteBonus(m_Subject, modifier);
    }

    Color ResearchInfoCard::GetValueColour(int modifierType, float value, float alpha)
    {
        bool isGood;
        // Zero has no sign to judge by, so it counts as good for each type but IncomePercLost.
        // Otherwise the sign decides, reversed for the types where a higher value is worse: -0.1
        // is then positive in colour and 0.1 negative.
        if (value == 0.0f)
        {
            isGood = modifierType != ResearchFloatModifierType::IncomePercLost;
        }
        else if (ResearchFloatModifierType::IsHigherWorse(modifierType))
        {
            isGood = value < 0.0f;
        }
        else
        {
            isGood = value > 0.0f;
        }
        return isGood ? g_HUDColor.GetPositive(alpha) : g_HUDColor.GetNegative(alpha);
    }

    // Writes either one value, at the top level, or the current value, an icon and the next value.
    // With 0.1 per level, no base, no bonus and three levels, level 1 shows 0.1 and 0.2, while
    // level 3 shows just 0.3, each in the given format.
    void ResearchInfoCard::AddModifierLine(const char16_t* labelStringID, const ResearchFloatModifierTable& modifier,
                                           int formatKind)
    {
        const IResearchSubject* research = m_Subject.GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        const InfoCardStringInfo label(g_StringSystem.GetString(labelStringID), m_Card.GetNormalColor());
        const int maxLevel = def->maxNumResearchLevels;
        const int level = GetShownLevel(m_Subject);
        // Queued levels count, so a subject whose last level is merely queued already takes this
        // branch. The value is worked out from maxLevel rather than level, so it cannot go past
        // the top level, and the return keeps a level beyond it from being offered as next.
        if (level >= maxLevel)
        {
            const float value = GetModifierValue(modifier, maxLevel);
            const InfoCardStringInfo shown(String::FormatValue(formatKind, value),
                                           GetValueColour(modifier.modifierType, value, m_Alpha));
            m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDSResearchInfoCardModifierValueAtMaxLevel",
                                                       InfoCardStringInfo::GetPlainColour(), label, shown));
            return;
        }
        const float current = GetModifierValue(modifier, level);
        const Color colour = GetValueColour(modifier.modifierType, current, m_Alpha);
        // A current value of exactly 0 is left as an empty item, so a subject not yet researched
        // shows no zero before the icon. The item still fills its place in the argument list,
        // which keeps the icon and the next value in their positions.
        const InfoCardStringInfo currentItem =
            current == 0.0f ? InfoCardStringInfo() : InfoCardStringInfo(String::FormatValue(formatKind, current), colour);
        const InfoCardStringInfo icon(const_cast<InfoCardDef&>(m_Card.GetDef()).nextResearchValueIcon.GetBrush(),
                                      m_Card.GetDef().stringInfoIconSizeDefault);
        // Level + 1 is at most maxLevel here because of the return above. The colour is the one
        // chosen for the current value, so both numbers look alike.
        const InfoCardStringInfo next(String::FormatValue(formatKind, GetModifierValue(modifier, level + 1)), colour);
        m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDSResearchInfoCardModifierValue", m_Card.GetNormalColor(), label,
                                                   currentItem, icon, next));
    }

    // Prints the lines and builds the filter in the same pass, so the improved entities listed
    // below reflect exactly the modifiers that were shown.
    void ResearchInfoCard::AddModifierLines()
    {
        const IResearchSubject* research = m_Subject.GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        FilterBuilder builder;
        bool wroteLine = false;
        for (const ResearchFloatModifierTable& modifier : def->floatModifierTables)
        {
            const char16_t* nameID = ResearchFloatModifierType::GetNameStringID(modifier.modifierType);
            // A modifier type without a name is skipped before it reaches the builder, so it
            // neither gets a line nor affects which entities are listed.
            if (nameID == nullptr)
            {
                continue;
            }
            builder.Add(modifier);
            AddModifierLine(nameID, modifier, ResearchModifierGrouping::Get(modifier.modifierType).formatKind);
            wroteLine = true;
        }
        // The gap separates the modifier lines from the entity lists, and is left out when no line
        // was written so the card gets no stray space.
        if (wroteLine)
        {
            m_Card.AddCategoryGap();
        }
        ResearchImprovedEntityFilter filter;
        if (builder.Build(filter))
        {
            AddImprovedEntitiesLines(filter);
        }
    }

    // Writes at most one unlock. An unlocked entity comes first and ends the method; the bool
    // modifiers are searched only without one, and the first UnlockPact among them is used.
    void ResearchInfoCard::AddUnlockLines()
    {
        const IResearchSubject* research = m_Subject.GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        if (const Entity* unlocked = def->unlockedEntity)
        {
            const MainViewInterface::DisplayName name = MainViewInterface::Get().GetEntityDisplayName(*unlocked);
            const IHUD* hud = unlocked->GetIHUDPtr();
            Brush* brush = hud != nullptr ? hud->GetInfoCardIcon() : nullptr;
            // An entity without a HUD interface or icon brush passes an empty item, which keeps
            // the name in the second argument position.
            const InfoCardStringInfo icon = brush != nullptr
                                                ? InfoCardStringInfo(brush, m_Card.GetDef().stringInfoIconSizeDefault)
                                                : InfoCardStringInfo();
            m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDSResearchInfoCardUnlock", m_Card.GetNormalColor(), icon,
                                                       InfoCardStringInfo(name.Get(), m_Card.GetPositiveColor())));
            m_Card.AddCategoryGap();
            return;
        }
        for (const ResearchBoolModifierTable& modifier : def->boolModifierTables)
        {
            if (modifier.modifierType == ResearchBoolModifierType::UnlockPact)
            {
                // The pact the subject unlocks, by its alliance type's name.
                const char16_t* nameID = AllianceType::GetNameStringID(modifier.allianceType);
                const char16_t* text = nameID != nullptr ? g_StringSystem.GetString(nameID) : u"";
                m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDSResearchInfoCardUnlock", m_Card.GetNormalColor(),
                                                           InfoCardStringInfo(text, m_Card.GetPositiveColor())));
                m_Card.AddCategoryGap();
                return;
            }
        }
    }

    // The positions are a contract with AddImprovedEntitiesLines, which pairs each index with its
    // heading; reordering one side alone would put entities under the wrong heading.
    void ResearchInfoCard::GetLists(NameList (&lists)[LIST_COUNT]) const
    {
        // Clearing comes before the early return, so a caller without a local player or race gets
        // six empty lists rather than old contents.
        for (NameList& list : lists)
        {
            list = NameList();
        }
        const IPlayerDef* race = m_pPlayer != nullptr ? m_pPlayer->GetDefinition() : nullptr;
        if (race == nullptr)
        {
            return;
        }
        const PlayerDefEntities& entities = race->entities;
        lists[0] = Span(entities.capitalShipInfo.page[0]);
        lists[1] = Span(entities.frigateInfo.allNames);
        lists[2] = Span(entities.planetModuleInfo.allNames);
        lists[3] = Span(entities.fighterNames);
        lists[4] = Span(entities.starBaseInfo.names);
        // The planet names come from the entity system, not the race, yet they too are filled only
        // when a race was found. Without the entity system this list stays empty.
        if (g_EntitySystem != nullptr)
        {
            lists[5] = Span(g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Planets));
        }
    }

    // Resolves a definition name to the entity kept for the local player. The result may be null,
    // and callers must check it.
    Entity* ResearchInfoCard::GetReference(const EntityDefName& name) const
    {
        return g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(name, m_PlayerIndex) : nullptr;
    }

    // A name that resolves to no entity is not counted but still belongs to names.count. A list of
    // 5 with one unresolved name therefore reaches at most 4, and is written out by name instead
    // of as all entities.
    int ResearchInfoCard::CountImprovedEntities(const ResearchImprovedEntityFilter& filter, const NameList& names) const
    {
        int count = 0;
        for (int i = 0; i < names.count; ++i)
        {
            const Entity* entity = GetReference(names.names[i]);
            count += entity != nullptr && IsEntityImproved(*entity, filter) ? 1 : 0;
        }
        return count;
    }

    // Tests one entity against the filter's kind; interface pointers are checked before use
    // because the lists mix entity types, and a missing interface means not improved. Kind 5 also
    // reads weaponClass, kind 9 the roles and kind 8 subjectName, which FilterBuilder does not
    // fill, so whoever makes a kind 8 filter must set it.
    bool ResearchInfoCard::IsEntityImproved(const Entity& entity, const ResearchImprovedEntityFilter& filter)
    {
        switch (filter.kind)
        {
        case 0:
        case 1: return entity.GetIDamagePtr() != nullptr;
        case 2:
            return entity.GetIDamagePtr() != nullptr &&
                   entity.GetIDamagePtr()->GetMaxShieldPoints(RunningGalaxy()) > 0.0f;
        case 3:
            return entity.GetIAntiMatterPoolPtr() != nullptr &&
                   entity.GetIAntiMatterPoolPtr()->GetMaxAntiMatter(RunningGalaxy()) > 0.0f;
        case 4: return HasWeapon(entity);
        case 5: return HasWeaponOfClass(entity, filter.weaponClass);
        case 6: return IBombPlanet::HasBombingCapability(&entity);
        case 7: return entity.GetIHyperspacePtr() != nullptr && IsEntityMobile(entity);
        case 8: return HasAbilityNeeding(entity, filter.subjectName);
        case 9:
            // An entity passes when its module role equals one of the filter's roles. Unused slots
            // hold -1 and are skipped, so they cannot match a role type by accident.
            if (const IPlanetModuleDefinition* module = ModuleDefOf(entity))
            {
                for (int role : filter.roles)
                {
                    if (role != -1 && int(module->planetModuleRoleType) == role)
                    {
                        return true;
                    }
                }
            }
            return false;
        case 10: return entity.GetICapitalShipPtr() != nullptr;
        case 11: return IsEntityCargoShip(&entity);
        case 12:
            // The cargo ship test must stay first: it keeps GetICargoShipPtr from being
            // dereferenced for entities that are no cargo ships. Kind 13 relies on the same order.
            return IsEntityCargoShip(&entity) && entity.GetICargoShipPtr()->GetCargoType() == CargoType::RefineryResources;
        case 13:
            return IsEntityCargoShip(&entity) && entity.GetICargoShipPtr()->GetCargoType() == CargoType::TradeCredits;
        case 14: return entity.GetIPlanetPtr() != nullptr;
        case 15: return entity.GetIPlanetModulePtr() != nullptr;
        case 16: return entity.GetIScuttlePtr() != nullptr;
        case 17:
            return ModuleDefOf(entity) != nullptr && ModuleDefOf(entity)->isAffectedBySimilarModuleCostResearch;
        case 18: return entity.GetIStarBasePtr() != nullptr;
        case 19:
            return ModuleDefOf(entity) != nullptr &&
                   ModuleDefOf(entity)->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical;
        case 20:
            // Kind 19 narrowed to armed modules: the tactical slot alone is not enough, the module
            // must also carry a weapon.
            return ModuleDefOf(entity) != nullptr &&
                   ModuleDefOf(entity)->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical &&
                   HasWeapon(entity);
        case 21: return entity.GetISquadOwnerPtr() != nullptr;
        case 22: return entity.GetICapitalShipPtr() != nullptr || entity.GetIStarBasePtr() != nullptr;
        // Reached by any kind outside 0 to 22, including the default -1. A new kind needs its own
        // case here, or it trips the check and improves nothing.
        default: VerifyText(false, u"false"); return false;
        }
    }

    // Works in two passes, because the layout of each list depends on all six: the first only
    // counts, the second writes.
    bool ResearchInfoCard::AddImprovedEntitiesLines(const ResearchImprovedEntityFilter& filter)
    {
        NameList lists[LIST_COUNT];
        GetLists(lists);
        bool allUniform = true;
        for (const NameList& list : lists)
        {
            const int count = CountImprovedEntities(filter, list);
            // Uniform means each list is improved entirely or not at all. Counts of 3 of 3, 0 of 8
            // and 5 of 5 are uniform; a single list at 2 of 8 switches all of them to the longer
            // layout. An empty list counts 0 and never breaks it.
            allUniform = allUniform && (count == 0 || count == list.count);
        }
        bool wrote = AddImprovedCapitalShipsLines(lists[0], filter, allUniform);
        // The call stands left of the || on purpose: with wrote first, the short circuit would
        // skip the remaining lists once one had been written.
        wrote = AddImprovedEntityListLines(u"IDS_RESEARCHINFOCARD_FRIGATESIMPROVED", lists[1], filter, allUniform) || wrote;
        wrote = AddImprovedEntityListLines(u"IDS_RESEARCHINFOCARD_MODULESIMPROVED", lists[2], filter, allUniform) || wrote;
        wrote = AddImprovedEntityListLines(u"IDS_RESEARCHINFOCARD_FIGHTERSIMPROVED", lists[3], filter, allUniform) || wrote;
        wrote = AddImprovedEntityListLines(u"IDS_RESEARCHINFOCARD_STARBASESIMPROVED", lists[4], filter, allUniform) || wrote;
        wrote = AddImprovedPlanetsLines(lists[5], filter, allUniform) || wrote;
        // In the uniform layout AddList writes single lines without gaps, so one gap closes the
        // block. In the other layout each written list has already added its own.
        if (wrote && allUniform)
        {
            m_Card.AddCategoryGap();
        }
        return wrote;
    }

    bool ResearchInfoCard::AddImprovedCapitalShipsLines(const NameList& names, const ResearchImprovedEntityFilter& filter,
                                                        bool allUniform)
    {
        return AddList(u"IDS_RESEARCHINFOCARD_CAPITALSHIPSIMPROVED", names, filter, allUniform);
    }

    bool ResearchInfoCard::AddImprovedEntityListLines(const char16_t* keyStringID, const NameList& names,
                                                      const ResearchImprovedEntityFilter& filter, bool allUniform)
    {
        return AddList(keyStringID, names, filter, allUniform);
    }

    bool ResearchInfoCard::AddImprovedPlanetsLines(const NameList& names, const ResearchImprovedEntityFilter& filter,
                                                   bool allUniform)
    {
        return AddList(u"IDS_RESEARCHINFOCARD_PLANETSIMPROVED", names, filter, allUniform);
    }

    // Shared writer behind the three public list methods, with three layouts: a heading and the
    // joined names for a partly improved list, one line for a full list in the uniform layout, and
    // heading plus a second line for a full list otherwise. It returns false, writing nothing,
    // when no entity passes.
    bool ResearchInfoCard::AddList(const char16_t* keyStringID, const NameList& names,
                                   const ResearchImprovedEntityFilter& filter, bool allUniform)
    {
        const int count = CountImprovedEntities(filter, names);
        if (count == 0)
        {
            return false;
        }
        const Color plain = InfoCardStringInfo::GetPlainColour();
        // Partly improved, so the names are spelled out. The loop below repeats the test used by
        // CountImprovedEntities and must stay in step with it, or the names would not fit the
        // count that chose this branch.
        if (count < names.count)
        {
            m_Card.AddLine(InfoCardStringInfo::GetLine(keyStringID, plain));
            FixedString<MAX_JOINED_NAME_LENGTH + 1> joined;
            const char16_t* separator = g_StringSystem.GetString(u"IDS_RESEARCHINFOCARD_ENTITIESSEPERATOR");
            bool first = true;
            for (int i = 0; i < names.count; ++i)
            {
                const Entity* entity = GetReference(names.names[i]);
                if (entity == nullptr || !IsEntityImproved(*entity, filter))
                {
                    continue;
                }
                // The flag tracks names written, not the index: if the first of three names fails
                // and the other two pass, testing i > 0 would begin the text with a separator.
                if (!first)
                {
                    String::Append(joined, separator);
                }
                first = false;
                String::Append(joined, MainViewInterface::Get().GetEntityDisplayName(*entity).Get());
            }
            m_Card.AddMultiLineText(joined.Get(), m_Card.GetPositiveColor());
            m_Card.AddCategoryGap();
            return true;
        }
        const char16_t* all = g_StringSystem.GetString(u"IDS_RESEARCHINFOCARD_ALLENTITIES");
        // Heading and text share one line here, and the gap is left to AddImprovedEntitiesLines so
        // that the lists stay together as one block.
        if (allUniform)
        {
            m_Card.AddLine(InfoCardStringInfo::GetLine(keyStringID, plain, InfoCardStringInfo(all, m_Card.GetPositiveColor())));
            return true;
        }
        // Another list on the card is only partly improved, so this one takes the same form,
        // heading above and text below, and closes with its own gap.
        m_Card.AddLine(InfoCardStringInfo::GetLine(keyStringID, plain));
        m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_RESEARCHINFOCARD_ALLENTITIES", m_Card.GetPositiveColor()));
        m_Card.AddCategoryGap();
        return true;
    }

    // Static, so it needs no ResearchInfoCard: card and subject come straight from the caller, and
    // neither the local player nor the filter is involved.
    void ResearchInfoCard::AddQueuedStatusLine(InfoCard& card, Entity& subject, bool showProgress)
    {
        const MainViewInterface::DisplayName name = MainViewInterface::Get().GetEntityDisplayName(subject);
        // Stays empty when progress is not wanted or the entity is no research subject; the line
        // is still written, with the name alone.
        InfoCardStringInfo progress;
        const IResearchSubject* research = subject.GetIResearchSubjectPtr();
        if (showProgress && research != nullptr)
        {
            progress = InfoCardStringInfo(String::FormatValue(ResearchModifierGrouping::PERCENT, research->GetUpgradeProgress()),
                                          card.GetPositiveColor());
        }
        card.AddLine(InfoCardStringInfo::GetLine(u"IDS_RESEARCHINFOCARD_QUEUEDRESEARCHSUBJECTSTATUS",
                                                 InfoCardStringInfo::GetPlainColour(),
                                                 InfoCardStringInfo(name.Get(), card.GetNormalColor()), progress));
    }
}
