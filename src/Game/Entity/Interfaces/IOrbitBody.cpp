/*
 * Holds the state of a gravity well's body: its connections, the ships on their way in, one record
 * per player and its culture, with their saving, loading and checksum. OnAddedToGalaxy creates the
 * player records; while there are none, lookups answer null and the archive carries an empty
 * object in their place. Changes to the connections are passed on to the shared connection index,
 * and OnConnectionsChanged then drops cached routes and the planned legs of the ships here. The
 * placement methods draw candidates from the caller's random stream and test them against the ring
 * of allowed distances and the body's ships, modules and asteroids.
 */
#include "Game/Entity/Interfaces/IOrbitBody.h"

#include "Engine/Archive/Archive.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/OrbitBodyRingSearch.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Render/GalaxyViewData.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // Used by each of the two loops in FindPlacementPosition, so one search tests at most 50
        // candidates.
        constexpr int PLACEMENT_TRIES = 25;
        constexpr int NORMAL_PLAYER_COUNT = 10;
        constexpr float ORBIT_DEGREES_TO_RADIANS = 0.017453293f;

        // Stands in for the records whose own state comes with later parts
        // (the pip clouds, knowledge of a body outside a galaxy): an empty
        // sub-object keeps the keys in place.
        class EmptyRecord final : public Archivable
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        // The right-handed turn of v about the unit axis by angle radians.
        Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float angle)
        {
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // Rodrigues' formula: the part of v along the axis stays and the rest turns. It holds
            // only for an axis of length 1. For example (1, 0, 0) turned 90 degrees about (0, 1,
            // 0) has c = 0 and s = 1, which leaves the cross product (0, 0, -1).
            return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
        }

        // A planet module counts with the placement radius of its definition, not with its spatial
        // radius, and as a point when it has no definition. Other obstacles count with their
        // spatial radius.
        float ObstacleExtent(const Entity& obstacle, const ISpatial& spatial)
        {
            if (const IPlanetModule* module = obstacle.GetIPlanetModulePtr())
            {
                const IPlanetModuleDefinition* definition = module->GetPlanetModuleDefinition();
                return definition != nullptr ? definition->placementRadius : 0.0f;
            }
            return spatial.GetRadius();
        }
    }

    // The definition may be null: the methods that read it then fall back to a radius of 0 or to
    // no wormhole. The owner is used without such a test, for example in OnAddedToGalaxy, so it
    // has to be a live entity.
    IOrbitBody::IOrbitBody(Entity* owner, const IOrbitBodyDefinition* definition)
        : m_pOwnerEntity(owner)
        , m_pDefinition(definition)
        , m_CultureInfo(owner)
    {
    }

    IOrbitBody::~IOrbitBody()
    {
        // A refused save's entities go in no order: ships on their way here
        // may still be listed.
        VerifyText(m_IncomingHyperspacers.Size() == 0 || RefusedRead::IsDiscarding(),
                   u"m_IncomingHyperspacers.Size() == 0");
        // The galaxy creates these records in OnAddedToGalaxy, but the body owns them from then
        // on.
        delete m_pPlayerInfo;
    }

    void IOrbitBody::OnAddedToGalaxy()
    {
        Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        // A body that already has its records keeps them, so a repeated call neither leaks the old
        // block nor loses what it holds.
        if (!Verify(galaxy != nullptr) || m_pPlayerInfo != nullptr)
        {
            return;
        }
        // A loaded body reads its clouds back instead.
        PipCloudContainer* pipClouds = GetPipCloudContainer();
        if (pipClouds != nullptr && !pipClouds->IsSetup() && !galaxy->IsLoadingSavedGame())
        {
            pipClouds->CreatePipClouds(*galaxy, *m_pOwnerEntity);
        }
        m_pPlayerInfo = galaxy->CreateAllPlayerOrbitBodyInfo(*m_pOwnerEntity);
    }

    PipCloudContainer* IOrbitBody::GetPipCloudContainer() const
    {
        IPipCloudContainer* holder = m_pOwnerEntity->GetIPipCloudContainerPtr();
        return holder != nullptr ? &holder->GetPipCloudContainer() : nullptr;
    }

    // Reads the same keys in the same order as Save writes them; a field added to one needs its
    // counterpart at the same place in the other.
    void IOrbitBody::Load(Archive& archive)
    {
        archive.ReadMatrix33(u"initialRot", m_InitialRot);
        ArchivableEntityPtrList(u"allConnections", &m_AllConnections).Read(archive);
        // The entries are filled with the fix-ups, which say so again.
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
        ArchivableEntityPtrList(u"phaseLaneConnections", &m_PhaseLaneConnections).Read(archive);
        ArchivableEntityPtrList(u"incomingHyperspacers", &m_IncomingHyperspacers).Read(archive);
        EmptyRecord empty;
        // The records must exist before the load to take in their saved state: with none, the
        // saved object goes to the empty record, which reads nothing from it.
        archive.ReadObject(u"playerOrbitBodyInfo", m_pPlayerInfo != nullptr ? *m_pPlayerInfo : (Archivable&)empty);
        PipCloudContainer* pipClouds = GetPipCloudContainer();
        archive.ReadObject(u"pipCloudContainer", pipClouds != nullptr ? *pipClouds : (Archivable&)empty);
        archive.ReadObject(u"cultureInfo", m_CultureInfo);
        archive.ReadBool(u"isAvailableHyperspaceNode", m_IsAvailableHyperspaceNode);
    }

    void IOrbitBody::Save(Archive& archive) const
    {
        Matrix33 initialRot = m_InitialRot;
        archive.WriteMatrix33(u"initialRot", initialRot);
        ArchivableEntityPtrList(u"allConnections", &m_AllConnections).Write(archive);
        ArchivableEntityPtrList(u"phaseLaneConnections", &m_PhaseLaneConnections).Write(archive);
        ArchivableEntityPtrList(u"incomingHyperspacers", &m_IncomingHyperspacers).Write(archive);
        EmptyRecord empty;
        archive.WriteObject(u"playerOrbitBodyInfo", m_pPlayerInfo != nullptr ? *m_pPlayerInfo : (Archivable&)empty);
        PipCloudContainer* pipClouds = GetPipCloudContainer();
        archive.WriteObject(u"pipCloudContainer", pipClouds != nullptr ? *pipClouds : (Archivable&)empty);
        // Archivable has one non-const Write for all its classes, so the const is cast away to
        // hand the culture info over.
        archive.WriteObject(u"cultureInfo", const_cast<OrbitBodyCultureInfo&>(m_CultureInfo));
        bool isAvailable = m_IsAvailableHyperspaceNode;
        archive.WriteBool(u"isAvailableHyperspaceNode", isAvailable);
    }

    // A plain sum of unsigned terms, so an overflow wraps round in the same defined way
    // everywhere. The culture info and the pip clouds are saved but take no part in it.
    uint32_t IOrbitBody::GetCheckSum() const
    {
        return CalculateMatrix33CheckSum(m_InitialRot) + CalculateEntityListCheckSum(m_AllConnections) +
               CalculateEntityListCheckSum(m_PhaseLaneConnections) +
               CalculateEntityListCheckSum(m_IncomingHyperspacers) +
               (m_pPlayerInfo != nullptr ? m_pPlayerInfo->GetCheckSum() : 0u) + (m_IsAvailableHyperspaceNode ? 1u : 0u);
    }

    // An index out of range is reported and answered with null; without records the size is 0, so
    // that holds for every index. Callers for whom -1 is an ordinary case, such as IsExploredBy,
    // sort it out before they ask.
    PlayerOrbitBodyInfo* IOrbitBody::GetPlayerOrbitBodyInfo(int playerIndex)
    {
        const int size = m_pPlayerInfo != nullptr ? m_pPlayerInfo->Size() : 0;
        if (!VerifyText(playerIndex >= 0, u"i >= 0") || !VerifyText(playerIndex < size, u"i < size"))
        {
            return nullptr;
        }
        return &m_pPlayerInfo->Get(playerIndex);
    }

    const PlayerOrbitBodyInfo* IOrbitBody::GetConstPlayerOrbitBodyInfo(int playerIndex) const
    {
        // The non-const getter only looks the record up and changes no member, so both versions
        // can share its range checks.
        return const_cast<IOrbitBody*>(this)->GetPlayerOrbitBodyInfo(playerIndex);
    }

    PlayerOrbitBodyInfo* IOrbitBody::GetPlayerOrbitBodyInfoForEntity(const Entity& playerEntity)
    {
        const IPlayer* player = playerEntity.GetIPlayerPtr();
        // An entity that is no player becomes index -1, which the getter reports before it answers
        // null.
        return GetPlayerOrbitBodyInfo(player != nullptr ? player->GetPlayerIndex() : -1);
    }

    PlayerOrbitBodyInfo* IOrbitBody::GetLocalPlayerOrbitBodyInfo()
    {
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        const int localPlayerIndex = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        return localPlayerIndex == -1 ? nullptr : GetPlayerOrbitBodyInfo(localPlayerIndex);
    }

    bool IOrbitBody::IsExploredByLocalPlayer() const
    {
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        // With no galaxy, with full visibility or with no local player, there is nobody to hide
        // the body from and it counts as explored. IsExploredBy takes the opposite view and
        // answers false for player -1.
        if (galaxy == nullptr || galaxy->IsFullVisibilityEnabled() ||
            galaxy->GetGame().GetLocalPlayerIndex() == -1)
        {
            return true;
        }
        const PlayerOrbitBodyInfo* info = GetConstPlayerOrbitBodyInfo(galaxy->GetGame().GetLocalPlayerIndex());
        return info != nullptr && info->IsExplored();
    }

    // Null when the entity is no planet connection or when this body is at neither of its ends.
    Entity* IOrbitBody::GetOtherEnd(const Entity& connection) const
    {
        const IPlanetConnection* link = connection.GetIPlanetConnectionPtr();
        if (link == nullptr)
        {
            return nullptr;
        }
        if (link->GetEndPointA() == m_pOwnerEntity)
        {
            return link->GetEndPointB();
        }
        if (link->GetEndPointB() == m_pOwnerEntity)
        {
            return link->GetEndPointA();
        }
        return nullptr;
    }

    void IOrbitBody::AddConnection(Entity* connection)
    {
        m_AllConnections.PushBack(connection);
        // The places here that change m_AllConnections tell the index straight after: this one,
        // RemoveConnection and Load.
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
    }

    void IOrbitBody::RemoveConnection(Entity* connection)
    {
        m_AllConnections.Remove(connection);
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
    }

    // With several wormhole connections the first in the list is taken. Null entries and entities
    // that are no connection are passed over.
    Entity* IOrbitBody::GetWormholeConnection() const
    {
        for (Entity* connection : m_AllConnections)
        {
            const IPlanetConnection* link = connection != nullptr ? connection->GetIPlanetConnectionPtr() : nullptr;
            if (link != nullptr && link->GetConnectionType() == PlanetConnectionType::Wormhole)
            {
                return connection;
            }
        }
        return nullptr;
    }

    Entity* IOrbitBody::GetWormholeDestination() const
    {
        // The definition decides first: a body not defined as a wormhole has no destination, even
        // if a connection of the wormhole type is in its list.
        if (m_pDefinition == nullptr || !m_pDefinition->isWormhole)
        {
            return nullptr;
        }
        const Entity* connection = GetWormholeConnection();
        return connection != nullptr ? GetOtherEnd(*connection) : nullptr;
    }

    void IOrbitBody::OnConnectionsChanged()
    {
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
        // Clears the records of at most ten players, indices 0 to 9: four records give min(4, 10)
        // = 4 rounds, and a body without records gives none.
        const int count = m_pPlayerInfo != nullptr ? std::min(m_pPlayerInfo->Size(), NORMAL_PLAYER_COUNT) : 0;
        for (int i = 0; i < count; ++i)
        {
            m_pPlayerInfo->Get(i).ClearRouteCaches();
        }
        // Planned routes are made again: each ship keeps only its final goal.
        if (const IParent* parent = m_pOwnerEntity->GetIParentPtr())
        {
            for (Entity* ship : parent->GetShips())
            {
                if (IMove* move = ship != nullptr ? ship->GetIMovePtr() : nullptr)
                {
                    move->KeepFinalMoveSegment();
                }
            }
        }
    }

    bool IOrbitBody::IsExploredBy(int playerIndex) const
    {
        // Answered before the getter is asked, as -1 would be reported there as a bad index.
        if (playerIndex == -1)
        {
            return false;
        }
        const PlayerOrbitBodyInfo* info = GetConstPlayerOrbitBodyInfo(playerIndex);
        return info != nullptr && info->IsExplored();
    }

    // Neither list is emptied first, so a caller can gather over several bodies. The neighbours
    // list takes each connected body visited, whether or not it passes the predicate; the result
    // takes only those that pass.
    void IOrbitBody::CollectConnectedOrbitBodies(EntityList& result, EntityList* neighbours,
                                                 const IsPlanetValid& predicate) const
    {
        ForEachConnectedOrbitBody(predicate.playerIndex, [&](Entity& other) {
            if (neighbours != nullptr)
            {
                neighbours->PushBackUnique(&other);
            }
            // The membership test comes first, so a body already in the result is not put to the
            // predicate again and cannot be added twice.
            if (!result.Contains(&other) && predicate(other))
            {
                result.PushBack(&other);
            }
        });
    }

    bool IOrbitBody::FindThreats(const Entity* playerEntity, EntityList& threats, Entity& start)
    {
        // The caller hands in an empty list; a filled one is reported, but the search goes on all
        // the same.
        Verify(threats.Size() == 0);
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (player == nullptr || start.GetIOrbitBodyPtr() == nullptr)
        {
            return false;
        }
        Galaxy* galaxy = GalaxyOf(&start);
        // The galaxy's own search object does the work when there is a galaxy. A start outside one
        // gets a temporary object that lives for this call.
        if (galaxy == nullptr)
        {
            OrbitBodyRingSearch search;
            return search.FindThreats(player->GetPlayerIndex(), threats, start);
        }
        return galaxy->GetRingSearch().FindThreats(player->GetPlayerIndex(), threats, start);
    }

    bool IOrbitBody::HasMesh() const
    {
        const IMesh* mesh = m_pOwnerEntity->GetIMeshPtr();
        return mesh != nullptr && mesh->HasMesh();
    }

    bool IOrbitBody::IsBeyondChildIconDistance(CameraID::Enum cameraID)
    {
        const IRender* render = m_pOwnerEntity->GetIRenderPtr();
        // The camera's ID indexes the visibility records, so it has to lie between 0 and Count -
        // 1. Without a render part, a known camera or a valid distance, the body does not count as
        // beyond the icon distance.
        if (render == nullptr || cameraID < 0 || cameraID >= CameraID::Count)
        {
            return false;
        }
        const RenderVisibility& visibility = render->GetVisibility(cameraID);
        if (!visibility.IsDistanceToCameraValid())
        {
            return false;
        }
        // The helper is handed m_childIconVisibility to update, which is why this query is not
        // const. Its answer means within the distance, hence the negation.
        return !MeshVisibilityHelper::UpdateCachedInfo(m_childIconVisibility, cameraID, visibility.m_DistanceToCamera,
                                                       GetChildIconDistance());
    }

    float IOrbitBody::GetViewOffset() const
    {
        // The offset applies only if the body is in a galaxy, the view has offsets enabled and one
        // was set. Turning the view option off leaves m_ViewOffset stored, so it applies again
        // when the option returns.
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        return galaxy != nullptr && galaxy->GetViewData().IsOrbitBodyViewOffsetEnabled() && m_IsViewOffsetSet
            ? m_ViewOffset
            : 0.0f;
    }

    void IOrbitBody::SetViewOffset(float offset, bool isSet)
    {
        // std::clamp needs its lower bound not to exceed its upper one, and the absolute value
        // ensures that even for a negative radius. With a radius of 500 an offset of 800 becomes
        // 500 and -800 becomes -500; without a definition the offset is 0.
        const float limit = m_pDefinition != nullptr ? std::fabs(m_pDefinition->moveAreaRadius) : 0.0f;
        m_ViewOffset = std::clamp(offset, -limit, limit);
        m_IsViewOffsetSet = isSet;
    }

    GalaxyPosition IOrbitBody::GetOwnPosition() const
    {
        const ISpatial* spatial = m_pOwnerEntity->GetISpatialPtr();
        return spatial != nullptr ? spatial->GetPosition() : GalaxyPosition();
    }

    // The fallback has length 1 as well, since GetRandomPositionAround uses the result as the axis
    // for RotateAbout.
    Vector3 IOrbitBody::GetOwnUp() const
    {
        const ISpatial* spatial = m_pOwnerEntity->GetISpatialPtr();
        return spatial != nullptr ? spatial->GetOrientation().GetUp() : Vector3(0.0f, 1.0f, 0.0f);
    }

    float IOrbitBody::GetOwnRadius() const
    {
        const ISpatial* spatial = m_pOwnerEntity->GetISpatialPtr();
        return spatial != nullptr ? spatial->GetRadius() : 0.0f;
    }

    // Stops at the first obstacle that is too near. Null entries, the excluded entity and entities
    // without a spatial part never block a position.
    bool IOrbitBody::IsPositionClearOfChildren(const GalaxyPosition& position, float clearance, const Entity* excluded,
                                               bool skipShips) const
    {
        const auto isClear = [&](const Entity* obstacle, bool isShipList)
        {
            if (obstacle == nullptr || obstacle == excluded)
            {
                return true;
            }
            // Star bases sit in the ship list but remain obstacles when ships are skipped.
            if (isShipList && skipShips && obstacle->GetIStarBasePtr() == nullptr)
            {
                return true;
            }
            const ISpatial* spatial = obstacle->GetISpatialPtr();
            if (spatial == nullptr)
            {
                return true;
            }
            // Measured to the obstacle's edge, not its centre: with centres 500 apart and an
            // extent of 120 the gap is 380, which passes a clearance of 380 but not one of 381.
            // Inside an obstacle the gap is negative.
            const float surface =
                position.GetVectorTo(spatial->GetPosition()).GetLength() - ObstacleExtent(*obstacle, *spatial);
            return surface >= clearance;
        };
        if (const IParent* parent = m_pOwnerEntity->GetIParentPtr())
        {
            for (const Entity* ship : parent->GetShips())
            {
                if (!isClear(ship, true))
                {
                    return false;
                }
            }
            for (const Entity* module : parent->GetPlanetModules())
            {
                if (!isClear(module, false))
                {
                    return false;
                }
            }
        }
        // Resource asteroids come from the planet part, not from the parent's lists, so a body
        // that is no planet has none to test.
        if (const IPlanet* planet = m_pOwnerEntity->GetIPlanetPtr())
        {
            for (const Entity* asteroid : planet->GetResourceAsteroids())
            {
                if (!isClear(asteroid, false))
                {
                    return false;
                }
            }
        }
        return true;
    }

    // The inner bound wins when the two cross, so the limit does not fall inside the body's own
    // margin. With own radius 2000, inner margin 500 and outer margin 1000, an exit radius of
    // 10000 gives 9000, while one of 3000 gives max(2000, 2500) = 2500.
    float IOrbitBody::GetOrbitRadiusLimit(float innerMargin, float outerMargin) const
    {
        const float exitRadius = m_pDefinition != nullptr ? m_pDefinition->hyperspaceExitRadius : 0.0f;
        return std::max(exitRadius - outerMargin, GetOwnRadius() + innerMargin);
    }

    bool IOrbitBody::IsValidPlacement(const GalaxyPosition& position, float clearance, float minDistance,
                                      float maxDistance) const
    {
        // The cheap test of the distance comes before the walk over the children. Both ends of the
        // range are allowed, and ships count as obstacles here.
        const float distance = GetOwnPosition().GetVectorTo(position).GetLength();
        if (distance < minDistance || distance > maxDistance)
        {
            return false;
        }
        return IsPositionClearOfChildren(position, clearance, nullptr, false);
    }

    // The distance is counted from minDistance, not from the body's centre: 500 with a minimum of
    // 1000 puts the point 1500 out. The angle costs one draw from the stream.
    GalaxyPosition IOrbitBody::GetRandomPositionAround(RandomStream& stream, float distance, float minDistance,
                                                       float maxDistance) const
    {
        const float angle = stream.RandomFloat(0.0f, 360.0f) * ORBIT_DEGREES_TO_RADIANS;
        const Vector3 direction = RotateAbout(m_InitialRot.GetRow(2), GetOwnUp(), angle);
        return GetOwnPosition() + direction * (minDistance + std::min(distance, maxDistance));
    }

    GalaxyPosition IOrbitBody::GetRandomPlacementPosition(RandomStream& stream, float lowFraction, float highFraction,
                                                          float minDistance, float maxDistance) const
    {
        // The fraction is drawn before the angle; swapping the two draws would give other
        // positions for the same stream. With a range of 1000 to 3000 a fraction of 0.5 becomes a
        // distance of 1000, so the point lies 2000 from the centre.
        const float fraction = stream.RandomFloat(lowFraction, highFraction);
        return GetRandomPositionAround(stream, fraction * (maxDistance - minDistance), minDistance, maxDistance);
    }

    // Searches in two stages: first a walk from the start, which tends to stay near it, then
    // points anywhere round the body. Only success writes out, so a caller has to check the result
    // before using it.
    bool IOrbitBody::FindPlacementPosition(const GalaxyPosition& start, RandomStream& stream, float clearance,
                                           float minDistance, float maxDistance, float minStep, float maxStep,
                                           GalaxyPosition& out) const
    {
        const GalaxyPosition centre = GetOwnPosition();
        GalaxyPosition candidate = start;
        for (int i = 0; i < PLACEMENT_TRIES; ++i)
        {
            // The start is tested before anything is drawn, so a valid one comes back unchanged
            // and the stream is left untouched.
            if (IsValidPlacement(candidate, clearance, minDistance, maxDistance))
            {
                out = candidate;
                return true;
            }
            const Vector3 towardsBody = candidate.GetVectorTo(centre);
            const float length = towardsBody.GetLength();
            Vector3 direction;
            // Outside the ring the step leads straight towards the body. With a range of 1000 to
            // 3000, a candidate 3600 out that steps 800 lands at 2800, back within range.
            if (length > maxDistance)
            {
                direction = towardsBody.GetNormalized();
            }
            else if (length < minDistance)
            {
                // At the centre itself there is no way out: the try leaves the candidate where it is.
                direction = -towardsBody.GetNormalized();
            }
            else
            {
                // The distance is right but something is in the way, so the step goes sideways in
                // the plane of the first and third rows. The draws stand in statements of their
                // own because C++ does not fix the order of evaluation within one sum. The
                // direction is not normalised, so the length of the move varies too.
                const float u0 = stream.RandomFloat(-1.0f, 1.0f);
                const float u2 = stream.RandomFloat(-1.0f, 1.0f);
                direction = m_InitialRot.GetRow(0) * u0 + m_InitialRot.GetRow(2) * u2;
            }
            const float step = stream.RandomFloat(minStep, maxStep);
            candidate = candidate + direction * step;
        }
        for (int i = 0; i < PLACEMENT_TRIES; ++i)
        {
            // The start no longer matters here. The draw spreads evenly over the distance, not
            // over the area, so the points lie closer together near the inner edge: 0 gives
            // minDistance, 0.5 the middle of the range.
            const float u = stream.RandomFloat(0.0f, 1.0f);
            candidate = GetRandomPositionAround(stream, (maxDistance - minDistance) * u, minDistance, maxDistance);
            if (IsValidPlacement(candidate, clearance, minDistance, maxDistance))
            {
                out = candidate;
                return true;
            }
        }
        KVAR_DEBUG_PRINT(u"AI player couldn't find place for object!!!\n");
        return false;
    }

    // Appends to out in list order without emptying it, and an entity listed twice is added twice.
    // Entities without a child part are left out.
    void EntitiesInGravityWell(const EntityList& list, EntityList& out, const Entity* orbitBody)
    {
        for (Entity* entity : list)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            if (child != nullptr && child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) == orbitBody)
            {
                out.PushBack(entity);
            }
        }
    }

    void DistinctGravityWells(const EntityList& list, EntityList& out)
    {
        for (const Entity* entity : list)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
            if (well != nullptr)
            {
                // Keeps the order of first appearance: ships in wells A, B and A give A, B. Wells
                // already in out are not added again.
                out.PushBackUnique(well);
            }
        }
    }

    void IOrbitBody::RenderDebugText(DebugTextRender::StringList& lines) const
    {
        if (m_pOwnerEntity == nullptr || !GalaxyDebugDraw::IsOnScreen(*m_pOwnerEntity))
        {
            return;
        }
        if (m_pOwnerEntity->GetIPlanetPtr() != nullptr)
        {
            int playerIndex = -1;
            float rate = 0.0f;
            m_CultureInfo.GetHighestCultureRate(playerIndex, rate);
            DebugTextRender::PrintWithColors(lines, u"ID: %d OutputPerConnection: %.2f, %d",
                                             m_pOwnerEntity->GetEntityID(), double(rate), playerIndex);
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwnerEntity);
        // A body without an owner prints -1.00, which sets it apart from an owner whose culture is
        // 0.
        DebugTextRender::PrintWithColors(lines, u"AvgCulturePerc: %.2f",
                                         owner != -1 ? double(m_CultureInfo.GetPlayerCulture(owner)) : -1.0);
    }

    void IOrbitBody::RenderDebugCollisionBubbles() const
    {
        if (m_pOwnerEntity == nullptr || !GalaxyDebugDraw::IsExaminedThisFrame(*m_pOwnerEntity))
        {
            return;
        }
        // The bubbles are built afresh into a local list for this drawing.
        CollisionBubbleListType bubbles;
        BuildCollisionBubbles(bubbles);
        Color color = Color::GetNamedColor(135);
        color.a = 0.5f;
        for (const CollisionBubble& bubble : bubbles)
        {
            // The size test has to come first, as an empty bubble has no first member to
            // dereference. That first member speaks for the whole bubble: with it off screen
            // neither the sphere nor the lines are drawn.
            if (bubble.m_entities.Size() == 0 || !GalaxyDebugDraw::IsOnScreen(**bubble.m_entities.begin()))
            {
                continue;
            }
            for (const Entity* member : bubble.m_entities)
            {
                const ISpatial* spatial = member != nullptr ? member->GetISpatialPtr() : nullptr;
                if (spatial != nullptr && GalaxyDebugDraw::IsOnScreen(*member))
                {
                    GalaxyDebugDraw::Line(bubble.m_centre, spatial->GetPosition(), color);
                }
            }
            GalaxyDebugDraw::Sphere(bubble.m_centre, bubble.m_radius, color);
        }
    }
}
