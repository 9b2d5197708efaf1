#pragma once
// One camera's sorting of what the galaxy shows this frame. For every
// entity the galaxy reports potentially visible it measures the distance to
// the camera, decides whether the entity is a mesh candidate and whether it
// passes the frustum (the mesh list), whether it is an orbit body to draw
// near the camera (the near-planet list, frustum or not), whether its icon
// shows or is still fading out (the icon list, farthest first, equal
// distances in the galaxy's order) and which fleets lead from those lists
// (the fleet list, each once). Every entity it lists has its render basis
// interpolated for this frame and its screen-space information computed;
// the camera controller updates three times in between, so the focus
// entity's render position is known before the camera moves to it.
//
// A pass reads the clock once: every entity is interpolated for the same
// instant. What stands still is not worked out again: a still entity's
// render basis is kept from its first interpolation after a sample
// (StillRenderBasis), and while the camera's projection stamp stays, each
// entity's frustum test and projection are kept with its render position
// (KeptProjection); both give what the full work gives, bit for bit.
//
// The entities lie scattered over the heap, so the pass is mostly waiting
// for memory. It keeps each potential's parts and kinds in a flat list
// (VisibilityDrawables) for as long as the galaxy's list stays the same,
// the walks read the parts from there, and each walk loads the records of
// the entity a few places ahead while it works on one.
// The mesh and icon tests of an entity are decided in one walk: both read
// only this pass's distances and distance caches that answer the same
// however often they are asked in a frame, so the order of the two tests
// over the entities changes no answer.
//
// The lists live for one frame: filled by Update, read by the icon system,
// the mesh renderer and the near-planet pass, emptied by EndFrame. Their
// storage is kept between frames, so after the first frames the pass
// allocates nothing. A second Update without EndFrame reports and appends.

#include "Engine/Debug/DebugTextRender.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/VisibilityDrawables.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class CameraController;
    class Entity;
    class Galaxy;
    class GalaxyViewCamera;
    class IFleetMember;
    class IMainViewIcon;
    class IRender;
    class ISpatial;

    class VisibilitySystem
    {
    public:
        explicit VisibilitySystem(int cameraID);
        ~VisibilitySystem();
        VisibilitySystem(const VisibilitySystem&) = delete;
        VisibilitySystem& operator=(const VisibilitySystem&) = delete;

        int GetFrame() const { return m_Frame; }
        void AdvanceFrame() { ++m_Frame; }

        // The view is the camera as the entities' records see it (its frame
        // is this system's).
        void Update(CameraController& controller, Galaxy& galaxy, const GalaxyViewCamera& view);
        void EndFrame();

        const std::vector<Entity*>& GetMeshList() const { return m_MeshList; }
        const std::vector<Entity*>& GetNearPlanets() const { return m_NearPlanets; }
        const std::vector<Entity*>& GetIconList() const { return m_IconList; }
        const std::vector<Entity*>& GetFleetList() const { return m_FleetList; }
        // The developer's five lines: the galaxy's potentially visible count
        // (0 without a galaxy), then the sizes of the four lists.
        void PrintDebugText(DebugTextRender::StringList& lines, const Galaxy* galaxy) const;

        // The rules of one entity for the camera. The local player index is
        // -1 without one.
        static bool IsMeshVisible(Entity& entity, CameraID::Enum cameraID);
        static bool IsMeshCandidate(Entity& entity, CameraID::Enum cameraID, bool isFrontEndOpen);
        static bool PassesIconTest(Entity& entity, CameraID::Enum cameraID, int localPlayerIndex);
        // By the camera's distance in the entities' records, farthest first;
        // equal distances keep their order. The scratch list lends its
        // storage, so nothing is allocated once it has grown.
        static void SortFarthestFirst(std::vector<Entity*>& list, std::vector<Entity*>& scratch,
                                      CameraID::Enum cameraID);

    private:
        void InterpolateRenderBasis(Entity& entity);
        void AddFleetOf(Entity& entity, const IFleetMember* member);

        CameraID::Enum m_CameraID;
        int m_Frame = 0;
        // The real time since the last simulation tick, read once a pass.
        double m_RealTimeSinceTick = 0.0;
        std::vector<Entity*> m_MeshList;
        std::vector<Entity*> m_NearPlanets;
        std::vector<Entity*> m_IconList;
        std::vector<Entity*> m_FleetList;
        // The potentials with a render part, kept while the galaxy's list
        // stays; the mesh candidates among them (their places in it), kept
        // for its storage.
        VisibilityDrawables m_Drawables;
        std::vector<uint32_t> m_MeshCandidates;
        std::vector<Entity*> m_SortScratch;
    };
}
