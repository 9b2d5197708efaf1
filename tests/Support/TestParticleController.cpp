/*
 * Answers a simulation's questions about its frame and its end from the public fields the test
 * sets, and counts the frame requests.
 */
#include "Support/TestParticleController.h"

namespace Kvar::Test
{
    TestParticleController::~TestParticleController() = default;

    bool TestParticleController::GetBasis(GalaxyBasis& out)
    {
        ++basisRequests;
        if (hasBasis)
        {
            out = basis;
        }
        return hasBasis;
    }

    void TestParticleController::CheckFinished(bool& finished)
    {
        // The caller's flag is only ever raised here, so one that is already true stays true.
        if (isFinished)
        {
            finished = true;
        }
    }
}
