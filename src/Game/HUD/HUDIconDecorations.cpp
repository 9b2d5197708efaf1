// The action grid's slot decorations (HUDIcon's builders): progress bars
// under a slot's icon, numbers in its corners and the status overlay that
// says why its action cannot be taken now. Each builder appends its fixed
// number of entries whatever the state, so the slots' lists stay aligned.

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/UseCostType.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/HUD/HUDBar.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr UISimulationContext::Enum UI = UISimulationContext::UserInterface;
        constexpr UISimulationContext::Enum SIMULATION = UISimulationContext::Simulation;
        constexpr int IN_FLEET_SKIN_BRUSH = 47;
        constexpr int FULL_LEVEL = 9;
        constexpr int UPGRADE_PATH_COUNT = 6;

        Color DecorationWhite(float alpha) { return Color(1.0f, 1.0f, 1.0f, alpha); }

        // A row in the construction gradient at the fraction, or none.
        void RenderProgress(LayeredItem& list, const Point& anchor, int width, float alpha, bool hasRow, float fraction)
        {
            HUDBar::RowList rows;
            if (hasRow)
            {
                HUDBar::AddRow(rows, {fraction, g_HUDColor.GetConstructionColor(fraction, alpha)});
            }
            HUDBar::Render(anchor, list, rows, width);
        }

        void RenderPlainNumber(LayeredItem& list, const Rectangle& area, int value, bool isShown, const Color& colour,
                               int corner)
        {
            if (!isShown)
            {
                HUDIcon::AddEmpty(list);
                return;
            }
            FixedString<16> text;
            String::Format(text, u"%d", value);
            HUDIcon::RenderNumber(list, text.Get(), area, colour, corner);
        }

        IShipBuilder* BuilderOf(const Entity& builder)
        {
            IShipBuilder* part = const_cast<Entity&>(builder).GetIShipBuilderPtr();
            VerifyText(part != nullptr, u"shipBuilder->GetIShipBuilderPtr() != NULL");
            return part;
        }

        int OwnerOf(const Entity& entity) { return IPlayerOwned::GetEntityPlayerOwnerIndex(&entity); }

        const EntityDefName& TypeOf(const Entity& reference)
        {
            static const EntityDefName none;
            return reference.GetDef() != nullptr ? reference.GetDef()->name : none;
        }

        const PlanetModules* ModulesOf(const Entity& planet)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            return part != nullptr ? part->GetModules() : nullptr;
        }

        const PlanetUpgradePath* PathOf(const Entity* planet, int path)
        {
            const IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            if (part == nullptr || !Verify(path >= 0 && path < UPGRADE_PATH_COUNT))
            {
                return nullptr;
            }
            return &part->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Enum(path));
        }

        bool IsModuleOfType(const Entity& module, const EntityDefName& type)
        {
            return module.GetDef() != nullptr && module.GetDef()->name == type;
        }
    }

    // ------------------------------------------------------------ progress
    void HUDIcon::RenderPlanetModuleBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                  const Entity& planet, const Entity& moduleType)
    {
        bool found = false;
        float largest = 0.0f;
        if (const PlanetModules* modules = ModulesOf(planet))
        {
            for (const Entity* module : modules->GetAllModules())
            {
                const IBuildOverTime* build = module != nullptr ? module->GetIBuildOverTimePtr() : nullptr;
                if (build != nullptr && !build->IsConstructionFinished() && IsModuleOfType(*module, TypeOf(moduleType)))
                {
                    largest = found ? std::max(largest, build->GetConstructionPerc()) : build->GetConstructionPerc();
                    found = true;
                }
            }
        }
        RenderProgress(list, anchor, width, alpha, found, largest);
    }

    void HUDIcon::RenderSquadBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                           const EntityList& owners, int squadType)
    {
        float progress = 0.0f;
        for (const Entity* owner : owners)
        {
            const ISquadOwner* squads = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
            if (squads == nullptr)
            {
                continue;
            }
            const Entity* building = nullptr;
            for (const Entity* squadEntity : squads->GetSquads())
            {
                const ISquad* squad = squadEntity != nullptr ? squadEntity->GetISquadPtr() : nullptr;
                if (squad != nullptr && squads->GetSquadTypeIndexOfSquad(squadEntity) == squadType &&
                    squad->GetNumRealFighters() < squad->GetMaxNumFighters())
                {
                    building = squadEntity;
                    break;
                }
            }
            if (building != nullptr)
            {
                progress = building->GetISquadPtr()->GetFighterConstructionPerc();
                break;
            }
        }
        RenderProgress(list, anchor, width, alpha, progress > 0.0f, progress);
    }

    void HUDIcon::RenderCapitalShipBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                 const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int owner = OwnerOf(builder);
        const EntityDefName& type = TypeOf(shipType);
        const bool hasRow = part != nullptr && part->GetNumCapitalShipRequests(type, owner, SIMULATION) >= 1 &&
                            part->GetNumCapitalShipRequests(type, owner, UI) >= 1;
        RenderProgress(list, anchor, width, alpha, hasRow,
                       hasRow ? part->GetCapitalShipRequestProgress(type, owner) : 0.0f);
    }

    void HUDIcon::RenderFrigateBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                             const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int owner = OwnerOf(builder);
        const EntityDefName& type = TypeOf(shipType);
        const bool hasRow = part != nullptr && part->GetNumFrigateRequests(type, owner, SIMULATION) >= 1 &&
                            part->GetNumFrigateRequests(type, owner, UI) >= 1;
        RenderProgress(list, anchor, width, alpha, hasRow, hasRow ? part->GetFrigateRequestProgress(type, owner) : 0.0f);
    }

    void HUDIcon::RenderLevelPurchaseProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                              const Entity& capitalShip)
    {
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        const bool isQueued = ship != nullptr && ship->GetQueuedPurchasedLevels(UI) >= 1;
        RenderProgress(list, anchor, width, alpha, true, isQueued ? ship->GetLevelPurchaseProgress() : 0.0f);
    }

    void HUDIcon::RenderPlanetUpgradeProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                              const Entity& planet, int path)
    {
        const PlanetUpgradePath* upgrade = PathOf(&planet, path);
        RenderProgress(list, anchor, width, alpha, true, upgrade != nullptr ? upgrade->GetProgress(UI) : 0.0f);
    }

    void HUDIcon::RenderAbilityCooldown(LayeredItem& list, const Point& anchor, int width, float alpha,
                                        const Entity& ability)
    {
        HUDBar::RowList rows;
        const IAbility* part = ability.GetIAbilityPtr();
        const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
        if (def != nullptr && def->m_useCostType != UseCostType::Passive)
        {
            const float remaining = part->GetCooldownRemainingPerc(UI);
            if (remaining > 0.0f)
            {
                HUDBar::AddRow(rows, {remaining, g_HUDColor.GetDeconstructionColor(remaining, alpha)});
            }
        }
        HUDBar::Render(anchor, list, rows, width);
    }

    void HUDIcon::RenderStarBaseUpgradeProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                const Entity& upgrade)
    {
        const IStarBaseUpgrade* part = upgrade.GetIStarBaseUpgradePtr();
        RenderProgress(list, anchor, width, alpha, true, part != nullptr ? part->GetQueueProgress(UI) : 0.0f);
    }

    // ------------------------------------------------------------ numbers
    void HUDIcon::RenderLevelPurchaseCount(LayeredItem& list, const Rectangle& area, float alpha,
                                           const Entity& capitalShip)
    {
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        const int queued = ship != nullptr ? ship->GetQueuedPurchasedLevels(UI) : 0;
        const bool isFull = ship != nullptr && ship->GetExperienceLevel() + queued == FULL_LEVEL;
        RenderPlainNumber(list, area, queued, queued > 0,
                          isFull ? g_HUDColor.GetHighlight(alpha) : g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderCapitalShipQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& builder)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int count = part != nullptr ? part->CountRequests(true, OwnerOf(builder), 0, UI) : 0;
        RenderPlainNumber(list, area, count, count > 0, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderFrigateQueueCount(LayeredItem& list, const Rectangle& area, float alpha, const Entity& builder,
                                          int page)
    {
        // Requests not yet executed are left out: the page's count is the builder's own.
        const IShipBuilder* part = BuilderOf(builder);
        const int count = part != nullptr ? part->CountRequests(false, OwnerOf(builder), page, SIMULATION) : 0;
        RenderPlainNumber(list, area, count, count > 0, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderPlanetModuleCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                           const Entity& planet, const Entity& moduleType)
    {
        const EntityDefName& type = TypeOf(moduleType);
        if (!VerifyText(type.IsValid(), u"planetModuleType.IsValid()"))
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        int building = 0;
        int built = 0;
        if (const PlanetModules* modules = ModulesOf(planet))
        {
            for (const Entity* module : modules->GetAllModules())
            {
                if (module == nullptr || !IsModuleOfType(*module, type))
                {
                    continue;
                }
                const IBuildOverTime* build = module->GetIBuildOverTimePtr();
                (build != nullptr && !build->IsConstructionFinished() ? building : built) += 1;
            }
        }
        VerifyText(OwnerOf(planet) != -1, u"planet->GetIPlayerOwnedPtr()->GetPlayerIndex() != -1");
        // Neutral until V8: no per-player orbit-body record counts a swapped mine type's mines into "built".
        const CountText buildingText = FormatCount(building);
        const CountText builtText = FormatCount(built);
        if (building >= 1)
        {
            RenderNumber(list, buildingText.Get(), area, DecorationWhite(alpha), BottomRight);
        }
        else
        {
            AddEmpty(list);
        }
        if (built >= 1)
        {
            RenderNumber(list, builtText.Get(), area, DecorationWhite(alpha), TopRight);
        }
        else
        {
            AddEmpty(list);
        }
    }

    void HUDIcon::RenderOrbitModuleBuildCount(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& planet, int orbit)
    {
        // The orbit's modules are those of its page of the owner's race list.
        int building = 0;
        const Galaxy* galaxy = planet.GetGalaxy();
        const IPlayer* owner = galaxy != nullptr && OwnerOf(planet) != -1 ? PlayerOf(galaxy->GetPlayer(OwnerOf(planet)))
                                                                          : nullptr;
        const IPlayerDef* race = owner != nullptr ? (owner->GetDefinition() != nullptr ? owner->GetDefinition()
                                                                                        : owner->GetPlayerDef())
                                                  : nullptr;
        const PlanetModules* modules = ModulesOf(planet);
        if (race != nullptr && modules != nullptr && Verify(orbit == 0 || orbit == 1))
        {
            const auto& page = race->entities.planetModuleInfo.pages[size_t(orbit)];
            for (const Entity* module : modules->GetAllModules())
            {
                const IBuildOverTime* build = module != nullptr ? module->GetIBuildOverTimePtr() : nullptr;
                if (build == nullptr || build->IsConstructionFinished() || module->GetDef() == nullptr)
                {
                    continue;
                }
                for (int i = 0; i < page.Size(); ++i)
                {
                    if (page[i] == module->GetDef()->name)
                    {
                        ++building;
                        break;
                    }
                }
            }
        }
        RenderPlainNumber(list, area, building, building > 0, g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderSquadCapacityCount(LayeredItem& list, const Rectangle& area, float alpha,
                                           const EntityList& owners)
    {
        int total = 0;
        int capacity = 0;
        for (const Entity* owner : owners)
        {
            const ISquadOwner* squads = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
            if (squads != nullptr)
            {
                total += squads->GetTotalSquadCount(UI);
                capacity += squads->GetMaxNumSquads();
            }
        }
        if (capacity < 1)
        {
            AddEmpty(list);
            return;
        }
        const CountText text = FormatCountWithMax(total, capacity);
        RenderNumber(list, text.Get(), area,
                     total == capacity ? g_HUDColor.GetHighlight(alpha) : g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderPlanetUpgradeQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& planet)
    {
        int queued = 0;
        for (int path = 0; path < UPGRADE_PATH_COUNT; ++path)
        {
            if (const PlanetUpgradePath* upgrade = PathOf(&planet, path))
            {
                queued += upgrade->GetQueuedStageCount(UI);
            }
        }
        RenderPlainNumber(list, area, queued, queued > 0, g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderSquadTypeCount(LayeredItem& list, const Rectangle& area, float alpha, const EntityList& owners,
                                       int squadType)
    {
        int count = 0;
        for (const Entity* owner : owners)
        {
            const ISquadOwner* squads = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
            if (squads != nullptr)
            {
                count += int(squads->GetNumRequested(squadType));
            }
        }
        if (count <= 0)
        {
            AddEmpty(list);
            return;
        }
        const CountText text = FormatCount(count);
        RenderNumber(list, text.Get(), area, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderResearchSubjectCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& subject)
    {
        const IResearchSubject* research = subject.GetIResearchSubjectPtr();
        if (research == nullptr)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        using Status = IResearchSubject::UpgradeStatus;
        const int queued = research->GetQueuedLevels(UI);
        const int status = research->GetUpgradeStatus(false, research->IsUpgrading(UI), UI);
        const int level = research->GetCurrentLevel();
        const bool isShown = queued > 0 || status == Status::CAN_BE_UPGRADED || status == Status::ALREADY_AT_MAX_LEVEL ||
                             status == Status::MAX_LEVEL_QUEUED || (status == Status::CANNOT_AFFORD && level > 0);
        if (!isShown)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        const CountText queuedText = FormatCount(queued);
        RenderNumber(list, queuedText.Get(), area, g_HUDColor.GetNormal(alpha), BottomRight);
        if (level != 0 && !research->IsMaxLevel())
        {
            const CountText levelText = FormatCount(level);
            RenderNumber(list, levelText.Get(), area, g_HUDColor.GetNormal(alpha), TopRight);
        }
        else
        {
            AddEmpty(list);
        }
    }

    void HUDIcon::RenderCapitalShipRequestCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int count = part != nullptr ? part->GetNumCapitalShipRequests(TypeOf(shipType), OwnerOf(builder), UI) : 0;
        RenderPlainNumber(list, area, count, count >= 1, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderFrigateRequestCount(LayeredItem& list, const Rectangle& area, float alpha,
                                            const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int count = part != nullptr ? part->GetNumFrigateRequests(TypeOf(shipType), OwnerOf(builder), UI) : 0;
        RenderPlainNumber(list, area, count, count >= 1, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderStarBaseUpgradeQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                  const Entity& starBase)
    {
        int queued = 0;
        if (const IStarBase* part = starBase.GetIStarBasePtr())
        {
            for (int i = 0; i < part->GetStarBaseUpgradeCount(); ++i)
            {
                const Entity* upgrade = part->GetStarBaseUpgrade(i);
                const IStarBaseUpgrade* stage = upgrade != nullptr ? upgrade->GetIStarBaseUpgradePtr() : nullptr;
                queued += stage != nullptr ? stage->GetQueuedStageCount(UI) : 0;
            }
        }
        RenderPlainNumber(list, area, queued, queued > 0, g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderStarBaseUpgradeCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity* upgrade)
    {
        const IStarBaseUpgrade* part = upgrade != nullptr ? upgrade->GetIStarBaseUpgradePtr() : nullptr;
        if (part == nullptr)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        const int queued = part->GetQueuedStageCount(UI);
        const int stage = part->GetCurrentStage();
        RenderPlainNumber(list, area, queued, queued >= 1, DecorationWhite(alpha), BottomRight);
        RenderPlainNumber(list, area, stage, stage > 0, DecorationWhite(alpha), TopRight);
    }

    void HUDIcon::RenderUnspentAbilityPointCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                 const Entity& capitalShip)
    {
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        VerifyText(ship != nullptr, u"pCapitalShip->GetICapitalShipPtr() != NULL");
        const int points = ship != nullptr ? ship->GetUnspentAbilityPoints(UI) : 0;
        RenderPlainNumber(list, area, points, points >= 1, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderAbilityLevel(LayeredItem& list, const Rectangle& area, float alpha, const Entity* ability)
    {
        const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
        if (part == nullptr)
        {
            AddEmpty(list);
            return;
        }
        // A level not yet learned is -1, shown as 0.
        RenderPlainNumber(list, area, part->GetLevel(UI) + 1, true, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderPlanetUpgradeCounts(LayeredItem& list, const Rectangle& area, float alpha, const Entity* planet,
                                            int path)
    {
        const PlanetUpgradePath* upgrade = planet != nullptr ? PathOf(planet, path) : nullptr;
        if (upgrade == nullptr)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        const CountText queued = FormatCount(upgrade->GetQueuedStageCount(UI));
        const CountText stage = FormatCount(upgrade->GetCurrentStage());
        RenderNumber(list, queued.Get(), area, DecorationWhite(alpha), BottomRight);
        RenderNumber(list, stage.Get(), area, DecorationWhite(alpha), TopRight);
    }

    // ------------------------------------------------------------ overlays
    void HUDIcon::RenderInFleetOverlay(LayeredItem& list, const Rectangle& area, float alpha, const Entity& ship)
    {
        const IFleetMember* member = ship.GetIFleetMemberPtr();
        const Entity* fleet = member != nullptr ? member->GetFleet() : nullptr;
        const IFleet* part = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr;
        const bool isFollower = part != nullptr && part->GetLeader() != &ship;
        AddBrush(list, isFollower ? GetHUDSkinBrush(IN_FLEET_SKIN_BRUSH) : nullptr, area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderStarBaseUpgradeStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& upgrade)
    {
        const IStarBaseUpgrade* part = upgrade.GetIStarBaseUpgradePtr();
        const int status = part != nullptr ? int(part->GetCanQueueNextStageStatus(UI)) : 0;
        AddBrush(list, GetStarBaseUpgradeStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderPlanetUpgradeStatus(LayeredItem& list, const Rectangle& area, float alpha, const Entity& planet,
                                            int path)
    {
        const PlanetUpgradePath* upgrade = PathOf(&planet, path);
        const int status = upgrade != nullptr ? int(upgrade->GetCanQueueNextStageStatus(false, UI)) : 0;
        AddBrush(list, GetPlanetUpgradeStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderPlanetModuleBuildStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& planet, const Entity& moduleType)
    {
        const PlanetModules* modules = ModulesOf(planet);
        const int status =
            modules != nullptr
                ? int(modules->GetCanBuildModuleStatus(TypeOf(moduleType), false, false, false, false, nullptr))
                : 0;
        AddBrush(list, GetCanBuildPlanetModuleStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderCapitalShipRequestStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                 const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int status = part != nullptr ? part->GetCanRequestShipStatusForCapitalShip(
                                                 TypeOf(shipType), OwnerOf(builder), false, false, false, UI)
                                           : 0;
        RenderRequestStatusOverlay(list, area, alpha, status);
    }

    void HUDIcon::RenderFrigateRequestStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                             const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = BuilderOf(builder);
        const int status = part != nullptr ? part->GetCanRequestShipStatusForFrigate(TypeOf(shipType), OwnerOf(builder),
                                                                                     false, false, false, UI)
                                           : 0;
        RenderRequestStatusOverlay(list, area, alpha, status);
    }

    void HUDIcon::RenderRequestStatusOverlay(LayeredItem& list, const Rectangle& area, float alpha, int status)
    {
        AddBrush(list, GetCanRequestShipStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }
}
