#pragma once
// Steps every space mine of the galaxy (its SpaceMine list, in order): the
// activation delay runs down, then scuttling.

namespace Kvar
{
    class Galaxy;

    class SpaceMineSystem
    {
    public:
        explicit SpaceMineSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        SpaceMineSystem(const SpaceMineSystem&) = delete;
        SpaceMineSystem& operator=(const SpaceMineSystem&) = delete;

        void Update(float timeStep);

    private:
        Galaxy& m_Galaxy;
    };
}
