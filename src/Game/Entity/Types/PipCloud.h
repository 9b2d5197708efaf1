#pragma once
// A group icon of like entities at one place. Only its container owner is
// saved; its checksum is its own and its container owner's IDs plus its
// members'. It is drawn through its owner's icon, so being asked for an icon
// of its own is a fault.
//
// Though it has a checksum, its ICheckSum accessor answers NULL: the member
// list follows what the local player sees and is refilled, not saved, so a
// synchronisation checksum that asked the cloud would differ between peers
// and between a game and the same game loaded.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPipCloud.h"

namespace Kvar
{
    class PipCloudDef;

    class PipCloud final : public Entity, public IArchive, public IMainViewIcon, public IPipCloud, public ICheckSum
    {
    public:
        explicit PipCloud(PipCloudDef& def);
        ~PipCloud() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IPipCloud)

        void Load(Archive& archive) override { IPipCloud::Load(archive); }
        void Save(Archive& archive) override { IPipCloud::Save(archive); }

        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override {}
    };
}
