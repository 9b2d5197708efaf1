#pragma once
// Moves the ships and settles their collisions, three passes the galaxy's
// tick runs at its own intervals: the physics step of the large units, the
// collision pass over every orbit body's gravity well, and the physics step
// of the small units. It keeps no list and no state between calls: it walks
// the galaxy's per-type lists, and the passes themselves are MotionPasses'.

namespace Kvar
{
    class Galaxy;

    class DynamicsSystem
    {
    public:
        explicit DynamicsSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~DynamicsSystem() = default;
        DynamicsSystem(const DynamicsSystem&) = delete;
        DynamicsSystem& operator=(const DynamicsSystem&) = delete;

        // Capital ships, frigates, star bases, then space mines.
        void UpdateShipPhysics(float dt);
        // Every planet, then every star; a slow pass also steers moving
        // ships past what lies ahead and ends detours no longer needed.
        void UpdateCollisions(bool slow);
        // Fighters, then entry vehicles.
        void UpdateSmallShipPhysics(float dt);

    private:
        Galaxy& m_Galaxy;
    };
}
