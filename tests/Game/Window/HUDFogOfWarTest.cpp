// When the fog of war fades in: the main camera close to a planet it sees and
// the active player does not, over the mini galaxy's real bodies.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDFogOfWar.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxyView.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(HUDFogOfWar, FadesInOnlyCloseToAPlanetTheCameraSeesAndTheActivePlayerDoesNot)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::MiniGalaxy mini;
        ASSERT_TRUE(mini.Start());
        Kvar::Test::TestWorld& galaxy = mini.World();
        Kvar::Test::TestCamera camera;

        Entity& planet = mini.Planet(u"East2");
        const ISpatial& spatial = *planet.GetISpatialPtr();
        const float radius = spatial.GetRadius();
        // With a radius of 0 all the distances below would shrink to the planet's centre, and the
        // rows would no longer differ by distance.
        ASSERT_GT(radius, 0.0f);
        const Vector3 right(1.0f, 0.0f, 0.0f);
        // Visibility is kept as a frame number, not a flag: the planet counts as seen when the
        // number equals the camera's current frame. -1 stands for a planet outside the view.
        const auto seen = [&](bool isSeen) {
            planet.GetIRenderPtr()->GetVisibility(CameraID::Main).m_FrustumHitFrame = isSeen ? camera.frame : -1;
        };

        struct Row
        {
            const char* what;
            float radii;
            bool isSeenByCamera;
            int activePlayer;
            bool expected;
        };
        // The limit is three planet radii from the centre, with 2.99 and 3.01 on either side of
        // it: for a radius of 100 that is 299 and 301. The last two rows stay at 2 radii, so
        // distance cannot be the reason they fail.
        const Row rows[] = {
            {"close, seen, unseen by the player", 2.0f, true, 0, true},
            {"just inside three radii", 2.99f, true, 0, true},
            {"three radii away", 3.01f, true, 0, false},
            {"not in the camera's latest pass", 2.0f, false, 0, false},
            {"no active player: everything is visible", 2.0f, true, -1, false},
        };
        for (const Row& row : rows)
        {
            galaxy.localPlayerIndex = row.activePlayer;
            seen(row.isSeenByCamera);
            const GalaxyPosition at = spatial.GetPosition() + right * (radius * row.radii);
            EXPECT_EQ(row.expected, IsCameraNearUnseenPlanet(galaxy, at)) << row.what;
        }

        // The nearest orbit body is the star: no fog, however close.
        galaxy.localPlayerIndex = 0;
        // The star is marked as seen and the camera put one unit from its centre, so the kind of
        // body is the condition left to refuse the fog.
        Entity& star = *galaxy.FindNearestStar(spatial.GetPosition());
        star.GetIRenderPtr()->GetVisibility(CameraID::Main).m_FrustumHitFrame = camera.frame;
        EXPECT_FALSE(IsCameraNearUnseenPlanet(galaxy, star.GetISpatialPtr()->GetPosition() + right));
        capture.ExpectNone();
    }
}
