/*
 * Takes over the GalaxyDebugDraw sink for its own lifetime and appends a Shape to one list for
 * each line or sphere sent to it. Lines() and Spheres() return filtered copies of that list, still
 * in drawing order.
 */
#pragma once
// Records the developer's lines and spheres of GalaxyDebugDraw while it lives
// (camera-relative, in order), in place of the 3-D batcher, so a test reads
// what a debug view drew.

#include "Game/Render/GalaxyDebugDraw.h"

#include <vector>

namespace Kvar::Test
{
    class RecordingDebugDraw final : public GalaxyDebugDraw::Sink
    {
    public:
        // One record serves both kinds: a line has radius 0, a sphere has its centre in both from
        // and to.
        struct Shape
        {
            bool isSphere = false;
            Vector3 from;
            Vector3 to;
            float radius = 0.0f;
            Color color;
        };

        // SetSink hands back the sink it replaces, and the destructor reinstalls that one, so
        // nested recorders must end in the reverse order of their creation.
        RecordingDebugDraw() : m_pPrevious(GalaxyDebugDraw::SetSink(this)) {}
        ~RecordingDebugDraw() { GalaxyDebugDraw::SetSink(m_pPrevious); }
        RecordingDebugDraw(const RecordingDebugDraw&) = delete;
        RecordingDebugDraw& operator=(const RecordingDebugDraw&) = delete;

        void Line(const Vector3& from, const Vector3& to, const Color& color) override
        {
            shapes.push_back(Shape{false, from, to, 0.0f, color});
        }
        void Sphere(const Vector3& centre, float radius, const Color& color) override
        {
            shapes.push_back(Shape{true, centre, centre, radius, color});
        }

        std::vector<Shape> Lines() const { return Of(false); }
        std::vector<Shape> Spheres() const { return Of(true); }

        std::vector<Shape> shapes;

    private:
        std::vector<Shape> Of(bool isSphere) const
        {
            std::vector<Shape> result;
            for (const Shape& shape : shapes)
            {
                if (shape.isSphere == isSphere)
                {
                    result.push_back(shape);
                }
            }
            return result;
        }

        GalaxyDebugDraw::Sink* m_pPrevious;
    };
}
