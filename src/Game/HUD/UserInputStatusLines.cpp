/*
 * Writes the status lines of one user input onto its info card, so the card tells what the action
 * would do right now. AddBeforeDescription and AddAfterDescription pass the same record through a
 * fixed series of adders, and an adder whose inputs do not include record.userInput returns
 * without touching the card. The values are read at the moment of the call from the selection, the
 * user action system, the settings, the camera and the local player; nothing is kept here between
 * calls. The order of the calls is the order of the lines on the card, and a category gap closes
 * most blocks.
 */
#include "Game/HUD/UserInputStatusLines.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/PlanetUpgradeInfoCard.h"
#include "Game/HUD/ResearchInfoCard.h"
#include "Game/HUD/StarBaseUpgradeInfoCard.h"
#include "Game/HUD/UserInputInfoCard.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Research/ResearchField.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Kvar::UserInputStatusLines
{
    namespace
    {
        using ID = UserInputID;

        // The ID goes to the string system without a null test, so a caller whose ID may be NULL
        // has to test it first and pass an empty item instead, as AddStateLine and the star base
        // lines do.
        InfoCardStringInfo Text(const char16_t* stringID, const Color& colour)
        {
            return InfoCardStringInfo(g_StringSystem.GetString(stringID), colour);
        }

        // The colour helpers take the alpha from the record, so a new line that uses them gets the
        // same alpha as the rest of the card.
        Color Normal(const UserInputInfoCard& record) { return g_HUDColor.GetNormal(record.alpha); }
        Color Highlight(const UserInputInfoCard& record) { return g_HUDColor.GetHighlight(record.alpha); }
        Color Positive(const UserInputInfoCard& record) { return g_HUDColor.GetPositive(record.alpha); }

        // A line of one value item, then a gap.
        void AddValueLine(UserInputInfoCard& record, const char16_t* key, const InfoCardStringInfo& value)
        {
            record.card.AddLine(InfoCardStringInfo::GetLine(key, Normal(record), value));
            record.card.AddCategoryGap();
        }

        // One of the state's texts; a state outside them shows nothing.
        template <int N>
        const char16_t* StateText(int state, const char16_t* const (&texts)[N])
        {
            // The state is the index into the table, so the order of the texts in each caller's
            // table must follow the numbering of the state it shows. N comes from the array
            // itself: with three texts, states 0 to 2 give a text, while -1 and 3 give NULL.
            return state >= 0 && state < N ? texts[state] : nullptr;
        }

        // A NULL state text does not drop the line: the label and the gap are still written and
        // only the value item is empty.
        void AddStateLine(UserInputInfoCard& record, const char16_t* key, const char16_t* stateText)
        {
            AddValueLine(record, key,
                         stateText != nullptr ? Text(stateText, Highlight(record)) : InfoCardStringInfo());
        }

        // The result may be NULL when nothing is sub-selected; the adders test it before they ask
        // for an interface.
        Entity* SubSelected() { return g_Selection.GetSubSelectedEntity(); }

        // The upper end is exclusive: with a count of 4, first to first + 3 pass and first + 4
        // does not. It relies on the inputs of a group having consecutive IDs, as does the
        // subtraction that callers use to get the slot.
        bool IsInRange(int id, int first, int count) { return id >= first && id < first + count; }

        // The squad lines of a slot in either form.
        void AddSquadLines(UserInputInfoCard& record, int slot, bool launchState)
        {
            // The lines cover the squad owners of the whole selection for this action, not just
            // the sub-selected entity.
            EntityList owners;
            g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
            // One counter runs across all owners, so the limit holds for the whole call and not
            // for each owner.
            int counter = 0;
            for (const Entity* owner : owners)
            {
                const ISquadOwner* squadOwner = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
                const ISquadOwner::SquadTypeInfo* info =
                    squadOwner != nullptr ? squadOwner->GetSquadTypeInfo(slot) : nullptr;
                // An owner with no squad type in this slot is passed over, so a mixed selection
                // lists only the owners that have something there.
                if (info == nullptr)
                {
                    continue;
                }
                const MainViewInterface::DisplayName name = MainViewInterface::Get().GetEntityDisplayName(*owner);
                const InfoCardStringInfo ownerItem(name.Get(), Normal(record));
                for (const Entity* squad : info->m_squads)
                {
                    // The order of the two tests matters: a NULL squad is dropped before the
                    // counter moves. Squads past the limit are still counted though not shown,
                    // which is how the check after the loops learns that some were left out. With
                    // a limit of 10 and 12 squads, ten lines are written and the counter ends at
                    // 12.
                    if (squad == nullptr || ++counter > MAX_SQUAD_LINES)
                    {
                        continue;
                    }
                    if (launchState)
                    {
                        const IOrder* order = squad->GetIOrderPtr();
                        const int current = order != nullptr ? order->GetCurrentOrderType() : -1;
                        // A squad counts as docked while its current order is one of the two dock
                        // orders, and also when its owner cannot launch squads at all, whatever
                        // the squad's own order is.
                        const bool docked = current == Order::DOCK || current == Order::AUTODOCK ||
                                            !squadOwner->CanLaunchSquads(false);
                        const InfoCardStringInfo status =
                            docked ? Text(u"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKED", Highlight(record))
                                   : Text(u"IDS_INFOCARD_SQUADOWNER_SQUADISLAUNCHED", Normal(record));
                        record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKEDSTATUS",
                                                                        Normal(record), ownerItem, status));
                    }
                    else
                    {
                        const ISquad* part = squad->GetISquadPtr();
                        // A missing squad interface gives a maximum of 0, and the next line tests
                        // that maximum before it uses the interface or divides, so this one value
                        // guards both.
                        const int max = part != nullptr ? part->GetMaxNumFighters() : 0;
                        // The health is the share of fighters present: 3 of 4 gives 0.75. The same
                        // fraction chooses the hull colour, so text and colour cannot disagree.
                        const float perc = max > 0 ? float(part->GetNumRealFighters()) / float(max) : 0.0f;
                        const InfoCardStringInfo health(String::FormatValue(5, perc), g_HUDColor.GetHullColor(perc, record.alpha));
                        record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_SQUADOWNER_SQUADHEALTHSTATUS",
                                                                        Normal(record), ownerItem, health));
                    }
                }
            }
            // Written once after all owners, and only if at least one squad was left out; exactly
            // MAX_SQUAD_LINES squads give no overflow line.
            if (counter > MAX_SQUAD_LINES)
            {
                record.card.AddLine(InfoCardStringInfo::GetLine(u"IDSEconomyInfoCardIndividualPlanetIncomeOverflow",
                                                                Normal(record)));
            }
        }

        int LocalPlayerIndex() { return HUDWindowPaint::LocalPlayerIndex(); }

        // The entity whose ship builder a line speaks of: the sub-selected
        // one under command, else the one acting for the kind.
        Entity* GetBuilderEntity(SelectionActionType::Enum kind, bool (*isSuitable)(const Entity&))
        {
            // The sub-selected entity is preferred and is not put through isSuitable, which only
            // decides on the fallback. The predicate is a plain function pointer, so the lambdas
            // passed in cannot capture anything and have to fetch the selection again themselves.
            Entity* sub = SubSelected();
            if (sub != nullptr && UserInputInfoCard::IsUnderLocalCommand(sub, true))
            {
                return sub;
            }
            Entity* acting = g_Selection.GetActingEntityForSelection(kind);
            // The fallback must build ships, suit the caller and be under local command. The NULL
            // test comes first because the other tests use the entity. Failing any of them means
            // there is no builder to speak of, and the caller has to handle NULL.
            if (acting == nullptr || acting->GetIShipBuilderPtr() == nullptr || !isSuitable(*acting) ||
                !UserInputInfoCard::IsUnderLocalCommand(acting, true))
            {
                return nullptr;
            }
            return acting;
        }
    }

    void AddZoomToCursorLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionCameraToggleZoomToCursor)
        {
            return;
        }
        // The controller of camera 0 is fetched only once that camera is known to be active; with
        // no active camera the line reads as disabled.
        const bool on = g_CameraSystem.IsCameraActive(0) && g_CameraSystem.GetCameraController(0).IsZoomToCursorEnabled();
        AddValueLine(record, u"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR",
                     Text(on ? u"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR_ENABLED" : u"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR_DISABLED",
                          Positive(record)));
    }

    void AddScreenShotModeLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionCameraToggleScreenShotMode)
        {
            return;
        }
        // The mode has no flag of its own here: it is taken to be on while the settings hide the
        // overlays.
        AddValueLine(record, u"IDS_INFOCARD_SCREENSHOTMODESTATUSSTRING",
                     Text(g_Settings.AreOverlaysHidden() ? u"IDS_INFOCARD_SCREENSHOTMODE_ENABLED"
                                                         : u"IDS_INFOCARD_SCREENSHOTMODE_DISABLED",
                          Positive(record)));
    }

    // Launch and dock inputs of a slot show the same lines, since both actions depend on which
    // squads are out. The slot is the distance from the first input of the group, so
    // ActionSquadOwnerDockAll0 + 2 gives slot 2.
    void AddSquadLaunchStateLines(UserInputInfoCard& record)
    {
        int slot = -1;
        if (IsInRange(record.userInput, ID::ActionSquadOwnerLaunchAll0, 4))
        {
            slot = record.userInput - ID::ActionSquadOwnerLaunchAll0;
        }
        else if (IsInRange(record.userInput, ID::ActionSquadOwnerDockAll0, 4))
        {
            slot = record.userInput - ID::ActionSquadOwnerDockAll0;
        }
        // -1 means that the input belongs to neither group; slot 0 is valid, so the test must not
        // be for zero.
        if (slot == -1)
        {
            return;
        }
        AddSquadLines(record, slot, true);
        record.card.AddCategoryGap();
    }

    // The build inputs show the health of their own slot's squads, found by the distance from
    // ActionSquadOwnerBuild0. The squadron management input shows slots 0 and 1 together.
    void AddSquadHealthLines(UserInputInfoCard& record)
    {
        if (IsInRange(record.userInput, ID::ActionSquadOwnerBuild0, 4))
        {
            AddSquadLines(record, record.userInput - ID::ActionSquadOwnerBuild0, false);
        }
        else if (record.userInput == ID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS)
        {
            // Each call starts its own count, so either slot can fill up to MAX_SQUAD_LINES and
            // add its own overflow line. The gap after the branches then closes both slots as one
            // block.
            AddSquadLines(record, 0, false);
            AddSquadLines(record, 1, false);
        }
        else
        {
            return;
        }
        record.card.AddCategoryGap();
    }

    void AddAutoAttackLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ACTION_CAPITALSHIP_ATTACK)
        {
            return;
        }
        static constexpr const char16_t* TEXTS[] = {u"IDS_AUTOATTACKSTATE_NONE", u"IDS_AUTOATTACKSTATE_SOME",
                                                    u"IDS_AUTOATTACKSTATE_ALL"};
        AddStateLine(record, u"IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACK",
                     StateText(g_UserActionSystem.GetAutoAttackState(), TEXTS));
    }

    void AddAutoAttackRangeLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE)
        {
            return;
        }
        // This table and the cohesion one begin with the mixed state, while the auto attack and
        // group move tables begin with none. The tables cannot be exchanged or merged without
        // changing the text a state shows.
        static constexpr const char16_t* TEXTS[] = {
            u"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_MIXED", u"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLNONE",
            u"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLLOCALAREA", u"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLGRAVITYWELL"};
        AddStateLine(record, u"IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACKRANGE",
                     StateText(g_UserActionSystem.GetAutoAttackRangeState(), TEXTS));
    }

    void AddCohesionRangeLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ACTION_FLEET_CHANGECOHESIONRANGE)
        {
            return;
        }
        static constexpr const char16_t* TEXTS[] = {u"IDS_FLEETCOHESIONRANGESTATE_MIXED",
                                                    u"IDS_FLEETCOHESIONRANGESTATE_ALLNONE",
                                                    u"IDS_FLEETCOHESIONRANGESTATE_ALLNEAR",
                                                    u"IDS_FLEETCOHESIONRANGESTATE_ALLFAR"};
        AddStateLine(record, u"IDS_INFOCARD_CAPITALSHIPATTACK_COHESIONRANGE",
                     StateText(g_UserActionSystem.GetCohesionRangeState(), TEXTS));
    }

    // The line sits on the move input but reports the group hyperspace state of the user action
    // system.
    void AddGroupMoveLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ACTION_CAPITALSHIP_MOVE)
        {
            return;
        }
        static constexpr const char16_t* TEXTS[] = {u"IDS_GROUPMOVESTATE_NONE_GROUPED", u"IDS_GROUPMOVESTATE_SOME_GROUPED",
                                                    u"IDS_GROUPMOVESTATE_ALL_GROUPED"};
        AddStateLine(record, u"IDS_INFOCARD_CAPITALSHIPMOVE_GROUPHYPERSPACESTATUS",
                     StateText(g_UserActionSystem.GetGroupHyperspaceState(), TEXTS));
    }

    // The lines need a sub-selected capital ship under local command. The closing gap is added for
    // this input even when there is no such ship and no line was written.
    void AddCapitalShipLevelLines(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL)
        {
            return;
        }
        Entity* entity = SubSelected();
        const ICapitalShip* ship = entity != nullptr ? entity->GetICapitalShipPtr() : nullptr;
        if (ship != nullptr && UserInputInfoCard::IsUnderLocalCommand(entity))
        {
            const int level = ship->GetExperienceLevel();
            // Experience levels count from zero here, so the top level is
            // MAX_NUM_EXPERIENCE_LEVELS - 1. A ship at the top gets a single line with neither
            // cost nor time.
            if (level >= ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS - 1)
            {
                record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPMAXLEVELREACHED",
                                                                Highlight(record)));
            }
            else
            {
                // The level is shown counting from one: an experience level of 0 reads as 1 on the
                // card.
                AddValueLine(record, u"IDS_INFOCARD_CAPITALSHIPCURRENTLEVEL",
                             InfoCardStringInfo(String::IntToString(level + 1), Highlight(record)));
                // Purchases already queued push the offer forward, so that cost and time describe
                // the purchase after them. A ship at level 2 with one purchase queued asks for
                // price index 3. The progress line appears only while something is queued.
                const int queued = ship->GetQueuedPurchasedLevels(UISimulationContext::UserInterface);
                if (queued > 0)
                {
                    AddValueLine(record, u"IDS_INFOCARD_CURRENTLYUPGRADING_STATUS",
                                 InfoCardStringInfo(String::FormatValue(5, ship->GetLevelPurchaseProgress()),
                                                    Highlight(record)));
                }
                // Past the last level there is nothing left to buy.
                const int next = level + queued;
                if (next < ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS)
                {
                    record.card.AddLine(InfoCardStringInfo::GetLine(
                        u"IDS_INFOCARD_UPGRADECOST", Normal(record),
                        InfoCardStringInfo::MakeCreditsValue(ship->GetLevelPurchasePrice(next), true)));
                    const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
                    // The purchase time comes from the constants of the running game. Without a
                    // running galaxy or its constants the time is shown as 0 and the line is kept.
                    const GameplayConstants* constants =
                        galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
                    const float time = constants != nullptr ? constants->GetPurchaseNextLevelTime() : 0.0f;
                    record.card.AddLine(InfoCardStringInfo::GetLine(
                        u"IDS_INFOCARD_UPGRADETIME", Normal(record),
                        InfoCardStringInfo(String::FormatValue(2, time), Highlight(record))));
                }
            }
        }
        record.card.AddCategoryGap();
    }

    // Speaks up only when something is missing: if the builder finds at least one factory of the
    // kind, the card gets nothing. Both frigate inputs are treated alike.
    void AddFactoryLines(UserInputInfoCard& record)
    {
        const bool isCapitalShip = record.userInput == ID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT;
        if (!isCapitalShip && record.userInput != ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0 &&
            record.userInput != ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1)
        {
            return;
        }
        Entity* builder = GetBuilderEntity(isCapitalShip ? SelectionActionType::BuildCapitalShips
                                                         : SelectionActionType::BuildFrigates,
                                           [](const Entity&) {
                                               // This is asked only after the sub-selected entity
                                               // has failed as a builder itself. If that entity is
                                               // a star base, the fallback is refused, and the card
                                               // does not report on the factories of some other
                                               // entity.
                                               const Entity* sub = SubSelected();
                                               return sub == nullptr || sub->GetIStarBasePtr() == nullptr;
                                           });
        const int local = LocalPlayerIndex();
        // Without a builder or a local player nothing is known about factories, so the card stays
        // silent instead of claiming that they are missing.
        if (builder == nullptr || local == -1)
        {
            return;
        }
        // A request finds no factory exactly when the player has none of its kind here.
        EntityList factories;
        builder->GetIShipBuilderPtr()->CollectFactories(factories, local, isCapitalShip, false);
        if (factories.Size() == 0)
        {
            record.card.AddSingleLineText(g_StringSystem.GetString(isCapitalShip ? u"IDS_INFOCARD_NEEDCAPITALSHIPFACTORIES"
                                                                                 : u"IDS_INFOCARD_NEEDFRIGATEFACTORIES"),
                                          g_HUDColor.GetNegative(record.alpha));
            record.card.AddCategoryGap();
        }
    }

    // Every upgrade path of the sub-selected planet gets a line, including paths with nothing
    // queued. Nothing is written unless the planet has upgrades and is under local command.
    void AddPlanetUpgradePathLines(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionPlanetOpenUpgradeManagement)
        {
            return;
        }
        Entity* entity = SubSelected();
        const IPlanet* planet = entity != nullptr ? entity->GetIPlanetPtr() : nullptr;
        const PlanetUpgrade* upgrade = planet != nullptr ? planet->GetPlanetUpgrade() : nullptr;
        if (upgrade == nullptr || !UserInputInfoCard::IsUnderLocalCommand(entity))
        {
            return;
        }
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            const PlanetUpgradePath& path = upgrade->GetPath(PlanetUpgradePathType::Enum(type));
            const int queued = path.GetQueuedStageCount(UISimulationContext::UserInterface);
            const int current = path.GetCurrentStage();
            // Stages are shown as zero-based indices, so the last number is one less than the
            // stage count. With five stages, current stage 1 and two queued, the items read "2 +
            // ", 1 and 4.
            const int last = path.GetStageCount() - 1;
            FixedString<32> queuedText;
            if (queued > 0)
            {
                String::Format(queuedText, u"%d + ", queued);
            }
            // Current and last share one colour, and a finished path stands out because both
            // numbers are highlighted when they are equal.
            const Color stageColour = current == last ? Highlight(record) : Normal(record);
            record.card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_USERINPUTINFOCARD_PLANETUPGRADEPATHSTATUS", Normal(record),
                Text(PlanetUpgradePathType::GetDisplayName(type), Normal(record)),
                InfoCardStringInfo(queuedText.Get(), Positive(record)),
                InfoCardStringInfo(String::IntToString(current), stageColour),
                InfoCardStringInfo(String::IntToString(last), stageColour)));
        }
        record.card.AddCategoryGap();
    }

    void AddModuleSlotLines(UserInputInfoCard& record)
    {
        // Left without a value on purpose of the branches below: two of them set it and the third
        // returns, so any new branch must do one or the other before the type is used.
        PlanetUpgradeModuleSlotType::Enum slotType;
        if (record.userInput == ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0)
        {
            slotType = PlanetUpgradeModuleSlotType::Civilian;
        }
        else if (record.userInput == ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1)
        {
            slotType = PlanetUpgradeModuleSlotType::Tactical;
        }
        else
        {
            return;
        }
        Entity* entity = SubSelected();
        const IPlanet* planet = entity != nullptr ? entity->GetIPlanetPtr() : nullptr;
        if (planet == nullptr || !UserInputInfoCard::IsUnderLocalCommand(entity))
        {
            return;
        }
        // The slot maximum is shown even when the planet has no module of this type; the module
        // list below is an addition to it.
        record.card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_USERINPUTINFOCARD_PLANETMODULEMAXSLOTCOUNT", Normal(record),
            Text(PlanetUpgradeModuleSlotType::GetDisplayName(slotType), Normal(record)),
            InfoCardStringInfo(String::FormatValue(2, planet->GetModuleSlotCount(slotType, false)), Positive(record))));
        record.card.AddCategoryGap();
        EntityList modules;
        for (Entity* module : planet->GetPlanetModules())
        {
            // The slot type is held by the module's definition, so an entry lacking the entity,
            // the module interface or the definition cannot be assigned to a type and is left out.
            const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
            const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
            if (def != nullptr && def->planetUpgradeSlotType == slotType)
            {
                modules.PushBack(module);
            }
        }
        // The group is built only from a list that holds something, so a planet without such
        // modules shows just the slot line and its gap.
        if (modules.Size() > 0)
        {
            EntityGroup group;
            group.Build(modules, true);
            group.AddItemLines(record.card,
                               slotType == PlanetUpgradeModuleSlotType::Civilian ? EntityGroup::CONTENT_CIVILIAN_SLOTS
                                                                                 : EntityGroup::CONTENT_TACTICAL_SLOTS,
                               false, true);
        }
    }

    // Hands the card over to PlanetUpgradeInfoCard, which fills it for the path that belongs to
    // the pressed button. A new upgrade button needs a row in the table, or it gets no upgrade
    // details here.
    void AddPlanetUpgradeCard(UserInputInfoCard& record)
    {
        // The six upgrade buttons in input order and the path each one raises.
        static constexpr std::pair<int, PlanetUpgradePathType::Enum> PATHS[] = {
            {ID::ActionPlanetUpgradePopulation, PlanetUpgradePathType::Population},
            {ID::ActionPlanetUpgradeInfrastructure, PlanetUpgradePathType::Infrastructure},
            {ID::ActionPlanetUpgradeCivilianModules, PlanetUpgradePathType::CivilianModules},
            {ID::ActionPlanetUpgradeTacticalModules, PlanetUpgradePathType::TacticalModules},
            {ID::ActionPlanetUpgradeHome, PlanetUpgradePathType::Home},
            {ID::ActionPlanetUpgradeArtifactLevel, PlanetUpgradePathType::ArtifactLevel},
        };
        const auto* found = std::find_if(std::begin(PATHS), std::end(PATHS),
                                         [&](const auto& entry) { return entry.first == record.userInput; });
        if (found == std::end(PATHS))
        {
            return;
        }
        Entity* entity = SubSelected();
        const bool isPlanet = entity != nullptr && entity->GetIPlanetPtr() != nullptr;
        // The planet test has to come first, since the entity may be NULL and is dereferenced
        // below. Unlike the other planet lines, a missing planet goes through VerifyText here
        // rather than being skipped silently.
        if (!VerifyText(isPlanet, u"planet != NULL") || !UserInputInfoCard::IsUnderLocalCommand(entity))
        {
            return;
        }
        PlanetUpgradeInfoCard(record.card, *entity, found->second).Fill();
    }

    // Writes the upgrade points first and then one line per upgrade, with the same queued, current
    // and last pieces as the planet's paths.
    void AddStarBaseUpgradeLines(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionStarBaseOpenUpgradeManagement)
        {
            return;
        }
        Entity* entity = SubSelected();
        const IStarBase* starBase = entity != nullptr ? entity->GetIStarBasePtr() : nullptr;
        if (starBase == nullptr || !UserInputInfoCard::IsUnderLocalCommand(entity))
        {
            return;
        }
        StarBaseUpgradeInfoCard::AddUpgradePointsLine(*entity, record.card, true);
        for (int i = 0; i < starBase->GetStarBaseUpgradeCount(); ++i)
        {
            const Entity* upgradeEntity = starBase->GetStarBaseUpgrade(i);
            const IStarBaseUpgrade* upgrade = upgradeEntity != nullptr ? upgradeEntity->GetIStarBaseUpgradePtr() : nullptr;
            const IStarBaseUpgradeDef* def = upgrade != nullptr ? upgrade->GetStarBaseUpgradeDef() : nullptr;
            // A missing entity, interface or definition ends up as a NULL definition, so this one
            // test skips any upgrade that cannot be described.
            if (def == nullptr)
            {
                continue;
            }
            const int current = upgrade->GetCurrentStage();
            const int last = upgrade->GetStageCount() - 1;
            const int queued = upgrade->GetQueuedStageCount(UISimulationContext::UserInterface);
            FixedString<32> queuedText;
            if (queued > 0)
            {
                String::Format(queuedText, u"%d + ", queued);
            }
            // The name belongs to the stage reached, so it changes as the upgrade advances. A
            // current stage outside the definition's list leaves the name empty, while the numbers
            // of the line are still shown.
            const char16_t* nameID =
                current >= 0 && current < def->stages.Size() ? def->stages[current].nameStringID.Get() : nullptr;
            const Color stageColour = current == last ? Highlight(record) : Normal(record);
            record.card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_USERINPUTINFOCARD_STARBASEUPGRADESTAGESTATUS", Normal(record),
                nameID != nullptr ? Text(nameID, Normal(record)) : InfoCardStringInfo(),
                InfoCardStringInfo(queuedText.Get(), Positive(record)),
                InfoCardStringInfo(String::IntToString(current), stageColour),
                InfoCardStringInfo(String::IntToString(last), stageColour)));
        }
        record.card.AddCategoryGap();
    }

    // Serves all on/off settings from one table that pairs an input with its setting index; a
    // further toggle needs only another row. An input that is not in the table leaves the card as
    // it is.
    void AddSettingLine(UserInputInfoCard& record)
    {
        struct Toggle
        {
            int userInput;
            int setting;
        };
        static constexpr Toggle TOGGLES[] = {
            {ID::ActionToggleShowInfoCards, Settings::Index::ShowInfoCards},
            {ID::ActionToggleIsAutoPlaceModuleActive, Settings::Index::IsAutoPlaceModuleActive},
            {ID::ActionToggleShowConnections, Settings::Index::ShowConnections},
            {ID::ActionToggleShowNames, Settings::Index::ShowNames},
            {ID::ActionToggleEmpireWindowStacked, Settings::Index::IsEmpireWindowStacked},
            {ID::ActionToggleShowMainViewIcons, Settings::Index::ShowMainViewIcons},
            {ID::ActionToggleTeamColors, Settings::Index::ShowTeamColors},
        };
        for (const Toggle& toggle : TOGGLES)
        {
            if (toggle.userInput == record.userInput)
            {
                AddStateLine(record, u"IDS_INFOCARD_STRINGINFO_SETTINGVALUE",
                             g_Settings.GetBool(toggle.setting) ? u"IDS_INFOCARD_STRINGINFO_SETTINGON"
                                                                : u"IDS_INFOCARD_STRINGINFO_SETTINGOFF");
                return;
            }
        }
    }

    // Both zoom inputs show the same three tips, which name the keys of the instant zoom inputs.
    // The keys are asked for on each call, so the tips follow the player's current bindings.
    void AddCameraZoomTips(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionCameraZoomIn && record.userInput != ID::ActionCameraZoomOut)
        {
            return;
        }
        static constexpr const char16_t* KEYS[] = {u"IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT0",
                                                   u"IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT1",
                                                   u"IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT2"};
        for (int i = 0; i < 3; ++i)
        {
            FixedString<256> mapping;
            // The text key and the input are paired by index: KEYS[2] goes with
            // ActionCameraZoomInstant0 + 2. The three instant zoom IDs therefore have to stay
            // consecutive and in the order of the table.
            g_UserInputSystem.GetMappingsText(ID::ActionCameraZoomInstant0 + i, mapping);
            record.card.AddLine(InfoCardStringInfo::GetLine(KEYS[i], Normal(record),
                                                            InfoCardStringInfo(mapping.Get(), Highlight(record))));
        }
        record.card.AddCategoryGap();
    }

    void AddScuttleRefundLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionToggleScuttle)
        {
            return;
        }
        Entity* entity = SubSelected();
        const IScuttle* scuttle = entity != nullptr ? entity->GetIScuttlePtr() : nullptr;
        const IBuffContainer* buffs = entity != nullptr ? entity->GetIBuffContainerPtr() : nullptr;
        // The buff container is optional: an entity without one is not barred from scuttling, and
        // only an active CannotBeScuttled modifier hides the refund.
        if (scuttle == nullptr || (buffs != nullptr && buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CannotBeScuttled)) ||
            !UserInputInfoCard::IsUnderLocalCommand(entity))
        {
            return;
        }
        AddValueLine(record, u"IDS_INFOCARD_STRINGINFO_REFUNDAMOUNT",
                     InfoCardStringInfo::MakePrice(scuttle->GetExpectedScuttleRefund(), false));
    }

    // Does not look at record.userInput, so the caller must have checked that the card is the one
    // for the research screen. It adds no gap either, which lets the lines of several fields stand
    // together.
    void AddResearchLabLine(UserInputInfoCard& record, int field)
    {
        IPlayer* player = HUDWindowPaint::LocalPlayer();
        const ResearchLabModuleRoles roles = ResearchField::GetLabModuleRoles(field);
        if (player == nullptr || roles.Size() == 0)
        {
            return;
        }
        MainViewInterface::DisplayName labName;
        const IPlayerDef* race = player->GetDefinition();
        const int role = roles[0];
        // The role is used as an index into the race's role groups, so it is checked against both
        // ends first. Only the first role of the field is used to find a name, even if the field
        // has more.
        if (race != nullptr && role >= 0 && role < PlanetModuleRoleType::EnumSize && g_EntitySystem != nullptr)
        {
            // The first entity of the group stands for the lab and lends its display name. If the
            // group is empty or the lookup fails, the name stays empty and the count is still
            // shown.
            const PlayerDefEntities::Group& group = race->entities.planetModuleInfo.roleGroups[role];
            const Entity* lab = group.Size() > 0 ? g_EntitySystem->GetEntityRef(group[0]) : nullptr;
            if (lab != nullptr)
            {
                labName = MainViewInterface::Get().GetEntityDisplayName(*lab);
            }
        }
        record.card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_RESEARCHLABCOUNT", Normal(record), InfoCardStringInfo(labName.Get(), Normal(record)),
            InfoCardStringInfo(String::IntToString(player->GetBuiltLabCount(field)), Highlight(record))));
    }

    // Lists each research field as its own block: the subject that can run first, then the others
    // in queue order.
    void AddQueuedResearchLines(UserInputInfoCard& record)
    {
        IPlayer* player = HUDWindowPaint::LocalPlayer();
        if (record.userInput != ID::ActionOpenResearchScreen || player == nullptr)
        {
            return;
        }
        for (int field = 0; field < ResearchField::EnumSize; ++field)
        {
            bool wrote = false;
            Entity* current = player->GetFirstRunnableQueuedSubject(field);
            if (current != nullptr)
            {
                ResearchInfoCard::AddQueuedStatusLine(record.card, *current, true);
                wrote = true;
            }
            // The subject written above is also in the queue and must not be listed twice, but
            // only its first occurrence is skipped. If the queue is A, B, B and B runs first, the
            // card shows B, A, B: the second B is a further entry of its own.
            bool skipped = false;
            for (Entity* subject : player->GetUpgradeQueue(field))
            {
                if (subject == nullptr)
                {
                    continue;
                }
                if (subject == current && !skipped)
                {
                    skipped = true;
                    continue;
                }
                ResearchInfoCard::AddQueuedStatusLine(record.card, *subject, false);
                wrote = true;
            }
            // The gap depends on a line having been written, so fields with an empty queue leave
            // no blank space on the card.
            if (wrote)
            {
                record.card.AddCategoryGap();
            }
        }
    }

    // Shows the name of the current rally target, or a line saying that there is none. The second
    // form also covers the cases without a builder or without a local player, so this input's card
    // is never left without a rally line.
    void AddRallyPointLine(UserInputInfoCard& record)
    {
        if (record.userInput != ID::ActionSetRallyPoint)
        {
            return;
        }
        Entity* builder = GetBuilderEntity(SelectionActionType::SetRallyPoint, [](const Entity&) {
            const Entity* sub = SubSelected();
            const IStarBase* starBase = sub != nullptr ? sub->GetIStarBasePtr() : nullptr;
            // A sub-selected star base blocks the fallback unless its frigate build rate is above
            // zero; any other sub-selection, or none, lets the acting entity through.
            return starBase == nullptr ||
                   starBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::FrigateBuildRate, false) > 0.0f;
        });
        const int local = LocalPlayerIndex();
        const IShipBuilder* ships = builder != nullptr ? builder->GetIShipBuilderPtr() : nullptr;
        // Rally points are looked up by player index, so the index must be valid before the
        // builder is asked. A record without a target counts as no rally point in the test below.
        const IShipBuilder::RallyPointInfo* rally = ships != nullptr && local != -1 ? ships->GetRallyPoint(local) : nullptr;
        if (builder != nullptr && rally != nullptr && rally->rallyTarget != nullptr)
        {
            const MainViewInterface::DisplayName name = MainViewInterface::Get().GetEntityDisplayName(*rally->rallyTarget);
            AddValueLine(record, u"IDS_INFOCARD_CURRENTRALLYPOINT",
                         InfoCardStringInfo(name.Get(), g_HUDColor.GetEntityDisplayColor(rally->rallyTarget, record.alpha)));
            return;
        }
        record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_NORALLYPOINT", Normal(record)));
        record.card.AddCategoryGap();
    }

    // Runs every adder for every input and leaves the choice to their own checks. An adder that is
    // not called here or in AddAfterDescription has no effect on the card, and its place in the
    // list sets the place of its lines.
    void AddBeforeDescription(UserInputInfoCard& record)
    {
        AddZoomToCursorLine(record);
        AddScreenShotModeLine(record);
        AddSquadLaunchStateLines(record);
        AddSquadHealthLines(record);
        AddAutoAttackLine(record);
        AddAutoAttackRangeLine(record);
        AddCohesionRangeLine(record);
        AddGroupMoveLine(record);
        AddCapitalShipLevelLines(record);
        AddFactoryLines(record);
        AddPlanetUpgradePathLines(record);
        AddModuleSlotLines(record);
        AddSettingLine(record);
        AddPlanetUpgradeCard(record);
        AddStarBaseUpgradeLines(record);
    }

    void AddAfterDescription(UserInputInfoCard& record)
    {
        AddCameraZoomTips(record);
        AddScuttleRefundLine(record);
        // The check stands here because AddResearchLabLine makes none. The lab lines share one gap
        // and have to come before the queued research, which the next call adds for the same
        // input.
        if (record.userInput == ID::ActionOpenResearchScreen)
        {
            AddResearchLabLine(record, ResearchField::Combat);
            AddResearchLabLine(record, ResearchField::NonCombat);
            record.card.AddCategoryGap();
        }
        AddQueuedResearchLines(record);
        AddRallyPointLine(record);
    }
}
