#pragma once
// What the camera pass last worked out for one entity and one camera from
// the camera and the entity's render position alone: the frustum test of
// its sphere, the projection of the position and the raw sphere size
// (before the size's hysteresis), each with what it was worked out from. A
// camera that stands still hands out the same projection stamp
// (GalaxyCamera::GetProjectionStamp), and an entity that stands still keeps
// its render position, so the pass takes the kept answers instead of testing
// four planes and projecting three points again.
//
// Invariant: a kept answer is what the camera of the stamp gives for the
// position (and the radius), bit for bit. Reset: none needed; stamp 0 (a
// camera that gives none) never matches, and a new position, radius or
// stamp is a miss.

#include "Engine/Math/Point.h"
#include "Game/Space/GalaxyPosition.h"

#include <cstdint>
#include <cstring>

namespace Kvar
{
    class KeptProjection
    {
    public:
        bool IsProjectionOf(uint64_t stamp, const GalaxyPosition& at) const
        {
            return stamp != 0 && stamp == m_Stamp && IsSamePosition(at);
        }
        bool IsSizeOf(float radius) const { return m_HasSize && std::memcmp(&radius, &m_Radius, sizeof(float)) == 0; }

        void KeepProjection(uint64_t stamp, const GalaxyPosition& at, bool isOnScreen, Point screenPoint, float depth)
        {
            m_Stamp = stamp;
            m_Position = at;
            m_IsOnScreen = isOnScreen;
            m_ScreenPoint = screenPoint;
            m_Depth = depth;
            m_HasSize = false;
        }
        void KeepSize(float radius, int size)
        {
            m_Radius = radius;
            m_Size = size;
            m_HasSize = true;
        }

        bool IsFrustumTestOf(uint64_t stamp, const GalaxyPosition& at, float radius) const
        {
            return stamp != 0 && stamp == m_FrustumStamp && IsSame(at, m_FrustumPosition) &&
                   std::memcmp(&radius, &m_FrustumRadius, sizeof(float)) == 0;
        }
        void KeepFrustumTest(uint64_t stamp, const GalaxyPosition& at, float radius, bool isOutside)
        {
            m_FrustumStamp = stamp;
            m_FrustumPosition = at;
            m_FrustumRadius = radius;
            m_IsOutsideFrustum = isOutside;
        }
        bool IsOutsideFrustum() const { return m_IsOutsideFrustum; }

        bool IsOnScreen() const { return m_IsOnScreen; }
        Point GetScreenPoint() const { return m_ScreenPoint; }
        float GetDepth() const { return m_Depth; }
        int GetSize() const { return m_Size; }

    private:
        bool IsSamePosition(const GalaxyPosition& at) const { return IsSame(at, m_Position); }
        static bool IsSame(const GalaxyPosition& a, const GalaxyPosition& b)
        {
            return a.m_SectorIndexX == b.m_SectorIndexX && a.m_SectorIndexY == b.m_SectorIndexY &&
                   a.m_SectorIndexZ == b.m_SectorIndexZ &&
                   std::memcmp(&a.m_SectorPosition, &b.m_SectorPosition, sizeof(Vector3)) == 0;
        }

        uint64_t m_FrustumStamp = 0;
        GalaxyPosition m_FrustumPosition;
        float m_FrustumRadius = 0.0f;
        bool m_IsOutsideFrustum = false;
        uint64_t m_Stamp = 0;
        GalaxyPosition m_Position;
        Point m_ScreenPoint;
        float m_Depth = -1.0f;
        float m_Radius = 0.0f;
        int m_Size = 0;
        bool m_IsOnScreen = false;
        bool m_HasSize = false;
    };
}
