/*
 * Works out what a resource asteroid yields to a given player and ties the asteroid to the
 * extractor standing on it. The link is kept on the asteroid's side, in m_pExtractor:
 * AttachExtractor sets it and moves the extractor into place, GetExtractionRate reads it to find
 * whose research and which buffs count, and FindAsteroidOfExtractor searches it backwards. The
 * link is also part of the saved state and of the checksum. Which module a player builds as
 * extractor is looked up separately, from the player's definition and the asteroid's resource.
 */
#include "Game/Entity/Interfaces/IResourceAsteroid.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshRecords.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PlanetSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    namespace
    {
        // Without a galaxy or constants the modifier falls back to 0, and the conversion to a
        // multiplier still takes place.
        float IncomeSpeedFactor(const Entity& entity)
        {
            const Galaxy* galaxy = GalaxyOf(&entity);
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return GameplayConstants::ModifierAsMultiplier(
                constants != nullptr ? constants->GetIncomeRateGameSpeedScalar(*galaxy) : 0.0f);
        }

        // Takes the last entry of the allegiance table, the one for the greatest distance. Without
        // constants it returns 1, which leaves the yield uncut.
        float FarthestBaseAllegiance(const Entity& entity)
        {
            const Galaxy* galaxy = GalaxyOf(&entity);
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr
                       ? constants->GetPlanetRuleConstants()
                             .planetBaseAllegianceAtDistance[PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT - 1]
                       : 1.0f;
        }

        // NULL stands for both "cannot be owned" and "has no owner", so a caller comparing the
        // result with a player must rule out NULL first.
        Entity* OwnerPlayerEntity(const Entity& entity)
        {
            const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
            return owned != nullptr ? owned->GetPlayer() : nullptr;
        }
    }

    // Invalid, for an asteroid without a definition, matches neither metal nor crystal below, so
    // no bonus tied to a resource is added.
    int IResourceAsteroid::GetResource() const
    {
        return m_pDefinition != nullptr ? int(m_pDefinition->resource) : int(Resource::Invalid);
    }

    // The yield is a chain of multipliers on the asteroid's base rate: game speed, the player's
    // research, the extractor's buffs, then the planet's part. With base 2, speed 1, research 1.2
    // and no buff effect, an own planet with a bonus multiplier of 1.1 and allegiance 0.5 gives 2
    // * 1.2 * 1.1 * 0.5 = 1.32. On another's planet with a farthest allegiance of 0.25 it is 2 *
    // 1.2 * 0.25 = 0.6.
    float IResourceAsteroid::GetExtractionRate(const Entity* asteroidEntity, const Entity* player)
    {
        const IResourceAsteroid* asteroid = asteroidEntity != nullptr ? asteroidEntity->GetIResourceAsteroidPtr() : nullptr;
        if (asteroid == nullptr)
        {
            return 0.0f;
        }
        const int resource = asteroid->GetResource();
        const Entity* planet = nullptr;
        if (const IChild* child = asteroidEntity->GetIChildPtr())
        {
            planet = child->GetPlanet();
        }
        const IPlanet* iPlanet = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;

        float rate = asteroid->m_ExtractionRate * IncomeSpeedFactor(*asteroidEntity);
        const Entity* extractor = asteroid->m_pExtractor;
        const IBuffContainer* extractorBuffs = extractor != nullptr ? extractor->GetIBuffContainerPtr() : nullptr;
        // A missing extractor does not make the rate 0: research and buffs are left out and the
        // planet's part still applies.
        if (extractor != nullptr)
        {
            const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            // Research counts only when the player asked about owns the extractor, whoever owns
            // the planet.
            if (iPlayer != nullptr && OwnerPlayerEntity(*extractor) == player)
            {
                float modifier = 0.0f;
                if (resource == Resource::Metal)
                {
                    modifier = iPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateMetalAdjustment);
                }
                else if (resource == Resource::Crystal)
                {
                    modifier =
                        iPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateCrystalAdjustment);
                }
                // The focus scales one research modifier, and the sum is turned into a multiplier
                // once, so the modifiers add up and do not compound: 0.1 for metal plus 0.2 at
                // focus 0.5 makes 0.2.
                const float focus = iPlanet != nullptr ? iPlanet->GetResourceFocusScalar(iPlayer->GetPlayerIndex()) : 0.0f;
                modifier += iPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateFromResourceFocus) *
                            focus;
                rate *= GameplayConstants::ModifierAsMultiplier(modifier);
            }
            // Buffs sit on the extractor itself and count whoever owns it.
            if (extractorBuffs != nullptr)
            {
                rate *= extractorBuffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::ResourceExtractionRate);
            }
        }

        const Entity* planetOwner = planet != nullptr ? OwnerPlayerEntity(*planet) : nullptr;
        // The test for NULL matters: without it an unowned planet and a NULL player would match
        // and take the owner's branch.
        if (planetOwner != nullptr && planetOwner == player)
        {
            float bonus = 0.0f;
            if (resource == Resource::Metal)
            {
                bonus = iPlanet != nullptr ? iPlanet->GetPlanetFloatBonus(PlanetBonusType::MetalIncomePerc) : 0.0f;
            }
            else if (resource == Resource::Crystal)
            {
                bonus = iPlanet != nullptr ? iPlanet->GetPlanetFloatBonus(PlanetBonusType::CrystalIncomePerc) : 0.0f;
            }
            // Allegiance scales the owner's yield directly, so at 0 the asteroid brings nothing.
            const float allegiance = iPlanet != nullptr ? iPlanet->GetAllegiance() : 0.0f;
            return rate * GameplayConstants::ModifierAsMultiplier(bonus) * allegiance;
        }
        // A neutral extractor that waits to be captured yields in full; any
        // other yield from a planet not one's own is that of the farthest one.
        if (extractorBuffs != nullptr && extractorBuffs->IsBoolModifierOn(BuffEntityBoolModifierType::CanBeCaptured))
        {
            return rate;
        }
        return rate * FarthestBaseAllegiance(*asteroidEntity);
    }

    // NULL detaches the current extractor. The link is stored before the early return, so it holds
    // even when either side has no place in space and nothing is moved.
    void IResourceAsteroid::AttachExtractor(Entity* extractor)
    {
        m_pExtractor = extractor;
        if (m_pOwner != nullptr)
        {
            PlanetSystem::NoteExtractor(*m_pOwner, extractor);
        }
        const ISpatial* spatial = m_pOwner != nullptr ? m_pOwner->GetISpatialPtr() : nullptr;
        ISpatialModification* placed = extractor != nullptr ? extractor->GetISpatialModificationPtr() : nullptr;
        if (spatial == nullptr || placed == nullptr)
        {
            return;
        }
        // A copy: the steps below shift it without moving the asteroid. If the mesh has no
        // extractor point, the extractor takes the asteroid's own position and orientation.
        GalaxyBasis basis = spatial->GetBasis();
        if (const MeshPoint* point = FindExtractorMeshPoint())
        {
            // The point's offset and turn are in the asteroid's own frame.
            Vector3 offset = point->m_Position;
            // Uses the asteroid's orientation, so it has to come before that orientation is
            // combined with the point's below.
            offset.Transform(basis.m_Orientation);
            basis.m_Position += offset;
            basis.m_Position.Normalize();
            basis.m_Orientation = point->m_Orientation * basis.m_Orientation;
        }
        // Multiplying orientations lets rounding errors creep in; this brings the axes back to
        // unit length and right angles.
        basis.m_Orientation.Orthonormalize();
        placed->GetModifiableBasis() = basis;
    }

    // Returns the first point of that name, or NULL without a mesh or such a point. The point
    // belongs to the mesh data, so the caller must neither free it nor keep it longer than the
    // mesh.
    const MeshPoint* IResourceAsteroid::FindExtractorMeshPoint() const
    {
        const IMesh* mesh = m_pOwner != nullptr ? m_pOwner->GetIMeshPtr() : nullptr;
        const Mesh* data = mesh != nullptr ? mesh->GetMesh() : nullptr;
        if (data == nullptr)
        {
            return nullptr;
        }
        for (const MeshPoint& point : data->GetData().GetPoints())
        {
            if (String::IsEqual(point.m_Name.Get(), u"Extractor"))
            {
                return &point;
            }
        }
        return nullptr;
    }

    // An empty name means there is nothing to build: no player definition, no asteroid definition,
    // a resource other than metal or crystal, or a role without modules.
    EntityDefName IResourceAsteroid::GetExtractorDefName(const Entity* player, const IResourceAsteroidDef* definition)
    {
        const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        const IPlayerDef* playerDef = iPlayer != nullptr ? iPlayer->GetPlayerDef() : nullptr;
        if (playerDef == nullptr || definition == nullptr)
        {
            return EntityDefName();
        }
        PlanetModuleRoleType::Enum role;
        if (definition->resource == Resource::Metal)
        {
            role = PlanetModuleRoleType::METALEXTRACTOR;
        }
        else if (definition->resource == Resource::Crystal)
        {
            role = PlanetModuleRoleType::CRYSTALEXTRACTOR;
        }
        else
        {
            return EntityDefName();
        }
        // The first module of the role is the one used; further names in the group are ignored.
        const auto& names = playerDef->entities.planetModuleInfo.roleGroups[role];
        return names.Size() > 0 ? names[0] : EntityDefName();
    }

    // Searches only the asteroids around the extractor's own planet, so the extractor must already
    // be a child of that planet. NULL when it has none or no asteroid there is linked to it.
    Entity* IResourceAsteroid::FindAsteroidOfExtractor(const Entity& extractor)
    {
        const IChild* child = extractor.GetIChildPtr();
        const Entity* planet = child != nullptr ? child->GetPlanet() : nullptr;
        const IParent* well = planet != nullptr ? planet->GetIParentPtr() : nullptr;
        if (well == nullptr)
        {
            return nullptr;
        }
        for (Entity* asteroid : well->GetResourceAsteroids())
        {
            const IResourceAsteroid* iAsteroid = asteroid->GetIResourceAsteroidPtr();
            if (iAsteroid != nullptr && iAsteroid->m_pExtractor == &extractor)
            {
                return asteroid;
            }
        }
        return nullptr;
    }

    // The extractor goes in by entity ID, as its address would differ from one machine to the
    // next. The sum is unsigned and may wrap around without harm.
    uint32_t IResourceAsteroid::GetCheckSum() const
    {
        const uint32_t extractorID = m_pExtractor != nullptr ? uint32_t(m_pExtractor->GetEntityID()) : 0u;
        return CalculateCheckSum(m_ExtractionRate) + CalculateCheckSum(m_RefineryRate) + m_MaxRefineryCount +
               m_RefineryCount + extractorID;
    }

    // Shared by Load and Save, which keeps the keys and their order the same in both directions.
    template <class IO>
    void IResourceAsteroid::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"extractor", m_pExtractor);
        io.Float(u"extractionRate", m_ExtractionRate);
        io.Float(u"refineryRate", m_RefineryRate);
        io.UnsignedInt(u"maxRefineryCount", m_MaxRefineryCount);
        io.UnsignedInt(u"refineryCount", m_RefineryCount);
        io.UnsignedInt(u"meshNameIndex", m_MeshNameIndex);
    }

    // Restores the fields alone: the link is set without AttachExtractor, so nothing is placed and
    // PlanetSystem is not told here.
    void IResourceAsteroid::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    // The cast is needed because Transfer also serves loading and so cannot be const; it relies on
    // the writer leaving the fields unchanged.
    void IResourceAsteroid::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        const_cast<IResourceAsteroid*>(this)->Transfer(io);
    }
}
