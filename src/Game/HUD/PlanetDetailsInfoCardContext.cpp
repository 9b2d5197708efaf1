/*
 * Fills the info card of a planet with what the active player may know about it.
 * FillPlanetDetailsLines runs the blocks in display order and lets the knowledge level decide
 * which of them appear, while the bonus and artifact blocks can also be called on their own. The
 * helpers share a PlanetCardView, which resolves the galaxy, the owner and the active player once
 * and wraps the card they append to. Their order is the order on screen, and gaps are added
 * between groups that produced lines.
 */
#include "Game/HUD/PlanetDetailsInfoCardContext.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradePath.h"
#include "Game/Entity/Support/TaxIncomeFactors.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Upper bound for the active player's index: at 10 or above the player is not looked up,
        // and the view treats the active player as missing.
        constexpr int PLANET_CARD_PLAYER_SLOTS = 10;

        // How a bonus type is written: FormatFloatByDisplayType's types.
        enum class BonusDisplay
        {
            // These numbers are passed on as plain ints to Float::ToString, so they have to stay
            // equal to the display types it understands and cannot be renumbered here.
            Integer = 0,
            Percentage = 2,
            OneDecimal = 4,
        };

        // One displayable bonus: the index into a definition's float bonuses, the label's text
        // key, the number format and the direction that counts as good.
        struct PlanetBonusRow
        {
            PlanetBonusType::Enum type;
            const char16_t* key;
            BonusDisplay display;
            // Costs: a reduction is the good news.
            bool isLowerBetter;
        };

        // The table's order is the order of the lines on the card. A float bonus type without a
        // row here is not shown, even when a definition sets it.
        constexpr PlanetBonusRow PLANET_BONUS_ROWS[] = {
            {PlanetBonusType::AdditiveCultureSpreadPerc, u"IDSPlanetBonusValueAdditiveCultureSpreadPerc",
             BonusDisplay::Percentage, false},
            {PlanetBonusType::AdditivePopulation, u"IDSPlanetBonusValueAdditivePopulation", BonusDisplay::Integer,
             false},
            {PlanetBonusType::AdditivePlanetHealth, u"IDSPlanetBonusValueAdditivePlanetHealth", BonusDisplay::Integer,
             false},
            {PlanetBonusType::AdditiveSlotsCivilian, u"IDSPlanetBonusValueAdditiveSlotsCivilian",
             BonusDisplay::Integer, false},
            {PlanetBonusType::AdditiveSlotsTactical, u"IDSPlanetBonusValueAdditiveSlotsTactical",
             BonusDisplay::Integer, false},
            {PlanetBonusType::AdditiveTaxIncome, u"IDSPlanetBonusValueAdditiveTaxIncome", BonusDisplay::OneDecimal,
             false},
            {PlanetBonusType::AdditiveTradeIncomePerc, u"IDSPlanetBonusValueAdditiveTradeIncomePerc",
             BonusDisplay::Percentage, false},
            {PlanetBonusType::MetalIncomePerc, u"IDSPlanetBonusValueMetalIncomePerc", BonusDisplay::Percentage, false},
            {PlanetBonusType::CrystalIncomePerc, u"IDSPlanetBonusValueCrystalIncomePerc", BonusDisplay::Percentage,
             false},
            {PlanetBonusType::GravityWellRadiusPerc, u"IDSPlanetBonusValueGravityWellRadiusPerc",
             BonusDisplay::Percentage, false},
            {PlanetBonusType::ModuleBuildCostPerc, u"IDSPlanetBonusValueModuleBuildCostPerc", BonusDisplay::Percentage,
             true},
            {PlanetBonusType::ModuleBuildRatePerc, u"IDSPlanetBonusValueModuleBuildRatePerc", BonusDisplay::Percentage,
             false},
            {PlanetBonusType::PlanetUpgradeBuildCostPerc, u"IDSPlanetBonusValuePlanetUpgradeBuildCostPerc",
             BonusDisplay::Percentage, true},
            {PlanetBonusType::PlanetUpgradeBuildRatePerc, u"IDSPlanetBonusValuePlanetUpgradeBuildRatePerc",
             BonusDisplay::Percentage, false},
            {PlanetBonusType::PopulationGrowthPerc, u"IDSPlanetBonusValuePopulationGrowthPerc",
             BonusDisplay::Percentage, false},
        };

        // A short-lived bundle of references for one fill of the card. The constructor
        // dereferences the card, the planet and its IPlanet without testing them, so the public
        // functions check all three before they build a view.
        struct PlanetCardView
        {
            InfoCard& card;
            Entity& planet;
            const IPlanet& iPlanet;
            const Galaxy* galaxy;
            // -1 without one.
            int ownerIndex;
            int activeIndex;
            const IPlayer* activePlayer;

            // The initialisers build on each other: ownerIndex uses planet, and activeIndex uses
            // galaxy. Members are initialised in the order of their declaration, so those
            // declarations must keep planet and galaxy ahead of the members that read them.
            explicit PlanetCardView(const PlanetDetailsInfoCardContext& context)
                : card(*context.m_pCard), planet(*context.m_pPlanet), iPlanet(*context.m_pPlanet->GetIPlanetPtr()),
                  galaxy(context.m_pPlanet->GetGalaxy()), ownerIndex(OwnerOf(planet)),
                  activeIndex(galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1), activePlayer(nullptr)
            {
                if (activeIndex >= 0 && activeIndex < PLANET_CARD_PLAYER_SLOTS && galaxy != nullptr)
                {
                    const Entity* player = galaxy->GetPlayer(activeIndex);
                    activePlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
                }
                // Establishes the rule the helpers rely on: an activeIndex other than -1 means
                // that both the galaxy and activePlayer are present. A valid index whose entity is
                // missing or is no player is therefore turned back into -1.
                if (activePlayer == nullptr)
                {
                    activeIndex = -1;
                }
            }

            // Static so that it also serves other entities, such as extractors, and so that the
            // constructor can use it while the view is still being initialised.
            static int OwnerOf(const Entity& entity)
            {
                const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
                return owned != nullptr ? owned->GetPlayerIndex() : -1;
            }

            bool IsOwned() const { return ownerIndex >= 0; }
            // The active player counts as friendly to itself without asking IsFriendlyPlayer. An
            // unowned entity, with index -1, is not friendly to anyone, and without an active
            // player the answer is false.
            bool IsFriendlyToActive(int playerIndex) const
            {
                return activePlayer != nullptr && playerIndex >= 0 &&
                       (playerIndex == activeIndex || activePlayer->IsFriendlyPlayer(playerIndex));
            }
            bool AreAllEntitiesVisible() const
            {
                return galaxy != nullptr && galaxy->GetDebugSwitches().AreAllEntitiesVisible();
            }
            // The highest artifact level the active player has reached on this planet, or -1 when
            // there is no upgrade data or no active player. With -1 a bonus that needs level 0
            // stays hidden too, since 0 is greater than -1.
            int KnownArtifactStage() const
            {
                const PlanetUpgrade* upgrade = iPlanet.GetPlanetUpgrade();
                if (upgrade == nullptr || activeIndex == -1)
                {
                    return -1;
                }
                return upgrade->GetPath(PlanetUpgradePathType::ArtifactLevel).GetHighestLevelReached(activeIndex);
            }

            void Gap() { card.AddCategoryGap(); }
            // Compares the card's height with the top of the current category. When they are equal
            // the preceding group added nothing, and a gap would leave a blank space between
            // groups.
            void GapIfGrown()
            {
                if (card.GetSize().y != card.GetCategoryTop())
                {
                    card.AddCategoryGap();
                }
            }
            static const char16_t* Text(const char16_t* key) { return g_StringSystem.GetString(key); }
        };

        // Looks through what the planet's owner has in orbit for a starbase whose upgrade prevents
        // the planet's loss by bombing. It names the first one found and returns true, so that
        // several such starbases give one paragraph. An unowned planet returns false. The caller
        // uses the result to leave out the colonization text.
        bool AddLossBlockedParagraph(PlanetCardView& view)
        {
            IOrbitBody* orbitBody = view.planet.GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info =
                view.IsOwned() && orbitBody != nullptr ? orbitBody->GetPlayerOrbitBodyInfo(view.ownerIndex) : nullptr;
            if (info == nullptr)
            {
                return false;
            }
            for (const Entity* entity : info->GetOwnedChildren())
            {
                const IStarBase* starBase = entity != nullptr ? entity->GetIStarBasePtr() : nullptr;
                if (starBase == nullptr ||
                    !starBase->HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing))
                {
                    continue;
                }
                FixedString<512> text;
                String::FormatWithOneText(text, view.Text(u"IDSPlanetInfoCardPlanetLossBlockedByStarBase"),
                                          MainViewInterface::Get().GetEntityDisplayName(*entity).Get());
                view.card.AddMultiLineText(text.Get(), g_HUDColor.GetNegative(1.0f));
                view.Gap();
                return true;
            }
            return false;
        }

        // A planet in sight is judged as it is; one only explored, by what
        // the player's record of it says.
        void AddColonizationStatus(PlanetCardView& view, PlanetKnowledge::Enum knowledge)
        {
            // The active player's own planet needs no colonization text, and without an active
            // player there is nobody to ask about.
            if (view.activeIndex == -1 || view.ownerIndex == view.activeIndex)
            {
                return;
            }
            FixedString<512> text;
            // The second argument is true unless the planet is in full sight; it makes the check
            // use the player's record rather than the present state. Statuses without a case here
            // return without adding a paragraph or a gap.
            switch (view.iPlanet.CanColonize(view.activeIndex, knowledge != PlanetKnowledge::Full))
            {
            case CanColonizeStatus::NotColonizable:
                String::FormatWithOneText(text, view.Text(u"IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASPLANETISNOTCOLONIZABLE"),
                                          view.Text(view.iPlanet.GetTypeNameStringID()));
                break;
            case CanColonizeStatus::NeedPrerequisiteResearch:
            {
                // The research, its subject and its definition may each be missing. The paragraph
                // is still written then, with an empty name in place of the research.
                const Entity* research = view.iPlanet.GetRequiredColonizeResearch(view.activeIndex);
                const IResearchSubject* subject = research != nullptr ? research->GetIResearchSubjectPtr() : nullptr;
                const IResearchSubjectDefinition* def =
                    subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
                String::FormatWithOneText(text, view.Text(u"IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASREQUIRESRESEARCH"),
                                          def != nullptr ? view.Text(def->nameStringID.Get()) : u"");
                break;
            }
            case CanColonizeStatus::HasTakeoverCulture:
                text = view.Text(u"IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASHASCULTURETAKEOVER");
                break;
            case CanColonizeStatus::HasDebuff:
                text = view.Text(u"IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASHASDEBUFF");
                break;
            case CanColonizeStatus::BlockedByEnemyStarBase:
                text = view.Text(u"IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASBLOCKEDBYENEMYSTARBASE");
                break;
            default:
                return;
            }
            view.card.AddMultiLineText(text.Get(), g_HUDColor.GetNegative(1.0f));
            view.Gap();
        }

        // Declared ahead because AddOwnedPlanetLines calls it before its definition.
        void AddOwnedPlanetState(PlanetCardView& view);

        // Runs for any planet in full sight, owned or not. The allegiance, health, population and
        // tax lines depend on an owner, while the takeover warning and the culture line are tested
        // separately.
        void AddOwnedPlanetLines(PlanetCardView& view)
        {
            InfoCard& card = view.card;
            const int font = card.GetDef().fontDefault;
            if (view.iPlanet.IsCultureTakeoverImminent() && view.activeIndex != -1)
            {
                // The same event is bad news for a friendly owner and good news otherwise, so text
                // and colour switch together. An unowned planet takes the second branch, because
                // index -1 is not friendly.
                const bool friendly = view.IsFriendlyToActive(view.ownerIndex);
                card.AddLine(InfoCardStringInfo::GetLine(
                                 friendly ? u"IDS_PLANETDETAILSINFOCARD_CULTURETAKEOVERSTATUS_ALMOSTLOSTFRIENDLY"
                                          : u"IDS_PLANETDETAILSINFOCARD_CULTURETAKEOVERSTATUS_ALMOSTLOSTENEMY",
                                 friendly ? g_HUDColor.GetNegative(1.0f) : g_HUDColor.GetPositive(1.0f)),
                             font);
                view.Gap();
            }
            if (view.IsOwned())
            {
                AddOwnedPlanetState(view);
            }
            if (const IOrbitBody* orbitBody = view.planet.GetIOrbitBodyPtr())
            {
                // The rate arrives already multiplied by ten, as the method's name says, and is
                // printed without further scaling. A rate of zero or less gets no line.
                const float culture = orbitBody->GetCultureInfo().GetHighestCultureRateTimes10();
                if (culture > 0.0f)
                {
                    card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_CULTURE",
                                       InfoCardStringInfo(String::FormatTemp(u"%.1f", culture),
                                                          g_HUDColor.GetPositive(1.0f)));
                }
            }
            if (view.IsOwned())
            {
                // The sign is carried by the colour alone: a total of -1.5 is written as 1.5 in
                // the negative colour. Zero counts as positive.
                const float tax = TaxIncomeFactors::OfPlanet(view.planet).GetTotal();
                card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_TAXRATE",
                                   InfoCardStringInfo(String::FormatTemp(u"%.1f", std::fabs(tax)),
                                                      tax >= 0.0f ? g_HUDColor.GetPositive(1.0f)
                                                                  : g_HUDColor.GetNegative(1.0f)));
            }
        }

        // Adds allegiance, health and population for a planet that has an owner. The caller tests
        // the ownership; the upgrade and bonus objects may still be missing, and their shares then
        // count as zero.
        void AddOwnedPlanetState(PlanetCardView& view)
        {
            InfoCard& card = view.card;
            const int font = card.GetDef().fontDefault;
            const float allegiance = view.iPlanet.GetAllegiance();
            card.AddStringLine(u"IDSPlanetInfoCardAllegianceStatus",
                               InfoCardStringInfo(String::FormatValue(5, allegiance),
                                                  g_HUDColor.GetHullColor(allegiance, 1.0f)));
            view.Gap();

            const PlanetUpgrade* upgrade = view.iPlanet.GetPlanetUpgrade();
            const PlanetBonuses* bonuses = view.iPlanet.GetPlanetBonuses();
            // The maximum is put together from two sources: the infrastructure upgrade's value and
            // the flat health bonus. With 2000 from the upgrade and 500 from bonuses the line
            // shows 2500. The colour of the current health comes from GetHealthPerc, not from a
            // division by this sum.
            const float maxHealth = (upgrade != nullptr ? upgrade->GetInfrastructureValue() : 0.0f) +
                                    (bonuses != nullptr ? bonuses->GetFloatBonus(PlanetBonusType::AdditivePlanetHealth)
                                                        : 0.0f);
            card.AddLine(InfoCardStringInfo::GetLine(
                             u"IDS_PLANETDETAILSINFOCARD_PLANETHEALTH", InfoCardStringInfo::GetPlainColour(),
                             InfoCardStringInfo(String::FormatValue(1, view.iPlanet.GetHealth()),
                                                g_HUDColor.GetHullColor(view.iPlanet.GetHealthPerc(), 1.0f)),
                             InfoCardStringInfo(String::FormatValue(1, maxHealth), g_HUDColor.GetNormal(1.0f))),
                         font);
            // Four output values of one call, preset to zero for a planet without upgrade data.
            // The line below uses the modified maximum; the other three are there because the call
            // fills them.
            float maxPopulation = 0.0f;
            float modifiedMaxPopulation = 0.0f;
            float growth = 0.0f;
            float modifiedGrowth = 0.0f;
            if (upgrade != nullptr)
            {
                upgrade->GetMaxPopulationInfo(maxPopulation, modifiedMaxPopulation, growth, modifiedGrowth);
            }
            const float population = view.iPlanet.GetPopulation();
            // No room at all is the bottom of the gradient.
            const float filled = modifiedMaxPopulation > 0.0f ? population / modifiedMaxPopulation : 0.0f;
            card.AddLine(InfoCardStringInfo::GetLine(
                             u"IDS_PLANETDETAILSINFOCARD_PLANETPOPULATION", InfoCardStringInfo::GetPlainColour(),
                             InfoCardStringInfo(String::FormatValue(1, population),
                                                g_HUDColor.GetHullColor(filled, 1.0f)),
                             InfoCardStringInfo(String::FormatValue(1, modifiedMaxPopulation),
                                                g_HUDColor.GetNormal(1.0f))),
                         font);
        }

        // Writes the used and the available slots of one type. The used count comes from the
        // modules and the available count from the upgrades, so either can be missing on its own
        // and then reads as 0. Both are floats and are printed without decimals.
        void AddModuleSlotLine(PlanetCardView& view, PlanetUpgradeModuleSlotType::Enum slotType)
        {
            const PlanetModules* modules = view.iPlanet.GetModules();
            const PlanetUpgrade* upgrade = view.iPlanet.GetPlanetUpgrade();
            const char16_t* name = PlanetUpgradeModuleSlotType::GetDisplayName(slotType);
            view.card.AddLine(
                InfoCardStringInfo::GetLine(
                    u"IDS_PLANETDETAILSINFOCARD_MODULESLOTS", InfoCardStringInfo::GetPlainColour(),
                    InfoCardStringInfo(name != nullptr ? view.Text(name) : u"", g_HUDColor.GetNormal(1.0f)),
                    InfoCardStringInfo(
                        String::FormatTemp(u"%.0f", modules != nullptr ? modules->GetUsedSlotCount(slotType, true) : 0.0f),
                        g_HUDColor.GetHighlight(1.0f)),
                    InfoCardStringInfo(
                        String::FormatTemp(u"%.0f", upgrade != nullptr ? upgrade->GetModuleSlotCount(slotType, false)
                                                                        : 0.0f),
                        g_HUDColor.GetNormal(1.0f))),
                view.card.GetDef().fontDefault);
        }

        void AddArtifactLevelLine(PlanetCardView& view)
        {
            const PlanetUpgrade* upgrade = view.iPlanet.GetPlanetUpgrade();
            // A negative stage covers a missing active player as well, so the index passed to
            // GetArtifactLevelValue below is a real one.
            if (upgrade == nullptr || view.KnownArtifactStage() < 0)
            {
                return;
            }
            // The level is used twice, as the printed value and as the position on the hull colour
            // gradient.
            const float level =
                upgrade->GetPath(PlanetUpgradePathType::ArtifactLevel).GetArtifactLevelValue(view.activeIndex);
            view.card.AddStringLine(u"IDS_PLANETUPGRADEINFOCARD_ARTIFACTLEVEL",
                                    InfoCardStringInfo(String::FormatValue(5, level),
                                                       g_HUDColor.GetHullColor(level, 1.0f)));
        }

        // Lists the asteroids of one resource. Each call walks the planet's whole asteroid list
        // and skips the other kind, so calling it for metal and then for crystal groups the lines
        // by resource.
        void AddResourceAsteroidLines(PlanetCardView& view, Resource::Enum resource, PlanetKnowledge::Enum knowledge)
        {
            Brush* icon = GetHUDSkinBrush(resource == Resource::Metal ? HUDSkinBrushID::ResourceInfoCardIconMetal
                                                                      : HUDSkinBrushID::ResourceInfoCardIconCrystal);
            // The galaxy needs no test of its own here, because the view keeps activeIndex at -1
            // when there is none.
            const Entity* activePlayerEntity = view.activeIndex != -1 ? view.galaxy->GetPlayer(view.activeIndex) : nullptr;
            for (Entity* asteroid : view.iPlanet.GetResourceAsteroids())
            {
                const IResourceAsteroid* iAsteroid = asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr() : nullptr;
                if (iAsteroid == nullptr || iAsteroid->GetResource() != resource)
                {
                    continue;
                }
                Entity* extractor = iAsteroid->GetExtractor();
                const IBuildOverTime* building = extractor != nullptr ? extractor->GetIBuildOverTimePtr() : nullptr;
                // A planned extractor that is hidden from the local player is treated as absent.
                // From here on the asteroid looks unoccupied, so neither the name's colour nor the
                // friendly check reveals the plan.
                if (building != nullptr && building->IsPlaceHolderHiddenFromLocalPlayer())
                {
                    extractor = nullptr;
                }
                Color nameColour = g_HUDColor.GetNormal(1.0f);
                if (extractor != nullptr)
                {
                    // In full sight the name takes the extractor's own display colour. On a planet
                    // that is merely explored the subdued colour shows that an extractor is there
                    // without telling whose it is. An asteroid without an extractor keeps the
                    // normal colour.
                    nameColour = knowledge == PlanetKnowledge::Full ? g_HUDColor.GetEntityDisplayColor(extractor, 1.0f)
                                                                    : g_HUDColor.GetSubValue(1.0f);
                }
                // Counts as friendly just in full sight, so the rate's colour does not give away
                // an owner the player cannot see at present.
                const bool friendly = knowledge == PlanetKnowledge::Full && extractor != nullptr &&
                                      view.IsFriendlyToActive(PlanetCardView::OwnerOf(*extractor));
                // The rate is worked out for the active player whether or not an extractor exists.
                // It turns to the positive colour when a friendly extractor is visible and the
                // rate is above zero; otherwise it is subdued.
                const float rate = IResourceAsteroid::GetExtractionRate(asteroid, activePlayerEntity);
                view.card.AddLine(
                    InfoCardStringInfo::GetLine(
                        u"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID", InfoCardStringInfo::GetPlainColour(),
                        InfoCardStringInfo(icon, view.card.GetDef().stringInfoIconSizeDefault),
                        InfoCardStringInfo(view.Text(u"IDS_PLANETDETAILSINFOCARD_ASTEROIDNAME"), nameColour),
                        InfoCardStringInfo(String::FormatTemp(u"%.2f", rate),
                                           friendly && rate > 0.0f ? g_HUDColor.GetPositive(1.0f)
                                                                   : g_HUDColor.GetSubValue(1.0f))),
                    view.card.GetDef().fontDefault);
            }
        }

        void AddRelationshipBonusLine(PlanetCardView& view)
        {
            for (const IPlanet::PlanetaryEnvoyBonusInfo& info : view.iPlanet.GetEnvoyBonusInfos())
            {
                // Other players' envoy bonuses are passed over. The search ends at the active
                // player's first entry even when its bonus is zero, in which case no line is
                // added.
                if (info.playerIndex == view.activeIndex && view.activeIndex != -1)
                {
                    if (info.bonus > 0.0f)
                    {
                        view.card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_RELATIONSHIPBONUS",
                                                InfoCardStringInfo(String::FormatTemp(u"%.2f", info.bonus),
                                                                   g_HUDColor.GetPositive(1.0f)));
                        view.Gap();
                    }
                    return;
                }
            }
        }
    }

    // Writes one block per planet bonus the active player has uncovered: icon and name, the values
    // that are not zero, an optional description and a closing gap. It builds its own view and
    // checks the context again, so it can be called outside FillPlanetDetailsLines.
    void AddPlanetBonusBlocks(const PlanetDetailsInfoCardContext& context, bool showDescriptions)
    {
        if (context.m_pCard == nullptr || context.m_pPlanet == nullptr || context.m_pPlanet->GetIPlanetPtr() == nullptr)
        {
            return;
        }
        PlanetCardView view(context);
        const PlanetBonuses* bonuses = view.iPlanet.GetPlanetBonuses();
        if (bonuses == nullptr)
        {
            return;
        }
        // Both values are the same for every bonus of the planet, so they are read once before the
        // loop.
        const int knownStage = view.KnownArtifactStage();
        const bool seesAll = view.AreAllEntitiesVisible();
        InfoCard& card = view.card;
        for (const Entity* entity : bonuses->GetBonuses())
        {
            const IPlanetBonus* bonus = entity != nullptr ? entity->GetIPlanetBonusPtr() : nullptr;
            const IPlanetBonusDefinition* def = bonus != nullptr ? bonus->GetPlanetBonusDef() : nullptr;
            // Hides a bonus whose level lies above the stage reached: with stage 1 a bonus needing
            // level 2 is skipped, one needing level 1 is shown. The debug switch that makes all
            // entities visible lifts this test. The definition is tested first, which also ensures
            // that bonus is not null when its level is read.
            if (def == nullptr || (bonus->GetLevelNeeded() > knownStage && !seesAll))
            {
                continue;
            }
            const IHUD* hud = entity->GetIHUDPtr();
            card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_PLANETBONUS",
                               InfoCardStringInfo(hud != nullptr ? hud->GetSmallHUDIcon() : nullptr,
                                                  card.GetDef().stringInfoIconSizeDefault),
                               InfoCardStringInfo(view.Text(def->nameStringID.Get()), g_HUDColor.GetNormal(1.0f)));
            for (const PlanetBonusRow& row : PLANET_BONUS_ROWS)
            {
                // The row's type is used directly as an index, so the definition's array has to
                // have an entry for every type in the table.
                const float value = def->floatBonuses[row.type];
                if (value == 0.0f)
                {
                    continue;
                }
                // The value is printed without its sign, and the colour tells good from bad. A
                // build cost bonus of -0.1 is written from 0.1 in the positive colour, whereas
                // -0.1 on a build rate is written the same way in the negative one.
                const bool favourable = row.isLowerBetter ? value < 0.0f : value > 0.0f;
                card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_PLANETBONUSVALUE",
                                   InfoCardStringInfo(view.Text(row.key), g_HUDColor.GetNormal(1.0f)),
                                   InfoCardStringInfo(Float::ToString(int(row.display), std::fabs(value)),
                                                      favourable ? g_HUDColor.GetPositive(1.0f)
                                                                 : g_HUDColor.GetNegative(1.0f)));
            }
            // The constructor count is an integer bonus and so has no row in the table. Unlike the
            // float values it is printed with its sign.
            const int constructors = def->intBonuses[0];
            if (constructors != 0)
            {
                card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_PLANETBONUSVALUE",
                                   InfoCardStringInfo(view.Text(u"IDSPlanetBonusValueModuleConstructors"),
                                                      g_HUDColor.GetNormal(1.0f)),
                                   InfoCardStringInfo(String::IntToString(constructors),
                                                      constructors > 0 ? g_HUDColor.GetPositive(1.0f)
                                                                       : g_HUDColor.GetNegative(1.0f)));
            }
            // The planet card passes false to keep its list short; a caller that wants the full
            // text passes true.
            if (showDescriptions)
            {
                card.AddMultiLineText(view.Text(def->descStringID.Get()), g_HUDColor.GetHighlight(1.0f));
            }
            card.AddCategoryGap();
        }
    }

    // Describes the planet's artifact once the active player has reached it, and otherwise says
    // that an unknown one is there. A planet without an artifact adds nothing.
    void AddArtifactBlock(const PlanetDetailsInfoCardContext& context)
    {
        if (context.m_pCard == nullptr || context.m_pPlanet == nullptr || context.m_pPlanet->GetIPlanetPtr() == nullptr)
        {
            return;
        }
        PlanetCardView view(context);
        const PlanetArtifacts* artifacts = context.m_pPlanet->GetIPlanetPtr()->GetPlanetArtifacts();
        if (artifacts == nullptr || !artifacts->HasArtifact())
        {
            return;
        }
        // The debug switch counts as knowledge even without an active player. The subject lookup
        // below still needs that player, so in that case no name is found.
        const bool known = view.AreAllEntitiesVisible() ||
                           (view.activeIndex != -1 && artifacts->HasPlayerReachedArtifact(view.activeIndex));
        // The artifact's name and description come from the player's research subject of the same
        // definition name, which is why the lookup goes through the player and not the planet.
        Entity* subject = known && view.activePlayer != nullptr
                              ? view.activePlayer->GetResearchSubject(artifacts->GetArtifactDefName())
                              : nullptr;
        const IResearchSubject* iSubject = subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
        const IResearchSubjectDefinition* def = iSubject != nullptr ? iSubject->GetResearchSubjectDef() : nullptr;
        InfoCard& card = view.card;
        if (def != nullptr)
        {
            const IHUD* hud = subject->GetIHUDPtr();
            card.AddStringLine(u"IDS_PLANETDETAILSINFOCARD_PLANETBONUS",
                               InfoCardStringInfo(hud != nullptr ? hud->GetSmallHUDIcon() : nullptr,
                                                  card.GetDef().stringInfoIconSizeDefault),
                               InfoCardStringInfo(view.Text(def->nameStringID.Get()), g_HUDColor.GetPositive(1.0f)));
            card.AddMultiLineText(view.Text(def->descriptionStringID.Get()), g_HUDColor.GetHighlight(1.0f));
            card.AddCategoryGap();
            return;
        }
        // Reached when no definition was found. An artifact that is known but has no research
        // subject adds nothing, since calling it unknown would be wrong.
        if (!known)
        {
            card.AddMultiLineText(view.Text(u"IDS_PLANETDETAILSINFOCARD_UNKNOWNARTIFACT"), g_HUDColor.GetNegative(1.0f));
            card.AddCategoryGap();
        }
    }

    // The entry for the whole card. Full knowledge shows everything, Explored leaves out the
    // owner's state and the module slots, and any other level leaves the mine count and the envoy
    // bonus as the blocks that may still add lines.
    void FillPlanetDetailsLines(const PlanetDetailsInfoCardContext& context, PlanetKnowledge::Enum knowledge)
    {
        if (context.m_pCard == nullptr || context.m_pPlanet == nullptr || context.m_pPlanet->GetIPlanetPtr() == nullptr)
        {
            return;
        }
        PlanetCardView view(context);
        // The card tells the local player's view: without one it tells nothing.
        if (view.activeIndex == -1)
        {
            return;
        }
        const bool full = knowledge == PlanetKnowledge::Full;
        const bool known = full || knowledge == PlanetKnowledge::Explored;
        // The paragraph about the starbase has to be tried first, because its result decides
        // whether the colonization text follows. The short circuit keeps it from being tried when
        // the planet is not in full sight.
        const bool blocked = full && AddLossBlockedParagraph(view);
        if (!blocked && known)
        {
            AddColonizationStatus(view, knowledge);
        }
        if (full)
        {
            AddOwnedPlanetLines(view);
        }
        view.GapIfGrown();
        if (full && view.IsOwned())
        {
            AddModuleSlotLine(view, PlanetUpgradeModuleSlotType::Tactical);
            AddModuleSlotLine(view, PlanetUpgradeModuleSlotType::Civilian);
        }
        // Called at every knowledge level, outside the checks around it.
        EntityInfoCard::AddSpaceMineCountLine(view.card, view.planet);
        if (known)
        {
            AddArtifactLevelLine(view);
        }
        view.GapIfGrown();
        if (known)
        {
            AddResourceAsteroidLines(view, Resource::Metal, knowledge);
            AddResourceAsteroidLines(view, Resource::Crystal, knowledge);
        }
        view.GapIfGrown();
        if (known)
        {
            // Called without descriptions. Both functions end each block with a gap of their own,
            // unlike the line helpers above, which leave the spacing to GapIfGrown.
            AddPlanetBonusBlocks(context, false);
            AddArtifactBlock(context);
        }
        view.GapIfGrown();
        // Depends on the active player's envoy entry and not on the knowledge level, so it can
        // appear for a planet that is not explored.
        AddRelationshipBonusLine(view);
    }
}
