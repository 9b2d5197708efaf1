#pragma once
// The debug tools' switches the galaxy view's camera and visibility pass
// read: a locked camera, the minimum zoom distance switched off, meshes
// forced visible by kind, shields shown on selected entities, and the
// planet elevators' links. The debug menu installs its answers; without
// them every switch is off.

namespace Kvar
{
    class Entity;

    // Without the game's debug menu (the tool, tests of one class) every
    // switch is off.
    class GalaxyViewDebugOptions
    {
    public:
        enum class ForcedMesh : int
        {
            Star = 0,
            Planet = 1,
            Other = 2,
        };

        virtual ~GalaxyViewDebugOptions() = default;

        // "LockCamera": inputs still add velocity, nothing moves.
        virtual bool IsCameraLocked() const { return false; }
        // "MinDistance Disabled": the least zoom distance is 1, not 20.
        virtual bool IsMinimumDistanceDisabled() const { return false; }
        // "Force Mesh Visible - Star", "- Planet", "- Other".
        virtual bool IsMeshForcedVisible(ForcedMesh) const { return false; }
        // "Show Entity Shield" while the entity is selected.
        virtual bool IsEntityShieldShown(const Entity&) const { return false; }
        // "Show Elevator Connections": the links between a planet's stations.
        virtual bool IsElevatorConnectionsShown() const { return false; }

        static const GalaxyViewDebugOptions& Get();
        // The previous answers are returned (NULL for the neutral ones).
        static const GalaxyViewDebugOptions* Install(const GalaxyViewDebugOptions* options);
    };
}
