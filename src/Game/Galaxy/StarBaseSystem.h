#pragma once
// The star bases. Called every tick, it acts only on ticks that are
// multiples of its interval, with its own time step.

namespace Kvar
{
    class Galaxy;

    class StarBaseSystem
    {
    public:
        static constexpr int UPDATE_INTERVAL = 50;
        static constexpr float TIME_STEP = 0.5f;

        explicit StarBaseSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~StarBaseSystem() = default;
        StarBaseSystem(const StarBaseSystem&) = delete;
        StarBaseSystem& operator=(const StarBaseSystem&) = delete;

        void Update();

    private:
        Galaxy& m_Galaxy;
        float m_TimeStep = TIME_STEP;
        int m_UpdateInterval = UPDATE_INTERVAL;
    };
}
