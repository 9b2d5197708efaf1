/*
 * Turns an entity or a definition name into the text the local player gets to see. For an entity,
 * an ordered chain of part checks picks the source: the definition's name, the entity's own name
 * or, for a planet, a name that depends on exploration. For a definition, the reference entity is
 * looked up and its parts searched for a name ID. String IDs are resolved through one helper, and
 * where no name may be shown or none is found, the undetected text usually takes its place. The
 * order of the entity checks decides what is revealed, so it must be kept.
 */
#include "Game/HUD/EntityDisplayName.h"

#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/StarBaseUpgradeStageDef.h"
#include "Game/HUD/HUDWindowPaint.h"

namespace Kvar
{
    namespace
    {
        // A string ID like the others, to be passed through Text and not shown as it stands.
        constexpr const char16_t* UNDETECTED = u"IDS_UNDETECTED_ENTITY_NAME";

        // A null ID or a lookup without result gives an empty name, not the undetected one;
        // callers that want the undetected text have to choose that ID themselves.
        EntityDisplayName Text(const char16_t* stringID)
        {
            EntityDisplayName name;
            const char16_t* text = stringID != nullptr ? g_StringSystem.GetString(stringID) : nullptr;
            if (text != nullptr)
            {
                name = text;
            }
            return name;
        }

        // The member pointer lets one helper serve unrelated definition types, whose name field is
        // spelled NameStringID in some and nameStringID in others. A null definition gives the
        // undetected name and is never dereferenced.
        template <class Def>
        EntityDisplayName NameString(const Def* def, const FixedString<256> Def::*field)
        {
            return def != nullptr ? Text((def->*field).Get()) : Text(UNDETECTED);
        }

        EntityDisplayName PlanetName(const Entity& entity, const IPlanet& planet)
        {
            // Outside a galaxy there is no exploration to respect, so a reference planet shows the
            // name of its type.
            if (entity.GetGalaxy() == nullptr)
            {
                return Text(planet.GetTypeNameStringID());
            }
            const IOrbitBody* body = entity.GetIOrbitBodyPtr();
            const IName* named = entity.GetINamePtr();
            // The real name needs three things at once: an orbit body, exploration by the local
            // player and a name part. If one is lacking, the planet stays undetected, so a planet
            // that merely has no name part looks the same as an unexplored one.
            if (body != nullptr && body->IsExploredByLocalPlayer() && named != nullptr)
            {
                EntityDisplayName name;
                name = named->GetName().Get();
                return name;
            }
            return Text(UNDETECTED);
        }

        // A toggled ability changes its name while its buff is applied: the on-state name comes
        // from the buff action, the ordinary one from the definition itself.
        EntityDisplayName AbilityName(const IAbility& ability)
        {
            const IAbilityDef* def = ability.GetAbilityDef();
            if (def == nullptr)
            {
                return Text(UNDETECTED);
            }
            return ability.IsToggleBuffApplied() ? Text(def->m_buffApplyAction.toggleStateOnNameStringID.Get())
                                                 : Text(def->m_nameStringID.Get());
        }

        // The definition's name of the first part among the kinds a
        // definition's reference entity may have; NULL when it has none.
        const char16_t* DefinitionNameID(const Entity& entity)
        {
            // Each check asks for the part and its definition together. A part without a
            // definition does not end the search; the next kinds are still tried.
            if (const ICapitalShip* ship = entity.GetICapitalShipPtr(); ship != nullptr && ship->GetCapitalShipDef())
            {
                return ship->GetCapitalShipDef()->NameStringID.Get();
            }
            if (const IFrigate* frigate = entity.GetIFrigatePtr(); frigate != nullptr && frigate->GetFrigateDef())
            {
                return frigate->GetFrigateDef()->NameStringID.Get();
            }
            if (const IPlanetModule* module = entity.GetIPlanetModulePtr();
                module != nullptr && module->GetPlanetModuleDefinition())
            {
                return module->GetPlanetModuleDefinition()->nameStringID.Get();
            }
            if (const ISquad* squad = entity.GetISquadPtr(); squad != nullptr && squad->GetSquadDef())
            {
                return squad->GetSquadDef()->nameStringID.Get();
            }
            if (const IResourceAsteroid* asteroid = entity.GetIResourceAsteroidPtr();
                asteroid != nullptr && asteroid->GetResourceAsteroidDef())
            {
                return asteroid->GetResourceAsteroidDef()->nameStringID.Get();
            }
            if (const IStarBase* starBase = entity.GetIStarBasePtr(); starBase != nullptr && starBase->GetStarBaseDef())
            {
                return starBase->GetStarBaseDef()->nameStringID.Get();
            }
            if (const ISpaceMine* mine = entity.GetISpaceMinePtr(); mine != nullptr && mine->GetSpaceMineDef())
            {
                return mine->GetSpaceMineDef()->nameStringID.Get();
            }
            // Reached by references of kinds not tested above, such as one with just a planet or
            // an ability part. The caller replaces the null with the undetected ID.
            return nullptr;
        }
    }

    // The first matching part wins, so an entity with several parts is named by the earliest check
    // it meets. A new kind has to be placed with that in mind.
    EntityDisplayName GetEntityDisplayName(const Entity* entity)
    {
        if (entity == nullptr)
        {
            // No entity gives an empty text rather than the undetected name, so a caller can tell
            // nothing at all from something hidden.
            return EntityDisplayName();
        }
        // Covers reference ships, which have no galaxy. A capital ship inside a galaxy fails this
        // test and goes on down the chain, where its own name is used if it has a name part.
        if (const ICapitalShip* ship = entity->GetICapitalShipPtr(); ship != nullptr && entity->GetGalaxy() == nullptr)
        {
            return NameString(ship->GetCapitalShipDef(), &ICapitalShipDefinition::NameStringID);
        }
        // Must stay ahead of the general name check. A planet can have a name part too, and taking
        // that directly would show the name of a planet the player has not explored.
        if (const IPlanet* planet = entity->GetIPlanetPtr())
        {
            return PlanetName(*entity, *planet);
        }
        // Entities with a name of their own stop here, so the definition names below serve those
        // without one.
        if (const IName* named = entity->GetINamePtr())
        {
            EntityDisplayName name;
            name = named->GetName().Get();
            return name;
        }
        if (const IPlanetModule* module = entity->GetIPlanetModulePtr())
        {
            return NameString(module->GetPlanetModuleDefinition(), &IPlanetModuleDefinition::nameStringID);
        }
        if (const IFrigate* frigate = entity->GetIFrigatePtr())
        {
            return NameString(frigate->GetFrigateDef(), &IFrigateDefinition::NameStringID);
        }
        if (const IResearchSubject* subject = entity->GetIResearchSubjectPtr())
        {
            // An artifact nobody has held yet keeps its name hidden.
            return subject->IsArtifactNeverOwned()
                       ? Text(UNDETECTED)
                       : NameString(subject->GetResearchSubjectDef(), &IResearchSubjectDefinition::nameStringID);
        }
        if (const IAbility* ability = entity->GetIAbilityPtr())
        {
            return AbilityName(*ability);
        }
        if (const ISquad* squad = entity->GetISquadPtr())
        {
            return NameString(squad->GetSquadDef(), &ISquadDef::nameStringID);
        }
        if (const IFighter* fighter = entity->GetIFighterPtr())
        {
            return NameString(fighter->GetFighterDef(), &IFighterDef::nameStringID);
        }
        if (const ICannonShell* shell = entity->GetICannonShellPtr())
        {
            return NameString(shell->GetCannonShellDefinition(), &ICannonShellDefinition::nameStringID);
        }
        if (const IResourceAsteroid* asteroid = entity->GetIResourceAsteroidPtr())
        {
            return NameString(asteroid->GetResourceAsteroidDef(), &IResourceAsteroidDef::nameStringID);
        }
        // An upgrade is named after the stage that would come next, not the one already reached.
        // With no next stage to offer, the undetected name is returned.
        if (const IStarBaseUpgrade* upgrade = entity->GetIStarBaseUpgradePtr())
        {
            const StarBaseUpgradeStageDef* next = upgrade->GetNextStageDef(UISimulationContext::UserInterface);
            return next != nullptr ? Text(next->nameStringID.Get()) : Text(UNDETECTED);
        }
        if (const ISpaceMine* mine = entity->GetISpaceMinePtr())
        {
            return NameString(mine->GetSpaceMineDef(), &ISpaceMineDef::nameStringID);
        }
        return Text(UNDETECTED);
    }

    EntityDisplayName GetEntityDefDisplayName(const EntityDefName& defName)
    {
        // The definition's parts can be reached only through a living reference entity, here the
        // one for the local player. A missing entity system, a missing reference and a reference
        // without a name ID each leave nameID null and end in the same undetected text.
        Entity* reference =
            g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(defName, HUDWindowPaint::LocalPlayerIndex())
                                      : nullptr;
        const char16_t* nameID = reference != nullptr ? DefinitionNameID(*reference) : nullptr;
        return Text(nameID != nullptr ? nameID : UNDETECTED);
    }
}
