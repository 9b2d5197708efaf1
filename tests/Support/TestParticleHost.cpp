/*
 * Backs particle simulations with a real pool while keeping its own tally of live particles and
 * registered groups, so that the destructor can fail the test for anything still held. Each
 * NewParticle needs a DeleteParticle, and each AddEmitterParticles a RemoveEmitterParticles,
 * before the host goes.
 */
#include "Support/TestParticleHost.h"

#include "Game/Render/Particle/Particle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kvar::Test
{
    // The pool is never given a size below 1, yet m_Capacity keeps the value as passed: with 0,
    // GetFreeParticleCount still reports 0.
    TestParticleHost::TestParticleHost(int capacity)
        : m_Capacity(capacity), m_Pool(sizeof(Particle), static_cast<uint32_t>(capacity > 0 ? capacity : 1))
    {
    }

    TestParticleHost::~TestParticleHost()
    {
        EXPECT_EQ(0, m_LiveCount) << "particles not handed back";
        EXPECT_TRUE(m_Groups.empty()) << "emitter groups still registered";
    }

    int TestParticleHost::GetFreeParticleCount() const
    {
        return m_Capacity - m_LiveCount;
    }

    Particle* TestParticleHost::NewParticle()
    {
        ++m_NewCalls;
        EXPECT_GT(GetFreeParticleCount(), 0) << "a particle asked of a full pool";
        ++m_LiveCount;
        return m_Pool.New<Particle>();
    }

    void TestParticleHost::DeleteParticle(Particle* particle)
    {
        --m_LiveCount;
        m_Pool.Delete(particle);
    }

    void TestParticleHost::CountRefusedParticles(int count)
    {
        EXPECT_GT(count, 0);
        m_RefusedCount += count;
    }

    void TestParticleHost::AddEmitterParticles(EmitterParticles* group)
    {
        EXPECT_EQ(m_Groups.end(), std::find(m_Groups.begin(), m_Groups.end(), group));
        m_Groups.push_back(group);
    }

    void TestParticleHost::RemoveEmitterParticles(EmitterParticles* group)
    {
        const auto where = std::find(m_Groups.begin(), m_Groups.end(), group);
        // ASSERT_NE returns from the method on failure, so erase never receives the end iterator.
        ASSERT_NE(m_Groups.end(), where) << "a group removed that was never added";
        m_Groups.erase(where);
    }
}
