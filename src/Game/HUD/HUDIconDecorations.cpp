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
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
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
        // Two views of the same counts are used below. Most numbers and overlays ask in
        // UI_CONTEXT, while SIMULATION_CONTEXT is asked where only requests that have already been
        // executed should count, as in the frigate page count.
        constexpr UISimulationContext::Enum UI_CONTEXT = UISimulationContext::UserInterface;
        constexpr UISimulationContext::Enum SIMULATION_CONTEXT = UISimulationContext::Simulation;
        constexpr int IN_FLEET_SKIN_BRUSH = 47;
        // Compared with a ship's experience level plus its queued levels. A ship at level 6 with 3
        // levels queued reaches 9, and its number is highlighted.
        constexpr int FULL_LEVEL = 9;
        // Bounds the loop over a planet's paths and the check in DecorationPathOf, so the paths
        // run from 0 to 5. The two uses must stay in step, or paths would be skipped or rejected.
        constexpr int UPGRADE_PATH_COUNT = 6;

        // White leaves a brush or digit in its own colours, so only the slot's fade, carried by
        // alpha, changes how it looks.
        Color DecorationWhite(float alpha) { return Color(1.0f, 1.0f, 1.0f, alpha); }

        // A row in the construction gradient at the fraction, or none.
        void RenderDecorationProgress(LayeredItem& list, const Point& anchor, int width, float alpha, bool hasRow, float fraction)
        {
            // The row list may stay empty, but the bar is still rendered with it. Returning early
            // here would drop the bar's share of the slot's list and shift what is appended after
            // it.
            HUDBar::RowList rows;
            if (hasRow)
            {
                // The fraction serves twice, as the length of the row and as the position in the
                // colour gradient. A fraction of 0 with hasRow set still adds a row, which differs
                // from having no row.
                HUDBar::AddRow(rows, {fraction, g_HUDColor.GetConstructionColor(fraction, alpha)});
            }
            HUDBar::Render(anchor, list, rows, width);
        }

        // Adds one thing to the list on either path, a number or an empty placeholder. Whether to
        // show is the caller's decision and not a test for zero, because an ability's level is
        // drawn even when it is 0.
        void RenderDecorationNumber(LayeredItem& list, const Rectangle& area, int value, bool isShown, const Color& colour,
                               int corner)
        {
            if (!isShown)
            {
                HUDIcon::AddEmpty(list);
                return;
            }
            // An int printed with %d takes at most 11 characters, as in -2147483648, so 16 leaves
            // room for the terminator.
            FixedString<16> text;
            String::Format(text, u"%d", value);
            HUDIcon::RenderNumber(list, text.Get(), area, colour, corner);
        }

        IShipBuilder* DecorationBuilderOf(const Entity& builder)
        {
            // The cast is needed because the builder arrives const while the part is fetched
            // through a non-const entity. Callers keep the result as a pointer to const, so
            // drawing does not change the builder through it.
            IShipBuilder* part = const_cast<Entity&>(builder).GetIShipBuilderPtr();
            // A failed check is only reported and null is still returned, so each caller tests the
            // pointer again before using it.
            VerifyText(part != nullptr, u"shipBuilder->GetIShipBuilderPtr() != NULL");
            return part;
        }

        // An index of -1 means that nobody owns the entity. The planet module builders test for it
        // before they look up the player.
        int DecorationOwnerOf(const Entity& entity) { return IPlayerOwned::GetEntityPlayerOwnerIndex(&entity); }

        const EntityDefName& DecorationTypeOf(const Entity& reference)
        {
            // The function returns a reference, so the fallback name has to outlive the call. A
            // static does, where a local or temporary would leave the caller with a dangling
            // reference.
            static const EntityDefName none;
            return reference.GetDef() != nullptr ? reference.GetDef()->name : none;
        }

        const PlanetModules* DecorationModulesOf(const Entity& planet)
        {
            // Null covers an entity that is not a planet. Callers treat that as having no modules
            // and still append their entries.
            const IPlanet* part = planet.GetIPlanetPtr();
            return part != nullptr ? part->GetModules() : nullptr;
        }

        const PlanetUpgradePath* DecorationPathOf(const Entity* planet, int path)
        {
            // The result is null for a missing planet, for an entity that is not a planet and for
            // a path outside 0 to 5. Callers turn null into zero progress, an empty entry or
            // status 0.
            const IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            // The range is checked before the cast to the enum below, and only once the entity is
            // known to be a planet. A path of 6 fails the check and yields null.
            if (part == nullptr || !Verify(path >= 0 && path < UPGRADE_PATH_COUNT))
            {
                return nullptr;
            }
            // The pointer leads into the planet's own upgrade data, so it is used at once and not
            // kept beyond the draw.
            return &part->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Enum(path));
        }

        bool IsDecorationModuleOfType(const Entity& module, const EntityDefName& type)
        {
            // A module without a definition matches no type, not even the empty name that
            // DecorationTypeOf returns for a reference without one.
            return module.GetDef() != nullptr && module.GetDef()->name == type;
        }
    }

    // ------------------------------------------------------------ progress
    void HUDIcon::RenderPlanetModuleBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                  const Entity& planet, const Entity& moduleType)
    {
        // Kept apart from the progress so that a module which has just been started, at 0.0, still
        // gets a row. Testing the progress for more than 0 would hide it.
        bool found = false;
        float largest = 0.0f;
        if (const PlanetModules* modules = DecorationModulesOf(planet))
        {
            for (const Entity* module : modules->GetAllModules())
            {
                const IBuildOverTime* build = module != nullptr ? module->GetIBuildOverTimePtr() : nullptr;
                // Finished modules are passed over, and so are those without a construction part,
                // since neither has progress to show.
                if (build != nullptr && !build->IsConstructionFinished() && IsDecorationModuleOfType(*module, DecorationTypeOf(moduleType)))
                {
                    // Several modules of the type may be under construction at once, and the bar
                    // follows the one furthest along. With modules at 0.2 and 0.7 it shows 0.7.
                    largest = found ? std::max(largest, build->GetConstructionPerc()) : build->GetConstructionPerc();
                    found = true;
                }
            }
        }
        RenderDecorationProgress(list, anchor, width, alpha, found, largest);
    }

    void HUDIcon::RenderSquadBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                           const EntityList& owners, int squadType)
    {
        // Zero doubles as "nothing is being built" here, so a squad whose next fighter stands at
        // exactly 0 gets no row, unlike a module in RenderPlanetModuleBuildProgress.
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
                // A squad counts as building while it is short of fighters, for example with 5 of
                // 7. The first such squad of the type stands for its owner, and the owner's later
                // squads are not looked at.
                if (squad != nullptr && squads->GetSquadTypeIndexOfSquad(squadEntity) == squadType &&
                    squad->GetNumRealFighters() < squad->GetMaxNumFighters())
                {
                    building = squadEntity;
                    break;
                }
            }
            if (building != nullptr)
            {
                // The first owner with an incomplete squad decides the bar, even if its progress
                // is 0, and later owners are not asked. The squad part needs no second null test,
                // because the loop above chose the entity by it.
                progress = building->GetISquadPtr()->GetFighterConstructionPerc();
                break;
            }
        }
        RenderDecorationProgress(list, anchor, width, alpha, progress > 0.0f, progress);
    }

    void HUDIcon::RenderCapitalShipBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                 const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = DecorationBuilderOf(builder);
        const int owner = DecorationOwnerOf(builder);
        const EntityDefName& type = DecorationTypeOf(shipType);
        // A row needs at least one request of this type in both contexts. With 1 in the interface
        // and 0 in the simulation the bar stays empty, and the same holds the other way round.
        const bool hasRow = part != nullptr && part->GetNumCapitalShipRequests(type, owner, SIMULATION_CONTEXT) >= 1 &&
                            part->GetNumCapitalShipRequests(type, owner, UI_CONTEXT) >= 1;
        // Progress is asked for only when hasRow is set, which also proves that the builder part
        // is not null.
        RenderDecorationProgress(list, anchor, width, alpha, hasRow,
                       hasRow ? part->GetCapitalShipRequestProgress(type, owner) : 0.0f);
    }

    void HUDIcon::RenderFrigateBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                             const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = DecorationBuilderOf(builder);
        const int owner = DecorationOwnerOf(builder);
        const EntityDefName& type = DecorationTypeOf(shipType);
        // The same two-context rule as for capital ships, applied to the frigate requests. Change
        // both together, or the two kinds of slot will show their bars under different conditions.
        const bool hasRow = part != nullptr && part->GetNumFrigateRequests(type, owner, SIMULATION_CONTEXT) >= 1 &&
                            part->GetNumFrigateRequests(type, owner, UI_CONTEXT) >= 1;
        RenderDecorationProgress(list, anchor, width, alpha, hasRow, hasRow ? part->GetFrigateRequestProgress(type, owner) : 0.0f);
    }

    void HUDIcon::RenderLevelPurchaseProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                              const Entity& capitalShip)
    {
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        const bool isQueued = ship != nullptr && ship->GetQueuedPurchasedLevels(UI_CONTEXT) >= 1;
        // The row is present even with nothing queued and then stands at 0, unlike the ship build
        // bars, which have no row when idle. isQueued also guards the call on the ship, being
        // false when the ship part is null.
        RenderDecorationProgress(list, anchor, width, alpha, true, isQueued ? ship->GetLevelPurchaseProgress() : 0.0f);
    }

    void HUDIcon::RenderPlanetUpgradeProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                              const Entity& planet, int path)
    {
        const PlanetUpgradePath* upgrade = DecorationPathOf(&planet, path);
        // The row is added unconditionally, so a path that cannot be found looks the same as one
        // with no progress.
        RenderDecorationProgress(list, anchor, width, alpha, true, upgrade != nullptr ? upgrade->GetProgress(UI_CONTEXT) : 0.0f);
    }

    void HUDIcon::RenderAbilityCooldown(LayeredItem& list, const Point& anchor, int width, float alpha,
                                        const Entity& ability)
    {
        // Builds its own rows instead of using RenderDecorationProgress, because a cooldown takes
        // the deconstruction gradient and not the construction one.
        HUDBar::RowList rows;
        const IAbility* part = ability.GetIAbilityPtr();
        const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
        // Passive abilities get no row. A definition can only come from a non-null ability part,
        // so testing the definition is enough to use the part below.
        if (def != nullptr && def->m_useCostType != UseCostType::Passive)
        {
            const float remaining = part->GetCooldownRemainingPerc(UI_CONTEXT);
            // The row holds what is left of the cooldown, so 0.25 means a quarter still to wait.
            // At 0 the row is left out and the bar is rendered empty.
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
        // As with planet upgrades the row is fixed, and an entity without the upgrade part shows
        // it at 0.
        RenderDecorationProgress(list, anchor, width, alpha, true, part != nullptr ? part->GetQueueProgress(UI_CONTEXT) : 0.0f);
    }

    // ------------------------------------------------------------ numbers
    void HUDIcon::RenderLevelPurchaseCount(LayeredItem& list, const Rectangle& area, float alpha,
                                           const Entity& capitalShip)
    {
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        const int queued = ship != nullptr ? ship->GetQueuedPurchasedLevels(UI_CONTEXT) : 0;
        // The queued levels are added to the level already reached, so the highlight appears once
        // the queue would bring the ship to 9. A ship already at 9 with nothing queued shows no
        // number, because the number itself depends on the queue.
        const bool isFull = ship != nullptr && ship->GetExperienceLevel() + queued == FULL_LEVEL;
        RenderDecorationNumber(list, area, queued, queued > 0,
                          isFull ? g_HUDColor.GetHighlight(alpha) : g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderCapitalShipQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& builder)
    {
        const IShipBuilder* part = DecorationBuilderOf(builder);
        // The first argument picks capital ships, where RenderFrigateQueueCount passes false, and
        // the count covers the owner's requests whatever their type. Requests are counted in the
        // interface's context, and page 0 is the only one asked for.
        const int count = part != nullptr ? part->CountRequests(true, DecorationOwnerOf(builder), 0, UI_CONTEXT) : 0;
        RenderDecorationNumber(list, area, count, count > 0, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderFrigateQueueCount(LayeredItem& list, const Rectangle& area, float alpha, const Entity& builder,
                                          int page)
    {
        // Requests not yet executed are left out: the page's count is the builder's own.
        const IShipBuilder* part = DecorationBuilderOf(builder);
        // Unlike the capital ship count, the caller's page narrows this one. A builder without the
        // part gives 0, which is drawn as an empty entry.
        const int count = part != nullptr ? part->CountRequests(false, DecorationOwnerOf(builder), page, SIMULATION_CONTEXT) : 0;
        RenderDecorationNumber(list, area, count, count > 0, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderPlanetModuleCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                           const Entity& planet, const Entity& moduleType)
    {
        const EntityDefName& type = DecorationTypeOf(moduleType);
        // This builder owes the list two entries, the number under construction and then the
        // number built. An invalid type therefore appends two empties before it returns.
        if (!VerifyText(type.IsValid(), u"planetModuleType.IsValid()"))
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        // Filled in one pass over the modules, each matching module adding to one of the two
        // counts.
        int building = 0;
        int built = 0;
        if (const PlanetModules* modules = DecorationModulesOf(planet))
        {
            for (const Entity* module : modules->GetAllModules())
            {
                if (module == nullptr || !IsDecorationModuleOfType(*module, type))
                {
                    continue;
                }
                // Only a module with an unfinished construction part counts as building. One that
                // has no such part at all counts as built.
                const IBuildOverTime* build = module->GetIBuildOverTimePtr();
                (build != nullptr && !build->IsConstructionFinished() ? building : built) += 1;
            }
        }
        // A module type that swaps into mines counts the owner's mines at the planet as built.
        const int owner = DecorationOwnerOf(planet);
        // An unowned planet is reported and skips only the mine count. The module counts gathered
        // above are still drawn.
        if (VerifyText(owner != -1, u"planet->GetIPlayerOwnedPtr()->GetPlayerIndex() != -1") &&
            g_EntitySystem != nullptr)
        {
            // The type is only a name here, so its reference entity is fetched, with -1 in place
            // of a player, to reach the module definition that says whether it swaps into mines.
            const Entity* reference = g_EntitySystem->GetEntityRefForPlayer(type, -1);
            const IPlanetModule* module = reference != nullptr ? reference->GetIPlanetModulePtr() : nullptr;
            const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            const IOrbitBody* body = planet.GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetConstPlayerOrbitBodyInfo(owner) : nullptr;
            if (def != nullptr && def->swapMineType.IsValid() && info != nullptr)
            {
                // The modules under construction are taken off the mine count, as they already
                // appear in the other corner. With 2 building, none built and 5 mines, the built
                // number becomes 3. With 2 building and 1 mine it becomes -1, which the test for
                // at least 1 below turns into an empty entry.
                built += info->GetSpaceMineCount() - building;
            }
        }
        const CountText buildingText = FormatCount(building);
        const CountText builtText = FormatCount(built);
        // The order of the two entries is fixed, building in the bottom right first and built in
        // the top right second. Each falls back to an empty of its own, so one being 0 does not
        // move the other.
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
        // The player is looked up only when the planet is in a galaxy and has an owner, so -1
        // never reaches GetPlayer.
        const IPlayer* owner = galaxy != nullptr && DecorationOwnerOf(planet) != -1 ? PlayerOf(galaxy->GetPlayer(DecorationOwnerOf(planet)))
                                                                          : nullptr;
        // GetDefinition is preferred and GetPlayerDef is the fallback when it returns null. With
        // neither, no module is counted and the entry is empty.
        const IPlayerDef* race = owner != nullptr ? (owner->GetDefinition() != nullptr ? owner->GetDefinition()
                                                                                        : owner->GetPlayerDef())
                                                  : nullptr;
        const PlanetModules* modules = DecorationModulesOf(planet);
        // The orbit is used directly as an index into the pages, so it must be 0 or 1. The check
        // runs last, so an unowned planet does not trigger it.
        if (race != nullptr && modules != nullptr && Verify(orbit == 0 || orbit == 1))
        {
            const auto& page = race->entities.planetModuleInfo.pages[size_t(orbit)];
            for (const Entity* module : modules->GetAllModules())
            {
                const IBuildOverTime* build = module != nullptr ? module->GetIBuildOverTimePtr() : nullptr;
                // Only modules still under construction count, and one without a definition is
                // skipped because its name is needed for the page search.
                if (build == nullptr || build->IsConstructionFinished() || module->GetDef() == nullptr)
                {
                    continue;
                }
                for (int i = 0; i < page.Size(); ++i)
                {
                    // The search stops at the first match, so a module counts once even if the
                    // page names its type twice.
                    if (page[i] == module->GetDef()->name)
                    {
                        ++building;
                        break;
                    }
                }
            }
        }
        RenderDecorationNumber(list, area, building, building > 0, g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderSquadCapacityCount(LayeredItem& list, const Rectangle& area, float alpha,
                                           const EntityList& owners)
    {
        // Used and maximum squads are summed over the whole list before anything is drawn. Owners
        // with 3 of 4 and 2 of 4 give 5 of 8. Entities without squads add nothing to either sum.
        int total = 0;
        int capacity = 0;
        for (const Entity* owner : owners)
        {
            const ISquadOwner* squads = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
            if (squads != nullptr)
            {
                total += squads->GetTotalSquadCount(UI_CONTEXT);
                capacity += squads->GetMaxNumSquads();
            }
        }
        // With no room for squads there is nothing to compare, so the entry is an empty one
        // instead of a count out of 0.
        if (capacity < 1)
        {
            AddEmpty(list);
            return;
        }
        const CountText text = FormatCountWithMax(total, capacity);
        // The highlight marks an exactly full group, such as 8 of 8. At 5 of 8 the normal colour
        // is used. One full owner is not enough while another still has room.
        RenderNumber(list, text.Get(), area,
                     total == capacity ? g_HUDColor.GetHighlight(alpha) : g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderPlanetUpgradeQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& planet)
    {
        int queued = 0;
        for (int path = 0; path < UPGRADE_PATH_COUNT; ++path)
        {
            // For an entity that is not a planet each lookup returns null, so the sum stays 0 and
            // the entry is empty. The loop stays inside the path range, so the range check in
            // DecorationPathOf does not fire.
            if (const PlanetUpgradePath* upgrade = DecorationPathOf(&planet, path))
            {
                queued += upgrade->GetQueuedStageCount(UI_CONTEXT);
            }
        }
        RenderDecorationNumber(list, area, queued, queued > 0, g_HUDColor.GetNormal(alpha), BottomRight);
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
                // Adds up the squads of this type over all the owners. Each count is converted to
                // int first so that the sum stays signed.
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
        // Two entries are owed here as well, the queued levels and then the current level, so both
        // early returns append two empties.
        if (research == nullptr)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        using Status = IResearchSubject::UpgradeStatus;
        const int queued = research->GetQueuedLevels(UI_CONTEXT);
        // The status is asked for with the subject's own upgrading state from the same context, so
        // it agrees with the queued count read above.
        const int status = research->GetUpgradeStatus(false, research->IsUpgrading(UI_CONTEXT), UI_CONTEXT);
        const int level = research->GetCurrentLevel();
        // Being unable to pay hides the numbers only while no level has been gained. At level 2
        // with nothing queued and that status, 0 and 2 are drawn, while at level 0 both entries
        // are empty. Anything queued shows the numbers whatever the status.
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
        // The level is left out at 0 and at the maximum, but its entry is still appended. The
        // queued number above has no such test and is drawn even when it is 0.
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
        const IShipBuilder* part = DecorationBuilderOf(builder);
        // Counts one ship type, where RenderCapitalShipQueueCount counts the whole queue. Only the
        // interface's context is asked, so this number can appear while the build bar, which needs
        // both contexts, is still empty.
        const int count = part != nullptr ? part->GetNumCapitalShipRequests(DecorationTypeOf(shipType), DecorationOwnerOf(builder), UI_CONTEXT) : 0;
        RenderDecorationNumber(list, area, count, count >= 1, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderFrigateRequestCount(LayeredItem& list, const Rectangle& area, float alpha,
                                            const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = DecorationBuilderOf(builder);
        // Asked in the interface's context, unlike the page total in RenderFrigateQueueCount. The
        // numbers on the type slots can therefore add up to more or less than the page's number.
        const int count = part != nullptr ? part->GetNumFrigateRequests(DecorationTypeOf(shipType), DecorationOwnerOf(builder), UI_CONTEXT) : 0;
        RenderDecorationNumber(list, area, count, count >= 1, DecorationWhite(alpha), BottomRight);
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
                // An upgrade that is null or lacks the upgrade part adds 0, so one gap does not
                // stop the sum.
                queued += stage != nullptr ? stage->GetQueuedStageCount(UI_CONTEXT) : 0;
            }
        }
        RenderDecorationNumber(list, area, queued, queued > 0, g_HUDColor.GetNormal(alpha), BottomRight);
    }

    void HUDIcon::RenderStarBaseUpgradeCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity* upgrade)
    {
        const IStarBaseUpgrade* part = upgrade != nullptr ? upgrade->GetIStarBaseUpgradePtr() : nullptr;
        // Unlike most builders this one takes a pointer, and a null upgrade is a valid input that
        // gives two empties.
        if (part == nullptr)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        const int queued = part->GetQueuedStageCount(UI_CONTEXT);
        const int stage = part->GetCurrentStage();
        // Each number hides itself at 0 and leaves its own empty entry. With 1 stage queued and
        // none reached, the bottom right shows 1 and the top right is empty.
        RenderDecorationNumber(list, area, queued, queued >= 1, DecorationWhite(alpha), BottomRight);
        RenderDecorationNumber(list, area, stage, stage > 0, DecorationWhite(alpha), TopRight);
    }

    void HUDIcon::RenderUnspentAbilityPointCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                 const Entity& capitalShip)
    {
        const ICapitalShip* ship = capitalShip.GetICapitalShipPtr();
        // The check only reports a wrong entity. Drawing goes on with 0 points, which gives an
        // empty entry.
        VerifyText(ship != nullptr, u"pCapitalShip->GetICapitalShipPtr() != NULL");
        const int points = ship != nullptr ? ship->GetUnspentAbilityPoints(UI_CONTEXT) : 0;
        RenderDecorationNumber(list, area, points, points >= 1, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderAbilityLevel(LayeredItem& list, const Rectangle& area, float alpha, const Entity* ability)
    {
        const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
        // Without an ability the single entry is empty, which sets it apart from an unlearned
        // ability, whose 0 is drawn. A stored level of 2 is drawn as 3.
        if (part == nullptr)
        {
            AddEmpty(list);
            return;
        }
        // A level not yet learned is -1, shown as 0.
        RenderDecorationNumber(list, area, part->GetLevel(UI_CONTEXT) + 1, true, DecorationWhite(alpha), BottomRight);
    }

    void HUDIcon::RenderPlanetUpgradeCounts(LayeredItem& list, const Rectangle& area, float alpha, const Entity* planet,
                                            int path)
    {
        const PlanetUpgradePath* upgrade = planet != nullptr ? DecorationPathOf(planet, path) : nullptr;
        // A missing planet or an unknown path gives two empties, matching the two numbers below.
        if (upgrade == nullptr)
        {
            AddEmpty(list);
            AddEmpty(list);
            return;
        }
        const CountText queued = FormatCount(upgrade->GetQueuedStageCount(UI_CONTEXT));
        const CountText stage = FormatCount(upgrade->GetCurrentStage());
        // Both numbers are drawn without a test for 0, unlike the star base version, so a planet
        // path with nothing queued keeps its numbers.
        RenderNumber(list, queued.Get(), area, DecorationWhite(alpha), BottomRight);
        RenderNumber(list, stage.Get(), area, DecorationWhite(alpha), TopRight);
    }

    // ------------------------------------------------------------ overlays
    void HUDIcon::RenderInFleetOverlay(LayeredItem& list, const Rectangle& area, float alpha, const Entity& ship)
    {
        const IFleetMember* member = ship.GetIFleetMemberPtr();
        const Entity* fleet = member != nullptr ? member->GetFleet() : nullptr;
        const IFleet* part = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr;
        // Only a ship that follows another gets the overlay. The leader is recognised by comparing
        // entity addresses, and a ship outside a fleet has no fleet part and so is not a follower.
        const bool isFollower = part != nullptr && part->GetLeader() != &ship;
        // The brush is added even when it is null, so a leader or a lone ship still takes up the
        // overlay's place in the list.
        AddBrush(list, isFollower ? GetHUDSkinBrush(IN_FLEET_SKIN_BRUSH) : nullptr, area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderStarBaseUpgradeStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& upgrade)
    {
        const IStarBaseUpgrade* part = upgrade.GetIStarBaseUpgradePtr();
        // The status is passed to the brush lookup as a plain int, and 0 stands in when the entity
        // has no upgrade part.
        const int status = part != nullptr ? int(part->GetCanQueueNextStageStatus(UI_CONTEXT)) : 0;
        AddBrush(list, GetStarBaseUpgradeStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderPlanetUpgradeStatus(LayeredItem& list, const Rectangle& area, float alpha, const Entity& planet,
                                            int path)
    {
        const PlanetUpgradePath* upgrade = DecorationPathOf(&planet, path);
        // Takes the same course as the star base overlay, with a null path, whether out of range
        // or not on a planet, also falling back to status 0.
        const int status = upgrade != nullptr ? int(upgrade->GetCanQueueNextStageStatus(false, UI_CONTEXT)) : 0;
        AddBrush(list, GetPlanetUpgradeStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderPlanetModuleBuildStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& planet, const Entity& moduleType)
    {
        const PlanetModules* modules = DecorationModulesOf(planet);
        // The planet's modules decide whether this type can be built, and the lookup below turns
        // the answer into a brush. An entity that is not a planet uses 0, so the overlay entry is
        // still added.
        const int status =
            modules != nullptr
                ? int(modules->GetCanBuildModuleStatus(DecorationTypeOf(moduleType), false, false, false, false, nullptr))
                : 0;
        AddBrush(list, GetCanBuildPlanetModuleStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }

    void HUDIcon::RenderCapitalShipRequestStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                 const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = DecorationBuilderOf(builder);
        // The builder judges the request for this type and owner in the interface's context, the
        // same one the request count uses, so number and overlay describe the same state.
        const int status = part != nullptr ? part->GetCanRequestShipStatusForCapitalShip(
                                                 DecorationTypeOf(shipType), DecorationOwnerOf(builder), false, false, false, UI_CONTEXT)
                                           : 0;
        RenderRequestStatusOverlay(list, area, alpha, status);
    }

    void HUDIcon::RenderFrigateRequestStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                             const Entity& builder, const Entity& shipType)
    {
        const IShipBuilder* part = DecorationBuilderOf(builder);
        // Differs from the capital ship version only in the query. The result goes through the
        // same overlay, so both queries have to number their statuses alike.
        const int status = part != nullptr ? part->GetCanRequestShipStatusForFrigate(DecorationTypeOf(shipType), DecorationOwnerOf(builder),
                                                                                     false, false, false, UI_CONTEXT)
                                           : 0;
        RenderRequestStatusOverlay(list, area, alpha, status);
    }

    void HUDIcon::RenderRequestStatusOverlay(LayeredItem& list, const Rectangle& area, float alpha, int status)
    {
        // The one place where a ship request status becomes a brush. A change to the lookup here
        // alters capital ship and frigate slots together.
        AddBrush(list, GetCanRequestShipStatusHUDSkinBrush(status), area, DecorationWhite(alpha));
    }
}
