/*
 * Supplies the drawing and checksum side of a pip cloud: layered items are passed on with the icon
 * rectangle of the camera in question, while the calls for an icon of its own report an error.
 */
#include "Game/Entity/Types/PipCloud.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PipCloudDef.h"

namespace Kvar
{
    PipCloud::PipCloud(PipCloudDef& def)
        : Entity(&def)
        , IPipCloud(this, &def.pipCloudDef)
    {
    }

    PipCloud::~PipCloud() = default;

    bool PipCloud::IsIconVisible(CameraID::Enum)
    {
        VerifyText(false, u"false");
        return false;
    }

    void PipCloud::DrawIcon(CameraID::Enum, const Point&, float) { VerifyText(false, u"false"); }

    void PipCloud::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int, float alpha)
    {
        IPipCloud::AddLayeredItems(list, GetVisibility(cameraID).iconRectangle, alpha);
    }

    uint32_t PipCloud::GetCheckSum() const
    {
        uint32_t sum = uint32_t(GetEntityID()) + IPipCloud::GetCheckSum();
        for (int i = 0; i < GetEntityCount(); ++i)
        {
            const Entity* entity = GetEntity(i);
            // An empty slot adds 0. Adding makes the order of members irrelevant: IDs 5 and 7 give
            // 12 either way round.
            sum += entity != nullptr ? uint32_t(entity->GetEntityID()) : 0u;
        }
        return sum;
    }
}

KVAR_ENTITY_CLASS_FACTORY(PipCloud, PipCloud, PipCloudDef)
