/*
 * Decides whether a bomber may attack a planet, times its bombs and applies each one, then shows
 * it as a salvo of effects. A bomb order enters through SetTarget; after that each TryBomb call
 * looks at the cooldown and, when it has run out, passes control to DropBomb, PlayBombEffects and
 * SpawnBombEffect in turn. Range, damage and population loss are worked out on demand from the
 * definition and the owner's research, so nothing has to be refreshed when research changes. The
 * mesh points are a separate matter: SetupMeshData takes a share in a counted table, and
 * ReleaseMeshData gives it back.
 */
#include "Game/Entity/Interfaces/IBombPlanet.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/SharedMeshTable.h"
#include "Game/Entity/Support/WeaponEffects.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The definition keeps its angle variance in degrees, while GetRandomSurfaceOffset is
        // handed radians.
        constexpr float DEGREES_TO_RADIANS = 0.017453293f;

        // Same clock and same float type as m_lastTimeBombed, so the two can be subtracted
        // directly.
        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        const Mesh* MeshOf(const Entity* entity)
        {
            const IMesh* mesh = entity != nullptr ? entity->GetIMeshPtr() : nullptr;
            return mesh != nullptr ? mesh->GetMesh() : nullptr;
        }

        // Gives an empty string rather than null, because the result goes straight into %s of the
        // error messages.
        const char16_t* NameOf(const Entity* entity)
        {
            return entity != nullptr && entity->GetDef() != nullptr ? entity->GetDef()->name.GetText() : u"";
        }

        // The surface distance (centres less both radii) is within the range.
        bool IsWithinRange(const Entity& bomber, const Entity& planet, float range)
        {
            const ISpatial* a = bomber.GetISpatialPtr();
            const ISpatial* b = planet.GetISpatialPtr();
            if (a == nullptr || b == nullptr)
            {
                return false;
            }
            // With centres 1000 apart and radii of 100 and 500, the gap compared with the range is
            // 400. Overlapping bodies give a negative gap, which passes for any range from 0 up.
            const float distance = a->GetPosition().GetVectorTo(b->GetPosition()).GetLength();
            return distance - a->GetRadius() - b->GetRadius() <= range;
        }
    }

    IBombPlanet::~IBombPlanet() { ReleaseMeshData(); }

    bool IBombPlanet::HasBombingCapability(const Entity* entity)
    {
        const IBombPlanet* bomber = entity != nullptr ? entity->GetIBombPlanetPtr() : nullptr;
        const IBombPlanetDefinition* def = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
        return def != nullptr && def->canBomb;
    }

    // Gives the multiplier that the owner's research puts on a base value. Without an owning
    // player it is 1, so the definition's base value stands unchanged.
    float IBombPlanet::GetResearchFactor(int type) const
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (player == nullptr)
        {
            return 1.0f;
        }
        const float factor =
            GameplayConstants::ModifierAsMultiplier(player->GetResearchFloatModifier(ResearchFloatModifierType::Enum(type)));
        // Reports a negative factor but does not correct it; the caller still multiplies by it.
        VerifyText(factor >= 0.0f, u"bonusFromResearch >= 0.f");
        return factor;
    }

    float IBombPlanet::GetBombingRange() const
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        return def != nullptr ? def->baseRange * GetResearchFactor(ResearchFloatModifierType::BombingRangeAdjustment) : 0.0f;
    }

    float IBombPlanet::GetBombingDamage() const
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        // The level is raised to at least 0 before the table lookup, since an override of
        // GetBombingLevel may answer with a negative level.
        return def != nullptr ? def->baseDamage.GetValue(std::max(GetBombingLevel(), 0)) *
                                    GetResearchFactor(ResearchFloatModifierType::BombingDamageAsDamageDealerAdjustment)
                              : 0.0f;
    }

    float IBombPlanet::GetBombingPopulationKilled() const
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        return def != nullptr
                   ? def->basePopulationKilled.GetValue(std::max(GetBombingLevel(), 0)) *
                         GetResearchFactor(ResearchFloatModifierType::BombingPopulationKilledAsDamageDealerAdjustment)
                   : 0.0f;
    }

    // Share of the waiting time that has passed since the last bomb, capped at 1, which means
    // ready. With a bombingFreqTime of 10 and a buff multiplier of 0.8 the period is 8 seconds, so
    // 6 seconds after a bomb the answer is 0.75. A missing definition or a frequency that is not
    // positive gives 0, which TryBomb reads as not ready.
    float IBombPlanet::GetCooldownProgress() const
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        if (!VerifyText(def != nullptr && def->bombingFreqTime > 0.0f, u"def->bombingFreqTime > 0"))
        {
            return 0.0f;
        }
        const IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr;
        const float period =
            def->bombingFreqTime *
            (buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::PlanetBombingCooldown) : 1.0f);
        // A buff can bring the period down to zero; the bomber is then ready at once, and the
        // division below is avoided. Written as a negation so that NaN ends up here too.
        if (!(period > 0.0f))
        {
            return 1.0f;
        }
        return std::min(1.0f, (Now() - m_lastTimeBombed) / period);
    }

    // A target alone is not enough: the last bomb must also lie less than one period back. A
    // bomber that has its order but is still on its way, with the cooldown run out, does not count
    // as bombing.
    bool IBombPlanet::IsBombing() const { return m_target != nullptr && GetCooldownProgress() < 1.0f; }

    // The checks run from ability to reach to ownership to range, and the first failure decides.
    // useDetection chooses whether ownership is judged by what the bomber's player knows or by the
    // facts; checkRange adds the distance test, which an order given from afar has to leave out.
    bool IBombPlanet::IsValidTarget(const Entity* bomber, const Entity* planet, bool useDetection, bool checkRange)
    {
        if (bomber == nullptr || planet == nullptr || !HasBombingCapability(bomber) || planet->GetIPlanetPtr() == nullptr)
        {
            return false;
        }
        // A unit that can move asks its own movement whether it can get to the planet, and 0 is
        // the one status that passes. The cast is there because that call takes a non-const
        // entity; the planet is not changed here.
        if (const IMove* move = bomber->GetIMovePtr())
        {
            if (move->GetCanMoveToStatus(const_cast<Entity*>(planet), false, true) != 0)
            {
                return false;
            }
        }
        else if (GravityWellOf(bomber) != GravityWellOf(planet))
        {
            // Without movement the bomber can't travel, so it must already share the planet's
            // orbit body.
            return false;
        }
        const IPlayer* player = OwnerPlayerOf(bomber);
        if (player == nullptr)
        {
            return false;
        }
        const IPlayerOwned* planetOwned = planet->GetIPlayerOwnedPtr();
        // An index of -1 stands for a planet without an owner and is passed to IsEnemy like any
        // other.
        const int planetOwner = planetOwned != nullptr ? planetOwned->GetPlayerIndex() : -1;
        // The real owner counts when detection is ignored or the planet is detected now. Otherwise
        // the test falls back on the owner last seen, so a planet that changed hands unnoticed is
        // still judged by its old owner and the answer doesn't give the change away.
        if (!useDetection || player->IsDetected(*planet))
        {
            if (!player->IsEnemy(planetOwner))
            {
                return false;
            }
        }
        else
        {
            // What the bomber's player last saw of the planet's owner.
            const int seenOwner =
                planetOwned != nullptr ? planetOwned->GetPlayerIndexSeenBy(player->GetPlayerIndex()) : -1;
            if (!player->IsEnemy(seenOwner))
            {
                return false;
            }
        }
        if (checkRange)
        {
            const IBombPlanet* bomb = bomber->GetIBombPlanetPtr();
            // A bomber reaches as far as its attacker does, automatic-attack
            // distance included.
            if (const IAttacker* attacker = bomber->GetIAttackerPtr())
            {
                return attacker->IsInRange(planet, bomb->GetBombingRange());
            }
            return IsWithinRange(*bomber, *planet, bomb->GetBombingRange());
        }
        return true;
    }

    bool IBombPlanet::IsValidTarget(const Entity* planet, bool useDetection, bool checkRange) const
    {
        return IsValidTarget(m_owner, planet, useDetection, checkRange);
    }

    // Validated with detection on and range off: the player may order an attack on what he
    // believes to be an enemy planet, however far away.
    void IBombPlanet::SetTarget(Entity* planet)
    {
        VerifyText(IsValidTarget(planet, true, false), u"IsValidTarget(thisEntity, planet, true, false)");
        m_target = planet;
    }

    // Meant to be called repeatedly while the order lasts; calls made during the cooldown change
    // nothing. Validity is checked against the real owner here, unlike in SetTarget, and range is
    // not checked at all, so the caller must have brought the bomber close enough.
    void IBombPlanet::TryBomb()
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        VerifyText(IsValidTarget(m_target, false, false), u"IsValidTarget(target, false, false)");
        VerifyText(def != nullptr && def->canBomb, u"def->canBomb");
        // A bomb needs a planet to fall on, whatever the checks said.
        if (m_target == nullptr || m_target->GetIPlanetPtr() == nullptr)
        {
            return;
        }
        if (GetCooldownProgress() >= 1.0f)
        {
            // Stamped before the drop, so the waiting time starts over even when DropBomb backs
            // out because weapons are disabled.
            m_lastTimeBombed = Now();
            DropBomb();
        }
    }

    // Applies one bomb at once, without looking at the cooldown; TryBomb does that. The planet
    // takes its loss now, not when the effects arrive.
    void IBombPlanet::DropBomb()
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr;
        IPlanet* planet = m_target != nullptr ? m_target->GetIPlanetPtr() : nullptr;
        if (def == nullptr || planet == nullptr || (buffs != nullptr && buffs->AreWeaponsDisabled()))
        {
            return;
        }
        // Has to come before the effects, because its result decides whether they strike shields
        // or hull.
        const bool absorbed = planet->ApplyBombing(m_owner, GetBombingDamage(), GetBombingPopulationKilled());
        if (buffs != nullptr)
        {
            buffs->OnWeaponFired(m_target, WeaponClassType::PLANETBOMBARDMENT, def->bombTransitTime);
        }
        PlayBombEffects(absorbed);
    }

    // Builds the salvo. The early returns and the number of rounds must not depend on what the
    // local view shows, or machines would draw different amounts from the deterministic stream.
    void IBombPlanet::PlayBombEffects(bool absorbed)
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        if (def == nullptr || def->bombEffectCount == 0 || m_target == nullptr)
        {
            return;
        }
        const ISpatial* bomber = m_owner->GetISpatialPtr();
        const ISpatial* target = m_target->GetISpatialPtr();
        const IPlanet* planet = m_target->GetIPlanetPtr();
        if (bomber == nullptr || target == nullptr || planet == nullptr)
        {
            return;
        }
        const int count = int(def->bombEffectCount);
        // Spreads the starts over half the bombing period. A period of 10 seconds with 5 effects
        // gives a step of 1 second, hence delays of 0, 1, 2, 3 and 4. The count can't be zero
        // after the test above.
        const float stagger = def->bombingFreqTime * 0.5f / float(count);
        const int pointCount = m_meshData != nullptr ? m_meshData->bombEffectPointIndices.Size() : 0;
        // Only what is shown draws from the visual stream.
        const int start = pointCount > 0 ? g_Core.GetRandomStream().RandomIndex(pointCount) : 0;
        // Points from the planet to the bomber, so the impacts scatter around the side that faces
        // it.
        const Vector3 towardsBomber = target->GetPosition().GetVectorTo(bomber->GetPosition()).GetNormalized();
        VerifyText(def->bombTransitTime > 0.0f, u"def->bombTransitTime > 0.f");
        for (int i = 0; i < count; ++i)
        {
            BombEffect effect;
            effect.bomber = m_owner;
            effect.planet = m_target;
            // Without bomb points the effects leave from the centre.
            if (pointCount > 0)
            {
                // The index may run past the last point, as GetBombPointInfo wraps it: with 3
                // points and a start of 2, the salvo uses points 2, 0, 1, 2 and so on.
                GetBombPointInfo(start + i, effect.muzzleOffset, effect.muzzleOrientation);
            }
            // Drawn for each effect before anyone asks whether it can be seen; moving this behind
            // a visibility test would put the machines out of step.
            effect.impact =
                planet->GetRandomSurfaceOffset(towardsBomber, def->bombEffectAngleVariance * DEGREES_TO_RADIANS, absorbed);
            const GalaxyPosition impactPosition = effect.impact.GetPosition(target->GetPosition(), target->GetOrientation());
            // Speed that covers the way in exactly the transit time: 3000 units in 1.5 seconds
            // gives 2000 per second. The distance is taken from the bomber's centre, not from the
            // bomb point. A transit time of zero has been reported above and gives speed 0 instead
            // of a division by zero.
            effect.travelSpeed = def->bombTransitTime > 0.0f
                                     ? bomber->GetPosition().GetVectorTo(impactPosition).GetLength() / def->bombTransitTime
                                     : 0.0f;
            effect.hullHit = !absorbed;
            effect.shieldsHit = absorbed;
            effect.startDelay = float(i) * stagger;
            effect.beamDuration = def->bombTransitTime;
            SpawnBombEffect(effect);
        }
    }

    void IBombPlanet::SpawnBombEffect(const BombEffect& effect)
    {
        const IBombPlanetDefinition* def = GetBombPlanetDefinition();
        const ISpatial* planet = effect.planet != nullptr ? effect.planet->GetISpatialPtr() : nullptr;
        if (def == nullptr || planet == nullptr || effect.bomber == nullptr)
        {
            return;
        }
        WeaponEffects::HitInfo hit;
        WeaponEffects::SetImpactFromBasis(planet->GetBasis(), hit, effect.impact);
        WeaponEffects::FireRecord record;
        WeaponEffects::InitFireRecord(record, def->bombEffectsDef, effect.bomber, effect.planet, effect.hullHit,
                                      effect.shieldsHit, &hit, effect.muzzleOffset, effect.muzzleOrientation,
                                      effect.startDelay, effect.travelSpeed, effect.beamDuration, nullptr, true, false);
        // The visibility test belongs here, after the impact has been drawn, so skipping an unseen
        // effect leaves the simulation untouched.
        if (WeaponEffects::IsVisible(record))
        {
            WeaponEffects::SpawnWeaponEffects(record);
        }
    }

    // Takes a share in the definition's table of bomb points. The first bomber to arrive fills it
    // and later ones just raise the count: three bombers mean one search and a count of 3. A mesh
    // that is missing or not yet loaded leaves everything as it was, with no share taken.
    void IBombPlanet::SetupMeshData(BombMeshData* meshData)
    {
        const Mesh* mesh = MeshOf(m_owner);
        if (mesh == nullptr)
        {
            ReportError(u"No mesh found to setup bomb effect points: %s", NameOf(m_owner));
            return;
        }
        if (!mesh->GetData().IsLoaded() || meshData == nullptr)
        {
            return;
        }
        if (!VerifyText(m_meshData == nullptr, u"iBombPlanetMeshDefData == NULL"))
        {
            // A second setup gives back the earlier share first, otherwise that table's count
            // could not return to zero.
            ReleaseMeshData();
        }
        m_meshData = meshData;
        if (meshData->setupReferenceCount == 0)
        {
            const auto& points = mesh->GetData().GetPoints();
            for (int i = 0; i < points.Size(); ++i)
            {
                if (!(points[i].m_Name == u"Bomb"))
                {
                    continue;
                }
                if (meshData->bombEffectPointIndices.IsFull())
                {
                    ReportError(u"Too many bomb effect points on mesh: %s", mesh->GetData().GetFileName().Get());
                    // Goes on rather than stopping, so each surplus point is reported while the
                    // first MAX_BOMB_POINTS stay in use.
                    continue;
                }
                meshData->bombEffectPointIndices.Add(i);
            }
        }
        ++meshData->setupReferenceCount;
        // The rest merely warns the people making the data when mesh and definition disagree; the
        // share is kept either way.
        const bool canBomb = HasBombingCapability(m_owner);
        const bool hasPoints = meshData->bombEffectPointIndices.Size() > 0;
        if (canBomb && !hasPoints)
        {
            KVAR_DEBUG_PRINT(u"Error - No bomb effect points found on bomber: %s\n", NameOf(m_owner));
        }
        else if (!canBomb && hasPoints)
        {
            KVAR_DEBUG_PRINT(u"Error - Bomb effect points found on non-bomber: %s\n", NameOf(m_owner));
        }
    }

    // The clearing step matters because SetupMeshData appends without emptying the list first; a
    // table filled anew would otherwise hold its points twice. The destructor also comes here,
    // possibly with no table set up.
    void IBombPlanet::ReleaseMeshData()
    {
        ReleaseSharedMeshTable(m_meshData, u"iBombPlanetMeshDefData->setupReferenceCount >= 0",
                               [](BombMeshData& table) { table.bombEffectPointIndices.Clear(); });
    }

    void IBombPlanet::GetBombPointInfo(int index, Vector3& offset, Matrix33& orientation) const
    {
        // Set first so that each early return below leaves the caller with zero and identity.
        offset = Vector3();
        orientation = Matrix33();
        if (!VerifyText(m_meshData != nullptr && m_meshData->setupReferenceCount >= 0,
                        u"iBombPlanetMeshDefData != NULL && (iBombPlanetMeshDefData->setupReferenceCount >= 0)"))
        {
            return;
        }
        const int count = m_meshData->bombEffectPointIndices.Size();
        if (count == 0)
        {
            return;
        }
        const Mesh* mesh = MeshOf(m_owner);
        if (!VerifyText(mesh != nullptr && mesh->GetData().IsLoaded(), u"mesh != NULL && mesh->GetData().isLoaded"))
        {
            return;
        }
        // The double modulo also brings negative indices into range. With 3 points, index 4 gives
        // 1, and index -1 gives -1, then 2, then 2.
        const int pointIndex = m_meshData->bombEffectPointIndices[((index % count) + count) % count];
        const auto& points = mesh->GetData().GetPoints();
        // The stored indices come from the mesh as it was at setup, so they are checked against
        // the points it has now.
        if (pointIndex >= 0 && pointIndex < points.Size())
        {
            offset = points[pointIndex].m_Position;
            orientation = points[pointIndex].m_Orientation;
        }
    }

    // Holds the key list for both directions. The mesh table is not stored, so a loaded bomber
    // needs SetupMeshData again before its effects can leave from bomb points.
    template <class IO>
    void IBombPlanet::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"target", m_target);
        io.Float(u"lastTimeBombed", m_lastTimeBombed);
    }

    void IBombPlanet::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IBombPlanet::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // One Transfer serves loading and saving and therefore can't be const.
        const_cast<IBombPlanet*>(this)->Transfer(io);
    }

    // Covers the same two fields as Transfer, with a missing target counting as 0. The sum wraps
    // on overflow, which is well defined for unsigned numbers.
    uint32_t IBombPlanet::GetCheckSum() const
    {
        return uint32_t(m_target != nullptr ? m_target->GetEntityID() : 0) + CalculateCheckSum(m_lastTimeBombed);
    }
}
