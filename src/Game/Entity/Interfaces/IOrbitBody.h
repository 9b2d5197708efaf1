#pragma once
// A gravity well (a planet or a star): its connections to other wells, the
// ships on their way to it, what each player knows of it, its starting
// orientation, the neighbourhood searches of the computer players and the
// placement tests and search for new objects in the well.
//
// The per-player knowledge is made by the galaxy when the body enters it
// (OnAddedToGalaxy); a body in no galaxy has none, and saves an empty record
// in its place. Entering a galaxy also makes the pip clouds of the owner's
// container (unless a saved game is being loaded, which reads them back);
// the body saves that container as "pipCloudContainer". Placement draws only from the stream it is given.

#include "Engine/Math/Matrix33.h"
#include "Game/Entity/EntityList.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/Interfaces/CollisionBubble.h"
#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"
#include "Game/Galaxy/PathNode.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyPosition.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class AllPlayerOrbitBodyInfo;
    class Archive;
    class Entity;
    class IOrbitBodyDefinition;
    class IsPlanetValid;
    class PipCloudContainer;
    class PlayerOrbitBodyInfo;
    class RandomStream;

    class IOrbitBody
    {
    public:
        IOrbitBody(Entity* owner, const IOrbitBodyDefinition* definition);
        // Ships must no longer be on their way here.
        virtual ~IOrbitBody();
        IOrbitBody(const IOrbitBody&) = delete;
        IOrbitBody& operator=(const IOrbitBody&) = delete;

        // Supplied by the entity type from its radius and the visibility constants.
        virtual float GetChildIconDistance() const = 0;
        virtual float GetVisibilityDistance() const = 0;

        void OnAddedToGalaxy();
        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

        const IOrbitBodyDefinition* GetDefinition() const { return m_pDefinition; }
        const Matrix33& GetInitialRot() const { return m_InitialRot; }
        void SetInitialRot(const Matrix33& rotation) { m_InitialRot = rotation; }
        // The list changes only through these, so that the connection index
        // hears of every change.
        const EntityList& GetAllConnections() const { return m_AllConnections; }
        void AddConnection(Entity* connection);
        void RemoveConnection(Entity* connection);
        EntityList& GetPhaseLaneConnections() { return m_PhaseLaneConnections; }
        EntityList& GetIncomingHyperspacers() { return m_IncomingHyperspacers; }
        bool IsAvailableHyperspaceNode() const { return m_IsAvailableHyperspaceNode; }
        void SetAvailableHyperspaceNode(bool available)
        {
            s_HyperspaceNodeChanges += available != m_IsAvailableHyperspaceNode ? 1u : 0u;
            m_IsAvailableHyperspaceNode = available;
        }
        // How many times any body's availability changed in the process (a
        // load aside): the route finder's remembered counts rest on it.
        static uint64_t GetHyperspaceNodeChanges() { return s_HyperspaceNodeChanges; }
        // The galaxy's route finder's working record of this body.
        PathNode& GetPathNode() { return m_PathNode; }
        const PathNode& GetPathNode() const { return m_PathNode; }

        // Per-player knowledge; NULL (after a report) for an index out of range.
        AllPlayerOrbitBodyInfo* GetAllPlayerOrbitBodyInfo() const { return m_pPlayerInfo; }
        PlayerOrbitBodyInfo* GetPlayerOrbitBodyInfo(int playerIndex);
        const PlayerOrbitBodyInfo* GetConstPlayerOrbitBodyInfo(int playerIndex) const;
        PlayerOrbitBodyInfo* GetPlayerOrbitBodyInfoForEntity(const Entity& playerEntity);
        // NULL without a local player.
        PlayerOrbitBodyInfo* GetLocalPlayerOrbitBodyInfo();
        bool IsExploredByLocalPlayer() const;

        // The body's culture: the rates it spreads and what reaches it.
        OrbitBodyCultureInfo& GetCultureInfo() { return m_CultureInfo; }
        const OrbitBodyCultureInfo& GetCultureInfo() const { return m_CultureInfo; }

        // The first connection whose other end is other.
        Entity* GetConnectionTo(const Entity* other) const
        {
            return m_ConnectionIndex.FindConnectionTo(*this, m_pOwnerEntity, other);
        }
        // The other end of each connection that ends here, with the
        // connection and the other end's first connection back, in
        // connection order.
        const std::vector<OrbitBodyConnectionIndex::End>& GetConnectionEnds() const
        {
            return m_ConnectionIndex.GetEnds(*this, m_pOwnerEntity);
        }
        Entity* GetWormholeConnection() const;
        // Only a body whose definition says it is a wormhole has one.
        Entity* GetWormholeDestination() const;
        // The other end of a connection, NULL when it does not end here.
        Entity* GetOtherEnd(const Entity& connection) const;
        void OnConnectionsChanged();

        // The other ends of this body's connections, each once: every one
        // into neighbours (when given), those the predicate accepts into
        // result. Nothing for a body the predicate's player has not explored.
        void CollectConnectedOrbitBodies(EntityList& result, EntityList* neighbours,
                                         const IsPlanetValid& predicate) const;
        // The step of every neighbourhood search: visit(other) for the other
        // end of each connection, in connection order, when the player (not
        // -1) has explored this body; nothing otherwise.
        template <class Visit>
        void ForEachConnectedOrbitBody(int playerIndex, Visit&& visit) const
        {
            if (!IsExploredBy(playerIndex))
            {
                return;
            }
            for (const OrbitBodyConnectionIndex::End& end : GetConnectionEnds())
            {
                visit(*end.other);
            }
        }
        // The nearest ring of wells around start holding planets the player
        // may attack; friendly wells are walls. threats must be empty.
        static bool FindThreats(const Entity* playerEntity, EntityList& threats, Entity& start);

        bool HasMesh() const;

        // The collision bubbles of the well (into an empty list): a bubble
        // for each moving ship outside every bubble so far, then every other
        // ship, module, asteroid and the body itself (with a mesh or as a
        // wormhole) joins each bubble it touches.
        using CollisionBubble = Kvar::CollisionBubble;
        void BuildCollisionBubbles(CollisionBubbleListType& bubbles) const;
        static bool CreateCollisionBubble(CollisionBubbleListType& bubbles, Entity& ship);
        static bool IsOutsideAllBubbles(const CollisionBubbleListType& bubbles, Entity& entity);
        static bool AddToIntersectingBubbles(CollisionBubbleListType& bubbles, Entity& entity);
        static void AddEntitiesToBubbles(CollisionBubbleListType& bubbles, const EntityList& list);
        // The developer's views, while the owner is on camera 0's screen:
        // the culture lines (a planet's dominant culture first), and each
        // bubble of a well whose first entity is drawn this frame, with a
        // line to each member drawn this frame (named colour 135, alpha 0.5).
        void RenderDebugText(DebugTextRender::StringList& lines) const;
        void RenderDebugCollisionBubbles() const;
        // Whether the camera is far enough away for the body's children to
        // show as icons (a hysteresis of 10 units around
        // GetChildIconDistance); false when the owner's distance to that
        // camera was not found this frame.
        bool IsBeyondChildIconDistance(CameraID::Enum cameraID);
        float GetViewOffset() const;
        void SetViewOffset(float offset, bool isSet);

        // Placement: distances between centres; an obstacle's extent is a
        // planet module's "placementRadius", else its radius.
        bool IsPositionClearOfChildren(const GalaxyPosition& position, float clearance, const Entity* excluded,
                                       bool skipShips) const;
        float GetOrbitRadiusLimit(float innerMargin, float outerMargin) const;
        bool IsValidPlacement(const GalaxyPosition& position, float clearance, float minDistance,
                              float maxDistance) const;
        GalaxyPosition GetRandomPositionAround(RandomStream& stream, float distance, float minDistance,
                                               float maxDistance) const;
        GalaxyPosition GetRandomPlacementPosition(RandomStream& stream, float lowFraction, float highFraction,
                                                  float minDistance, float maxDistance) const;
        // 25 steps of a walk from start, then 25 random places in the band;
        // out is left as it was when all fail.
        bool FindPlacementPosition(const GalaxyPosition& start, RandomStream& stream, float clearance,
                                   float minDistance, float maxDistance, float minStep, float maxStep,
                                   GalaxyPosition& out) const;

    private:
        bool IsExploredBy(int playerIndex) const;
        // The owner's container; NULL for an owner without one.
        PipCloudContainer* GetPipCloudContainer() const;
        GalaxyPosition GetOwnPosition() const;
        Vector3 GetOwnUp() const;
        float GetOwnRadius() const;

        Entity* m_pOwnerEntity;
        static inline uint64_t s_HyperspaceNodeChanges = 0;

        const IOrbitBodyDefinition* m_pDefinition;
        Matrix33 m_InitialRot{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        EntityList m_AllConnections;
        // Made again at its first use after any connection changed.
        mutable OrbitBodyConnectionIndex m_ConnectionIndex;
        EntityList m_PhaseLaneConnections;
        EntityList m_IncomingHyperspacers;
        AllPlayerOrbitBodyInfo* m_pPlayerInfo = nullptr;
        OrbitBodyCultureInfo m_CultureInfo;
        bool m_IsAvailableHyperspaceNode = true;
        float m_ViewOffset = 0.0f;
        bool m_IsViewOffsetSet = true;
        MeshVisibilityHelper::Cache m_childIconVisibility;
        PathNode m_PathNode;
    };

    // The entities of list whose gravity well is orbitBody, in list order.
    void EntitiesInGravityWell(const EntityList& list, EntityList& out, const Entity* orbitBody);
    // The gravity wells of the entities of list, each once.
    void DistinctGravityWells(const EntityList& list, EntityList& out);
}
