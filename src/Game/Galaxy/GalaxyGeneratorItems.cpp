// The planet items of GalaxyGenerator: templates and item groups from the
// scenario, and the random bonuses and artifacts spread at the end.

#include "Game/Galaxy/GalaxyGenerator.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/Entity/ConstDefNameEntitySystemHelper.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/IPlayer.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // count x density to the nearest whole number (halves to even), at most count.
        int ItemsScaledCount(int count, float density)
        {
            // Halves go to the even neighbour: 10 planets at density 0.25 scale to 2.5 and give 2,
            // at 0.75 to 7.5 and give 8.
            const double scaled = std::nearbyint(double(count) * double(density));
            // Both bounds are tested in double before the conversion, so a huge density cannot
            // overflow the int. The upper bound is one the callers rely on: they draw that many
            // planets without putting them back, and one draw too many would index an empty list.
            return scaled < 0.0 ? 0 : scaled > double(count) ? count : int(scaled);
        }

        // The number a chance text stands for: read in the "C" locale; text
        // that is no number, or no finite one, is 0.
        float ItemsChanceOf(const char16_t* text)
        {
            // The finite test is made on the double as it was read, before the narrowing to float.
            // Text that fails gives chance 0 and no error report.
            double value = 0.0;
            if (text == nullptr || String::Scan(text, u"%lf", &value) != 1 || !std::isfinite(value))
            {
                return 0.0f;
            }
            return float(value);
        }
    }

    // Per planet the order is the default template of its design, then the templates the record
    // names, then the record's own groups. Adding items draws from m_Stream along the way, so
    // another order would also change what later draws give.
    void GalaxyGenerator::AddStarPlanetItems(const GalaxyScenarioStar& record, const EntityList& planets)
    {
        // The star's planets stand in the order of its records (NULL where
        // one did not spawn), so a record finds its own planet even where
        // design names repeat.
        int recordIndex = 0;
        for (Entity* entity : planets)
        {
            // The index moves on before the null test, so a planet that did not spawn still uses
            // up its record. Were the increment skipped for it, each planet behind it would get
            // the items of its neighbour. The record needs at least as many planet entries as the
            // list has slots.
            const GalaxyScenarioPlanet& planetRecord = record.planets[recordIndex++];
            if (entity == nullptr)
            {
                continue;
            }
            if (planetRecord.useDefaultTemplate)
            {
                const char16_t* name = GalaxyScenario::GetDefaultTemplateName(m_pScenario->def->orbitBodyTypes,
                                                                              entity->GetDef()->name);
                // A design without a default template is an ordinary case and passes quietly.
                // Without this test AddTemplate would report an error for the empty name and read
                // through the null one.
                if (name != nullptr && *name != 0)
                {
                    AddTemplate(name, *entity);
                }
            }
            for (const FixedString<256>& name : planetRecord.planetItems.subTemplates)
            {
                AddTemplate(name.Get(), *entity);
            }
            for (const GalaxyScenarioPlanetItemsGroup& group : planetRecord.planetItems.groups)
            {
                AddPlanetItemsGroup(group, *entity);
            }
        }
    }

    // The scenario's own templates are searched before those of its definition, so a scenario
    // template hides a definition template of the same name. Within one list the first match wins;
    // null means that neither list has the name.
    const GalaxyScenarioPlanetItemsTemplate* GalaxyGenerator::FindTemplate(const char16_t* name) const
    {
        for (const GalaxyScenarioPlanetItemsTemplate& found : m_pScenario->templates)
        {
            if (String::IsEqual(found.templateName.Get(), name))
            {
                return &found;
            }
        }
        for (const GalaxyScenarioPlanetItemsTemplate& found : m_pScenario->def->planetItemsTemplates)
        {
            if (String::IsEqual(found.templateName.Get(), name))
            {
                return &found;
            }
        }
        return nullptr;
    }

    // Works depth first: the sub templates put their items on the planet before the template's own
    // groups do. m_TemplatePath holds the templates being worked on, from the outermost to this
    // one, and is what stops a circle. The name must not be null; an empty one is reported like an
    // unknown one.
    void GalaxyGenerator::AddTemplate(const char16_t* name, Entity& planet)
    {
        const GalaxyScenarioPlanetItemsTemplate* found = *name != 0 ? FindTemplate(name) : nullptr;
        if (found == nullptr)
        {
            ReportError(u"GalaxyGenerator AddTemplate Error: No Template '%s'found.\n", name);
            return;
        }
        // Only templates still being worked on block a repeat. If A lists B and B lists A, the
        // inner A is reported and skipped, and the groups of B and then A are still added. If A
        // lists B and C, and both list D, D is no longer on the path the second time and its
        // groups are added twice.
        for (const GalaxyScenarioPlanetItemsTemplate* onPath : m_TemplatePath)
        {
            if (onPath == found)
            {
                ReportError(u"GalaxyGenerator AddTemplate Error: Template '%s' contains itself; skipped.\n", name);
                return;
            }
        }
        m_TemplatePath.Add(found);
        for (const FixedString<256>& subTemplate : found->subTemplates)
        {
            AddTemplate(subTemplate.Get(), planet);
        }
        for (const GalaxyScenarioPlanetItemsGroup& group : found->groups)
        {
            AddPlanetItemsGroup(group, planet);
        }
        // Takes this template off again. The early returns all stand before the Add, so Add and
        // Erase stay paired; a return placed between them would leave the template on the path and
        // have its next use refused as a circle.
        m_TemplatePath.Erase(m_TemplatePath.End() - 1);
    }

    // The condition is tested once for the whole group, before any colonizing, so a chance
    // condition decides over all the items together and not item by item.
    void GalaxyGenerator::AddPlanetItemsGroup(const GalaxyScenarioPlanetItemsGroup& group, Entity& planet)
    {
        if (!IsSpawnConditionMet(group.condition.type, group.condition.param.Get(), planet))
        {
            return;
        }
        // With -1 the group places its items for nobody, which leaves bonuses and artifacts as the
        // kinds AddScenarioPlanetItem can add.
        int ownerIndex = -1;
        if (!String::IsEqual(group.owner.Get(), u"NoOwner"))
        {
            ownerIndex = ResolveOwner(group.owner.Get(), planet);
            // An owner that cannot be resolved drops the whole group, including bonuses and
            // artifacts, which would need no owner.
            if (ownerIndex == -1)
            {
                return;
            }
            const IPlanet& settings = *planet.GetIPlanetPtr();
            // RollChance stands last, so a roll is spent only on a planet that can be colonized
            // and is not already this owner's. A failed roll does not end the group: its items are
            // still added for ownerIndex, while the planet keeps the owner it had.
            if (settings.IsEverColonizable() && ownerIndex != IPlayerOwned::GetEntityPlayerOwnerIndex(&planet) &&
                RollChance(group.colonizeChance))
            {
                Colonize(planet, ownerIndex);
            }
        }
        for (const FixedString<256>& item : group.items)
        {
            AddScenarioPlanetItem(item.Get(), planet, ownerIndex);
        }
    }

    // What param means depends on the condition: a player type for the two race cases, a chance as
    // text for the two cases with a chance, and nothing for the others. The chance cases make a
    // roll, so asking twice can give two answers.
    bool GalaxyGenerator::IsSpawnConditionMet(int condition, const char16_t* param, Entity& planet)
    {
        const bool hasOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(&planet) != -1;
        switch (condition)
        {
        case PlanetItemSpawnCondition::PlanetOwnerIsRaceNormalStart:
            return !IsQuickStart() && IsOwnerOfRace(param, planet);
        case PlanetItemSpawnCondition::PlanetOwnerIsRaceQuickStart:
            return IsQuickStart() && IsOwnerOfRace(param, planet);
        case PlanetItemSpawnCondition::PlanetOwnerIsMilitia:
        case PlanetItemSpawnCondition::PlanetOwnerIsMilitiaWithChance:
        {
            if (!hasOwner)
            {
                return false;
            }
            // The planet has an owner at this point, so a missing scenario record is a broken
            // expectation: it is reported, and the condition counts as not met.
            const GalaxyScenarioPlayer* owner = FindOwnerScenarioPlayer(planet);
            if (!VerifyText(owner != nullptr, u"scenarioPlayer != 0") || !owner->IsMilitia())
            {
                return false;
            }
            // The plain militia case is settled before the roll and spends none. The case with a
            // chance reads param as a number, so text that is no number becomes chance 0.
            return condition == PlanetItemSpawnCondition::PlanetOwnerIsMilitia || RollChance(ItemsChanceOf(param));
        }
        case PlanetItemSpawnCondition::NoPlanetOwner:
            return !hasOwner;
        case PlanetItemSpawnCondition::NoPlanetOwnerWithChance:
            return !hasOwner && RollChance(ItemsChanceOf(param));
        case PlanetItemSpawnCondition::Always:
            return true;
        case PlanetItemSpawnCondition::Invalid:
            return false;
        // Invalid is a known value and is refused quietly above; a number outside the known
        // conditions is reported as well.
        default:
            VerifyText(false, u"false");
            return false;
        }
    }

    // Goes from the planet to its owner's index, from there to the player entity, and by that
    // player's scenario name to the scenario's record. A step that finds nothing gives null, which
    // both callers here report through VerifyText.
    const GalaxyScenarioPlayer* GalaxyGenerator::FindOwnerScenarioPlayer(const Entity& planet) const
    {
        const Entity* owner = m_Galaxy.GetPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(&planet));
        const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        return player != nullptr ? FindScenarioPlayer(player->GetScenarioName().Get()) : nullptr;
    }

    bool GalaxyGenerator::IsOwnerOfRace(const char16_t* param, Entity& planet) const
    {
        const Entity* owner = m_Galaxy.GetPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(&planet));
        if (owner == nullptr)
        {
            return false;
        }
        const GalaxyScenarioPlayer* scenarioPlayer = FindOwnerScenarioPlayer(planet);
        // A militia owner does not count as being of a race, even where its definition would match
        // the one param names.
        if (!VerifyText(scenarioPlayer != nullptr, u"scenarioPlayer != 0") || scenarioPlayer->IsMilitia())
        {
            return false;
        }
        EntityDefName race;
        // param is first turned into a definition name, which is then compared with the definition
        // of the owner's player entity. The validity test comes before the comparison, so that an
        // unset name cannot count as a match.
        return m_pScenario->GetPlayerTypeEntityDefName(param, &race) && race.IsValid() &&
               owner->GetDef() != nullptr && owner->GetDef()->name == race;
    }

    // The item text leads to a definition name, and that to the reference entity kept for the
    // definition. The interfaces on that reference decide which method does the adding, so nothing
    // has to be created just to learn the kind.
    void GalaxyGenerator::AddScenarioPlanetItem(const char16_t* itemType, Entity& planet, int ownerIndex)
    {
        const char16_t* defName = m_pScenario->def->GetPlanetItemTypeEntityDefName(itemType);
        if (defName == nullptr)
        {
            ReportError(u"GalaxyGenerator-AddScenarioPlanetItem Error - Undefined entity type: %s\n", itemType);
            return;
        }
        const EntityDefName name(defName);
        Entity* reference = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRef(name) : nullptr;
        if (reference == nullptr)
        {
            ReportError(u"GalaxyGenerator-AddScenarioPlanetItem Error: No EntityRef found for '%s'.\n", defName);
            return;
        }
        // Modules and ships are considered only with an owner. Without one they run on to the
        // tests below and, being neither bonus nor research subject, end in the report of an
        // unsupported entity.
        if (ownerIndex != -1)
        {
            if (reference->GetIPlanetModulePtr() != nullptr)
            {
                AddPlanetModule(name, planet);
                return;
            }
            if (reference->GetIFrigatePtr() != nullptr || reference->GetICapitalShipPtr() != nullptr)
            {
                // The last argument only picks the wording of AddShip's messages; both kinds of
                // ship are created the same way.
                AddShip(name, planet, ownerIndex, reference->GetICapitalShipPtr() != nullptr);
                return;
            }
        }
        if (reference->GetIPlanetBonusPtr() != nullptr)
        {
            AddPlanetBonus(name, planet);
        }
        else if (reference->GetIResearchSubjectPtr() != nullptr)
        {
            AddArtifact(planet, name);
        }
        else
        {
            ReportError(u"GalaxyGenerator-AddScenarioPlanetItem Error: Unsupported EntityRef found for '%s'.\n",
                        defName);
        }
    }

    // The resource type in the module's definition chooses the place. A module with none gets a
    // position found with the help of m_Stream; one that extracts a resource is tied to a free
    // asteroid of that resource. If there is no position or no free asteroid, the module is left
    // out without a report.
    void GalaxyGenerator::AddPlanetModule(const EntityDefName& name, Entity& planet)
    {
        IPlanet* settings = planet.GetIPlanetPtr();
        PlanetModules* modules = settings != nullptr ? settings->GetModules() : nullptr;
        Entity* reference = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRef(name) : nullptr;
        const IPlanetModule* module = reference != nullptr ? reference->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        // One message serves both failures, so it also appears for an existing planet when the
        // name leads to no module definition.
        if (modules == nullptr || definition == nullptr)
        {
            ReportError(u"AddPlanetModule Failed - PlanetID does not exist: %d\n", planet.GetEntityID());
            return;
        }
        if (definition->resourceExtractionType == Resource::Invalid)
        {
            GalaxyPosition position;
            if (BuildPlanetModulesAI::FindModulePosition(planet, name, position, m_Stream))
            {
                modules->TryBuildModule(position, nullptr, name, true, false, true, false);
            }
        }
        else if (Entity* asteroid = settings->FindFreeAsteroid(definition->resourceExtractionType))
        {
            modules->TryBuildModule(ISpatial::PositionOf(asteroid), asteroid, name, true, false, true, false);
        }
        // Flushed after each module and not once per group, so that this item is no longer pending
        // when the next one looks for its place.
        m_Galaxy.FlushCreatedEntities();
    }

    void GalaxyGenerator::AddShip(const EntityDefName& name, Entity& planet, int ownerIndex, bool isCapitalShip)
    {
        if (ownerIndex == -1)
        {
            // A missing owner gives only a debug print, while a planet without its interface is
            // reported as an error. AddScenarioPlanetItem passes ships on only with an owner, so
            // its calls do not end here.
            KVAR_DEBUG_PRINT(isCapitalShip ? u"AddCapitalShip Failed - PlayerIndex is invalid.\n"
                                           : u"AddFrigate Failed - Player is invalid.\n");
            return;
        }
        if (planet.GetIPlanetPtr() == nullptr)
        {
            ReportError(isCapitalShip ? u"AddCapitalShip Failed - PlanetID does not exist: %d\n"
                                      : u"AddFrigate Failed - PlanetID does not exist: %d\n",
                        planet.GetEntityID());
            return;
        }
        IShipBuilder::CreateShip(name, ownerIndex, planet, nullptr, true);
        m_Galaxy.FlushCreatedEntities();
    }

    // Scenario items, required bonuses and random bonuses all come through here, so the swap below
    // can replace a bonus from each of these sources.
    void GalaxyGenerator::AddPlanetBonus(const EntityDefName& name, Entity& planet)
    {
        IPlanet* settings = planet.GetIPlanetPtr();
        if (settings == nullptr)
        {
            ReportError(u"AddPlanetBonus Failed - PlanetID does not exist: %d\n", planet.GetEntityID());
            return;
        }
        EntityDefName bonusName = name;
        // The roll stands first in the condition and is therefore made for each bonus, whether or
        // not there is an entity system. Turning the two tests round would make the number of
        // rolls depend on it.
        if (RollChance(0.004f) && g_EntitySystem != nullptr)
        {
            bonusName = g_EntitySystem->GetConstDefName(ConstDefNameEntitySystemHelper::Index::PlanetBonusSpacePony);
        }
        Entity* bonus = m_Galaxy.CreateEntity(bonusName);
        if (IPlanetBonus* planetBonus = bonus != nullptr ? bonus->GetIPlanetBonusPtr() : nullptr)
        {
            // The needed level is drawn before the bonus is handed over, so the planet receives it
            // complete. An entity without the bonus interface is not attached, but the flush below
            // still runs.
            planetBonus->RandomizeLevelNeeded(m_Stream);
            settings->GetPlanetBonuses()->AddBonus(bonus);
        }
        m_Galaxy.FlushCreatedEntities();
    }

    // The count is the number of stages on the planet's ArtifactLevel path, so the levels run from
    // 0 to count - 1. A planet without upgrades has 0 levels.
    int GalaxyGenerator::GetArtifactLevelCount(const Entity& planet)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        const PlanetUpgrade* upgrade = settings != nullptr ? settings->GetPlanetUpgrade() : nullptr;
        return upgrade != nullptr ? upgrade->GetPath(PlanetUpgradePathType::ArtifactLevel).GetStageCount() : 0;
    }

    namespace
    {
        // The artifact's "MinimumArtifactLevel"; -1 for a name that is no research subject.
        int ItemsMinimumArtifactLevel(const EntityDefName& name)
        {
            Entity* reference = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRef(name) : nullptr;
            const IResearchSubject* subject = reference != nullptr ? reference->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* definition =
                subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            return definition != nullptr ? definition->minimumArtifactLevel : -1;
        }
    }

    void GalaxyGenerator::AddArtifact(Entity& planet, const EntityDefName& name)
    {
        if (!VerifyText(name.IsValid(), u"artifact.IsValid()"))
        {
            return;
        }
        IPlanet* settings = planet.GetIPlanetPtr();
        const int levels = GetArtifactLevelCount(planet);
        const int minimum = ItemsMinimumArtifactLevel(name);
        // With 4 levels the highest is 3: a minimum of 2 passes and the level is drawn between 2
        // and 3, while a minimum of 4 is turned away without a report. AddRandomArtifacts filters
        // by the same comparison; if the two drift apart, it uses up artifacts that were not
        // placed.
        if (settings == nullptr || minimum > levels - 1)
        {
            return;
        }
        settings->GetPlanetArtifacts()->SetArtifact(m_Stream.RandomInt(minimum, levels - 1), name);
    }

    // Keeps a planet from collecting two bonuses that both change GravityWellRadiusPerc. With 0.1
    // on the planet already, a bonus of 0.2 is refused and one of 0 is allowed. A name or planet
    // that cannot be looked up counts as allowed, since AddPlanetBonus makes its own checks. Here
    // only the random bonuses ask; scenario items and required bonuses are added without it.
    bool GalaxyGenerator::IsPlanetBonusAllowed(const EntityDefName& name, Entity& planet)
    {
        Entity* reference = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRef(name) : nullptr;
        const IPlanetBonus* bonus = reference != nullptr ? reference->GetIPlanetBonusPtr() : nullptr;
        const IPlanet* settings = planet.GetIPlanetPtr();
        if (bonus == nullptr || bonus->GetPlanetBonusDef() == nullptr || settings == nullptr)
        {
            return true;
        }
        return settings->GetPlanetBonuses()->GetFloatBonus(PlanetBonusType::GravityWellRadiusPerc) == 0.0f ||
               bonus->GetPlanetBonusDef()->floatBonuses[PlanetBonusType::GravityWellRadiusPerc] == 0.0f;
    }

    void GalaxyGenerator::AddRandomPlanetItems(float artifactDensity, float bonusDensity)
    {
        // The chosen planets go into a list of their own, so that all three passes below work on
        // one fixed set. Planets at stage 1 or higher of the Home path are left out of all of
        // them, required bonuses included.
        EntityList candidates;
        if (const EntityList* planets = m_Galaxy.GetPlanetEntities())
        {
            for (Entity* planet : *planets)
            {
                const IPlanet* settings = planet->GetIPlanetPtr();
                if (settings != nullptr && settings->IsEverColonizable() &&
                    settings->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Home).GetCurrentStage() < 1)
                {
                    candidates.PushBack(planet);
                }
            }
        }
        // Required bonuses go to each candidate whatever the density. They come before the random
        // ones so that IsPlanetBonusAllowed already sees them on the planet.
        for (Entity* planet : candidates)
        {
            for (const EntityDefName& name : planet->GetIPlanetPtr()->GetPlanetDef()->requiredPlanetBonuses)
            {
                AddPlanetBonus(name, *planet);
            }
        }
        AddRandomPlanetBonuses(candidates, bonusDensity);
        AddRandomArtifacts(candidates, artifactDensity);
    }

    namespace
    {
        using ItemsPlanetVector = DynamicVector<Entity*, 1>;

        // Drawing uses the list up, and both random passes start from the same candidates, so each
        // takes its own copy.
        ItemsPlanetVector ItemsCopyOf(const EntityList& list)
        {
            ItemsPlanetVector copy;
            copy.SetMaxSize(list.Size(), false);
            for (Entity* entity : list)
            {
                copy.Add(entity);
            }
            return copy;
        }

        // A drawn planet leaves the remaining ones; order among them does not matter.
        Entity* ItemsDrawPlanet(ItemsPlanetVector& remaining, RandomStream& stream)
        {
            Entity** drawn = remaining.Begin() + stream.RandomIndex(remaining.Size());
            // The planet is read out before the erase, after which the slot no longer stands for
            // it. The list must not be empty on entry; the cap in ItemsScaledCount sees to that.
            Entity* planet = *drawn;
            remaining.EraseUnordered(drawn);
            return planet;
        }
    }

    // With 20 candidates and a density of 0.25, 5 different planets are drawn, each for one or two
    // bonuses. A drawn planet whose definition lists no possible bonus is not replaced by another,
    // so fewer may end up with one.
    void GalaxyGenerator::AddRandomPlanetBonuses(const EntityList& candidates, float bonusDensity)
    {
        ItemsPlanetVector remaining = ItemsCopyOf(candidates);
        const int count = ItemsScaledCount(remaining.Size(), bonusDensity);
        for (int n = 0; n < count; ++n)
        {
            Entity& planet = *ItemsDrawPlanet(remaining, m_Stream);
            const DynamicVector<EntityDefName, 1>& possible =
                planet.GetIPlanetPtr()->GetPlanetDef()->possibleRandomPlanetBonuses;
            const int c = possible.Size();
            if (c == 0)
            {
                continue;
            }
            // One drawn planet in four is to get two bonuses. The number is cut to c only after
            // the roll, so a planet with a single possible bonus uses up the same roll.
            int wanted = m_Stream.RandomFloat(0.0f, 1.0f) < 0.25f ? 2 : 1;
            wanted = wanted > c ? c : wanted;
            int previous = -1;
            for (int k = 0; k < wanted; ++k)
            {
                int index = m_Stream.RandomIndex(c);
                // A second draw that hits the first moves on to the next entry, wrapping at the
                // end: with c = 3 and index 2 drawn twice, the second becomes 3 % 3 = 0. With c =
                // 1 there is only one round and previous is still -1, so this branch needs at
                // least two entries.
                if (index == previous)
                {
                    VerifyText(c > 1, u"potentialPlanetBonuses.Size() > 1");
                    index = (index + 1) % c;
                }
                // Remembered even if the bonus is then refused, so the second round does not try
                // the same entry again. The second check runs after the first bonus was added and
                // takes it into account.
                previous = index;
                if (IsPlanetBonusAllowed(possible[index], planet))
                {
                    AddPlanetBonus(possible[index], planet);
                }
            }
        }
    }

    // Hands out artifacts without repeats until the whole list is used, then starts over. With 3
    // artifacts and 5 planets that can take them all, the first three planets get different ones
    // and the fourth draws from a full list again.
    void GalaxyGenerator::AddRandomArtifacts(const EntityList& candidates, float artifactDensity)
    {
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        const auto& allArtifacts = g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::ArtifactResearchSubjects);
        DynamicVector<EntityDefName, 1> available;
        // Only appends, so it must run on an empty list, as both calls do; otherwise names would
        // stand in it twice.
        auto refill = [&available, &allArtifacts] {
            for (const EntityDefName& name : allArtifacts)
            {
                available.Add(name);
            }
        };
        refill();
        ItemsPlanetVector remaining = ItemsCopyOf(candidates);
        const int count = ItemsScaledCount(remaining.Size(), artifactDensity);
        for (int n = 0; n < count; ++n)
        {
            Entity& planet = *ItemsDrawPlanet(remaining, m_Stream);
            const int levels = GetArtifactLevelCount(planet);
            DynamicVector<int, 1> fitting;
            for (int i = 0; i < available.Size(); ++i)
            {
                // Indices are kept and not names, because the chosen entry has to be erased from
                // available afterwards.
                if (ItemsMinimumArtifactLevel(available[i]) <= levels - 1)
                {
                    fitting.Add(i);
                }
            }
            // The planet's draw is spent even though nothing left over suits it, and the list is
            // not refilled for its sake, so fewer than count artifacts may be placed. This also
            // covers an empty artifact list, which would leave RandomIndex nothing to choose from.
            if (fitting.IsEmpty())
            {
                continue;
            }
            const int chosen = fitting[m_Stream.RandomIndex(fitting.Size())];
            AddArtifact(planet, available[chosen]);
            // Must follow AddArtifact, which is given a reference to this very entry; erased
            // earlier, the reference would no longer name the chosen artifact.
            available.Erase(available.Begin() + chosen);
            if (available.IsEmpty())
            {
                refill();
            }
        }
    }
}
