/*
 * Carries out one script step the way a user would, through the selection, the user actions and
 * the commands the screens send. Issue picks the work by verb and answers an empty text when the
 * order was given, or the reason when it was not. Most orders act on whatever g_Selection holds,
 * so a script has to select before it builds, moves or attacks. For orders with a target,
 * FindTarget turns the step's name into an entity and IssueAt gives the order. FindInSight is a
 * separate search, for things the cursor and the camera can reach.
 */
#include "HeadlessOrders.h"

#include "Engine/Core/Settings.h"
#include "Engine/Platform/TextConversion.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/AddResearchUpgradeCommand.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "HeadlessScript.h"

#include <cstdio>
#include <vector>

namespace Kvar::Headless
{
    namespace
    {
        // Widens a script text for comparison with the game's names. The buffer has one char16_t
        // for each byte and one more for the terminator, and the result ends at the first zero.
        std::u16string OrderText(const std::string& text)
        {
            std::vector<char16_t> buffer(text.size() + 1);
            Platform::NarrowToWide(text.c_str(), buffer.data(), int(buffer.size()));
            return std::u16string(buffer.data());
        }

        // Brings a game text back to bytes for the reports. The buffer is fixed at 256 bytes,
        // terminator included, so this suits names and not texts of any length.
        std::string Narrowed(const char16_t* text)
        {
            std::vector<char> buffer(256);
            Platform::WideToNarrow(text, buffer.data(), int(buffer.size()));
            return std::string(buffer.data());
        }

        // A definition name, or with a leading '*' its end ("*Colony" is
        // every race's colony frigate).
        bool IsOfDefinition(const Entity* entity, const std::string& name)
        {
            const EntityDef* def = entity != nullptr ? entity->GetDef() : nullptr;
            if (def == nullptr || !def->name.IsValid() || name.empty())
            {
                return false;
            }
            const std::u16string full = def->name.GetText();
            if (name[0] != '*')
            {
                return OrderText(name) == full;
            }
            // The length is checked before the subtraction, which would otherwise wrap for a name
            // shorter than the ending. For "*Colony" the ending has 6 characters, so a name of 16
            // is compared from position 10. A lone "*" leaves an empty ending and matches every
            // valid definition name.
            const std::u16string end = OrderText(name.substr(1));
            return full.size() >= end.size() && full.compare(full.size() - end.size(), end.size(), end) == 0;
        }

        // Null both when this machine has no player entity and when that entity has no player
        // part, so callers test one result for either case.
        IPlayer* LocalPlayer()
        {
            Entity* player = g_UserActionSystem.GetLocalPlayer();
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        // Home is simply the first planet in the player's list at the time of the call. It can
        // change when planets are lost, and it is null for a player who owns none.
        Entity* HomePlanet()
        {
            const IPlayer* player = LocalPlayer();
            return player != nullptr && !player->GetOwnedPlanets().IsEmpty() ? *player->GetOwnedPlanets().begin()
                                                                              : nullptr;
        }

        // What the local player owns that a user can select, in its lists'
        // order.
        void CollectOwned(std::vector<Entity*>& out)
        {
            const IPlayer* player = LocalPlayer();
            if (player == nullptr)
            {
                return;
            }
            // The order of the lists matters to Select: the first match in it becomes the entity
            // that is clicked, and the others are added after it.
            for (const EntityList* list : {&player->GetOwnedPlanets(), &player->GetOwnedCapitalShips(),
                                           &player->GetOwnedFrigates(), &player->GetOwnedPlanetModules(),
                                           &player->GetOwnedFleets()})
            {
                for (Entity* entity : *list)
                {
                    out.push_back(entity);
                }
            }
        }

        // Every planet with its modules, every star, and every player's
        // ships: what a target may be.
        void CollectTargets(std::vector<Entity*>& out)
        {
            Galaxy* galaxy = &g_Game.galaxy;
            // The order here settles ties in FindTarget, which keeps the earlier of two candidates
            // at the same distance. A planet comes directly before its own modules.
            for (const EntityList* list : {galaxy->GetPlanetEntities(), galaxy->GetStarEntities()})
            {
                if (list == nullptr)
                {
                    continue;
                }
                for (Entity* entity : *list)
                {
                    out.push_back(entity);
                    const IPlanet* planet = entity->GetIPlanetPtr();
                    const PlanetModules* modules = planet != nullptr ? planet->GetModules() : nullptr;
                    if (modules == nullptr)
                    {
                        continue;
                    }
                    for (Entity* module : modules->GetAllModules())
                    {
                        out.push_back(module);
                    }
                }
            }
            PlayerSystem* players = galaxy->GetPlayerSystem();
            // The null test sits in the loop condition, so without a player system the planets and
            // stars already collected still stand.
            for (int i = 0; players != nullptr && i < players->GetAllPlayersCount(); ++i)
            {
                const IPlayer* player = PlayerOf(players->GetAnyPlayer(i));
                if (player == nullptr)
                {
                    continue;
                }
                // Fleets and the player's own lists of planets and modules are not read here:
                // planets and modules came from the galaxy above, and fleets are no targets.
                for (const EntityList* list : {&player->GetOwnedCapitalShips(), &player->GetOwnedFrigates()})
                {
                    for (Entity* entity : *list)
                    {
                        out.push_back(entity);
                    }
                }
            }
        }

        // Maps the script's word for an upgrade path to its action. An unknown word gives Invalid,
        // which RunAction turns into "no such action", so the caller needs no check of its own.
        int UpgradeAction(const std::string& path)
        {
            struct Row
            {
                const char* name;
                UserInputID::Enum id;
            };
            static const Row rows[] = {
                {"population", UserInputID::ActionPlanetUpgradePopulation},
                {"infrastructure", UserInputID::ActionPlanetUpgradeInfrastructure},
                {"civilian", UserInputID::ActionPlanetUpgradeCivilianModules},
                {"tactical", UserInputID::ActionPlanetUpgradeTacticalModules},
                {"home", UserInputID::ActionPlanetUpgradeHome},
                {"artifact", UserInputID::ActionPlanetUpgradeArtifactLevel},
            };
            for (const Row& row : rows)
            {
                if (path == row.name)
                {
                    return row.id;
                }
            }
            return UserInputID::Invalid;
        }
    }

    std::string HeadlessOrders::Issue(const ScriptStep& step)
    {
        using Verb = ScriptStep::Verb;
        // Later steps use the local player without another test, such as the research lookup
        // below, so a machine without one has to stop here.
        if (LocalPlayer() == nullptr)
        {
            return "no player of this machine";
        }
        switch (step.verb)
        {
            case Verb::Select:
                return Select(step.name);
            case Verb::Frigate:
            {
                const std::string page = RunAction(UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0);
                // The management page is opened first and the build button pressed only if that
                // worked; otherwise the page's refusal is the answer. The button is found by
                // adding the number to the first slot's id, so number 2 runs the id two after
                // ACTION_PLANET_BUILD_FRIGATE_0. The enum's slots must therefore stay consecutive.
                return page.empty() ? RunAction(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0 + step.number) : page;
            }
            case Verb::CapitalShip:
            {
                const std::string page = RunAction(UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT);
                return page.empty() ? RunAction(UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0 + step.number) : page;
            }
            case Verb::Module:
            {
                // The planet finds each module's place itself, as with the
                // interface's automatic placement on.
                g_Settings.SetBool(Settings::Index::IsAutoPlaceModuleActive, true);
                // The page depends on the number but the build id does not start over with it:
                // number 3 opens the ORBIT0 page and runs module 0 + 3, while number 12 opens the
                // ORBIT1 page and runs module 0 + 12.
                const std::string page = RunAction(step.number < 10
                                                       ? UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0
                                                       : UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1);
                return page.empty() ? RunAction(UserInputID::ActionPlanetBuildPlanetModule0 + step.number) : page;
            }
            case Verb::Upgrade:
                return RunAction(UpgradeAction(step.name));
            case Verb::Research:
            {
                // The research screen's subject button sends this.
                if (LocalPlayer()->GetResearchSubject(EntityDefName(OrderText(step.name).c_str())) == nullptr)
                {
                    return "no research subject " + step.name;
                }
                // Only the subject's existence has been checked. An empty answer therefore means
                // that the command was sent, not that the research has begun.
                AddResearchUpgradeCommand command;
                command.playerIndex = g_UserActionSystem.GetLocalPlayerIndex();
                command.researchSubjectType = EntityDefName(OrderText(step.name).c_str());
                g_UserActionSystem.SendCommand(command);
                return {};
            }
            case Verb::Move:
            case Verb::Attack:
            case Verb::Rally:
            case Verb::Colonise:
            case Verb::Ability:
            {
                // The target is looked up before the selection is tested, so a step that lacks
                // both reports the missing target.
                Entity* target = FindTarget(step.name);
                if (target == nullptr)
                {
                    return "no target " + step.name;
                }
                // The game's order calls take their ships from the selection and not from a
                // parameter, so an empty one is reported here instead of being sent on.
                if (g_Selection.GetSelectedEntities().IsEmpty())
                {
                    return "nothing selected";
                }
                const std::string refusal = IssueAt(step, target);
                if (refusal.empty())
                {
                    // Where each targeted order went, for whoever reads the run's reports.
                    std::fprintf(stderr, "headless order %s: target %d (%s), %d selected\n", step.word.c_str(),
                                 target->GetEntityID(), Narrowed(target->GetDef()->name.GetText()).c_str(),
                                 g_Selection.GetSelectedEntities().Size());
                }
                return refusal;
            }
            case Verb::Fleet:
                return RunAction(UserInputID::ActionCreateFleet);
            case Verb::Cohesion:
                return RunAction(UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE);
            case Verb::Bounty:
                return RunAction(UserInputID::ActionIncreaseBountyOnHighestEnemy);
            case Verb::Ally:
            {
                // The relationships screen's offer button sends this; the
                // offer the other player makes in turn answers it.
                const int local = g_UserActionSystem.GetLocalPlayerIndex();
                // An alliance needs a second player, so the local index is refused along with an
                // index that has no player.
                if (step.number == local || g_Game.galaxy.GetPlayer(step.number) == nullptr)
                {
                    return "no other player " + std::to_string(step.number);
                }
                RequestAllianceChangeCommand command;
                command.action = RequestAllianceChangeCommand::ToggleOffer;
                command.requesterPlayerIndex = local;
                command.requesteePlayerIndex = step.number;
                // For this verb the step's frames field carries the alliance type and not a number
                // of frames.
                command.allianceType = step.frames;
                command.isOffering = true;
                g_UserActionSystem.SendCommand(command);
                return {};
            }
            case Verb::Chat:
            {
                // The chat window's send, to every player.
                InGameChatMessageCommand command;
                command.message.SetTruncated(OrderText(step.name).c_str());
                command.fromPlayer = g_UserActionSystem.GetLocalPlayerIndex();
                // Every recipient slot is marked, without asking whether a player holds it.
                for (int i = 0; i < InGameChatMessageCommand::RECIPIENT_COUNT; ++i)
                {
                    command.sendToPlayers[i] = true;
                }
                g_UserActionSystem.SendCommand(command);
                return {};
            }
            // A verb with no case above is answered with a reason below, so it cannot pass for an
            // order that was given.
            default:
                break;
        }
        return "not an order";
    }

    // Gives a targeted order to the selection. Issue calls it only with a target that was found
    // and with something selected. Move and Attack go through the same call twice: first with a
    // flag that brings back whether the order is valid, then with a null flag to give it. This way
    // a refusal can be reported to the script.
    std::string HeadlessOrders::IssueAt(const ScriptStep& step, Entity* target)
    {
        using Verb = ScriptStep::Verb;
        if (step.verb == Verb::Move)
        {
            bool isValid = false;
            g_UserActionSystem.MoveToTarget(&isValid, target);
            if (!isValid)
            {
                // The status is asked of the first selected entity alone, to help whoever reads
                // the report; -1 stands for an entity that has no move part.
                const IMove* move = g_Selection.GetSelectedEntities().IsEmpty()
                                        ? nullptr
                                        : (*g_Selection.GetSelectedEntities().begin())->GetIMovePtr();
                return "the selection cannot move there (status " +
                       std::to_string(move != nullptr ? move->GetCanMoveToStatus(target, false, true) : -1) +
                       ")";
            }
            g_UserActionSystem.MoveToTarget(nullptr, target);
        }
        else if (step.verb == Verb::Attack)
        {
            bool isValid = false;
            g_UserActionSystem.AttackTarget(target, &isValid);
            if (!isValid)
            {
                // As with a move, the number comes from the first selected entity, and -1 means
                // that it has no attack part.
                const Entity* attacker = g_Selection.GetSelectedEntities().IsEmpty()
                                             ? nullptr
                                             : *g_Selection.GetSelectedEntities().begin();
                const IAttacker* part = attacker != nullptr ? attacker->GetIAttackerPtr() : nullptr;
                return "the selection cannot attack that (status " +
                       std::to_string(part != nullptr ? part->GetCanAttackTargetStatus(target) : -1) + ")";
            }
            g_UserActionSystem.AttackTarget(target, nullptr);
        }
        else if (step.verb == Verb::Rally)
        {
            // The button comes first, as for a user, and its refusal ends the order before any
            // rally point is set.
            const std::string rally = RunAction(UserInputID::ActionSetRallyPoint);
            if (!rally.empty())
            {
                return rally;
            }
            g_UserActionSystem.SetRallyPoint(target);
            // Ends the aiming that goes with the rally button, so that a later step does not start
            // with the cursor still in that mode.
            g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
        }
        else if (step.verb == Verb::Colonise)
        {
            return Colonise(target);
        }
        else
        {
            // Only Ability is left at this point. A new targeted verb added to Issue needs its own
            // branch above, or it would be carried out as an ability with step.number as the slot.
            return UseAbility(step.number, target);
        }
        return {};
    }

    std::string HeadlessOrders::Select(const std::string& what)
    {
        std::vector<Entity*> owned;
        CollectOwned(owned);
        std::vector<Entity*> chosen;
        for (Entity* entity : owned)
        {
            // "home" picks the one planet that HomePlanet answers, while a definition name picks
            // everything owned that matches, so one step can select a whole group of ships.
            if ((what == "home" && entity == HomePlanet()) || IsOfDefinition(entity, what))
            {
                chosen.push_back(entity);
            }
        }
        // Returning here leaves the earlier selection as it was, so the script's next order would
        // still act on that one.
        if (chosen.empty())
        {
            return "the player owns no " + what;
        }
        // A click on the first, the others added as with the modifier key.
        g_Selection.SelectOnly(chosen.front());
        for (size_t i = 1; i < chosen.size(); ++i)
        {
            g_Selection.AddEntity(chosen[i]);
        }
        return {};
    }

    // Takes an int and not the enum, because callers compute ids by adding a slot number to the
    // first slot's id. The empty text on success lets them chain steps by testing the answer.
    std::string HeadlessOrders::RunAction(int id)
    {
        const UserInputID::Enum action = UserInputID::Enum(id);
        if (action == UserInputID::Invalid)
        {
            return "no such action";
        }
        if (!g_UserActionSystem.ExecuteUserAction(action, true))
        {
            // The action's name goes into the reason where it has one; the null test covers an id
            // without a name.
            return std::string("the game refuses ") + (UserInputID::ToString(action) != nullptr
                                                           ? Narrowed(UserInputID::ToString(action))
                                                           : std::string("it"));
        }
        return {};
    }

    // Presses the ability's button and, if the ability then waits for a target, aims it. An
    // ability that does not switch the cursor to UseAbility is done after the button, and the
    // target plays no part in it.
    std::string HeadlessOrders::UseAbility(int slot, Entity* target)
    {
        const std::string used = RunAction(UserInputID::ACTION_CAPITALSHIP_ABILITY_0 + slot);
        if (!used.empty())
        {
            return used;
        }
        // An aimed ability waits for its click.
        if (g_UserActionSystem.GetCursorActionMode() == CursorActionMode::UseAbility)
        {
            bool isValid = false;
            AbilityUserActions::UseAbilityOnEntity(target, &isValid);
            if (!isValid)
            {
                // A refused aim would leave the cursor waiting for a click, and the next step
                // would start in that mode, so it is put back first.
                g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
                return "the ability cannot aim there";
            }
            AbilityUserActions::UseAbilityOnEntity(target, nullptr);
        }
        return {};
    }

    // The ability that colonises may sit in different slots on different ships, so the slot is
    // found by comparing definition names and then used like any other ability. It looks at the
    // sub-selected ship only.
    std::string HeadlessOrders::Colonise(Entity* target)
    {
        Entity* ship = g_Selection.GetSubSelectedEntity();
        const IAbilityContainer* abilities = ship != nullptr ? ship->GetIAbilityContainerPtr() : nullptr;
        const EntityDefName colonize =
            g_EntitySystem != nullptr && ship != nullptr ? g_EntitySystem->GetColonizeAbility(ship) : EntityDefName();
        // With no ship, no ability container or no colonise ability the loop does not run, and the
        // refusal below answers all three cases. Slots 0 to 4 are searched.
        for (int slot = 0; abilities != nullptr && colonize.IsValid() && slot < 5; ++slot)
        {
            const Entity* ability = abilities->GetAbility(slot);
            if (ability != nullptr && ability->GetDef() != nullptr && ability->GetDef()->name == colonize)
            {
                return UseAbility(slot, target);
            }
        }
        return "the selected ship cannot colonise";
    }

    // Finds what a script means by a target: "home", "self", "free", "enemy" or a definition name.
    // The last three go through the candidates and keep the one nearest to the home planet, not
    // nearest to the ship. Null means that nothing fits, which Issue reports as a missing target.
    Entity* HeadlessOrders::FindTarget(const std::string& what)
    {
        Entity* home = HomePlanet();
        if (what == "home")
        {
            // Answered without the test for a way there, so an order to an unreachable home is
            // refused later, by the order itself.
            return home;
        }
        // A ship's ability aimed at the ship itself: a location ability
        // then acts at the ship's place in its well.
        if (what == "self")
        {
            return g_Selection.GetSubSelectedEntity();
        }
        const int local = g_UserActionSystem.GetLocalPlayerIndex();
        const IPlayer* player = LocalPlayer();
        std::vector<Entity*> candidates;
        CollectTargets(candidates);
        const EntityList& selected = g_Selection.GetSelectedEntities();
        // Null when nothing is selected or when the first selected entity cannot move, such as a
        // planet. The test for a way is then left out and any fitting candidate counts.
        const IMove* mover = selected.IsEmpty() ? nullptr : (*selected.begin())->GetIMovePtr();
        Entity* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (Entity* entity : candidates)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
            const IPlanet* planet = entity->GetIPlanetPtr();
            bool fits = false;
            if (what == "free")
            {
                // Having no owner is not enough: the planet must also be one the local player can
                // colonise now.
                fits = planet != nullptr && owner == -1 && planet->CanColonize(local, false) == CanColonizeStatus::Valid;
            }
            else if (what == "enemy")
            {
                // Only planets count as "enemy"; an enemy's ship has to be named by its
                // definition.
                fits = planet != nullptr && owner != -1 && player->IsEnemyPlayer(owner);
            }
            else
            {
                // The local player's own things never match by name, but things without an owner
                // do, since their index of -1 differs too.
                fits = IsOfDefinition(entity, what) && owner != local;
            }
            // Only where the selection's first ship finds a way, as a user
            // picks a planet the ship can reach (a module: its planet, as
            // no ship moves onto a station).
            Entity* way = entity->GetIPlanetModulePtr() != nullptr ? IChild::OrbitBodyOf(entity) : entity;
            // A status of 0 means that the ship can go there. A module that has no orbit body
            // leaves way null and is passed over.
            if (!fits || way == nullptr || (mover != nullptr && mover->GetCanMoveToStatus(way, false, true) != 0))
            {
                continue;
            }
            const float distance =
                home != nullptr ? ISpatial::PositionOf(home).GetVectorTo(ISpatial::PositionOf(entity)).GetLengthSquared()
                                : 0.0f;
            // Squared lengths sort like the lengths themselves, so no root is needed. For
            // candidates at 30, 20 and 20 the values are 900, 400 and 400, and the second wins,
            // because an equal distance does not replace it. Without a home each distance is 0 and
            // the first fitting candidate stays.
            if (nearest == nullptr || distance < nearestDistance)
            {
                nearest = entity;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // Accepts either the name of an entity type or a definition name, with the leading '*' working
    // for definitions only. The type's name can be null, so it is tested before the comparison.
    bool HeadlessOrders::IsOfKind(const Entity* entity, const std::string& what)
    {
        const EntityDef* def = entity != nullptr ? entity->GetDef() : nullptr;
        if (def == nullptr)
        {
            return false;
        }
        const char16_t* kind = EntityTypeToString(def->type);
        return (kind != nullptr && OrderText(what) == kind) || IsOfDefinition(entity, what);
    }

    // Finds the entity of a kind or definition that is nearest to home among those the picker
    // accepts under the cursor and the camera can focus on. Unlike FindTarget it asks neither who
    // owns the entity nor whether the selection can reach it. Null means that none was found.
    Entity* HeadlessOrders::FindInSight(const std::string& what)
    {
        const Galaxy* galaxy = &g_Game.galaxy;
        const Entity* home = HomePlanet();
        const CameraControl& camera = g_UserInterface.GetCameraControl();
        Entity* nearest = nullptr;
        float nearestDistance = 0.0f;
        // Goes through the galaxy's lists type by type, since what may name a single definition as
        // well as a whole type. A type without a list is skipped.
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            const EntityList* list = galaxy->GetEntityListOfType(EntityType::Enum(type));
            if (list == nullptr)
            {
                continue;
            }
            for (Entity* entity : *list)
            {
                if (!IsOfKind(entity, what) || !EntityPicker::CanBeUnderCursor(entity) || !camera.IsFocusable(entity))
                {
                    continue;
                }
                const float distance =
                    home != nullptr
                        ? ISpatial::PositionOf(home).GetVectorTo(ISpatial::PositionOf(entity)).GetLengthSquared()
                        : 0.0f;
                // Follows the same rule for ties as FindTarget: the first one found stays, here
                // the one with the lower type value or the earlier place in its list.
                if (nearest == nullptr || distance < nearestDistance)
                {
                    nearest = entity;
                    nearestDistance = distance;
                }
            }
        }
        return nearest;
    }
}
