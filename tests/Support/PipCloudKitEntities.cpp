/*
 * Binds the two test entities to their records, the pip cloud also handing its record's
 * pipCloudDef part to IPipCloud.
 */
#include "Support/PipCloudKitEntities.h"

#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/PipCloudDef.h"

namespace Kvar::Test
{
    TestPipCloud::TestPipCloud(PipCloudDef& def)
        : Entity(&def)
        , IPipCloud(this, &def.pipCloudDef)
    {
    }

    TestPipCloud::~TestPipCloud() = default;

    void TestPipCloud::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int, float alpha)
    {
        // The rectangle is looked up for the camera being drawn, so the ring follows that camera's
        // icon; the item kind plays no part.
        IPipCloud::AddLayeredItems(list, GetVisibility(cameraID).iconRectangle, alpha);
    }

    TestEmpireWindowNode::TestEmpireWindowNode(EmpireWindowNodeDef& def)
        : Entity(&def)
    {
    }

    TestEmpireWindowNode::~TestEmpireWindowNode() = default;
}
