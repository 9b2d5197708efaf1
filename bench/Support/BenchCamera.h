/*
 * Implements the galaxy view camera with fixed answers: it is enabled and active, stands at the
 * position given to it, and its projections return default or zero values. With install set, the
 * constructor makes the object the installed camera and the destructor clears that again. Code
 * that asks the installed camera therefore gets the same answers in each frame of a benchmark.
 */
#pragma once
// A still camera for the benchmarks: enabled and active, looking down its
// axes from a chosen place, projecting nothing. A benchmark that draws
// through the galaxy view installs it for as long as it lives.

#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    namespace Bench
    {
        class BenchCamera final : public GalaxyViewCamera
        {
        public:
            explicit BenchCamera(const GalaxyPosition& position = GalaxyPosition(), bool install = false)
                : m_Position(position), m_IsInstalled(install)
            {
                if (m_IsInstalled)
                {
                    Install(this);
                }
            }
            ~BenchCamera()
            {
                // Clears the installed camera and does not put back an earlier one, so two
                // installed BenchCameras must not overlap in life.
                if (m_IsInstalled)
                {
                    Install(nullptr);
                }
            }
            // A copy would carry the installed flag and clear the camera when it died, while the
            // first is still in use.
            BenchCamera(const BenchCamera&) = delete;
            BenchCamera& operator=(const BenchCamera&) = delete;

            TiledScreenShot GetTiledScreenShot() const override { return TiledScreenShot(); }
            Matrix44 GetTransformForCenter(const Vector3&) const override { return Matrix44(); }
            bool ProjectSegment(const Vector3&, const Vector3&, const Vector3&, PointRun&) const override
            {
                return false;
            }
            int GetFrame() const override { return 1; }
            bool IsEnabled() const override { return true; }
            bool IsActive() const override { return true; }
            const GalaxyPosition& GetPosition() const override { return m_Position; }
            const Matrix33& GetAxes() const override { return m_Axes; }
            Projection Project(const Vector3&) const override { return Projection(); }
            int GetSphereScreenSize(const Vector3&, float) const override { return 0; }
            Point GetScreenOffset(const Vector3&) const override { return Point(); }
            const StarRenderSettings& GetStarRenderSettings() const override { return m_Settings; }

        private:
            GalaxyPosition m_Position;
            Matrix33 m_Axes;
            StarRenderSettings m_Settings;
            bool m_IsInstalled;
        };
    }
}
