/*
 * Resolves a fleet's icon from the player who owns its leader and places it on the main view at
 * the leader's screen position. DrawIcon decides whether the local player may see the icon and
 * queues a rectangle for it, while AddLayeredItems supplies the brush, which GetFleetIcon looks up
 * through GetFleetIconIndex. The fleet has no render state of its own to place the icon by, so
 * these paths depend on GetLeader.
 */
#include "Game/Entity/Types/Fleet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The item list's unique ID of a fleet's icon.
        constexpr int FLEET_ICON_ITEM = 27;
    }

    Fleet::Fleet(FleetDef& def)
        : Entity(&def)
        , IEmpireWindow(this)
        , IFleet(this, &def.fleetDef)
        , IPlayerOwned(this)
    {
    }

    Fleet::~Fleet() = default;

    void Fleet::Load(Archive& archive)
    {
        // Save writes these three parts in the same order; change both together, or older data is
        // read into the wrong part.
        IEmpireWindow::Load(archive);
        IFleet::Load(archive);
        LoadPlayerIndex(archive);
    }

    void Fleet::Save(Archive& archive)
    {
        IEmpireWindow::Save(archive);
        IFleet::Save(archive);
        SavePlayerIndex(archive);
    }

    int Fleet::GetFleetIconIndex() const
    {
        IPlayer* player = OwnerPlayerOf(GetLeader());
        if (player == nullptr)
        {
            return -1;
        }
        // The player's own definition wins and GetPlayerDef is the fallback. If both are null the
        // count stays 0 and the caller gets -1.
        const IPlayerDef* race = player->GetDefinition() != nullptr ? player->GetDefinition() : player->GetPlayerDef();
        const int count = race != nullptr ? race->hudSkinData.fleetIcons.Size() : 0;
        if (count == 0)
        {
            return -1;
        }
        // The number is never negative; a stray one still picks a valid icon.
        return ((GetIconIndex() % count) + count) % count;
    }

    Brush* Fleet::GetFleetIcon() const
    {
        const int index = GetFleetIconIndex();
        if (index < 0)
        {
            return nullptr;
        }
        // An index of 0 or more proves that the leader has an owner and that the race has icons,
        // so neither pointer is tested again here.
        IPlayer* player = OwnerPlayerOf(GetLeader());
        const IPlayerDef* race = player->GetDefinition() != nullptr ? player->GetDefinition() : player->GetPlayerDef();
        // The reference resolves its brush on first use.
        return const_cast<IPlayerDef*>(race)->hudSkinData.fleetIcons[index].GetBrush();
    }

    bool Fleet::IsIconVisible(CameraID::Enum)
    {
        // The leader's own icon is asked instead.
        VerifyText(false, u"false");
        return false;
    }

    void Fleet::DrawIcon(CameraID::Enum cameraID, const Point&, float alpha)
    {
        Entity* leader = GetLeader();
        if (!VerifyText(leader != nullptr, u"leader != 0"))
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(this);
        // Without a galaxy the fog counts as on and the local player as -1, so nothing is drawn.
        const bool isFogOfWarOff = galaxy != nullptr && galaxy->IsFullVisibilityEnabled();
        if (!isFogOfWarOff)
        {
            const int localPlayerIndex = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
            // The leader's owner is compared, not the fleet's own player index.
            if (localPlayerIndex < 0 || IPlayerOwned::GetEntityPlayerOwnerIndex(leader) != localPlayerIndex)
            {
                return;
            }
        }
        const IRender* render = leader->GetIRenderPtr();
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        MainViewIconQueue* queue = MainViewIconQueue::Get();
        if (render == nullptr || camera == nullptr || queue == nullptr || !camera->IsActive())
        {
            return;
        }
        const RenderVisibility& visibility = render->GetVisibility(cameraID);
        if (!render->IsScreenSpaceInfoValid(visibility))
        {
            return;
        }
        const MainViewOverlaySystemDef& settings = MainViewOverlaySystemDef::Get();
        const Point size = settings.iconSizes.fleet;
        const Point centre = visibility.GetScreenPosition() + settings.fleetLeaderIconOffset;
        // The far edges are the near edges plus the full size, so halving an odd size loses
        // nothing: in whole numbers, width 25 at centre 100 runs from 88 to 113.
        const Rectangle rectangle(centre.x - size.x / 2, centre.y - size.y / 2, centre.x - size.x / 2 + size.x,
                                  centre.y - size.y / 2 + size.y);
        queue->AddMainViewIcon(cameraID, *this, rectangle, alpha, 0.0f, 1.0f, 0);
    }

    void Fleet::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = FLEET_ICON_ITEM;
        // The rectangle comes from the fleet's own icon visibility for this camera, not from the
        // leader's render visibility that DrawIcon reads.
        list.AddBrush(BrushInfo(GetFleetIcon(), GetVisibility(cameraID).iconRectangle, g_HUDColor.GetNormal(alpha),
                                BrushDrawMode::Centered));
    }
}

KVAR_ENTITY_CLASS_FACTORY(Fleet, Fleet, FleetDef)
