/*
 * Spawns and tracks a planet's resource asteroids and keeps its population. A new planet gets a
 * starting population and up to four groups of asteroids that share one total; an asteroid is
 * created, linked, listed and placed in one go, and those of the neutral groups get an extractor
 * as well. Afterwards the asteroid list serves the searches for a free asteroid, the income sum,
 * the change of owner, the checksum and the saved record. Counts, positions and facings come from
 * Core's deterministic stream, so adding, dropping or reordering a draw changes everything drawn
 * after it.
 */
#include "Game/Entity/Support/PlanetResources.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The single-precision 2 pi of an asteroid's turn.
        constexpr float FULL_TURN = 6.2831855f;
        // When no try finds a free place, the position of the last one stands, even if it is too
        // close to another asteroid. The limit keeps a crowded well from looping forever.
        constexpr int MAX_PLACEMENT_TRIES = 1001;

        // NULL without a galaxy. The callers then start with no population and leave the growth
        // rate as it is after a bombing.
        const GameplayConstants* ConstantsOf(const Entity* entity)
        {
            const Galaxy* galaxy = GalaxyOf(entity);
            return galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        }

        // Any linked extractor takes the asteroid, whether it works or not.
        bool HasExtractor(const Entity& asteroid)
        {
            const IResourceAsteroid* iAsteroid = asteroid.GetIResourceAsteroidPtr();
            return iAsteroid != nullptr && iAsteroid->GetExtractor() != nullptr;
        }

        int ResourceOf(const Entity& asteroid)
        {
            const IResourceAsteroid* iAsteroid = asteroid.GetIResourceAsteroidPtr();
            return iAsteroid != nullptr ? iAsteroid->GetResource() : int(Resource::Invalid);
        }

        // The extractor's own yield: nothing while it is not working.
        float ExtractorRate(const Entity& extractor, const Entity& asteroid)
        {
            const IBuildOverTime* construction = extractor.GetIBuildOverTimePtr();
            // An extractor without a construction interface counts as working.
            if (construction != nullptr && construction->GetFunctionalStatus() != IBuildOverTime::FUNCTIONAL)
            {
                return 0.0f;
            }
            const IPlayerOwned* owned = extractor.GetIPlayerOwnedPtr();
            // The extractor's own player goes into the rate, not the owner of the planet.
            return IResourceAsteroid::GetExtractionRate(&asteroid, owned != nullptr ? owned->GetPlayer() : nullptr);
        }
    }

    // The population starts as a share of the maximum: a share of 0.5 and a maximum of 100 give
    // 50. The asteroid groups are then served in a fixed order, each limited to what the earlier
    // ones left of the total. With a total of 5, a metal draw of 3 and a crystal draw of 4,
    // crystal gets 2 and both neutral groups get none.
    void PlanetResources::SetUpNewPlanet(const PlanetResourceSetupInfo& info)
    {
        const IPlanet* iPlanet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        const GameplayConstants* constants = ConstantsOf(m_pPlanet);
        const float share = constants != nullptr ? constants->GetStartingPopulationPercOfMax() : 0.0f;
        m_Population = share * (iPlanet != nullptr ? iPlanet->GetMaxPopulation() : 0.0f);

        const float variance = info.asteroidSpawnAngleVariance;
        const int total = info.totalMaxResourceAsteroids;
        const int metal =
            SpawnResourceAsteroids(EntityDefName(u"ResourceAsteroidMetal"), info.metal, variance, false, total);
        const int crystal = SpawnResourceAsteroids(EntityDefName(u"ResourceAsteroidCrystal"), info.crystal, variance,
                                                   false, total - metal);
        const int neutralMetal = SpawnResourceAsteroids(EntityDefName(u"ResourceAsteroidMetal"), info.neutralMetal,
                                                        variance, true, total - metal - crystal);
        SpawnResourceAsteroids(EntityDefName(u"ResourceAsteroidCrystal"), info.neutralCrystal, variance, true,
                               total - metal - crystal - neutralMetal);
    }

    // Returns how many places of the total the group used. The count is drawn before any early
    // return, so a group with no room left still takes its draw from the stream. With a minimum of
    // 2, a maximum of 4 and a limit of 3, a draw of 4 gives 3 asteroids.
    int PlanetResources::SpawnResourceAsteroids(const EntityDefName& asteroidDefName,
                                                const PlanetResourceAsteroidSetupInfo& setup, float angleVariance,
                                                bool withNeutralExtractor, int limit)
    {
        // Reports a maximum below the minimum and then yields at most the maximum.
        int count = g_Core.GetDeterministicRandomStream().RandomInt(setup.minCount, setup.maxCount);
        count = count < setup.maxCount ? count : setup.maxCount;
        count = count < limit ? count : limit;
        // A negative count would raise what the next spawns of a planet may place.
        if (count < 1)
        {
            return 0;
        }
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        if (galaxy == nullptr)
        {
            return 0;
        }
        const IPlayerOwned* planetOwned = m_pPlanet->GetIPlayerOwnedPtr();
        const int owner = planetOwned != nullptr ? planetOwned->GetPlayerIndex() : -1;
        for (int i = 0; i < count; ++i)
        {
            Entity* asteroid = galaxy->CreateEntity(asteroidDefName);
            IResourceAsteroid* iAsteroid = asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr() : nullptr;
            // An entity that is no asteroid is reported and skipped before it is linked or listed,
            // so the list holds only entities with the asteroid interface when it leaves here.
            if (!VerifyText(iAsteroid != nullptr, u"asteroid->GetIResourceAsteroidPtr() != NULL"))
            {
                continue;
            }
            iAsteroid->SetExtractionRate(setup.extractionRate);
            iAsteroid->SetRefineryRate(setup.refineryRate);
            iAsteroid->SetMaxRefineryCount(static_cast<unsigned int>(setup.maxRefineryCount));
            if (IChild* child = asteroid->GetIChildPtr())
            {
                child->SetParent(m_pPlanet);
            }
            if (IPlayerOwned* owned = asteroid->GetIPlayerOwnedPtr())
            {
                owned->SetPlayerIndex(owner, 0);
            }
            if (IMesh* mesh = asteroid->GetIMeshPtr())
            {
                mesh->ResetMesh();
            }
            // Listed before it is placed, which is why the distance test in PlaceAsteroid has to
            // skip the asteroid itself.
            m_ResourceAsteroids.PushBack(asteroid);
            PlaceAsteroid(*asteroid, angleVariance);
            if (withNeutralExtractor)
            {
                // Comes after the placement, so the asteroid already has its position when a
                // module is built on it.
                BuildNeutralExtractor(*asteroid);
            }
        }
        // The count as limited above, so a skipped asteroid still uses up its place in the total.
        return count;
    }

    // Picks a distance in a ring around the planet and an angle about its up axis, measured from
    // its forward direction, adds the planet's random entry offset and tries again until no other
    // asteroid is too near. A last draw turns the asteroid itself. The number of draws therefore
    // depends on how many tries were needed.
    void PlanetResources::PlaceAsteroid(Entity& asteroid, float angleVariance)
    {
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        IPlanet* iPlanet = m_pPlanet->GetIPlanetPtr();
        const ISpatial* planetSpatial = m_pPlanet->GetISpatialPtr();
        const IOrbitBody* orbitBody = m_pPlanet->GetIOrbitBodyPtr();
        const IParent* well = m_pPlanet->GetIParentPtr();
        const ISpatial* spatial = asteroid.GetISpatialPtr();
        ISpatialModification* placed = asteroid.GetISpatialModificationPtr();
        // SpawnResourceAsteroids has already checked this interface.
        const IResourceAsteroidDef* definition = asteroid.GetIResourceAsteroidPtr()->GetResourceAsteroidDef();
        // Leaves before the first draw; the asteroid stays listed but keeps the basis it was
        // created with.
        if (planetSpatial == nullptr || spatial == nullptr || placed == nullptr)
        {
            return;
        }
        const float nearOffset = definition != nullptr ? definition->nearPlacementDistOffset : 0.0f;
        const float farOffset = definition != nullptr ? definition->farPlacementDistOffset : 0.0f;
        const float nearDistance = planetSpatial->GetRadius() + nearOffset;
        // Both distances count from the planet's centre. Without an orbit body the ring shrinks to
        // a circle at the near distance.
        const float farDistance = orbitBody != nullptr ? orbitBody->GetOrbitRadiusLimit(nearOffset, farOffset) : nearDistance;
        // A far limit inside the near one would place the asteroid inside the
        // near limit: it goes to the near distance, with the same draws.
        const bool isRangeInverted = !VerifyText(farDistance >= nearDistance, u"maxV >= minV");

        const Matrix33& orientation = planetSpatial->GetOrientation();
        const Vector3 forward = orientation.GetRow(2).GetNormalized();
        const Vector3 up = orientation.GetRow(1);
        const float radius = spatial->GetRadius();
        GalaxyPosition position;
        for (int attempt = 0; attempt < MAX_PLACEMENT_TRIES; ++attempt)
        {
            const float distanceDraw = random.NextUnit();
            // With a near distance of 1500, a far one of 4000 and a draw of 0.4 this is 1500 + 0.4
            // * 2500 = 2500.
            const float distance =
                isRangeInverted ? nearDistance : nearDistance + distanceDraw * (farDistance - nearDistance);
            // Two draws make the angle: the first picks how wide the spread is, the second a point
            // between -spread and spread. With a variance of 2 and draws of 0.5 and 0.75 the
            // spread is 1 and the angle -1 + 0.75 * 2 = 0.5 radians. Small angles come up more
            // often than with a single draw, so asteroids gather around the forward direction.
            const float spread = random.NextUnit() * angleVariance;
            const float angle = -spread + random.NextUnit() * (spread - -spread);
            Vector3 direction = forward;
            direction.Transform(Matrix33::CreateRotationAxisAngle(up, angle));
            position = planetSpatial->GetPosition() + direction * distance;
            position.Normalize();
            position += iPlanet != nullptr ? iPlanet->GetRandomEntryOffset(-1) : Vector3();
            position.Normalize();

            bool isFree = true;
            // A planet that is a parent tests against the asteroids of its whole well, otherwise
            // against those listed here.
            for (const Entity* other : well != nullptr ? well->GetResourceAsteroids() : m_ResourceAsteroids)
            {
                const ISpatial* otherSpatial = other != &asteroid ? other->GetISpatialPtr() : nullptr;
                if (otherSpatial == nullptr)
                {
                    continue;
                }
                // The centres must be at least three times the summed radii apart: radii of 10 and
                // 20 need 90. The squares are compared, 8100 here, which saves the root.
                const float minimum = 3.0f * (otherSpatial->GetRadius() + radius);
                if (position.GetVectorToPrecise(otherSpatial->GetPosition()).GetLengthSquared() < minimum * minimum)
                {
                    isFree = false;
                    break;
                }
            }
            if (isFree)
            {
                break;
            }
        }
        // The facing is turned about the up axis by up to a full turn and has nothing to do with
        // the angle the asteroid was placed at. It is drawn once, after the tries.
        Vector3 facing = orientation.GetRow(2);
        facing.Transform(Matrix33::CreateRotationAxisAngle(up, random.NextUnit() * FULL_TURN));
        placed->GetModifiableBasis().Set(position, facing, up);
    }

    // Chooses the extractor by the asteroid's own resource. Anything but metal and crystal is
    // reported and gets no extractor.
    void PlanetResources::BuildNeutralExtractor(Entity& asteroid)
    {
        const int resource = ResourceOf(asteroid);
        const char16_t* type = nullptr;
        if (resource == Resource::Metal)
        {
            type = u"PLANETMODULE_TECHORBITALMETALEXTRACTOR";
        }
        else if (resource == Resource::Crystal)
        {
            type = u"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR";
        }
        IPlanet* iPlanet = m_pPlanet->GetIPlanetPtr();
        if (!VerifyText(type != nullptr, u"false") || iPlanet == nullptr)
        {
            return;
        }
        Entity* module = iPlanet->BuildNeutralModule(EntityDefName(type), &asteroid);
        if (module == nullptr)
        {
            return;
        }
        if (IPlayerOwned* owned = module->GetIPlayerOwnedPtr())
        {
            // Set after the build, so the module ends up without an owner even if the planet has
            // one.
            owned->SetPlayerIndex(-1, 0);
        }
        if (IBuffContainer* buffs = module->GetIBuffContainerPtr())
        {
            buffs->ApplyBuff(EntityDefName(u"BuffNeutralCapturableEntity"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f,
                             0.0f);
        }
    }

    // Takes a Resource value. Uses the same test as FindAsteroidWithoutExtractor, which finds one
    // exactly when this count is above 0.
    int PlanetResources::CountAsteroidsWithoutExtractor(int resource) const
    {
        int count = 0;
        for (const Entity* asteroid : m_ResourceAsteroids)
        {
            if (!HasExtractor(*asteroid) && ResourceOf(*asteroid) == resource)
            {
                ++count;
            }
        }
        return count;
    }

    // The first match in list order, so repeated calls give the same asteroid until the list or an
    // extractor changes; NULL when none is free.
    Entity* PlanetResources::FindAsteroidWithoutExtractor(int resource) const
    {
        for (Entity* asteroid : m_ResourceAsteroids)
        {
            if (!HasExtractor(*asteroid) && ResourceOf(*asteroid) == resource)
            {
                return asteroid;
            }
        }
        return nullptr;
    }

    // Sums what the player's extractors yield here, whoever owns the planet. With two working
    // extractors at 0.5, a third still under construction and an upgrade bonus of 0.3, the
    // planet's owner gets 1.3; with the same extractors, a player who does not own the planet gets
    // 1.0.
    float PlanetResources::GetExtractionIncome(int resource, int playerIndex) const
    {
        float income = 0.0f;
        for (const Entity* asteroid : m_ResourceAsteroids)
        {
            const IResourceAsteroid* iAsteroid = asteroid->GetIResourceAsteroidPtr();
            const Entity* extractor = iAsteroid != nullptr ? iAsteroid->GetExtractor() : nullptr;
            const IPlanetModule* module = extractor != nullptr ? extractor->GetIPlanetModulePtr() : nullptr;
            const IPlanetModuleDefinition* definition =
                module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            // The extractor's definition decides which resource it yields, not the asteroid it
            // stands on.
            if (definition == nullptr || int(definition->resourceExtractionType) != resource ||
                IPlayerOwned::GetEntityPlayerOwnerIndex(extractor) != playerIndex)
            {
                continue;
            }
            income += ExtractorRate(*extractor, *asteroid);
        }
        // The upgrade paths' income is the owner's: a player with an
        // extractor on another's planet does not collect it too.
        const IPlanet* iPlanet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        // Index -1 stands for no player, so an unowned planet must not match it and pay out the
        // upgrade income.
        const bool isOwner = playerIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet) == playerIndex;
        return income + (iPlanet != nullptr && isOwner ? iPlanet->GetUpgradeIncomeBonus(resource) : 0.0f);
    }

    // Adds the growth of one time step, slowed for a while after a bombing. A rate of 2 over 0.5
    // seconds adds 1; with a bombing factor of 0.25 it adds 0.25.
    void PlanetResources::GrowPopulation(float seconds)
    {
        const IPlanet* iPlanet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        if (iPlanet == nullptr)
        {
            return;
        }
        const GameplayConstants* constants = ConstantsOf(m_pPlanet);
        float rate = iPlanet->GetPopulationGrowthRate();
        // The time since the bombing counts only for a planet that has been bombed at all.
        if (constants != nullptr && iPlanet->HasBeenBombed() &&
            iPlanet->GetTimeSinceBombed() < constants->GetConsiderBeingBombedTimeForPopulationGrowth())
        {
            rate *= constants->GetPopulationGrowthPercWhenBombed();
        }
        m_Population += rate * seconds;
        const float maximum = iPlanet->GetMaxPopulation();
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        if (galaxy != nullptr && galaxy->GetDebugSwitches().IsMaxPlanetPopulationOn())
        {
            // The debug switch fills the planet at once, whatever the growth was.
            m_Population = maximum;
        }
        // Also brings the population down in one step when the maximum has dropped below it.
        m_Population = m_Population < maximum ? m_Population : maximum;
    }

    // Stops at zero: taking 50 from 30 leaves 0.
    void PlanetResources::ReducePopulation(float amount)
    {
        const float left = m_Population - amount;
        m_Population = left > 0.0f ? left : 0.0f;
    }

    // The caller gives the cap. Adding 20 to 90 with a maximum of 100 gives 100, and a population
    // already above the maximum comes down to it.
    void PlanetResources::AddPopulation(float amount, float maximum)
    {
        m_Population = std::min(m_Population + amount, maximum);
    }

    // The asteroids follow the planet's owner, -1 included. Their extractors are not touched here,
    // so these keep the owner they have.
    void PlanetResources::OnPlayerOwnerChanged()
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        for (Entity* asteroid : m_ResourceAsteroids)
        {
            if (IPlayerOwned* owned = asteroid->GetIPlayerOwnedPtr())
            {
                owned->SetPlayerIndex(owner, 0);
            }
        }
    }

    // Only takes the asteroid off the list; one that is not listed changes nothing.
    void PlanetResources::RemoveAsteroid(Entity& asteroid) { m_ResourceAsteroids.RemoveIfPresent(&asteroid); }

    // Covers the number of asteroids and the population, not which asteroids they are, so two
    // records that differ only in that give the same sum.
    uint32_t PlanetResources::GetCheckSum() const
    {
        return uint32_t(m_ResourceAsteroids.Size()) + CalculateCheckSum(m_Population);
    }

    template <class IO>
    void PlanetResources::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            // Reading replaces the list: without this, asteroids listed before the read could stay
            // beside the loaded ones.
            m_ResourceAsteroids.Clear();
        }
        TransferEntityPtrList(io, u"resourceAsteroids", m_ResourceAsteroids);
        io.Float(u"population", m_Population);
    }

    void PlanetResources::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetResources::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
