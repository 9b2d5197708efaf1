/*
 * Keeps the modules and constructor ships of one planet: decides whether and where a module may be
 * built, creates and registers it, and sends constructors to work on it. One list holds the
 * planet's modules whoever owns them; a second list and its per-page split hold those of the
 * planet's owner and are rebuilt when the owner changes. A build runs the status checks, creates
 * the entity, places it or ties it to an asteroid, settles the price, sets the owner and then
 * enters it in the lists. The lists must be emptied before the object is destroyed, except while a
 * refused read is being discarded.
 */
#include "Game/Entity/Support/PlanetModules.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameMessage.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAlliance.h"
#include "Game/Player/PlayerResearch.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchPrerequisites.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

namespace Kvar
{
    namespace
    {
        // The further candidates of a placement after the first.
        constexpr int PLACEMENT_RETRIES = 10;

        // Narrowed to float because the result is compared with, and stored in, the last spawn
        // time of the constructors, which is saved as a float.
        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        // Accepts null at both steps, so a non-null definition also proves that the module itself
        // is not null. The loops below rely on this when they dereference a module after testing
        // its definition.
        const IPlanetModuleDefinition* DefinitionOf(const Entity* module)
        {
            const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
            return part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        }

        // An entity without a damage interface cannot be dead and counts as alive.
        bool IsDead(const Entity& entity)
        {
            const IDamage* damage = entity.GetIDamagePtr();
            return damage != nullptr && damage->IsDead();
        }

        // An entity that is not built over time has no unfinished state, so it counts as
        // functional. The next two helpers follow the same rule, answering finished and 1.0.
        int FunctionalStatus(const Entity& entity)
        {
            const IBuildOverTime* construction = entity.GetIBuildOverTimePtr();
            return construction != nullptr ? construction->GetFunctionalStatus() : IBuildOverTime::FUNCTIONAL;
        }

        bool IsConstructionFinished(const Entity& entity)
        {
            const IBuildOverTime* construction = entity.GetIBuildOverTimePtr();
            return construction == nullptr || construction->IsConstructionFinished();
        }

        // The result is a fraction, not a number out of a hundred: 1.0 means complete, and
        // OnPlanetOwnerChanged treats anything below that as unfinished.
        float ConstructionPerc(const Entity& entity)
        {
            const IBuildOverTime* construction = entity.GetIBuildOverTimePtr();
            return construction != nullptr ? construction->GetConstructionPerc() : 1.0f;
        }

        // Prefers the player's own definition and falls back to its player def when that is null.
        // The result can still be null, so callers test it before reading pages or ship groups.
        const IPlayerDef* RaceOf(const IPlayer* player)
        {
            if (player == nullptr)
            {
                return nullptr;
            }
            return player->GetDefinition() != nullptr ? player->GetDefinition() : player->GetPlayerDef();
        }

        // Subtracts the projection of v on the axis, which leaves the part lying in the plane
        // across it. This holds for an axis of length one: v (3, 4, 5) with axis (0, 1, 0) has a
        // dot product of 4 and gives (3, 0, 5).
        Vector3 WithoutComponent(const Vector3& v, const Vector3& axis)
        {
            return v - axis * Vector3::Dot(v, axis);
        }

        // The current order kinds of a constructor that has nothing of its own to do.
        bool IsIdleOrder(int order)
        {
            // Orders that a ship takes up automatically still count as idle, so a constructor that
            // is docking or attacking by itself can be called to a building site. An order kind
            // not listed here counts as busy.
            switch (order)
            {
            case Order::NONE:
            case Order::ATTACKAUTO:
            case Order::BOMBAUTO:
            case Order::MOVEARBITRARYAUTO:
            case Order::USETARGETABILITYAUTO:
            case Order::AUTODOCK:
            case Order::LAUNCH:
                return true;
            default:
                return false;
            }
        }
    }

    PlanetModules::PlanetModules(Entity* planet) : m_pPlanet(planet)
    {
        // The lists are still empty, so this just zeroes the counts; the null argument means that
        // no player has to be refreshed.
        RecountModules(nullptr);
        m_CachedResourceFocusScalar.Reset();
    }

    PlanetModules::~PlanetModules()
    {
        // An object thrown away in the middle of a refused read may still hold entries in its
        // lists, so the checks below would report a state that is expected there.
        if (RefusedRead::IsDiscarding())
        {
            return;
        }
        // Modules leave this list through RemoveModule with detach set or through ForgetModules.
        // RemoveModule without detach is not enough, as it leaves the module in here.
        VerifyText(m_AllModules.Size() == 0, u"allModules.Size() == 0");
        VerifyText(m_ModulesOwnedByPlanet.Size() == 0, u"modulesOwnedByPlanet.Size() == 0");
    }

    // Reading and writing share this one routine, so both sides agree on labels and order. Moving,
    // renaming or adding a line here changes the saved form for both at once.
    template <class IO>
    void PlanetModules::Transfer(IO& io)
    {
        TransferEntityPtrList(io, u"allModules", m_AllModules);
        TransferEntityPtrList(io, u"modulesOwnedByPlanet", m_ModulesOwnedByPlanet);
        for (int page = 0; page < PAGE_COUNT; ++page)
        {
            // The longest label, with its one-digit page number, takes 28 characters and fits well
            // within the buffer.
            FixedString<64> label;
            String::Format(label, u"modulesOwnedByPlanetOnPage-%d", page);
            TransferEntityPtrList(io, label.Get(), m_ModulesOwnedByPlanetOnPage[page]);
        }
        io.Object(u"cachedResourceFocusScalar", m_CachedResourceFocusScalar);
        TransferEntityPtrList(io, u"moduleConstructors", m_ModuleConstructors);
        io.Float(u"moduleConstructorLastSpawnTime", m_ModuleConstructorLastSpawnTime);
        // The counts are stored as they stand and are not recounted by Read, so they must be right
        // at the time of saving.
        io.Object(u"playerModuleCount", m_PlayerModuleCount);
    }

    void PlanetModules::Read(Archive& archive)
    {
        // The lists take the saved entities in place of what they held.
        m_AllModules.Clear();
        m_ModulesOwnedByPlanet.Clear();
        for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
        {
            page.Clear();
        }
        m_ModuleConstructors.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetModules::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Look-ups.

    int PlanetModules::GetOwnerIndex() const
    {
        // The value -1 stands for a planet without an owner, and also for a missing planet or one
        // that cannot be owned. Callers compare against -1 before they look up a player.
        const IPlayerOwned* owned = m_pPlanet != nullptr ? m_pPlanet->GetIPlayerOwnedPtr() : nullptr;
        return owned != nullptr ? owned->GetPlayerIndex() : -1;
    }

    Entity* PlanetModules::GetReferenceModule(const EntityDefName& moduleType) const
    {
        // Questions about a module type are answered from a reference entity looked up for the
        // planet's owner, so cost, build time and slot use are known before a module of that type
        // exists here.
        return g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(moduleType, GetOwnerIndex()) : nullptr;
    }

    const IPlanetModuleDefinition* PlanetModules::GetReferenceDefinition(const EntityDefName& moduleType) const
    {
        return DefinitionOf(GetReferenceModule(moduleType));
    }

    // Queries.

    bool PlanetModules::DoesModuleNeedPos(const EntityDefName& moduleType) const
    {
        const IPlanetModuleDefinition* definition = GetReferenceDefinition(moduleType);
        // A module that extracts a resource sits on an asteroid and needs no position of its own.
        // An unknown type counts as needing one, which leads callers on to IsSpaceAvailable, and
        // that refuses a type without a definition.
        return definition == nullptr || definition->resourceExtractionType == Resource::Invalid;
    }

    Price PlanetModules::GetModuleBuildCost(const EntityDefName& moduleType) const
    {
        const Entity* module = GetReferenceModule(moduleType);
        const IPlanetModuleDefinition* definition = DefinitionOf(module);
        if (module == nullptr || definition == nullptr || m_pPlanet == nullptr)
        {
            // A default price is the answer when the type or the planet is missing, so a caller
            // that must tell a free module from an unknown one has to check the type itself.
            return Price();
        }
        // The price is built in steps: the definition gives the base, the owner's research
        // modifies it, and the planet's bonus then scales the three resources by one common
        // factor. GetCanBuildModuleStatus and the purchase in TryBuildModule both go through here,
        // so the price tested and the price charged follow the same rules.
        const Price base = definition->GetBuildPrice(*module, GalaxyOf(m_pPlanet));
        Price price = PlayerResearch::ApplyPriceModifiers(base, *m_pPlanet);
        if (GetOwnerIndex() != -1)
        {
            const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
            const float factor = GameplayConstants::ModifierAsMultiplier(
                planet != nullptr ? planet->GetPlanetFloatBonus(PlanetBonusType::ModuleBuildCostPerc) : 0.0f);
            price = Price(price.m_Credits * factor, price.m_Metal * factor, price.m_Crystal * factor);
        }
        return price;
    }

    float PlanetModules::GetModuleBuildTime(const EntityDefName& moduleType) const
    {
        Entity* module = GetReferenceModule(moduleType);
        const IBuildOverTime* construction = module != nullptr ? module->GetIBuildOverTimePtr() : nullptr;
        if (construction == nullptr || m_pPlanet == nullptr)
        {
            // A type that is not built over time takes no time, so zero is also what a missing
            // planet or an unknown type gives.
            return 0.0f;
        }
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Constants are looked up through the galaxy, so a non-null pointer here implies a galaxy
        // that can be dereferenced.
        const float speed = constants != nullptr ? constants->GetModuleBuildRateGameSpeedScalar(*galaxy) : 0.0f;
        const IBuffContainer* buffs = m_pPlanet->GetIBuffContainerPtr();
        const float buffFactor =
            buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::PlanetModuleBuildTime) : 1.0f;
        const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
        const float bonus = planet != nullptr ? planet->GetPlanetFloatBonus(PlanetBonusType::ModuleBuildRatePerc) : 0.0f;
        const float culture = planet != nullptr ? planet->GetEnemyCultureBuildRatePenalty() : 0.0f;
        const float base = construction->GetBaseBuildTime(IPlayerOwned::GetEntityPlayerOwner(m_pPlanet));
        // Speed, planet bonus and culture penalty act on the build rate and so divide the time,
        // while the buff acts on the time itself and multiplies it. With a base of 60, a speed
        // multiplier of 2, a buff factor of 0.5 and the other two at 1, the result is 60 / 2 * 0.5
        // = 15.
        return base / GameplayConstants::ModifierAsMultiplier(speed) * buffFactor /
               GameplayConstants::ModifierAsMultiplier(bonus) / GameplayConstants::ModifierAsMultiplier(culture);
    }

    float PlanetModules::GetMinPlacementDistance(const EntityDefName& moduleType) const
    {
        const IPlanetModuleDefinition* definition = GetReferenceDefinition(moduleType);
        VerifyText(definition != nullptr, u"module != 0 && module->GetIPlanetModulePtr()");
        // The check above reports an unknown type but does not stop, so the offset falls back to
        // zero and the planet's radius is used alone. With a radius of 1000 and an offset of 200
        // the inner limit is 1200.
        const float nearOffset = definition != nullptr ? definition->nearPlacementDistOffset : 0.0f;
        const ISpatial* spatial = m_pPlanet != nullptr ? m_pPlanet->GetISpatialPtr() : nullptr;
        return (spatial != nullptr ? spatial->GetRadius() : 0.0f) + nearOffset;
    }

    float PlanetModules::GetMaxPlacementDistance(const EntityDefName& moduleType) const
    {
        const IPlanetModuleDefinition* definition = GetReferenceDefinition(moduleType);
        VerifyText(definition != nullptr, u"module != 0 && module->GetIPlanetModulePtr()");
        const float nearOffset = definition != nullptr ? definition->nearPlacementDistOffset : 0.0f;
        const float farOffset = definition != nullptr ? definition->farPlacementDistOffset : 0.0f;
        const IOrbitBody* body = m_pPlanet != nullptr ? m_pPlanet->GetIOrbitBodyPtr() : nullptr;
        if (body != nullptr)
        {
            // The orbit body works out the outer limit from both offsets.
            return body->GetOrbitRadiusLimit(nearOffset, farOffset);
        }
        const ISpatial* spatial = m_pPlanet != nullptr ? m_pPlanet->GetISpatialPtr() : nullptr;
        // Without an orbit body the outer limit equals the inner one from GetMinPlacementDistance,
        // and the far offset has no effect.
        return (spatial != nullptr ? spatial->GetRadius() : 0.0f) + nearOffset;
    }

    bool PlanetModules::IsSpaceAvailable(const GalaxyPosition& position, const EntityDefName& moduleType) const
    {
        // Extractors have no place to test, so callers ask DoesModuleNeedPos first or skip this
        // call for extracting types.
        VerifyText(DoesModuleNeedPos(moduleType), u"DoesModuleNeedPos(moduleType)");
        const IOrbitBody* body = m_pPlanet != nullptr ? m_pPlanet->GetIOrbitBodyPtr() : nullptr;
        const IPlanetModuleDefinition* definition = GetReferenceDefinition(moduleType);
        if (body == nullptr || definition == nullptr)
        {
            return false;
        }
        // The inner and outer limits bound the distance, and the placement radius tells the orbit
        // body how much room the module needs.
        return body->IsValidPlacement(position, definition->placementRadius, GetMinPlacementDistance(moduleType),
                                      GetMaxPlacementDistance(moduleType));
    }

    float PlanetModules::GetUsedSlotCount(PlanetUpgradeModuleSlotType::Enum slotType,
                                          bool includeUnderConstruction) const
    {
        // The sum is a float because a definition may state its slot use as a fraction. It runs
        // over the modules of the planet whoever owns them, not just over those of the planet's
        // owner.
        float used = 0.0f;
        for (const Entity* module : m_AllModules)
        {
            const IPlanetModuleDefinition* definition = DefinitionOf(module);
            // A dead module gives its slots back at once, even while it is still in the list.
            if (definition == nullptr || IsDead(*module) || definition->planetUpgradeSlotType != slotType)
            {
                continue;
            }
            // Without the flag, a module that is placed but still at zero progress is left out,
            // while one that has been started counts in full. Two modules using 2 and 1 slots, the
            // second not yet started, give 3 with the flag and 2 without it.
            if (includeUnderConstruction || IsConstructionFinished(*module) || ConstructionPerc(*module) > 0.0f)
            {
                used += definition->planetUpgradeSlotCount;
            }
        }
        return used;
    }

    bool PlanetModules::IsSpaceMineLimitOk(bool showMessage) const
    {
        const IOrbitBody* body = m_pPlanet != nullptr ? m_pPlanet->GetIOrbitBodyPtr() : nullptr;
        if (body == nullptr)
        {
            // Where there is no orbit body there is nothing that keeps a mine count, so no limit
            // applies.
            return true;
        }
        const int owner = GetOwnerIndex();
        // The per-player records are asked for with a normal player's index only; another owner,
        // or none, has a count of zero.
        const PlayerOrbitBodyInfo* info =
            owner >= 0 && owner < MAX_NORMAL_PLAYERS ? body->GetConstPlayerOrbitBodyInfo(owner) : nullptr;
        const int count = info != nullptr ? info->GetSpaceMineCount() : 0;
        const IOrbitBodyDefinition* definition = body->GetDefinition();
        const int limit = definition != nullptr ? int(definition->maxSpaceMineCountPerPlayer) : 0;
        // The limit is the number of mines a player may have, so with a limit of 10 the tenth mine
        // is still allowed at a count of 9 and the next is refused at 10. A missing definition
        // gives a limit of 0 and refuses the first one.
        if (count < limit)
        {
            return true;
        }
        if (showMessage)
        {
            PostGameMessage(GameEventType::SpaceMineLimitReached, u"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED");
        }
        return false;
    }

    float PlanetModules::GetResourceFocusScalar(int playerIndex) const
    {
        // The index is checked because callers may pass the -1 of an unowned planet, which must
        // not reach the array.
        return playerIndex >= 0 && playerIndex < MAX_NORMAL_PLAYERS ? m_CachedResourceFocusScalar[playerIndex] : 0.0f;
    }

    int PlanetModules::GetPlayerModuleCount(int playerIndex) const
    {
        return playerIndex >= 0 && playerIndex < MAX_NORMAL_PLAYERS ? m_PlayerModuleCount[playerIndex] : 0;
    }

    void PlanetModules::CollectModulesOfPlayer(EntityList& out, int playerIndex) const
    {
        // Matches are appended, and what the caller's list already held stays in it. Dead and
        // unfinished modules are included, unlike in the collections by role and by slot type
        // below.
        for (Entity* module : m_AllModules)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(module) == playerIndex)
            {
                out.PushBack(module);
            }
        }
    }

    void PlanetModules::CollectModulesByRole(EntityList& out, const EntityList& source,
                                             PlanetModuleRoleType::Enum role, bool onlyFunctional)
    {
        for (Entity* module : source)
        {
            if (module == nullptr || IsDead(*module) || !IPlanetModule::HasRole(module, role))
            {
                continue;
            }
            // Functional is a narrower test than alive: with the flag off, modules that are still
            // under construction are collected as well.
            if (!onlyFunctional || FunctionalStatus(*module) == IBuildOverTime::FUNCTIONAL)
            {
                out.PushBack(module);
            }
        }
    }

    int PlanetModules::CountModulesByRole(PlanetModuleRoleType::Enum role) const
    {
        EntityList found;
        // Counts living modules of the planet's owner whether or not they work yet, because the
        // last argument turns the functional test off.
        CollectModulesByRole(found, m_ModulesOwnedByPlanet, role, false);
        return found.Size();
    }

    void PlanetModules::CollectFunctionalModulesBySlotType(EntityList& out, const EntityList& source,
                                                           PlanetUpgradeModuleSlotType::Enum slotType)
    {
        for (Entity* module : source)
        {
            const IPlanetModuleDefinition* definition = DefinitionOf(module);
            if (definition != nullptr && !IsDead(*module) && definition->planetUpgradeSlotType == slotType &&
                FunctionalStatus(*module) == IBuildOverTime::FUNCTIONAL)
            {
                out.PushBack(module);
            }
        }
    }

    int PlanetModules::CountCultureModulesUnderConstruction() const
    {
        int count = 0;
        for (const Entity* module : m_ModulesOwnedByPlanet)
        {
            // Counts modules that are queued but not started as well as those in progress, since
            // the test is that construction has not finished.
            if (IPlanetModule::HasRole(module, PlanetModuleRoleType::CULTURE) && !IsConstructionFinished(*module))
            {
                ++count;
            }
        }
        return count;
    }

    const EntityList* PlanetModules::GetModulesOwnedByPlanetOnPage(int page) const
    {
        // A page out of range is reported and answered with null, so the caller has to test the
        // pointer before it walks the list.
        return VerifyText(page >= 0 && page < PAGE_COUNT, u"page >= 0 && page < 2") ? &m_ModulesOwnedByPlanetOnPage[page]
                                                                                    : nullptr;
    }

    uint32_t PlanetModules::GetCheckSum() const
    {
        // The sum takes in the same fields that Transfer saves, so a field added there belongs
        // here too. The parts are added as unsigned numbers, which wrap on overflow, and the order
        // in which they are added does not change the result.
        uint32_t sum = CalculateEntityListCheckSum(m_AllModules) + CalculateEntityListCheckSum(m_ModulesOwnedByPlanet);
        for (const EntityList& page : m_ModulesOwnedByPlanetOnPage)
        {
            sum += CalculateEntityListCheckSum(page);
        }
        for (const float scalar : m_CachedResourceFocusScalar)
        {
            sum += CalculateCheckSum(scalar);
        }
        sum += CalculateEntityListCheckSum(m_ModuleConstructors);
        sum += CalculateCheckSum(m_ModuleConstructorLastSpawnTime);
        for (const int count : m_PlayerModuleCount)
        {
            sum += uint32_t(count);
        }
        return sum;
    }

    // Build checks.

    CanBuildPlanetModuleStatus::Enum PlanetModules::GetCanBuildModuleStatus(const EntityDefName& moduleType,
                                                                            bool ignoreOwner, bool ignoreResearchAndCost,
                                                                            bool ignoreSlots, bool showMessage,
                                                                            Entity* resourceAsteroid) const
    {
        using Status = CanBuildPlanetModuleStatus::Enum;
        // The tests below run in a fixed order, and the first refusal is the one returned: owner,
        // research, slots, mine limit, price, asteroid. A module that lacks both a slot and the
        // credits is therefore reported as lacking the slot.
        const IPlanetModuleDefinition* definition = GetReferenceDefinition(moduleType);
        const Resource::Enum extraction = definition != nullptr ? definition->resourceExtractionType : Resource::Invalid;
        const PlanetModuleRoleType::Enum role =
            definition != nullptr ? definition->planetModuleRoleType : PlanetModuleRoleType::Invalid;
        const int owner = GetOwnerIndex();
        // With ignoreOwner set an unowned planet gets past this point, but it then fails the
        // research test unless that is skipped as well.
        if (!ignoreOwner && owner == -1)
        {
            return CanBuildPlanetModuleStatus::NotOwnedByPlayer;
        }
        // An owner index that no player has is no owner: it has no research and no stocks.
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        IPlayer* player = owner != -1 && galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(owner)) : nullptr;
        // Besides research this guards the player pointer: the price test further down runs under
        // the same flag and uses the player without testing it again. An unknown module type is
        // also refused here.
        if (!ignoreResearchAndCost &&
            (player == nullptr || definition == nullptr ||
             !player->ArePrerequisitesMet(definition->prerequisites, true, showMessage)))
        {
            return CanBuildPlanetModuleStatus::NotResearched;
        }
        if (!ignoreSlots)
        {
            // CheckModuleSlots writes the status when it refuses, so this starting value is
            // replaced before it can be returned.
            Status status = CanBuildPlanetModuleStatus::CanBuild;
            // The three flags count the new module's own need, the slots of upgrades that are
            // still queued, and the modules still under construction, so that several modules
            // queued one after another cannot share a slot.
            if (!CheckModuleSlots(moduleType, true, true, true, showMessage, &status))
            {
                return status;
            }
        }
        if (role == PlanetModuleRoleType::SPACEMINE && !IsSpaceMineLimitOk(showMessage))
        {
            return CanBuildPlanetModuleStatus::NoSpaceMineSlotAvailable;
        }
        if (!ignoreResearchAndCost)
        {
            const Price price = GetModuleBuildCost(moduleType);
            if (!player->CanMakePurchase(price, showMessage, UISimulationContext::Simulation))
            {
                // The purchase was refused as a whole, so the stocks are compared one by one to
                // name the first that falls short. A price of 500 credits and 100 metal against
                // stocks of 600 and 50 passes the credits and returns NotEnoughMetal.
                if (player->GetResourceAmount(Resource::Credits) < price.m_Credits)
                {
                    return CanBuildPlanetModuleStatus::NotEnoughCredits;
                }
                if (player->GetResourceAmount(Resource::Metal) < price.m_Metal)
                {
                    return CanBuildPlanetModuleStatus::NotEnoughMetal;
                }
                if (player->GetResourceAmount(Resource::Crystal) < price.m_Crystal)
                {
                    return CanBuildPlanetModuleStatus::NotEnoughCrystal;
                }
                VerifyText(false, u"false");
                return CanBuildPlanetModuleStatus::CanBuild;
            }
        }
        if (extraction != Resource::Invalid)
        {
            if (resourceAsteroid != nullptr)
            {
                const IResourceAsteroid* asteroid = resourceAsteroid->GetIResourceAsteroidPtr();
                const IResourceAsteroidDef* asteroidDef =
                    asteroid != nullptr ? asteroid->GetResourceAsteroidDef() : nullptr;
                const IChild* child = resourceAsteroid->GetIChildPtr();
                // A named asteroid has to be free of an extractor, yield the resource that this
                // module extracts, and belong to this planet. TryBuildModule attaches to the named
                // asteroid without repeating these tests.
                if (asteroid == nullptr || asteroid->GetExtractor() != nullptr || asteroidDef == nullptr ||
                    asteroidDef->resource != extraction || child == nullptr || child->GetPlanet() != m_pPlanet)
                {
                    return CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids;
                }
            }
            else
            {
                const IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
                // When no asteroid is named, one free asteroid of the right resource is enough.
                // TryBuildModule later finds it with the same call.
                if (planet == nullptr || planet->FindFreeAsteroid(extraction) == nullptr)
                {
                    return CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids;
                }
            }
        }
        return CanBuildPlanetModuleStatus::CanBuild;
    }

    CanBuildPlanetModuleStatus::Enum PlanetModules::GetCanBuildModuleAtPositionStatus(
        const EntityDefName& moduleType, bool ignoreOwner, bool ignoreResearchAndCost, bool showMessage,
        Entity* resourceAsteroid, const GalaxyPosition& position) const
    {
        // Slots are part of this check in every case, as the fourth argument is fixed to false.
        const CanBuildPlanetModuleStatus::Enum status =
            GetCanBuildModuleStatus(moduleType, ignoreOwner, ignoreResearchAndCost, false, showMessage, resourceAsteroid);
        // The place is tested last, and just when nothing else stands in the way. A refusal for
        // another reason therefore says nothing about whether the position is free.
        if (status == CanBuildPlanetModuleStatus::CanBuild && DoesModuleNeedPos(moduleType) &&
            !IsSpaceAvailable(position, moduleType))
        {
            if (showMessage)
            {
                PostGameMessage(GameEventType::InvalidModulePlacementPosition,
                                u"IDS_GAMEMESSAGE_INVALIDMODULEPLACEMENTPOSITION");
            }
            return CanBuildPlanetModuleStatus::NoSpaceAvailable;
        }
        return status;
    }

    bool PlanetModules::CheckModuleSlots(const EntityDefName& moduleType, bool subtractOwn, bool useLastQueued,
                                         bool includeUnderConstruction, bool showMessage,
                                         CanBuildPlanetModuleStatus::Enum* status) const
    {
        const IPlanetModuleDefinition* definition = GetReferenceDefinition(moduleType);
        const PlanetUpgradeModuleSlotType::Enum slotType =
            definition != nullptr ? definition->planetUpgradeSlotType : PlanetUpgradeModuleSlotType::Invalid;
        const float need = definition != nullptr ? definition->planetUpgradeSlotCount : 0.0f;
        const IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        const float granted = planet != nullptr ? planet->GetModuleSlotCount(slotType, useLastQueued) : 0.0f;
        const float free = granted - GetUsedSlotCount(slotType, includeUnderConstruction);
        // With subtractOwn the module is still to be added and its need must fit into what is
        // free: 5 granted and 4 used leave 1, which is enough for a need of 1 but not for 2.
        // Without it the test is just that the slots in use do not exceed those granted. A module
        // that needs no slots passes even when the planet is over its limit.
        const bool ok = need == 0.0f || (subtractOwn ? free - need >= 0.0f : free >= 0.0f);
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        // The debug switch overrides a refusal and returns before the status and the message are
        // set, so no trace of the refusal reaches the caller.
        if (galaxy != nullptr && galaxy->GetDebugSwitches().AreSlotRestrictionsOff())
        {
            return true;
        }
        if (ok)
        {
            return true;
        }
        // The status is written on refusal only, and the pointer may be null for callers that need
        // just the yes or no.
        if (status != nullptr)
        {
            *status = slotType == PlanetUpgradeModuleSlotType::Civilian
                          ? CanBuildPlanetModuleStatus::NoCivilianSlotAvailable
                          : CanBuildPlanetModuleStatus::NoTacticalSlotAvailable;
        }
        if (showMessage)
        {
            const char16_t* key = PlanetUpgradeModuleSlotType::GetDisplayName(slotType);
            PostGameMessageWithText(GameEventType::MoreModuleSlotsNeeded, u"IDS_GAMEMESSAGE_MOREMODULESLOTSNEEDED",
                                    key != nullptr ? g_StringSystem.GetString(key) : u"");
        }
        return false;
    }

    // Building.

    int PlanetModules::FindPage(const Entity& module) const
    {
        // The page comes from the race of the module's owner, not from the planet, so the module
        // must have its player index before it is looked up. TryBuildModule sets the index first
        // for this reason.
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&module);
        const IPlayerDef* race = RaceOf(owner != -1 && galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(owner)) : nullptr);
        const EntityDef* def = module.GetDef();
        if (race == nullptr || def == nullptr)
        {
            return -1;
        }
        // Both bounds are needed, since a race may define fewer pages than there are lists here,
        // or more. The first page that names the module's type wins.
        for (int page = 0; page < PAGE_COUNT && page < race->entities.planetModuleInfo.pages.Size(); ++page)
        {
            const PlayerDefEntities::Group& group = race->entities.planetModuleInfo.pages[page];
            for (int i = 0; i < group.Size(); ++i)
            {
                if (group[i] == def->name)
                {
                    return page;
                }
            }
        }
        // A type that is on no page is no error: AddToOwnerLists still puts it in the owner's list
        // and leaves the page lists alone.
        return -1;
    }

    void PlanetModules::AddToOwnerLists(Entity& module)
    {
        // There is no test for duplicates, so a module must be added once, or the lists cleared
        // first as OnPlanetOwnerChanged does. A second entry would survive RemoveModule if that
        // takes out one entry per call.
        m_ModulesOwnedByPlanet.PushBack(&module);
        const int page = FindPage(module);
        if (page != -1)
        {
            m_ModulesOwnedByPlanetOnPage[page].PushBack(&module);
        }
    }

    void PlanetModules::PlaceModule(Entity& module, const EntityDefName& moduleType, const GalaxyPosition& requested)
    {
        const ISpatial* planetSpatial = m_pPlanet->GetISpatialPtr();
        const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
        ISpatialModification* placed = module.GetISpatialModificationPtr();
        if (planetSpatial == nullptr || planet == nullptr || placed == nullptr)
        {
            // Without the spatial parts there is nothing to compute from, and the module keeps the
            // position it was created with.
            return;
        }
        const GalaxyPosition& centre = planetSpatial->GetPosition();
        const Vector3 up = planetSpatial->GetOrientation().GetUp();
        // The requested point is flattened into the plane through the planet's centre, across its
        // up axis. With the centre at the origin and up as (0, 1, 0), a request at (100, 30, 0)
        // gives an anchor at (100, 0, 0).
        const GalaxyPosition anchor = centre + WithoutComponent(centre.GetVectorTo(requested), up);
        const IPlanetModuleDefinition* definition = DefinitionOf(&module);
        const int role = definition != nullptr ? int(definition->planetModuleRoleType) : -1;

        // A blocked request is reported, but the search goes on, since a position near it may
        // still be free.
        VerifyText(IsSpaceAvailable(requested, moduleType), u"IsSpaceAvailable(pos, moduleType)");
        // Each offset is a draw that moves the random stream on, so adding or dropping a call here
        // changes what later draws return.
        GalaxyPosition chosen = anchor + planet->GetRandomEntryOffset(role);
        bool isFree = IsSpaceAvailable(chosen, moduleType);
        // The loop ends at the first free candidate. With the one drawn before it, up to 11
        // positions are tried, and the anchor itself is used when none of them is free.
        for (int i = 0; i < PLACEMENT_RETRIES && !isFree; ++i)
        {
            chosen = anchor + planet->GetRandomEntryOffset(role);
            isFree = IsSpaceAvailable(chosen, moduleType);
        }
        if (!isFree)
        {
            // The stream moves on as far as the last try would have taken it.
            planet->GetRandomEntryOffset(role);
            chosen = anchor;
        }
        // The direction is flattened again because the entry offset may have a part along the up
        // axis. The basis then gets a vector from the planet to the module that is perpendicular
        // to up, while the position keeps its height.
        const Vector3 outward = WithoutComponent(centre.GetVectorTo(chosen), up);
        placed->GetModifiableBasis().Set(chosen, outward, up);
    }

    Entity* PlanetModules::TryBuildModule(const GalaxyPosition& position, Entity* resourceAsteroid,
                                          const EntityDefName& moduleType, bool force, bool ignoreOwner,
                                          bool buildRemainingCopies, bool free)
    {
        // Both a forced and a free build skip research and price, and no messages are shown.
        // Slots, mine limit, asteroid and position are still tested.
        const CanBuildPlanetModuleStatus::Enum status = GetCanBuildModuleAtPositionStatus(
            moduleType, ignoreOwner, force || free, false, resourceAsteroid, position);
        if (status != CanBuildPlanetModuleStatus::CanBuild)
        {
            bool waived = false;
            // Force can override a shortage of money, research or slots, but not a missing owner,
            // asteroid or place. As force already skips the research and price tests, the slot and
            // mine refusals are the ones that it waives here.
            switch (status)
            {
            case CanBuildPlanetModuleStatus::NotEnoughCredits:
            case CanBuildPlanetModuleStatus::NotEnoughMetal:
            case CanBuildPlanetModuleStatus::NotEnoughCrystal:
            case CanBuildPlanetModuleStatus::NotResearched:
            case CanBuildPlanetModuleStatus::NoTacticalSlotAvailable:
            case CanBuildPlanetModuleStatus::NoCivilianSlotAvailable:
            case CanBuildPlanetModuleStatus::NoSpaceMineSlotAvailable:
                waived = force;
                break;
            default:
                break;
            }
            if (!waived)
            {
                // Callers check first: only a forced build may pass a refusal.
                VerifyText(force, u"false");
                return nullptr;
            }
            // A waived check must not hide that there is no place: the
            // position test comes after the slot test and was not reached.
            if (DoesModuleNeedPos(moduleType) && !IsSpaceAvailable(position, moduleType))
            {
                return nullptr;
            }
        }
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        Entity* module = galaxy != nullptr ? galaxy->CreateEntity(moduleType) : nullptr;
        IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
        if (!VerifyText(part != nullptr, u"module != 0 && module->GetIPlanetModulePtr()"))
        {
            if (module != nullptr)
            {
                // The entity was already created in the galaxy, so it has to be released before
                // giving up, or it would stay there without belonging to a planet.
                galaxy->ReleaseEntity(*module);
            }
            return nullptr;
        }
        // The module is tied to its planet before it is placed, armed or entered in a list, so the
        // steps that follow work on a module that knows where it belongs.
        if (IChild* child = module->GetIChildPtr())
        {
            child->SetParent(m_pPlanet);
        }
        part->SetPlanet(m_pPlanet);
        if (IChangeMesh<10>* mesh = module->GetIChangeMeshPlanetModulePtr())
        {
            mesh->UpdateMesh(*module);
        }

        const IPlanetModuleDefinition* definition = part->GetPlanetModuleDefinition();
        const Resource::Enum extraction = definition != nullptr ? definition->resourceExtractionType : Resource::Invalid;
        if (extraction == Resource::Invalid)
        {
            PlaceModule(*module, moduleType, position);
        }
        else
        {
            const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
            // The caller's asteroid comes first; otherwise a free one with the right resource is
            // looked up, as in the status check. Copies made by BuildRemainingCopies take this
            // second way, because they pass no asteroid.
            Entity* resourceAsteroidToUse = resourceAsteroid != nullptr ? resourceAsteroid
                                            : planet != nullptr         ? planet->FindFreeAsteroid(extraction)
                                                                        : nullptr;
            IResourceAsteroid* asteroid =
                resourceAsteroidToUse != nullptr ? resourceAsteroidToUse->GetIResourceAsteroidPtr() : nullptr;
            if (VerifyText(asteroid != nullptr, u"resourceAsteroidToUse != NULL"))
            {
                // The link is made in both directions: the asteroid learns of its extractor, which
                // makes GetCanBuildModuleStatus refuse it for another one, and the module learns
                // which asteroid it works on.
                asteroid->AttachExtractor(module);
                part->SetResourceAsteroid(resourceAsteroidToUse);
            }
        }

        if (IWeaponOwner* weapons = module->GetIWeaponOwnerPtr())
        {
            weapons->CreateWeapons();
        }
        if (IAbilityContainer* abilities = module->GetIAbilityContainerPtr())
        {
            abilities->CreateAbilities(true);
        }

        const int owner = GetOwnerIndex();
        Entity* ownerEntity = owner != -1 && galaxy != nullptr ? galaxy->GetPlayer(owner) : nullptr;
        IPlayer* ownerPlayer = PlayerOf(ownerEntity);
        // There are three ways to settle a build. A forced module is finished at once and costs
        // nothing, a free one costs nothing but still has to be constructed, and an ordinary one
        // is paid for now and constructed later.
        if (force)
        {
            if (IBuildOverTime* construction = module->GetIBuildOverTimePtr())
            {
                construction->FinishConstructionImmediately(ownerEntity);
            }
        }
        else if (!free && ownerPlayer != nullptr)
        {
            ownerPlayer->MakePurchase(GetModuleBuildCost(moduleType), ResourceChangeContext::LostToModulePurchase);
        }

        // The index has to be set before the module enters the lists: FindPage, RecountModules and
        // the look-up of the owner to refresh all read it from the module.
        if (IPlayerOwned* owned = module->GetIPlayerOwnedPtr())
        {
            owned->SetPlayerIndex(owner, 0);
        }
        m_AllModules.PushBack(module);
        AddToOwnerLists(*module);
        // This comes after the module is in the list, or it would be missing from the counts.
        // Passing the module also refreshes its owner's field tiers.
        RecountModules(module);

        if (ownerPlayer != nullptr)
        {
            ownerPlayer->CountEntity(*module);
            // The galaxy needs no test here, because a non-null owner player was looked up through
            // it.
            if (PlayerSystem* players = galaxy->GetPlayerSystem())
            {
                // A time step of zero brings the players up to date with the new module without
                // letting game time pass.
                players->UpdatePlayers(0.0f);
            }
        }
        if (galaxy != nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::ModuleQueued, moduleType, owner);
        }
        // The local player's new module would have its mesh's textures
        // requested here; without a graphics device there is nothing to load.
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // The event tells the local player about a cannon that somebody else has begun, so the
        // player's own cannons are left out.
        if (definition != nullptr && definition->planetModuleRoleType == PlanetModuleRoleType::CANNON && owner != local)
        {
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr)
            {
                const MainViewInterface::DisplayName name = MainViewInterface::Get().GetEntityDisplayName(*m_pPlanet);
                FixedString<512> text;
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_CANNONUNDERCONSTRUCTION"), name.Get());
                events->AddGameEvent(GameEvent(GameEventType::CannonUnderConstruction, text.Get(), module));
            }
        }
        if (buildRemainingCopies && definition != nullptr)
        {
            // The copies are built with the flag for further copies turned off, so this call goes
            // one level deep and cannot go on multiplying.
            BuildRemainingCopies(position, moduleType, *definition);
        }
        return module;
    }

    void PlanetModules::BuildRemainingCopies(const GalaxyPosition& position, const EntityDefName& moduleType,
                                             const IPlanetModuleDefinition& definition)
    {
        const bool isExtractor = definition.resourceExtractionType != Resource::Invalid;
        // Counting starts at 1 because the first module has been built by the caller: a spawn
        // count of 3 adds two copies, and a count of 0 or 1 adds none.
        for (unsigned int i = 1; i < definition.spawnCount; ++i)
        {
            GalaxyPosition found;
            // The search starts from the first module's position and draws from the deterministic
            // random stream. A copy that finds no position is dropped, and the loop goes on with
            // the next. This applies to extractors too, although they are later put on an asteroid
            // and not at the position found.
            if (!BuildPlanetModulesAI::FindFreeModulePosition(*m_pPlanet, found, g_Core.GetDeterministicRandomStream(),
                                                              moduleType, position))
            {
                continue;
            }
            // The copies belong to a purchase already made, so owner, research and price are
            // ignored, but slots and the mine limit still hold. The check runs again for each copy
            // because the one before may have used the last slot. Checking first also matters
            // because TryBuildModule reports a refusal of an unforced build.
            if (GetCanBuildModuleStatus(moduleType, true, true, false, false, nullptr) ==
                    CanBuildPlanetModuleStatus::CanBuild &&
                (isExtractor || IsSpaceAvailable(found, moduleType)))
            {
                // The flags read: not forced, owner ignored, no further copies, and free of
                // charge.
                TryBuildModule(found, nullptr, moduleType, false, true, false, true);
            }
        }
    }

    void PlanetModules::AddModuleConstructor(Entity& entity)
    {
        IModuleConstructor* constructor = entity.GetIModuleConstructorPtr();
        if (constructor == nullptr || !constructor->IsModuleConstructor())
        {
            // Entities that are not constructors are passed over quietly, so a caller may hand in
            // a ship without checking its kind.
            return;
        }
        constructor->SetConstructorPlanet(m_pPlanet);
        m_ModuleConstructors.PushBack(&entity);
    }

    void PlanetModules::RemoveModuleConstructor(Entity& entity)
    {
        m_ModuleConstructors.RemoveIfPresent(&entity);
        // The link back to the planet is cleared even if the ship was not in the list.
        if (IModuleConstructor* constructor = entity.GetIModuleConstructorPtr())
        {
            constructor->SetConstructorPlanet(nullptr);
        }
    }

    void PlanetModules::RemoveModule(Entity& module, bool detach)
    {
        // Without detach the module leaves the owner's lists but stays in the full list and keeps
        // its planet. With detach it is cut off completely, which the destructor's checks depend
        // on.
        m_ModulesOwnedByPlanet.RemoveIfPresent(&module);
        for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
        {
            page.RemoveIfPresent(&module);
        }
        if (detach)
        {
            m_AllModules.RemoveIfPresent(&module);
            if (IPlanetModule* part = module.GetIPlanetModulePtr())
            {
                part->SetPlanet(nullptr);
            }
        }
        // Counting comes after the removal so that a detached module is no longer included. A
        // module that stays in the full list still counts for its owner unless it is dead.
        RecountModules(&module);
    }

    void PlanetModules::ReleaseAllModules()
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        if (galaxy == nullptr)
        {
            return;
        }
        for (Entity* module : m_AllModules)
        {
            if (!VerifyText(module != nullptr, u"entity != NULL"))
            {
                continue;
            }
            // A module whose release is already under way must not be released a second time. The
            // lists are not cleared by this method itself.
            if (!galaxy->IsEntityBeingReleased(*module))
            {
                galaxy->ReleaseEntity(*module);
            }
        }
    }

    void PlanetModules::ForgetModules()
    {
        for (Entity* module : m_AllModules)
        {
            IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
            // Just the links and lists are dropped here; the modules themselves are not released.
            // ReleaseAllModules is the method that gives them up.
            if (part != nullptr && part->GetPlanet() != nullptr)
            {
                part->SetPlanet(nullptr);
            }
        }
        m_AllModules.Clear();
        m_ModulesOwnedByPlanet.Clear();
        for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
        {
            page.Clear();
        }
        m_ModuleConstructors.Clear();
    }

    // Steps.

    void PlanetModules::RecountModules(Entity* changedModule)
    {
        // The counts are rebuilt from the full list instead of being stepped up and down, so the
        // method gives the right result after any change. Living modules owned by players 0, 0 and
        // -1 plus a dead one of player 2 leave a count of 2 for player 0 and zero for the rest.
        m_PlayerModuleCount.Reset();
        for (const Entity* module : m_AllModules)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(module);
            if (!IsDead(*module) && owner >= 0 && owner < MAX_NORMAL_PLAYERS)
            {
                ++m_PlayerModuleCount[owner];
            }
        }
        if (changedModule != nullptr)
        {
            // Just the owner of the changed module is refreshed, and a module without an owner
            // player needs no refresh.
            if (IPlayer* player = OwnerPlayerOf(changedModule))
            {
                player->UpdateFieldTiers();
            }
        }
    }

    void PlanetModules::OnPlanetOwnerChanged(int previousOwnerIndex)
    {
        // The owner's lists are built anew from the full list, which keeps modules of former
        // owners. A player who regains the planet thus finds the modules that still carry that
        // index back in the lists.
        m_ModulesOwnedByPlanet.Clear();
        for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
        {
            page.Clear();
        }
        // The planet must already have its new owner when this is called, because the new index is
        // read from it while the old one arrives as an argument.
        const int owner = GetOwnerIndex();
        for (Entity* module : m_AllModules)
        {
            const int moduleOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(module);
            if (moduleOwner == owner)
            {
                AddToOwnerLists(*module);
            }
            // Modules that the previous owner had not finished are scuttled, while finished ones
            // stay and keep their owner. A module that is not built over time reports 1.0 and is
            // spared.
            if (moduleOwner == previousOwnerIndex && ConstructionPerc(*module) < 1.0f)
            {
                IScuttle* scuttle = module->GetIScuttlePtr();
                // The call below toggles, so a module already being scuttled has to be skipped, or
                // its scuttling would be called off.
                if (scuttle != nullptr && !scuttle->IsScuttled())
                {
                    scuttle->ToggleScuttle(moduleOwner);
                }
            }
        }
        for (Entity* constructor : m_ModuleConstructors)
        {
            if (IDamage* damage = constructor->GetIDamagePtr())
            {
                // The constructors served the old owner and are marked dead. They remain in the
                // list here, and FindIdleConstructor passes over them.
                damage->SetIsDead();
            }
        }
    }

    void PlanetModules::UpdateResourceFocus()
    {
        // The values are summed up from nothing on each call, so a focus that has been switched
        // off disappears without further bookkeeping.
        m_CachedResourceFocusScalar.Reset();
        for (const Entity* module : m_AllModules)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(module);
            if (owner < 0 || owner >= MAX_NORMAL_PLAYERS)
            {
                continue;
            }
            const IBuffContainer* buffs = module->GetIBuffContainerPtr();
            if (!VerifyText(buffs != nullptr, u"module->GetIBuffContainerPtr() != 0"))
            {
                continue;
            }
            if (buffs->IsBoolModifierOn(BuffEntityBoolModifierType::IsResourceFocusActive))
            {
                // The scalar is a count held as a float: a player with three modules under an
                // active focus gets 3.0.
                m_CachedResourceFocusScalar[owner] += 1.0f;
            }
        }
    }

    void PlanetModules::UpdateModuleConstructors()
    {
        const int owner = GetOwnerIndex();
        const IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        const int maximum = planet != nullptr ? planet->GetMaxModuleConstructorCount() : 0;
        if (owner == -1 || m_ModuleConstructors.Size() >= maximum)
        {
            // The clock is held at the present while the planet is unowned or has its full number
            // of constructors, so the wait begins when one is lost. With a respawn time of 30 and
            // a loss at 100 seconds, the next ship comes once the time has passed 130.
            m_ModuleConstructorLastSpawnTime = Now();
            return;
        }
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        const PlayerOrbitBodyInfo* info =
            body != nullptr && owner >= 0 && owner < MAX_NORMAL_PLAYERS ? body->GetConstPlayerOrbitBodyInfo(owner) : nullptr;
        // Enemies near the planet that can be attacked select a separate respawn time, so a
        // contested planet can replace its constructors at another pace.
        const bool hasEnemies = info != nullptr && info->GetAttackableEnemyChildCount() > 0;
        float respawnTime = 0.0f;
        if (constants != nullptr)
        {
            respawnTime = hasEnemies ? constants->GetModuleConstructorRespawnTimeWithEnemies()
                                     : constants->GetModuleConstructorRespawnTime();
        }
        const float now = Now();
        // The wait must be exceeded, not just reached. If the gameplay constants are missing the
        // respawn time is zero, and a ship is due as soon as any time has passed.
        if (!(now - m_ModuleConstructorLastSpawnTime > respawnTime))
        {
            return;
        }
        // The time is noted before the race and ship group are checked, so an attempt that finds
        // nothing to build also waits a full interval before the next.
        m_ModuleConstructorLastSpawnTime = now;
        const IPlayerDef* race = RaceOf(galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(owner)) : nullptr);
        if (race == nullptr)
        {
            return;
        }
        const PlayerDefEntities::Group& group = race->entities.frigateInfo.roleGroups[FrigateRoleType::ModuleConstructor];
        if (group.Size() == 0)
        {
            return;
        }
        // The first ship type in the group is used. The ship is not entered in the constructor
        // list here; AddModuleConstructor does that, and until then it does not count toward the
        // maximum.
        IShipBuilder::CreateShip(group[0], owner, *m_pPlanet, nullptr, true);
    }

    Entity* PlanetModules::FindIdleConstructor(const Entity& module) const
    {
        Entity* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (Entity* constructor : m_ModuleConstructors)
        {
            const IOrder* orders = constructor->GetIOrderPtr();
            // One constructor per module is enough: if the last order target of any of them is
            // this module, nobody else is sent. The test needs its own pass through the list,
            // since the ship concerned may come after a nearer idle one.
            if (orders != nullptr && orders->GetLastOrderTarget() == &module)
            {
                return nullptr;
            }
        }
        for (Entity* constructor : m_ModuleConstructors)
        {
            const IOrder* orders = constructor->GetIOrderPtr();
            const IBuffContainer* buffs = constructor->GetIBuffContainerPtr();
            // A constructor found here has an order interface, which UpdateConstruction uses
            // without another test. It must also be idle, alive and able to use abilities, as
            // building is done through one.
            if (orders == nullptr || !IsIdleOrder(orders->GetCurrentOrderType()) ||
                (buffs != nullptr && buffs->AreAbilitiesDisabled()) || IsDead(*constructor))
            {
                continue;
            }
            const float distance = GetEntityDistance(*constructor, module, true);
            // The comparison is strict, so of two ships at the same distance the earlier in the
            // list is kept: distances of 50, 30 and 30 choose the second. The result then depends
            // on list order, which is saved with the game.
            if (nearest == nullptr || distance < nearestDistance)
            {
                nearest = constructor;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    void PlanetModules::UpdateConstruction(float timeStep)
    {
        if (GetOwnerIndex() == -1)
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const bool isInstant = galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant();
        // Walks the modules of the planet's owner, so constructors are not sent to unfinished
        // modules that belong to another player.
        for (Entity* module : m_ModulesOwnedByPlanet)
        {
            IBuildOverTime* construction = module->GetIBuildOverTimePtr();
            // Skips modules with nothing left to build, and those that are not marked as being
            // constructed at the moment.
            if (construction == nullptr || construction->IsConstructionFinished() || !construction->IsBeingConstructed())
            {
                continue;
            }
            if (Entity* constructor = FindIdleConstructor(*module))
            {
                const IAbilityContainer* abilities = constructor->GetIAbilityContainerPtr();
                const IAbilityContainerDef* def = abilities != nullptr ? abilities->GetAbilityContainerDef() : nullptr;
                // Building is done by the constructor's first ability, aimed at the module, so
                // that ability must be the constructing one in the ship's definition.
                constructor->GetIOrderPtr()->PushUseAbilityOrder(def != nullptr ? def->abilities[0].GetText() : u"",
                                                                 Vector3(), module, false, 1);
            }
            // This method advances the construction itself just when the debug switch for instant
            // build times is on. Otherwise it does no more than hand out orders, and progress has
            // to come from elsewhere.
            if (isInstant)
            {
                construction->Progress(timeStep);
            }
        }
    }
}
