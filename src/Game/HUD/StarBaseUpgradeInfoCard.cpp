/*
 * Fills an info card for a star base upgrade: whether the next stage can be queued, its price and
 * build time, the upgrade points left and the properties that change. Fill is the entry and checks
 * the upgrade, its stages and the local player once; the line methods it calls dereference the
 * upgrade without testing again. Queued stages count as already reached, so "next" means the stage
 * after the last queued one. AddUpgradePointsLine is handed its star base and card, and so does
 * not depend on those checks.
 */
#include "Game/HUD/StarBaseUpgradeInfoCard.h"

#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"
#include "Game/Entity/Support/CanQueueNextStageStatus.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Entity/Support/StarBaseUpgradeStageDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // One view for the whole card: the stage counts, price, status and points must agree on
        // which pending requests they include.
        constexpr UISimulationContext::Enum STAR_BASE_CARD_VIEW = UISimulationContext::UserInterface;

        // The card tells the local player's view: without one it tells nothing.
        bool HasLocalPlayer(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            const int active = galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
            // The -1 used when there is no galaxy fails this test as well, so valid player indices
            // are 0 to 9.
            return active >= 0 && active < 10;
        }

        // Gives null for a missing entity, for an entity that is no star base upgrade and for an
        // upgrade without a definition, so a result that is not null also guarantees the
        // definition.
        const IStarBaseUpgrade* StarBaseUpgradeOf(const Entity* entity)
        {
            const IStarBaseUpgrade* upgrade = entity != nullptr ? entity->GetIStarBaseUpgradePtr() : nullptr;
            return upgrade != nullptr && upgrade->GetStarBaseUpgradeDef() != nullptr ? upgrade : nullptr;
        }
    }

    // Needs a valid upgrade, as the result of StarBaseUpgradeOf is dereferenced untested. Stages
    // count from 0: with 4 stages, stage 1 reached and 2 queued, 1 + 2 >= 3 is true, so no further
    // stage is left to buy.
    bool StarBaseUpgradeInfoCard::IsAtLastStage() const
    {
        const IStarBaseUpgrade& upgrade = *StarBaseUpgradeOf(m_pUpgrade);
        return upgrade.GetCurrentStage() + upgrade.GetQueuedStageCount(STAR_BASE_CARD_VIEW) >= upgrade.GetStageCount() - 1;
    }

    void StarBaseUpgradeInfoCard::Fill() const
    {
        const IStarBaseUpgrade* upgrade = StarBaseUpgradeOf(m_pUpgrade);
        // The order matters: HasLocalPlayer dereferences the entity, which is known to exist only
        // once upgrade is not null. At least one stage is required because the last stage index
        // would otherwise be -1.
        if (upgrade == nullptr || upgrade->GetStageCount() < 1 || !HasLocalPlayer(*m_pUpgrade))
        {
            return;
        }
        AddCanQueueStatusLine();
        AddCostLine();
        AddBuildTimeLine();
        if (const Entity* starBase = upgrade->GetStarBase())
        {
            AddUpgradePointsLine(*starBase, *m_pCard, false);
        }
        AddPropertyValueLines();
        m_pCard->AddCategoryGap();
    }

    void StarBaseUpgradeInfoCard::AddCanQueueStatusLine() const
    {
        const int status = StarBaseUpgradeOf(m_pUpgrade)->GetCanQueueNextStageStatus(STAR_BASE_CARD_VIEW);
        const char16_t* key = CanQueueNextStageStatusToStringID(status);
        // A status without a string ID gives an empty text, but the line is still added.
        const InfoCardStringInfo value(key != nullptr ? g_StringSystem.GetString(key) : u"",
                                       status == CanQueueNextStageStatus::CanQueue ? g_HUDColor.GetPositive(1.0f)
                                                                                  : g_HUDColor.GetNegative(1.0f));
        m_pCard->AddStringLine(u"IDS_ISTARBASEUPGRADEINFOCARD_CANQUEUENEXTSTAGESTATUS", value);
        m_pCard->AddCategoryGap();
    }

    void StarBaseUpgradeInfoCard::AddCostLine() const
    {
        if (IsAtLastStage())
        {
            return;
        }
        m_pCard->AddStringLine(u"IDS_INFOCARD_STRINGINFO_COST",
                               InfoCardStringInfo::MakePrice(
                                   StarBaseUpgradeOf(m_pUpgrade)->GetNextStagePrice(STAR_BASE_CARD_VIEW), true));
        m_pCard->AddCategoryGap();
    }

    void StarBaseUpgradeInfoCard::AddBuildTimeLine() const
    {
        if (IsAtLastStage())
        {
            return;
        }
        const IStarBaseUpgrade& upgrade = *StarBaseUpgradeOf(m_pUpgrade);
        // With 4 stages, stage 0 reached and 1 queued, this is stage 2. The upper bound keeps the
        // index inside the stages.
        const int next = std::min(upgrade.GetStageCount() - 1, upgrade.GetCurrentStage() + upgrade.GetQueuedStageCount(STAR_BASE_CARD_VIEW) + 1);
        // Rounds to the nearest whole number, so 44.6 is shown as "45".
        const InfoCardStringInfo value(String::FormatTemp(u"%.0f", upgrade.GetStageUpgradeTime(next)),
                                       g_HUDColor.GetHighlight(1.0f));
        m_pCard->AddStringLine(u"IDS_INFOCARD_STRINGINFO_BUILDTIME", value);
        m_pCard->AddCategoryGap();
    }

    void StarBaseUpgradeInfoCard::AddUpgradePointsLine(const Entity& starBase, InfoCard& card, bool showAlways)
    {
        const IStarBase* base = starBase.GetIStarBasePtr();
        const IStarBaseDef* def = base != nullptr ? base->GetStarBaseDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        const int used = base->GetUsedUpgradePoints(true, STAR_BASE_CARD_VIEW);
        const int total = int(def->maxUpgradeLevelCount);
        const int available = total - used;
        // Full use hides the line unless the caller insists: with 8 of 8 used, showAlways gives "0
        // / 8" in the negative colour.
        if (!showAlways && available <= 0)
        {
            return;
        }
        const InfoCardStringInfo value(String::FormatTemp(u"%d / %d", available, total),
                                       used == total ? g_HUDColor.GetNegative(1.0f) : g_HUDColor.GetPositive(1.0f));
        card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_STARBASEUPGRADE_UPGRADELEVELCOUNTS", value);
        card.AddCategoryGap();
    }

    void StarBaseUpgradeInfoCard::AddPropertyValueLines() const
    {
        const IStarBaseUpgrade& upgrade = *StarBaseUpgradeOf(m_pUpgrade);
        const auto& stages = upgrade.GetStarBaseUpgradeDef()->stages;
        const int last = stages.Size() - 1;
        // Keeps the index inside the stages. The list must not be empty, as std::clamp is
        // undefined when its upper bound is below the lower one.
        const int current = std::clamp(upgrade.GetCurrentStage(), 0, last);
        const int next = std::min(last, upgrade.GetCurrentStage() + upgrade.GetQueuedStageCount(STAR_BASE_CARD_VIEW) + 1);
        // Walks the enum by number, so a property declared before WeaponDamage or after Population
        // would not be listed.
        for (int property = StarBaseUpgradePropertyType::WeaponDamage;
             property <= StarBaseUpgradePropertyType::Population; ++property)
        {
            if (!StarBaseUpgradePropertyType::IsVisibleOnInfoCard(property))
            {
                continue;
            }
            const auto type = StarBaseUpgradePropertyType::Enum(property);
            const float now = stages[current].GetPropertyValue(type);
            const float then = stages[next].GetPropertyValue(type);
            // Unchanged properties are left out. Once the last stage is actually reached, both
            // indices are the same and no property line appears.
            if (now != then)
            {
                AddPropertyValueLine(property, now, then);
            }
        }
    }

    void StarBaseUpgradeInfoCard::AddPropertyValueLine(int property, float current, float next) const
    {
        InfoCard& card = *m_pCard;
        const int kind = StarBaseUpgradePropertyTypeDisplayKind(property);
        const InfoCardStringInfo label(g_StringSystem.GetString(StarBaseUpgradePropertyTypeDisplayName(property)),
                                       g_HUDColor.GetNormal(1.0f));
        // Reached when the last stage is queued but not yet built. With 3 stages, stage 1 reached
        // and 1 queued, current is 1 and next is 2, so the values can differ although nothing more
        // can be bought; the line then shows the final value alone, without an arrow.
        if (IsAtLastStage())
        {
            const InfoCardStringInfo value(String::FormatValue(kind, next), g_HUDColor.GetHighlight(1.0f));
            card.AddStringLine(u"IDS_STARBASEUPGRADEINFOCARD_PROPERTYVALUEITEM_MAXSTAGE", label, value);
            return;
        }
        const InfoCardStringInfo now(String::FormatValue(kind, current), g_HUDColor.GetPositive(1.0f));
        Brush* arrow = const_cast<BrushRef&>(card.GetDef().nextResearchValueIcon).GetBrush();
        const InfoCardStringInfo icon(arrow, card.GetDef().stringInfoIconSizeDefault);
        const InfoCardStringInfo then(String::FormatValue(kind, next), g_HUDColor.GetPositive(1.0f));
        card.AddLine(InfoCardStringInfo::GetLine(u"IDS_STARBASEUPGRADEINFOCARD_PROPERTYVALUEITEM_NEXTSTAGE",
                                                 InfoCardStringInfo::GetPlainColour(), label, now, icon, then),
                     card.GetDef().fontDefault);
    }
}
