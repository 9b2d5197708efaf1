#pragma once
// Developer lines and spheres in the galaxy view, placed relative to camera
// 0 and drawn at once through the 3-D batcher's line batches. Without camera
// 0, or while the batcher has no device objects, nothing is drawn. The units'
// debug views use it; it reads no simulated state and changes none.

#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    class Entity;
    class GalaxyPosition;

    class GalaxyDebugDraw
    {
    public:
        static constexpr int CIRCLE_SEGMENTS = 24;

        // Where the shapes go, camera-relative; without one installed they
        // are drawn through the 3-D batcher (tests install a recording one).
        class Sink
        {
        public:
            virtual void Line(const Vector3& from, const Vector3& to, const Color& color) = 0;
            virtual void Sphere(const Vector3& centre, float radius, const Color& color) = 0;

        protected:
            ~Sink() = default;
        };
        // The previous sink is returned, so the installer can put it back.
        static Sink* SetSink(Sink* sink);

        static void Line(const GalaxyPosition& from, const GalaxyPosition& to, const Color& color);
        // From a place along a vector.
        static void Ray(const GalaxyPosition& from, const Vector3& vector, const Color& color);
        // Three great circles (about the x, y and z axes) of the radius.
        static void Sphere(const GalaxyPosition& centre, float radius, const Color& color);
        // A line between the two entities' places, only while both are on screen.
        static void LineBetweenOnScreen(const Entity& from, const Entity& to, const Color& color);
        // The entity's render record is camera 0's for this frame and passed
        // its view test, and the camera renders.
        static bool IsOnScreen(const Entity& entity);
        // The entity's render record is camera 0's for this frame (looked at,
        // on screen or not).
        static bool IsExaminedThisFrame(const Entity& entity);
    };
}
