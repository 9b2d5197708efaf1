#pragma once
// Stand in for the game's PipCloud and EmpireWindowNode classes where a
// test drives the clouds' containers alone.
//
// The pip cloud and empire window node entities of the tests:
// a pip cloud carries its IPipCloud (over the record's part), a main-view
// icon whose layered items are the cloud's ring, and saves its container
// owner; a node carries IEmpireWindowNode and a pip cloud container, saved
// as the container's keys. Register them over the game's records:
//
//     definitions.Register<TestPipCloud, PipCloudDef>(EntityType::PipCloud);
//     definitions.Register<TestEmpireWindowNode, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Support/PipCloudContainer.h"

namespace Kvar
{
    class EmpireWindowNodeDef;
    class PipCloudDef;
}

namespace Kvar::Test
{
    class TestPipCloud final : public Entity,
                               public IPipCloud,
                               public IMainViewIcon,
                               public IArchive,
                               public ICheckSum
    {
    public:
        explicit TestPipCloud(PipCloudDef& def);
        ~TestPipCloud() override;

        KVAR_ENTITY_ACCESSORS(IPipCloud)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)

        bool IsIconVisible(CameraID::Enum) override { return true; }
        void DrawIcon(CameraID::Enum, const Point&, float) override {}
        // The ring over this frame's icon rectangle.
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        void Load(Archive& archive) override { IPipCloud::Load(archive); }
        void Save(Archive& archive) override { IPipCloud::Save(archive); }
        uint32_t GetCheckSum() const override { return IPipCloud::GetCheckSum(); }
        void WriteCheckSumText() const override {}
    };

    class TestEmpireWindowNode final : public Entity,
                                       public IEmpireWindowNode,
                                       public IPipCloudContainer,
                                       public IArchive,
                                       public ICheckSum
    {
    public:
        explicit TestEmpireWindowNode(EmpireWindowNodeDef& def);
        ~TestEmpireWindowNode() override;

        KVAR_ENTITY_ACCESSORS(IEmpireWindowNode)
        KVAR_ENTITY_ACCESSORS(IPipCloudContainer)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)

        PipCloudContainer& GetPipCloudContainer() override { return pipClouds; }
        void Load(Archive& archive) override { pipClouds.Read(archive); }
        void Save(Archive& archive) override { pipClouds.Write(archive); }
        uint32_t GetCheckSum() const override { return pipClouds.GetCheckSum(); }
        void WriteCheckSumText() const override {}

        PipCloudContainer pipClouds;
    };
}
