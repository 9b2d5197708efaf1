/*
 * Keeps a module's links to its planet and resource asteroid, and derives from them what the
 * module extracts and what its info card shows. The extraction rate combines the asteroid with the
 * owning player and feeds the first card line; refinery usage and, for an owned module, resource
 * focus follow. Both links are plain pointers that this class neither creates nor deletes; they
 * are saved and loaded as a pair and must be cleared before the module is destroyed. Placement
 * size and role come from the definition and fall back to fixed answers without one.
 */
#include "Game/Entity/Interfaces/IPlanetModule.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/InfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    // Only checks the links and does not detach anything itself. SetPlanet(nullptr) beforehand
    // satisfies both checks, as it drops the asteroid too.
    IPlanetModule::~IPlanetModule()
    {
        VerifyText(m_pPlanet == nullptr, u"m_pPlanet == NULL");
        VerifyText(m_pResourceAsteroid == nullptr, u"resourceAsteroid == NULL");
    }

    void IPlanetModule::SetPlanet(Entity* planet)
    {
        // Compared before the assignment, so detaching a module that is already detached is
        // reported as well: both sides are null then.
        VerifyText(m_pPlanet != planet, u"m_pPlanet != _planet");
        m_pPlanet = planet;
        // Only detaching clears the asteroid. Moving straight from one planet to another keeps the
        // old asteroid until SetResourceAsteroid replaces it.
        if (planet == nullptr)
        {
            m_pResourceAsteroid = nullptr;
        }
    }

    float IPlanetModule::GetPlacementDiameter() const
    {
        // Asks through the virtual getter, so a subclass that supplies another definition changes
        // the placement size as well.
        const IPlanetModuleDefinition* definition = GetPlanetModuleDefinition();
        return definition != nullptr ? 2.0f * definition->placementRadius : 0.0f;
    }

    float IPlanetModule::GetPlacementDiameterTimesFour() const
    {
        // Builds on the virtual diameter, so an override of that is scaled too. A placementRadius
        // of 150 gives a diameter of 300 and 1200 here.
        return float(4.0 * double(GetPlacementDiameter()));
    }

    bool IPlanetModule::HasRole(const Entity* entity, PlanetModuleRoleType::Enum role)
    {
        const IPlanetModule* module = entity != nullptr ? entity->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        // A null entity, an entity without a module part and a module without a definition all end
        // up here. Asking for Invalid is then true, and asking for another role is false.
        if (definition == nullptr)
        {
            return role == PlanetModuleRoleType::Invalid;
        }
        return definition->planetModuleRoleType == role;
    }

    float IPlanetModule::GetExtractionRate() const
    {
        // An entity without a build-over-time part has nothing to finish and counts as functional;
        // the status matters only where that part exists.
        const IBuildOverTime* construction = m_pOwner != nullptr ? m_pOwner->GetIBuildOverTimePtr() : nullptr;
        if (m_pResourceAsteroid == nullptr ||
            (construction != nullptr && construction->GetFunctionalStatus() != IBuildOverTime::FUNCTIONAL))
        {
            return 0.0f;
        }
        // The owner is passed as a player entity and is null for a module nobody owns.
        return IResourceAsteroid::GetExtractionRate(m_pResourceAsteroid, IPlayerOwned::GetEntityPlayerOwner(m_pOwner));
    }

    namespace
    {
        bool IsShownToLocalPlayer(const Entity& module)
        {
            const IBuildOverTime* construction = module.GetIBuildOverTimePtr();
            // Hides a module whose construction has not progressed at all unless the construction
            // part itself says it is visible. At 0 percent this test applies; from the first
            // progress on, only the ownership rules below decide.
            if (construction != nullptr && construction->GetConstructionPerc() <= 0.0f &&
                !construction->IsVisibleToLocalPlayer())
            {
                return false;
            }
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&module);
            const Galaxy* galaxy = GalaxyOf(&module);
            // Without a galaxy the local index is -1. An unowned module is still shown then, while
            // one owned by player 2 falls through to a null local player and stays hidden.
            const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
            if (owner == -1 || owner == local)
            {
                return true;
            }
            const IPlayer* localPlayer = galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(local)) : nullptr;
            // Another player's module is shown only while the local player has the InternalVision
            // flag with its owner, looked up in the user interface context.
            return localPlayer != nullptr &&
                   localPlayer->HasAllianceFlagInContext(owner, AllianceType::InternalVision,
                                                         UISimulationContext::UserInterface);
        }
    }

    void IPlanetModule::AddInfoCardLines(InfoCard& card) const
    {
        // The planet is required as well as the asteroid because the focus line at the end reads
        // the planet's module record.
        if (m_pOwner == nullptr || m_pPlanet == nullptr || m_pResourceAsteroid == nullptr ||
            !IsShownToLocalPlayer(*m_pOwner))
        {
            return;
        }
        const IPlayer* owner = OwnerPlayerOf(m_pOwner);
        const bool isOwned = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner) != -1;
        // One buffer serves each line in turn, so a line has to be handed to the card before the
        // next Format overwrites the text.
        FixedString<64> value;
        String::Format(value, u"%.2f", double(GetExtractionRate()));
        card.AddLine(g_StringSystem.GetString(u"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_FROMEXTRACTOR"), value.Get(),
                     isOwned ? InfoCard::ValueStyle::Owned : InfoCard::ValueStyle::Unowned);

        const IResourceAsteroid* asteroid = m_pResourceAsteroid->GetIResourceAsteroidPtr();
        const int count = asteroid != nullptr ? int(asteroid->GetRefineryCount()) : 0;
        const int maximum = asteroid != nullptr ? int(asteroid->GetMaxRefineryCount()) : 0;
        // "2 / 2" gets the Full style and "1 / 2" NotFull. An asteroid entity without its asteroid
        // part gives "0 / 0", which is equal and therefore Full.
        String::Format(value, u"%d / %d", count, maximum);
        card.AddLine(g_StringSystem.GetString(u"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_REFINERYUSAGE"), value.Get(),
                     count == maximum ? InfoCard::ValueStyle::Full : InfoCard::ValueStyle::NotFull);

        if (!isOwned)
        {
            return;
        }
        const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
        const PlanetModules* modules = planet != nullptr ? planet->GetModules() : nullptr;
        const float scalar =
            modules != nullptr ? modules->GetResourceFocusScalar(IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner)) : 0.0f;
        // The product is printed as a percentage without a factor of 100: a modifier of 20 with a
        // focus scalar of 0.5 shows "10%". A missing planet part, module record or owning player
        // makes it 0, and the line is left out.
        const float focus =
            owner != nullptr ? owner->GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateFromResourceFocus) *
                                   scalar
                             : 0.0f;
        if (focus > 0.0f)
        {
            String::Format(value, u"%.0f%%", double(focus));
            card.AddLine(g_StringSystem.GetString(u"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_RESOURCEFOCUSRATE"),
                         value.Get(), InfoCard::ValueStyle::Normal);
        }
    }

    // Writes straight into the two members and bypasses SetPlanet, so neither its check nor its
    // clearing of the asteroid takes place. The order of the keys matches Save.
    void IPlanetModule::Load(Archive& archive)
    {
        ArchivableEntityPtr(u"Planet", &m_pPlanet).Read(archive);
        ArchivableEntityPtr(u"resourceAsteroid", &m_pResourceAsteroid).Read(archive);
    }

    void IPlanetModule::Save(Archive& archive) const
    {
        // The wrapper takes the address of a pointer, so this const method gives it local copies
        // instead of its own members.
        const Entity* planet = m_pPlanet;
        const Entity* asteroid = m_pResourceAsteroid;
        ArchivableEntityPtr(u"Planet", &planet).Write(archive);
        ArchivableEntityPtr(u"resourceAsteroid", &asteroid).Write(archive);
    }
}
