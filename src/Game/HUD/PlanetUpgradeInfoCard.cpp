/*
 * Fills an info card with a planet's upgrade state, either one stage line for each upgrade path or
 * the full detail of a single chosen path. Fill checks the planet, the path index and the active
 * player, then passes each path to helpers that append lines to the same card. The detail helpers
 * agree on which stage is being offered because they share the small stage functions at the top,
 * which add queued stages to the current one. Values come from the path's stage definitions, are
 * formatted into fixed buffers and are shown as a current and next pair.
 */
#include "Game/HUD/PlanetUpgradeInfoCard.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradePath.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // Every queue count and the can-queue status are read through this one context. Mixing
        // contexts could make the cost line and the status line speak of different stages.
        constexpr UISimulationContext::Enum PLANET_CARD_VIEW = UISimulationContext::UserInterface;
        using UpgradePathType = PlanetUpgradePathType;

        // Returns null for a null planet as well as for an entity without IPlanet, so a non-null
        // result also proves that the planet pointer itself is set.
        const PlanetUpgrade* PlanetUpgradeOf(const Entity* planet)
        {
            const IPlanet* iPlanet = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            return iPlanet != nullptr ? iPlanet->GetPlanetUpgrade() : nullptr;
        }

        // Stages are numbered from zero, so a path of five stages ends at 4. A path without stages
        // gives -1, which is why Fill tests the stage count before it asks for details.
        int LastPathStage(const PlanetUpgradePath& path) { return path.GetStageCount() - 1; }

        // Queued stages past the last one (requests still pending) count as the last.
        bool IsPathAtLastStage(const PlanetUpgradePath& path)
        {
            return path.GetCurrentStage() + path.GetQueuedStageCount(PLANET_CARD_VIEW) >= LastPathStage(path);
        }

        // The stage that the next order would buy, not simply the one after the current. With five
        // stages, current 1 and one queued, it is min(4, 1 + 1 + 1) = 3. The clamp to the last
        // stage keeps the result a usable index when the queue already reaches the end.
        int NextPathStage(const PlanetUpgradePath& path)
        {
            return std::min(LastPathStage(path), path.GetCurrentStage() + path.GetQueuedStageCount(PLANET_CARD_VIEW) + 1);
        }

        // Null stands for a missing definition or a stage outside its array, so callers must test
        // the result. The pointer refers into the definition's own array and is not the caller's
        // to free.
        const PlanetUpgradePathStageDef* PathStageDef(const PlanetUpgradePath& path, int stage)
        {
            const PlanetUpgradePathDef* def = path.GetDefinition();
            if (def == nullptr || stage < 0 || stage >= def->stages.Size())
            {
                return nullptr;
            }
            return &def->stages[stage];
        }

        // Spreads the stages evenly from 0 to 1: with five stages, stage 2 gives 2 / 4 = 0.5. A
        // single-stage path counts as complete, which also avoids dividing by zero.
        float PathArtifactLevelOfStage(const PlanetUpgradePath& path, int stage)
        {
            const int count = path.GetStageCount();
            if (stage < 0 || count < 1)
            {
                return 0.0f;
            }
            return count == 1 ? 1.0f : float(stage) / float(count - 1);
        }

        using PathValueText = FixedString<64>;

        // Returns the buffer by value, so each call has its own text and two results can be used
        // side by side in one argument list.
        PathValueText FormattedPathValue(const char16_t* format, float value)
        {
            PathValueText text;
            String::Format(text, format, value);
            return text;
        }

        PathValueText FormattedPathInt(int value)
        {
            PathValueText text;
            String::Format(text, u"%d", value);
            return text;
        }
    }

    // An index of -1 asks for the summary of all paths, and an index from 0 up to EnumSize - 1 for
    // one path in detail. Any other index, or a planet without upgrades, leaves the card
    // untouched. m_pCard is used unchecked, so it must be set beforehand.
    void PlanetUpgradeInfoCard::Fill() const
    {
        const PlanetUpgrade* upgrade = PlanetUpgradeOf(m_pPlanet);
        if (upgrade == nullptr || m_PathIndex < -1 || m_PathIndex >= UpgradePathType::EnumSize)
        {
            return;
        }
        // The card tells the local player's view: without one it tells nothing.
        const Galaxy* galaxy = m_pPlanet->GetGalaxy();
        const int active = galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
        // Only indices 0 to 9 pass. The index serves purely as a gate here and is not handed on to
        // the lines below.
        if (active < 0 || active >= 10)
        {
            return;
        }
        if (m_PathIndex == -1)
        {
            for (int type = 0; type < UpgradePathType::EnumSize; ++type)
            {
                AddStageLine(upgrade->GetPath(UpgradePathType::Enum(type)));
            }
        }
        else
        {
            const PlanetUpgradePath& path = upgrade->GetPath(UpgradePathType::Enum(m_PathIndex));
            // Without stages the last index would be -1 and there would be no next stage to price
            // or time, so only the closing gap is added.
            if (path.GetStageCount() > 0)
            {
                AddCanQueueStatusLine(path);
                AddCostLine(path);
                AddBuildTimeLine(path);
                AddStageValueLines(path);
            }
        }
        m_pCard->AddCategoryGap();
    }

    // Shows progress by completed stages only: a path at stage 3 of 4 with the last one queued
    // still reads "3 / 4" in the normal colour. The highlight appears once the current stage
    // equals the last.
    void PlanetUpgradeInfoCard::AddStageLine(const PlanetUpgradePath& path) const
    {
        InfoCard& card = *m_pCard;
        const char16_t* name = UpgradePathType::GetDisplayName(path.GetPathType());
        const InfoCardStringInfo label(name != nullptr ? g_StringSystem.GetString(name) : u"", g_HUDColor.GetNormal(1.0f));
        const int stage = path.GetCurrentStage();
        const int last = LastPathStage(path);
        const InfoCardStringInfo value(String::FormatTemp(u"%d / %d", stage, last),
                                       stage == last ? g_HUDColor.GetHighlight(1.0f) : g_HUDColor.GetNormal(1.0f));
        card.AddStringLine(u"IDS_PLANETUPGRADEINFOCARD_STAGE", label, value);
    }

    void PlanetUpgradeInfoCard::AddCanQueueStatusLine(const PlanetUpgradePath& path) const
    {
        InfoCard& card = *m_pCard;
        const int status = path.GetCanQueueNextStageStatus(false, PLANET_CARD_VIEW);
        const char16_t* key = PlanetUpgradePath::GetCanQueueNextStageStatusStringID(status);
        // A status without a string key still produces a line, with empty text. The colour depends
        // on the status alone: positive for CanQueue and negative for every other result.
        const InfoCardStringInfo value(key != nullptr ? g_StringSystem.GetString(key) : u"",
                                       status == PlanetUpgradePath::CanQueue ? g_HUDColor.GetPositive(1.0f)
                                                                             : g_HUDColor.GetNegative(1.0f));
        card.AddStringLine(u"IDS_PLANETUPGRADEINFOCARD_CANQUEUENEXTSTAGESTATUS", value);
        card.AddCategoryGap();
    }

    // Adds neither line nor gap once the current and queued stages reach the end, since there is
    // nothing left to buy. The price is that of the stage after the queued ones, matching the
    // build time line.
    void PlanetUpgradeInfoCard::AddCostLine(const PlanetUpgradePath& path) const
    {
        if (IsPathAtLastStage(path))
        {
            return;
        }
        m_pCard->AddStringLine(u"IDS_INFOCARD_STRINGINFO_COST",
                               InfoCardStringInfo::MakePrice(path.GetStagePrice(NextPathStage(path)), true));
        m_pCard->AddCategoryGap();
    }

    void PlanetUpgradeInfoCard::AddBuildTimeLine(const PlanetUpgradePath& path) const
    {
        if (IsPathAtLastStage(path))
        {
            return;
        }
        // The time is rounded to a whole number for display, so 37.6 reads "38".
        const InfoCardStringInfo value(String::FormatTemp(u"%.0f", path.GetStageUpgradeTime(NextPathStage(path))),
                                       g_HUDColor.GetHighlight(1.0f));
        m_pCard->AddStringLine(u"IDS_INFOCARD_STRINGINFO_BUILDTIME", value);
        m_pCard->AddCategoryGap();
    }

    // Takes both values as ready text, so the caller decides on units and rounding. higherIsBetter
    // only picks the colour for the pair; the two values are never compared here.
    void PlanetUpgradeInfoCard::AddPathValueLine(const PlanetUpgradePath& path, const char16_t* labelID,
                                                 const char16_t* current, const char16_t* next,
                                                 bool higherIsBetter) const
    {
        InfoCard& card = *m_pCard;
        const InfoCardStringInfo label(g_StringSystem.GetString(labelID), g_HUDColor.GetNormal(1.0f));
        if (IsPathAtLastStage(path))
        {
            // Shows next rather than current because queued stages count. With five stages,
            // current 3 and one queued, NextPathStage gives 4, so the line already tells the value
            // of the final stage.
            const InfoCardStringInfo value(next, g_HUDColor.GetHighlight(1.0f));
            card.AddStringLine(u"IDS_PLANETUPGRADEINFOCARD_PATHVALUEITEM_MAXSTAGE", label, value);
            return;
        }
        const Color colour = higherIsBetter ? g_HUDColor.GetPositive(1.0f) : g_HUDColor.GetNegative(1.0f);
        // The definition is reached as const, and the cast drops that so GetBrush can be called on
        // the brush reference.
        Brush* arrow = const_cast<BrushRef&>(card.GetDef().nextResearchValueIcon).GetBrush();
        card.AddLine(InfoCardStringInfo::GetLine(u"IDS_PLANETUPGRADEINFOCARD_PATHVALUEITEM_NEXTSTAGE",
                                                 InfoCardStringInfo::GetPlainColour(),
                                                 InfoCardStringInfo(label), InfoCardStringInfo(current, colour),
                                                 InfoCardStringInfo(arrow, card.GetDef().stringInfoIconSizeDefault),
                                                 InfoCardStringInfo(next, colour)),
                     card.GetDef().fontDefault);
    }

    // Relies on Fill having found the planet's upgrade, since the pointer is dereferenced without
    // a test. The formatted buffers passed below are temporaries that last until the end of each
    // full call statement, so their text must not be kept by pointer beyond it.
    void PlanetUpgradeInfoCard::AddStageValueLines(const PlanetUpgradePath& path) const
    {
        const PlanetUpgrade& upgrade = *PlanetUpgradeOf(m_pPlanet);
        const int currentIndex = path.GetCurrentStage();
        // With stages queued, the pair skips those in between: current 1 with one queued compares
        // stage 1 to stage 3.
        const int nextIndex = NextPathStage(path);
        const PlanetUpgradePathStageDef* current = PathStageDef(path, currentIndex);
        const PlanetUpgradePathStageDef* next = PathStageDef(path, nextIndex);
        if (current == nullptr || next == nullptr)
        {
            return;
        }
        // The choice follows the path type stored in the stage definition, not the one reported by
        // the path, so the stage data must carry the right type for its lines to appear.
        switch (current->pathType)
        {
        case UpgradePathType::Population:
            // Maximum population goes through the planet's upgrade object instead of being printed
            // raw from the stage, unlike the growth rate below.
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_MAXPOPULATION",
                             FormattedPathValue(u"%.0f", upgrade.GetMaxPopulation(current->maxPopulation)).Get(),
                             FormattedPathValue(u"%.0f", upgrade.GetMaxPopulation(next->maxPopulation)).Get(), true);
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_POPULATIONGROWTHRATE",
                             FormattedPathValue(u"%.1f", current->populationGrowthRate).Get(),
                             FormattedPathValue(u"%.1f", next->populationGrowthRate).Get(), true);
            // The development penalty is the stage's credits income value.
            if (current->creditsIncomeValue != 0.0f)
            {
                // The sign is dropped because the label already calls it a penalty: -2.5 reads
                // "2.5". A current value of exactly zero hides the line, whatever the next stage
                // holds.
                AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_DEVELOPMENTPENALTY",
                                 FormattedPathValue(u"%.1f", std::fabs(current->creditsIncomeValue)).Get(),
                                 FormattedPathValue(u"%.1f", std::fabs(next->creditsIncomeValue)).Get(), false);
            }
            break;
        case UpgradePathType::CivilianModules:
        case UpgradePathType::TacticalModules:
        {
            // Both module paths share this block; the type selects the label and the index into
            // the slot counts, and these two must stay in step.
            const bool civilian = current->pathType == UpgradePathType::CivilianModules;
            const int slot = civilian ? PlanetUpgradeModuleSlotType::Civilian : PlanetUpgradeModuleSlotType::Tactical;
            AddPathValueLine(path,
                             civilian ? u"IDS_PLANETUPGRADEINFOCARD_MAXCIVILIANMODULESLOTCOUNT"
                                      : u"IDS_PLANETUPGRADEINFOCARD_MAXTACTICALMODULESLOTCOUNT",
                             FormattedPathValue(u"%.0f", current->maxModuleSlotCount[slot]).Get(),
                             FormattedPathValue(u"%.0f", next->maxModuleSlotCount[slot]).Get(), true);
            // The conversion to int cuts off any fraction, whereas the slot counts above are
            // rounded by their format.
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_MAXMODULECONSTRUCTORCOUNT",
                             FormattedPathInt(int(current->maxModuleConstructorCount)).Get(),
                             FormattedPathInt(int(next->maxModuleConstructorCount)).Get(), true);
            break;
        }
        case UpgradePathType::Home:
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_HOMEPLANETTAXRATEBONUS",
                             FormattedPathValue(u"%.1f", std::fabs(current->creditsIncomeValue)).Get(),
                             FormattedPathValue(u"%.1f", std::fabs(next->creditsIncomeValue)).Get(), true);
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_HOMEPLANETMETALRATEBONUS",
                             FormattedPathValue(u"%.1f", std::fabs(current->homePlanetMetalIncomeBonus)).Get(),
                             FormattedPathValue(u"%.1f", std::fabs(next->homePlanetMetalIncomeBonus)).Get(), true);
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_HOMEPLANETCRYSTALRATEBONUS",
                             FormattedPathValue(u"%.1f", std::fabs(current->homePlanetCrystalIncomeBonus)).Get(),
                             FormattedPathValue(u"%.1f", std::fabs(next->homePlanetCrystalIncomeBonus)).Get(), true);
            break;
        case UpgradePathType::ArtifactLevel:
            // The fraction becomes a whole percentage, so going from stage 1 to 2 of a five-stage
            // path reads 25% and 50%.
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_UPGRADEARTIFACTLEVEL",
                             FormattedPathValue(u"%.0f%%", PathArtifactLevelOfStage(path, currentIndex) * 100.0f).Get(),
                             FormattedPathValue(u"%.0f%%", PathArtifactLevelOfStage(path, nextIndex) * 100.0f).Get(), true);
            break;
        case UpgradePathType::Infrastructure:
            AddPathValueLine(path, u"IDS_PLANETUPGRADEINFOCARD_MAXHEALTH", FormattedPathValue(u"%.0f", current->maxHealth).Get(),
                             FormattedPathValue(u"%.0f", next->maxHealth).Get(), true);
            break;
        default:
            break;
        }
    }
}
