#pragma once
// The fleet entity: a player's ships under a leader (IFleet holds the
// group). It shows one main-view icon at its leader, drawn only for the
// local player's fleets unless the fog of war is off, and an empire-window
// entry; both take the race's fleet icon at the fleet's icon number, modulo
// the race's list. Saved: the empire-window state, the fleet, then
// "playerIndex".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PipCloudContainer.h"

namespace Kvar
{
    class FleetDef;

    class Fleet final : public Entity,
                        public IArchive,
                        public IEmpireWindow,
                        public IFleet,
                        public IMainViewIcon,
                        public IPipCloudContainer,
                        public IPlayerOwned
    {
    public:
        explicit Fleet(FleetDef& def);
        ~Fleet() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IFleet)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IPipCloudContainer)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window part saves through its own const Save.
        using IEmpireWindow::Save;

        // IEmpireWindow: its ships list under it with their fleet record.
        int GetInfoIndexForChildren() const override { return 1; }
        Brush* GetIcon() const override { return GetFleetIcon(); }

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        PipCloudContainer& GetPipCloudContainer() override { return m_PipClouds; }

        // The race's fleet icon at the fleet's number; NULL without a leader
        // owned by a player or without icons.
        Brush* GetFleetIcon() const;
        // Its place in the race's list; -1 for none.
        int GetFleetIconIndex() const;

        void OnPlayerIndexChanged(int, int) override {}
        void OnPlayerIndexChangeFinished() override {}

    private:
        // Kept and saved by IFleet.
        PipCloudContainer m_PipClouds;
    };
}
