/*
 * Takes the place of the installed particle services on construction and puts the earlier ones
 * back on destruction, so nested instances must end in reverse order.
 */
#include "Support/TestParticleServices.h"

namespace Kvar::Test
{
    TestParticleServices::TestParticleServices()
        : m_pPrevious(ParticleGameServices::Install(this))
    {
    }

    TestParticleServices::~TestParticleServices()
    {
        ParticleGameServices::Install(m_pPrevious);
    }

    void TestParticleServices::SetUpShipEffect(PipelineEffect& effect, Entity* entity)
    {
        shipSetUps.push_back(ShipSetUp{&effect, entity});
    }
}
