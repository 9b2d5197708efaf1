#pragma once
// A bounding sphere: centre and radius. Meshes, render data and entity
// definitions store one as "Position" then "Radius".

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Sphere : public Archivable
    {
    public:
        Vector3 m_Position;
        float m_Radius = 0.0f;

        Sphere() = default;
        Sphere(const Vector3& position, float radius)
            : m_Position(position), m_Radius(radius)
        {
        }
        virtual ~Sphere() = default;
        Sphere(const Sphere&) = default;
        Sphere& operator=(const Sphere&) = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The smallest sphere around the segment from start to end.
        static Sphere FromSegment(const Vector3& start, const Vector3& end);

        // Touching spheres overlap. The squared distance between the centres
        // is stored either way; pDistSqr must not be NULL.
        bool IsOverlapping(const Sphere& other, float* pDistSqr) const;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Vector3(u"Position", m_Position);
            io.Float(u"Radius", m_Radius);
        }
    };
}
