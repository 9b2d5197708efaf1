#pragma once
// The ship factories at stars. Called every tick, it acts only on ticks
// that are multiples of its interval, with its own time step.

namespace Kvar
{
    class Entity;
    class Galaxy;

    class StarSystem
    {
    public:
        static constexpr int UPDATE_INTERVAL = 50;
        static constexpr float TIME_STEP = 0.5f;

        explicit StarSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~StarSystem() = default;
        StarSystem(const StarSystem&) = delete;
        StarSystem& operator=(const StarSystem&) = delete;

        void Update();
        // No star's factory keeps a request or rally point naming the entity.
        void RemoveEntity(Entity& entity);

    private:
        Galaxy& m_Galaxy;
        float m_TimeStep = TIME_STEP;
        int m_UpdateInterval = UPDATE_INTERVAL;
    };
}
