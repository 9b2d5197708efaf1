#pragma once
// The squad entity: the fighters a carrier launches together, attacking and
// taking orders as one unit (ISquad holds the fighters and the owner). Its
// place is the last known basis of its fighters. Far from the camera its
// one main-view icon stands for the fighters; a squad without fighters
// shows no icon and no empire-window entry. Squads of one fighter type and
// owner group together in the empire window, and an owner change passes on
// to the fighters.
//
// Saved: the abilities, the attacker, the child link, the moves, the
// orders, the children, "playerIndex", "IsScuttled", "ScuttleTimer", the
// statistics and the squad. Its sync-log line is "Squad:<sum>", then the
// move state's lines.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Render/MeshVisibilityHelper.h"

namespace Kvar
{
    class SquadDef;

    class Squad final : public Entity,
                        public IAbilityContainer,
                        public IArchive,
                        public IAttacker,
                        public IChild,
                        public ICheckSum,
                        public IEmpireWindow,
                        public IHUD,
                        public IMainViewIcon,
                        public IMove,
                        public IOrder,
                        public IParent,
                        public IPing,
                        public IPlayerOwned,
                        public IRender,
                        public IScuttle,
                        public ISpatial,
                        public IStats,
                        public ISquad,
                        public IUnitSound,
                        public IUserInterface
    {
    public:
        explicit Squad(SquadDef& def);
        ~Squad() override;
        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IAttacker)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMove)
        KVAR_ENTITY_ACCESSORS(IOrder)
        KVAR_ENTITY_ACCESSORS(IParent)
        KVAR_ENTITY_ACCESSORS(IPing)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IScuttle)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(IStats)
        KVAR_ENTITY_ACCESSORS(ISquad)
        KVAR_ENTITY_ACCESSORS(IUnitSound)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window part saves through its own const Save.
        using IEmpireWindow::Save;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // IEmpireWindow
        bool CanGroupWith(const Entity* other) const override;
        bool IsListed() const override { return GetFirstFighter() != nullptr; }
        int GetEmpireWindowCategory() const override { return 0; }
        Color GetOwnerColor(float alpha) const override;

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        // IPlayerOwned
        void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;

        // IRender
        float GetRenderRadius() const override { return ISquad::GetRadius(); }

        // IScuttle
        std::u16string GetScuttleDisplayName() const override;
        float GetBaseScuttleTime() const override;

        // ISpatial: where its fighters were last seen.
        const GalaxyBasis& GetBasis() const override { return GetLastKnownBasis(); }
        float GetRadius() const override { return ISquad::GetRadius(); }

        // IUserInterface
        float GetMinZoomDistance() const override { return GetUserInterfaceRadius(); }
        bool IsSelectableByBox(const Entity*) const override { return true; }
        Brush* GetPicture() const override;

    private:
        SquadDef* m_pDef;
        // Whether the fighters are near enough to the camera to be drawn;
        // a view-side cache.
        MeshVisibilityHelper::Cache m_FighterVisibility;
    };
}
