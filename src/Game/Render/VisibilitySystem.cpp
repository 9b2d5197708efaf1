#include "Game/Render/VisibilitySystem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/SimulationTickTime.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewDebugOptions.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        using Drawable = VisibilityDrawables::Drawable;
        using ForcedMesh = GalaxyViewDebugOptions::ForcedMesh;

        // The debug menu's mesh switches, read once a pass: nothing in the
        // pass changes them.
        struct ForcedMeshes
        {
            bool star = false;
            bool planet = false;
            bool other = false;

            static ForcedMeshes Read()
            {
                const GalaxyViewDebugOptions& options = GalaxyViewDebugOptions::Get();
                return ForcedMeshes{options.IsMeshForcedVisible(ForcedMesh::Star),
                                    options.IsMeshForcedVisible(ForcedMesh::Planet),
                                    options.IsMeshForcedVisible(ForcedMesh::Other)};
            }
        };

        // The walk hands each entity's render and mesh parts in, so no
        // accessor is asked twice for one entity.
        bool IsMeshVisibleWith(const IRender* render, const IMesh* mesh, CameraID::Enum cameraID)
        {
            return render != nullptr && !render->IsHidden() && mesh != nullptr && mesh->IsMeshVisible(cameraID);
        }

        bool IsMeshCandidateWith(const Drawable& drawable, CameraID::Enum cameraID, bool isFrontEndOpen,
                                 const ForcedMeshes& forced)
        {
            Entity& entity = *drawable.entity;
            const IMesh* mesh = drawable.mesh;
            const bool isMeshVisible = IsMeshVisibleWith(drawable.render, mesh, cameraID);
            if (drawable.Is(VisibilityDrawables::Star))
            {
                return isMeshVisible || forced.star;
            }
            if (drawable.Is(VisibilityDrawables::Planet))
            {
                return isMeshVisible || forced.planet || isFrontEndOpen;
            }
            if (mesh == nullptr)
            {
                return false;
            }
            bool isCandidate = isMeshVisible || forced.other;
            if (!isCandidate && !g_Settings.GetBool(Settings::Index::ShowMainViewIcons) &&
                !MainViewInterface::Get().IsModifierKeyHeld())
            {
                // Icons are off: a child shows as a mesh with its visible body.
                Entity* body =
                    drawable.Is(VisibilityDrawables::Child) ? IMainViewIcon::FindOrbitBodyAncestor(entity) : nullptr;
                isCandidate = body != nullptr && body != &entity && VisibilitySystem::IsMeshVisible(*body, cameraID);
            }
            if (isCandidate)
            {
                const IBuildOverTime* build = drawable.build;
                if (build != nullptr && build->IsPlaceHolderHiddenFromLocalPlayer())
                {
                    return false;
                }
            }
            return isCandidate;
        }

        // Far enough ahead that an entity's lines arrive while the ones
        // before it are worked on. Prefetching is a hint: it changes no result.
        constexpr size_t PREFETCH_AHEAD = 12;

        const RenderVisibility* RecordOf(const Drawable& drawable, CameraID::Enum cameraID)
        {
            return drawable.render->GetVisibilities().GetData() + cameraID;
        }

        // The walk for distances: the entity's position and the record's
        // distance.
        void PrefetchForDistance(const std::vector<Drawable>& drawables, size_t i, CameraID::Enum cameraID)
        {
            if (i + PREFETCH_AHEAD < drawables.size())
            {
                const Drawable& ahead = drawables[i + PREFETCH_AHEAD];
                __builtin_prefetch(ahead.spatial);
                __builtin_prefetch(ahead.positionHint);
                __builtin_prefetch(RecordOf(ahead, cameraID));
            }
        }

        // The walk for the tests: the entity, its render, mesh, child and
        // icon parts (the mesh rule starts at the mesh part, the icon rule's
        // ancestor walks at the child part) and both records.
        void PrefetchForTests(const std::vector<Drawable>& drawables, size_t i, CameraID::Enum cameraID)
        {
            if (i + PREFETCH_AHEAD < drawables.size())
            {
                const Drawable& ahead = drawables[i + PREFETCH_AHEAD];
                const RenderVisibility* record = RecordOf(ahead, cameraID);
                __builtin_prefetch(ahead.entity);
                __builtin_prefetch(ahead.render);
                __builtin_prefetch(ahead.mesh);
                __builtin_prefetch(ahead.child);
                __builtin_prefetch(record);
                __builtin_prefetch(&record->m_RenderBasis);
                if (ahead.icon != nullptr)
                {
                    __builtin_prefetch(ahead.icon);
                    __builtin_prefetch(&ahead.icon->GetVisibility(cameraID));
                }
            }
        }

        // The frustum and screen-space walks: the render part and the whole record.
        void PrefetchForProjection(const std::vector<Drawable>& drawables, const std::vector<uint32_t>& candidates,
                                   size_t i, CameraID::Enum cameraID)
        {
            if (i + PREFETCH_AHEAD < candidates.size())
            {
                const Drawable& ahead = drawables[candidates[i + PREFETCH_AHEAD]];
                const char* record = reinterpret_cast<const char*>(RecordOf(ahead, cameraID));
                __builtin_prefetch(ahead.render);
                for (size_t offset = 0; offset < sizeof(RenderVisibility); offset += 64)
                {
                    __builtin_prefetch(record + offset);
                }
            }
        }

        int OwnerIndex(const Entity& entity)
        {
            const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
            return owned != nullptr ? owned->GetPlayerIndex() : -1;
        }

        bool PassesIconTestWith(Entity& entity, const IRender* render, IMainViewIcon* icon,
                                const IBuildOverTime* build, CameraID::Enum cameraID, int localPlayerIndex)
        {
            const bool isIconVisible = render != nullptr && !render->IsHidden() && icon != nullptr &&
                                       icon->IsIconVisible(cameraID);
            if (build != nullptr && OwnerIndex(entity) != localPlayerIndex && build->GetConstructionPerc() <= 0.0f)
            {
                return false;
            }
            return isIconVisible;
        }

        float DistanceOf(const Entity& entity, CameraID::Enum cameraID)
        {
            return entity.GetIRenderPtr()->GetVisibility(cameraID).m_DistanceToCamera;
        }
    }

    VisibilitySystem::VisibilitySystem(int cameraID) : m_CameraID(CameraID::Enum(cameraID)) {}

    VisibilitySystem::~VisibilitySystem()
    {
        VerifyText(m_MeshList.empty(), u"m_MeshList.Size() == 0");
        VerifyText(m_NearPlanets.empty(), u"m_NearPlanets.Size() == 0");
        VerifyText(m_IconList.empty(), u"m_IconList.Size() == 0");
        VerifyText(m_FleetList.empty(), u"fleetList.Size() == 0");
    }

    bool VisibilitySystem::IsMeshVisible(Entity& entity, CameraID::Enum cameraID)
    {
        return IsMeshVisibleWith(entity.GetIRenderPtr(), entity.GetIMeshPtr(), cameraID);
    }

    bool VisibilitySystem::IsMeshCandidate(Entity& entity, CameraID::Enum cameraID, bool isFrontEndOpen)
    {
        return IsMeshCandidateWith(VisibilityDrawables::Of(entity, entity.GetIRenderPtr()), cameraID, isFrontEndOpen,
                                   ForcedMeshes::Read());
    }

    bool VisibilitySystem::PassesIconTest(Entity& entity, CameraID::Enum cameraID, int localPlayerIndex)
    {
        return PassesIconTestWith(entity, entity.GetIRenderPtr(), entity.GetIMainViewIconPtr(),
                                  entity.GetIBuildOverTimePtr(), cameraID, localPlayerIndex);
    }

    void VisibilitySystem::InterpolateRenderBasis(Entity& entity)
    {
        if (IRender* render = entity.GetIRenderPtr())
        {
            render->InterpolateRenderBasis(render->GetVisibility(m_CameraID), m_Frame, m_RealTimeSinceTick);
        }
    }

    void VisibilitySystem::AddFleetOf(Entity& entity, const IFleetMember* member)
    {
        Entity* fleet = member != nullptr ? member->GetFleet() : nullptr;
        const IFleet* fleetInterface = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr;
        if (fleetInterface == nullptr || fleetInterface->GetLeader() != &entity)
        {
            return;
        }
        // Only fleets whose leader is listed: a short list.
        if (std::find(m_FleetList.begin(), m_FleetList.end(), fleet) == m_FleetList.end())
        {
            m_FleetList.push_back(fleet);
        }
    }

    void VisibilitySystem::SortFarthestFirst(std::vector<Entity*>& list, std::vector<Entity*>& scratch,
                                             CameraID::Enum cameraID)
    {
        // A bottom-up merge sort: stable, n log n.
        const size_t count = list.size();
        scratch.resize(count);
        std::vector<Entity*>* from = &list;
        std::vector<Entity*>* to = &scratch;
        for (size_t width = 1; width < count; width *= 2)
        {
            for (size_t left = 0; left < count; left += 2 * width)
            {
                const size_t middle = std::min(left + width, count);
                const size_t right = std::min(left + 2 * width, count);
                size_t a = left;
                size_t b = middle;
                size_t out = left;
                while (a < middle && b < right)
                {
                    // Farther first; on a tie the earlier one stays first.
                    if (DistanceOf(*(*from)[b], cameraID) > DistanceOf(*(*from)[a], cameraID))
                    {
                        (*to)[out++] = (*from)[b++];
                    }
                    else
                    {
                        (*to)[out++] = (*from)[a++];
                    }
                }
                while (a < middle)
                {
                    (*to)[out++] = (*from)[a++];
                }
                while (b < right)
                {
                    (*to)[out++] = (*from)[b++];
                }
            }
            std::swap(from, to);
        }
        if (from != &list)
        {
            list.swap(scratch);
        }
        scratch.clear();
    }

    void VisibilitySystem::Update(CameraController& controller, Galaxy& galaxy, const GalaxyViewCamera& view)
    {
        // 1. The lists are the previous frame's until EndFrame.
        VerifyText(m_MeshList.empty(), u"m_MeshList.Size() == 0");
        VerifyText(m_NearPlanets.empty(), u"m_NearPlanets.Size() == 0");
        VerifyText(m_IconList.empty(), u"m_IconList.Size() == 0");
        VerifyText(m_FleetList.empty(), u"fleetList.Size() == 0");
        const GalaxyCamera& camera = controller.GetCamera();
        // One instant for the whole pass: every entity is drawn where it is
        // at the same time, and the clock is read once.
        m_RealTimeSinceTick = SimulationTickTime::GetRealTimeSinceLastTick();

        // 2.
        controller.Update();

        // 3. Distances, and the squads' bases (their fighters draw from them).
        GalaxySystems* systems = galaxy.GetSystems();
        if (systems == nullptr)
        {
            controller.Update();
            controller.Update();
            return;
        }
        // The potentials with a render part, with their parts, in a flat
        // list for the walks; each walk loads the records a few entities
        // ahead while it works on one (the parts lie scattered over the heap).
        m_Drawables.Refresh(systems->sensors);
        const std::vector<Drawable>& drawables = m_Drawables.Get();
        const GalaxyPosition& cameraAt = camera.GetPosition();
        for (size_t i = 0; i < drawables.size(); ++i)
        {
            PrefetchForDistance(drawables, i, m_CameraID);
            const Drawable& drawable = drawables[i];
            const ISpatial* spatial = drawable.spatial;
            if (spatial == nullptr)
            {
                continue;
            }
            RenderVisibility& visibility = drawable.render->GetVisibility(m_CameraID);
            visibility.m_DistanceFrame = m_Frame;
            visibility.m_DistanceToCamera = cameraAt.GetVectorTo(spatial->GetPosition()).GetLength();
            if (drawable.Is(VisibilityDrawables::Squad))
            {
                drawable.render->InterpolateRenderBasis(visibility, m_Frame, m_RealTimeSinceTick);
            }
        }

        // 4. to 6., and 9. to 11.: one walk decides each entity's mesh and
        // icon tests while its records are at hand. The two tests read only
        // the distances of step 3 and distance caches that give the same
        // answer however often they are asked in a frame (MeshVisibilityHelper),
        // never a render basis or the camera: walking them together decides
        // what walking them one after the other would. A mesh candidate's
        // render basis is interpolated at once (the result depends only on
        // the entity and the pass's instant), still before the focus entity
        // moves the camera.
        const bool isFrontEndOpen = MainViewInterface::Get().IsFrontEndScreenActive();
        const ForcedMeshes forced = ForcedMeshes::Read();
        const int localPlayerIndex = galaxy.GetGame().GetLocalPlayerIndex();
        m_MeshCandidates.clear();
        const size_t firstIcon = m_IconList.size();
        for (size_t i = 0; i < drawables.size(); ++i)
        {
            PrefetchForTests(drawables, i, m_CameraID);
            const Drawable& drawable = drawables[i];
            Entity* entity = drawable.entity;
            IRender* render = drawable.render;
            if (IsMeshCandidateWith(drawable, m_CameraID, isFrontEndOpen, forced))
            {
                m_MeshCandidates.push_back(uint32_t(i));
                render->InterpolateRenderBasis(render->GetVisibility(m_CameraID), m_Frame, m_RealTimeSinceTick);
            }
            IMainViewIcon* icon = drawable.icon;
            if (icon == nullptr)
            {
                continue;
            }
            IMainViewIcon::Visibility& record = icon->GetVisibility(m_CameraID);
            const bool isVisible =
                PassesIconTestWith(*entity, render, icon, drawable.build, m_CameraID, localPlayerIndex);
            if (isVisible != record.isVisible)
            {
                record.isVisible = isVisible;
                if (record.fadeTimer.IsValid())
                {
                    record.fadeTimer.Start();
                }
            }
            if (record.isVisible || record.fadeAlpha > 0.0f)
            {
                m_IconList.push_back(entity);
            }
        }
        if (Entity* target = controller.GetZoomFocus().zoomTarget)
        {
            InterpolateRenderBasis(*target);
        }

        // 7. The focus entity's render position is known now.
        controller.Update();

        // 8. The frustum.
        const GalaxyFrustrum& frustum = controller.GetCamera().GetFrustum();
        const uint64_t stamp = controller.GetCamera().GetProjectionStamp();
        for (size_t i = 0; i < m_MeshCandidates.size(); ++i)
        {
            PrefetchForProjection(drawables, m_MeshCandidates, i, m_CameraID);
            const Drawable& drawable = drawables[m_MeshCandidates[i]];
            Entity* entity = drawable.entity;
            IRender* render = drawable.render;
            RenderVisibility& visibility = render->GetVisibility(m_CameraID);
            visibility.m_FrustumTestFrame = m_Frame;
            // A still camera and a still entity: last frame's answer (KeptProjection).
            const GalaxyPosition& at = visibility.m_RenderBasis.m_Position;
            const float radius = render->GetRenderRadius();
            KeptProjection& kept = visibility.m_KeptProjection;
            if (!kept.IsFrustumTestOf(stamp, at, radius))
            {
                kept.KeepFrustumTest(stamp, at, radius, frustum.TestSphere(at, radius) == GalaxyFrustrum::Outside);
            }
            if (!kept.IsOutsideFrustum())
            {
                m_MeshList.push_back(entity);
                visibility.m_FrustumHitFrame = m_Frame;
                AddFleetOf(*entity, drawable.fleetMember);
            }
            if (drawable.Is(VisibilityDrawables::OrbitBody))
            {
                m_NearPlanets.push_back(entity);
            }
        }

        // The fleets led from the icon list come after those led from the
        // mesh list.
        for (size_t i = firstIcon; i < m_IconList.size(); ++i)
        {
            AddFleetOf(*m_IconList[i], m_IconList[i]->GetIFleetMemberPtr());
        }

        // 12. and 13.
        for (Entity* entity : m_IconList)
        {
            InterpolateRenderBasis(*entity);
        }
        SortFarthestFirst(m_IconList, m_SortScratch, m_CameraID);

        // 14.
        controller.Update();

        // 15. Screen space, once the camera has its place for the frame.
        const auto updateScreenSpace = [this, &view](IRender* render) {
            RenderVisibility& visibility = render->GetVisibility(m_CameraID);
            if (visibility.m_ScreenSpaceFrame != m_Frame)
            {
                render->UpdateScreenSpaceInfo(view, visibility);
            }
        };
        for (size_t i = 0; i < m_MeshCandidates.size(); ++i)
        {
            PrefetchForProjection(drawables, m_MeshCandidates, i, m_CameraID);
            updateScreenSpace(drawables[m_MeshCandidates[i]].render);
        }
        for (Entity* entity : m_IconList)
        {
            updateScreenSpace(entity->GetIRenderPtr());
        }
        m_MeshCandidates.clear();
    }

    void VisibilitySystem::EndFrame()
    {
        m_MeshList.clear();
        m_NearPlanets.clear();
        m_IconList.clear();
        m_FleetList.clear();
    }

    void VisibilitySystem::PrintDebugText(DebugTextRender::StringList& lines, const Galaxy* galaxy) const
    {
        const GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr;
        DebugTextRender::PrintWithColors(lines, u"# Potentials: %d",
                                         systems != nullptr ? systems->sensors.GetPotentiallyVisibleEntities().Size()
                                                            : 0);
        DebugTextRender::PrintWithColors(lines, u"# Meshs: %d", int(m_MeshList.size()));
        DebugTextRender::PrintWithColors(lines, u"# NearPlanets: %d", int(m_NearPlanets.size()));
        DebugTextRender::PrintWithColors(lines, u"# Icons: %d", int(m_IconList.size()));
        DebugTextRender::PrintWithColors(lines, u"# Fleets: %d", int(m_FleetList.size()));
    }
}
