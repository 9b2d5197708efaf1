/*
 * Draws lines, rays and wire spheres given in galaxy coordinates, and tells which entities the
 * main camera's frustum has tested or hit in the current frame. Each draw call gets its camera
 * from Camera0, turns its positions into vectors from that camera, and hands them to the sink if
 * one is set or else to g_Prim3D. The sink pointer is the one piece of state kept here, shared by
 * all callers.
 */
#include "Game/Render/GalaxyDebugDraw.h"

#include "Engine/Math/Math.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyPosition.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        GalaxyDebugDraw::Sink* s_pSink = nullptr;

        // A sink alone is enough to draw, even while g_Prim3D is disabled; without either the
        // result is null and the draw calls return at once.
        const GalaxyViewCamera* Camera0()
        {
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
            return camera != nullptr && (s_pSink != nullptr || g_Prim3D.IsEnabled()) ? camera : nullptr;
        }

        void DrawLine(const GalaxyViewCamera& camera, const Vector3& from, const Vector3& to, const Color& color)
        {
            if (s_pSink != nullptr)
            {
                s_pSink->Line(from, to, color);
                return;
            }
            g_Prim3D.SetWorldViewProjection(camera.GetViewProjection());
            g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
            g_Prim3D.AddLine(from, to, color, color);
            g_Prim3D.Stop();
        }

        void StartLines(const GalaxyViewCamera& camera)
        {
            g_Prim3D.SetWorldViewProjection(camera.GetViewProjection());
            g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        }
    }

    GalaxyDebugDraw::Sink* GalaxyDebugDraw::SetSink(Sink* sink)
    {
        // Returning the previous sink lets a caller put it back when done. The pointer is only
        // stored, never deleted, so a sink must be taken out before it is destroyed.
        Sink* previous = s_pSink;
        s_pSink = sink;
        return previous;
    }

    void GalaxyDebugDraw::Line(const GalaxyPosition& from, const GalaxyPosition& to, const Color& color)
    {
        const GalaxyViewCamera* camera = Camera0();
        if (camera == nullptr)
        {
            return;
        }
        DrawLine(*camera, camera->GetPosition().GetVectorToPrecise(from), camera->GetPosition().GetVectorToPrecise(to),
                 color);
    }

    void GalaxyDebugDraw::Ray(const GalaxyPosition& from, const Vector3& vector, const Color& color)
    {
        const GalaxyViewCamera* camera = Camera0();
        if (camera == nullptr)
        {
            return;
        }
        const Vector3 start = camera->GetPosition().GetVectorToPrecise(from);
        // The vector is added once the start is relative to the camera, so the end point needs no
        // galaxy position of its own.
        DrawLine(*camera, start, start + vector, color);
    }

    void GalaxyDebugDraw::Sphere(const GalaxyPosition& centre, float radius, const Color& color)
    {
        const GalaxyViewCamera* camera = Camera0();
        if (camera == nullptr)
        {
            return;
        }
        const Vector3 at = camera->GetPosition().GetVectorToPrecise(centre);
        if (s_pSink != nullptr)
        {
            s_pSink->Sphere(at, radius, color);
            return;
        }
        const auto point = [radius](int axis, int step) {
            const float angle = 2.0f * MathConst::Pi * float(step) / float(CIRCLE_SEGMENTS);
            const float a = radius * std::cos(angle);
            const float b = radius * std::sin(angle);
            // The axis picks the coordinate held at 0, giving one circle across each of x, y and
            // z. With 8 segments, axis 2 and step 2 is the point (0, radius, 0).
            return axis == 0 ? Vector3(0.0f, a, b) : axis == 1 ? Vector3(a, 0.0f, b) : Vector3(a, b, 0.0f);
        };
        StartLines(*camera);
        for (int axis = 0; axis < 3; ++axis)
        {
            for (int step = 0; step < CIRCLE_SEGMENTS; ++step)
            {
                // The last segment ends at step CIRCLE_SEGMENTS, a full turn, which closes the
                // circle.
                g_Prim3D.AddLine(at + point(axis, step), at + point(axis, step + 1), color, color);
            }
        }
        g_Prim3D.Stop();
    }

    void GalaxyDebugDraw::LineBetweenOnScreen(const Entity& from, const Entity& to, const Color& color)
    {
        const ISpatial* a = from.GetISpatialPtr();
        const ISpatial* b = to.GetISpatialPtr();
        if (a != nullptr && b != nullptr && IsOnScreen(from) && IsOnScreen(to))
        {
            Line(a->GetPosition(), b->GetPosition(), color);
        }
    }

    bool GalaxyDebugDraw::IsOnScreen(const Entity& entity)
    {
        const IRender* render = entity.GetIRenderPtr();
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        if (render == nullptr || camera == nullptr || !camera->IsActive())
        {
            return false;
        }
        // A hit counts just for its own frame, so nothing has to clear it: an entity last hit in
        // frame 120 is no longer on screen in frame 121 until its hit frame is renewed.
        return render->GetVisibility(CameraID::Main).m_FrustumHitFrame == camera->GetFrame();
    }

    // Unlike IsOnScreen, this does not ask whether the camera is active. With an active camera,
    // true here and false there means the entity's test frame is current but its hit frame is not.
    bool GalaxyDebugDraw::IsExaminedThisFrame(const Entity& entity)
    {
        const IRender* render = entity.GetIRenderPtr();
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        return render != nullptr && camera != nullptr &&
               render->GetVisibility(CameraID::Main).m_FrustumTestFrame == camera->GetFrame();
    }
}
