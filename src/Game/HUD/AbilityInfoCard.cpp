/*
 * Fills an info card with what the local player sees of one ability: whom it may target, its cost,
 * cooldown, range, target count, duration and periodic count, and then the lines of the buffs it
 * reaches. Fill runs the steps in card order. Figures kept per level pass through GetLevelValues,
 * which picks the current and the next level, and AddLevelValuesLine, which prints them or drops
 * the line. What the ability's own definition does not hold is searched for among its buffs with a
 * BuffWalk, a fresh one for each search, since a walk never enters a buff twice.
 */
#include "Game/HUD/AbilityInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Support/TargetFilterText.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/BuffInfoCardContext.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int ABILITY_KIND_VALUE = 2;
        // Fill leaves the card as it is for a player index outside 0 to 9.
        constexpr int ABILITY_CARD_PLAYER_SLOTS = 10;
        // Both level getters read the level in this one context, so the current and the next value
        // on a line belong together.
        constexpr UISimulationContext::Enum ABILITY_CARD_VIEW = UISimulationContext::UserInterface;

        // The buff walk from one action: each buff a search has not seen is
        // handed to the visitor, which answers whether the search is over;
        // then the walk goes depth first into the buffs of the buff's
        // instant actions and then of its periodic actions.
        class BuffWalk
        {
        public:
            explicit BuffWalk(int activePlayerIndex) : m_ActivePlayerIndex(activePlayerIndex) {}

            // The buff an action applies, unless the walk has been there or there is none.
            const IBuffDef* Enter(const BuffInstantAction& action)
            {
                if (!action.buffType.IsValid() || g_EntitySystem == nullptr)
                {
                    return nullptr;
                }
                Entity* buff = g_EntitySystem->GetEntityRefForPlayer(action.buffType, m_ActivePlayerIndex);
                // The visited list is what ends a cycle: if A applies B and B applies A, the
                // second A gives null here and the recursion turns back. A buff reached along two
                // paths is handed out once, on the first.
                if (buff == nullptr || std::find(m_Visited.begin(), m_Visited.end(), buff) != m_Visited.end())
                {
                    return nullptr;
                }
                // Noted before its own actions are walked, so that a buff applying itself is
                // already known when the walk comes back to it.
                m_Visited.Insert(m_Visited.End(), buff);
                const IBuff* iBuff = buff->GetIBuffPtr();
                return iBuff != nullptr ? iBuff->GetBuffDefPtr() : nullptr;
            }

            // Visits the buff of the action and everything below it; true once the visitor says stop.
            template <class Visitor>
            bool Walk(const BuffInstantAction& action, Visitor& visit)
            {
                const IBuffDef* def = Enter(action);
                if (def == nullptr)
                {
                    // A branch that ends is not a search that is over: false lets the caller go on
                    // with the next action.
                    return false;
                }
                if (visit(*def))
                {
                    return true;
                }
                // The visitor has seen the buff before anything below it. A search that needs the
                // opposite order has to recurse by itself, as the duration search in Fill does.
                return Descend(*def, visit);
            }

            // Walks what lies below a buff without visiting the buff itself. A true from any depth
            // is passed straight up through each caller, so one stop ends the whole walk.
            template <class Visitor>
            bool Descend(const IBuffDef& def, Visitor& visit)
            {
                for (const BuffInstantAction& instant : def.instantActions)
                {
                    if (Walk(instant, visit))
                    {
                        return true;
                    }
                }
                for (const BuffPeriodicAction& periodic : def.periodicActions)
                {
                    if (Walk(periodic.instantAction, visit))
                    {
                        return true;
                    }
                }
                return false;
            }

            const EntityList& GetVisited() const { return m_Visited; }

        private:
            int m_ActivePlayerIndex;
            // Never cleared, so a second search with the same walk would find nothing where the
            // first has been.
            EntityList m_Visited;
        };

        // An entity outside any galaxy gives -1, which Fill's range check turns into an untouched
        // card.
        int ActivePlayerIndexOf(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            return galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
        }

        // The first action, the ability's own or one in the buffs it reaches,
        // that the test accepts; its table is copied.
        template <class Qualifies>
        bool FindAbilityActionTable(const IAbilityDef& def, int activePlayerIndex, const Qualifies& qualifies,
                             BuffLevelFloatTable& out)
        {
            // The ability's own action is tested here because the walk hands out buffs, not the
            // action that leads to them.
            if (qualifies(def.m_buffApplyAction, out))
            {
                return true;
            }
            BuffWalk walk(activePlayerIndex);
            // All of a buff's own actions are tested before the walk goes deeper. If A applies B
            // and then C, A's action for C is tested before any action inside B, so the nearer
            // action wins over the one further down.
            auto visit = [&qualifies, &out](const IBuffDef& buff) {
                for (const BuffInstantAction& instant : buff.instantActions)
                {
                    if (qualifies(instant, out))
                    {
                        return true;
                    }
                }
                for (const BuffPeriodicAction& periodic : buff.periodicActions)
                {
                    if (qualifies(periodic.instantAction, out))
                    {
                        return true;
                    }
                }
                return false;
            };
            // When nothing qualifies the output keeps its old content, because the tests used in
            // this file write it only as they accept.
            return walk.Walk(def.m_buffApplyAction, visit);
        }

        // Whether a buff does something while it lasts. Instant actions do not count, so a buff
        // that only applies others has no effect of its own here.
        bool BuffDefHasEffects(const IBuffDef& def)
        {
            return !def.entityBoolModifiers.IsEmpty() || !def.entityModifiers.IsEmpty() ||
                   !def.overTimeActions.IsEmpty() || !def.periodicActions.IsEmpty();
        }

        // The text that goes before item i of n. With three items the first gets nothing, the
        // second the middle separator and the third the last one; with two items the second
        // already gets the last one.
        const char16_t* TargetFilterItemSeparator(int i, int n)
        {
            if (i == 0)
            {
                return u"";
            }
            return g_StringSystem.GetString(i == n - 1 ? u"IDS_ITEMSEPERATOR_LAST" : u"IDS_ITEMSEPERATOR_MIDDLE");
        }

        // A single ownership colours the sentence by how the viewer stands to
        // it, with the card's alpha in place of the colour's own.
        Color TargetFilterSentenceColour(const TargetFilter& filter)
        {
            // With no ownership or several, no single stance fits the sentence, and it takes the
            // normal colour.
            if (filter.ownerships.Size() == 1)
            {
                const Color* colour = nullptr;
                switch (filter.ownerships[0])
                {
                case TargetOwnership::Player:
                    colour = &g_HUDColor.maxAllianceActivePlayer;
                    break;
                case TargetOwnership::Allied:
                case TargetOwnership::Friendly:
                    colour = &g_HUDColor.maxAllianceFriendly;
                    break;
                case TargetOwnership::Enemy:
                    colour = &g_HUDColor.maxAllianceEnemy;
                    break;
                // Any other ownership leaves the pointer null and so ends at the normal colour
                // below.
                default:
                    break;
                }
                if (colour != nullptr)
                {
                    // A copy, so that setting the alpha does not change the HUD colour that others
                    // share.
                    Color replaced = *colour;
                    // The card multiplies its alpha in as it draws.
                    replaced.a = 1.0f;
                    return replaced;
                }
            }
            return g_HUDColor.GetNormal(1.0f);
        }
    }

    // Keeps plain pointers to the card and the ability, so both must outlive this object.
    AbilityInfoCard::AbilityInfoCard(InfoCard& card, Entity& ability, bool showNextLevel)
        : m_pCard(&card), m_pAbility(&ability), m_ShowNextLevel(showNextLevel)
    {
        VerifyText(ability.GetIAbilityPtr() != nullptr, u"ability->GetIAbilityPtr() != NULL");
    }

    // Levels count from 0, and a negative one, meaning no level, gives 0. With tables of three
    // levels, level 4 reads entry 2.
    float AbilityInfoCard::GetTableValue(const BuffLevelFloatTable& table, int level)
    {
        // A definition may promise more levels than a table holds: past the
        // table the last level stands.
        return level < 0 ? 0.0f : table.GetValue(std::min(level, BuffLevelFloatTable::LEVEL_COUNT - 1));
    }

    // Gives -1 for an entity that is no ability; GetLevelValues takes -1 as no current value.
    int AbilityInfoCard::GetCurrentLevel() const
    {
        const IAbility* ability = m_pAbility->GetIAbilityPtr();
        return ability != nullptr ? ability->GetLevel(ABILITY_CARD_VIEW) : -1;
    }

    // The level to show beside the current one, or -1 when next levels are not wanted, the ability
    // has no definition or there is no further level.
    int AbilityInfoCard::GetNextLevel() const
    {
        const IAbility* ability = m_pAbility->GetIAbilityPtr();
        if (!m_ShowNextLevel || ability == nullptr || ability->GetAbilityDef() == nullptr)
        {
            return -1;
        }
        const int level = ability->GetLevel(ABILITY_CARD_VIEW);
        // Levels count from 0, so the last is one less than their number. With three levels, level
        // 1 gives 2 and level 2 gives -1. A current level of -1 gives 0, and the lines then show a
        // next value alone.
        const int last = int(ability->GetAbilityDef()->m_maxNumLevels) - 1;
        // No table holds a level past the third: nothing is shown beyond it.
        if (level < last && level + 1 < BuffLevelFloatTable::LEVEL_COUNT)
        {
            return level + 1;
        }
        return -1;
    }

    // Reads one table at both levels. The two flags tell a missing level from a level whose value
    // is 0, which AddLevelValuesLine treats differently.
    AbilityInfoCard::LevelValues AbilityInfoCard::GetLevelValues(const BuffLevelFloatTable& table) const
    {
        LevelValues values;
        const int level = GetCurrentLevel();
        if (level != -1)
        {
            values.hasCurrent = true;
            values.current = GetTableValue(table, level);
        }
        const int next = GetNextLevel();
        if (next != -1)
        {
            values.hasNext = true;
            values.next = GetTableValue(table, next);
        }
        return values;
    }

    // Adds one line of label, current value, arrow and next value. The shown flag is set when a
    // line is added and never cleared, so one flag can be passed through several calls to learn
    // whether any of them printed.
    void AddLevelValuesLine(InfoCard& card, bool& shown, const char16_t* labelID, const Color& valueColour,
                            int displayKind, const AbilityInfoCard::LevelValues& values)
    {
        // One nonzero value is enough to keep the line: 0 now and 5 next prints both, while 0 and
        // 0, or 0 with no next level, prints nothing.
        if (!(values.hasCurrent && values.current != 0.0f) && !(values.hasNext && values.next != 0.0f))
        {
            return;
        }
        shown = true;
        const InfoCardDef& def = card.GetDef();
        const InfoCardStringInfo label(g_StringSystem.GetString(labelID), g_HUDColor.GetNormal(1.0f));
        const InfoCardStringInfo current = values.hasCurrent
                                               ? InfoCardStringInfo(String::FormatValue(displayKind, values.current),
                                                                    valueColour)
                                               : InfoCardStringInfo();
        // The definition resolves its brush on first use.
        Brush* arrow = values.hasNext ? const_cast<BrushRef&>(def.nextResearchValueIcon).GetBrush() : nullptr;
        // Without a next level the icon is made with a null brush, so the line still gets all its
        // parts in their fixed places.
        const InfoCardStringInfo icon(arrow, def.stringInfoIconSizeDefault);
        const InfoCardStringInfo next =
            values.hasNext ? InfoCardStringInfo(String::FormatValue(displayKind, values.next), valueColour)
                           : InfoCardStringInfo();
        // The format string takes its parts by position: label, current, icon, next. Changing
        // their order here means changing the string too.
        card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_BUFFVALUES",
                                                 InfoCardStringInfo::GetPlainColour(), label, current, icon, next),
                     def.fontDefault);
    }

    // Writes the target filter as one sentence, with a second for its constraints. The ability and
    // its definition are used without a test, so it may only be called after Fill has checked
    // both.
    void AbilityInfoCard::AddTargetFilterSentence()
    {
        const IAbilityDef& def = *m_pAbility->GetIAbilityPtr()->GetAbilityDef();
        const TargetFilter& filter = def.m_buffApplyAction.targetFilter;
        // Without a loaded filter there is neither a sentence nor the gap that follows it.
        if (!filter.m_IsLoaded)
        {
            return;
        }
        FixedString<256> text;
        String::Append(text, g_StringSystem.GetString(u"IDS_TARGETFILTER_START"));
        const int ownerships = filter.ownerships.Size();
        for (int i = 0; i < ownerships; ++i)
        {
            String::Append(text, TargetFilterItemSeparator(i, ownerships));
            const char16_t* key = TargetOwnershipToStringID(filter.ownerships[i]);
            String::Append(text, key != nullptr ? g_StringSystem.GetString(key) : u"");
        }
        String::Append(text, u" ");
        // Separators count the placeholders that are never named.
        const int objects = filter.objects.Size();
        for (int i = 0; i < objects; ++i)
        {
            // The index still counts unnamed objects: with a named, an unnamed and a named one,
            // the third is item 2 of 3 and gets the last separator.
            if (TargetObjectHasStringID(filter.objects[i]))
            {
                String::Append(text, TargetFilterItemSeparator(i, objects));
                String::Append(text, g_StringSystem.GetString(TargetObjectToStringID(filter.objects[i])));
            }
        }
        String::Append(text, g_StringSystem.GetString(u"IDS_SENTENCEEND"));
        const int constraints = filter.constraints.Size();
        // The second sentence is opened only when it has something to list, since its start and
        // end are added as separate strings.
        if (constraints > 0)
        {
            String::Append(text, g_StringSystem.GetString(u"IDS_TARGETFILTER_CONSTRAINTSSTART"));
            for (int i = 0; i < constraints; ++i)
            {
                String::Append(text, TargetFilterItemSeparator(i, constraints));
                const char16_t* key = TargetConstraintToStringID(filter.constraints[i]);
                String::Append(text, key != nullptr ? g_StringSystem.GetString(key) : u"");
            }
            String::Append(text, g_StringSystem.GetString(u"IDS_SENTENCEEND"));
        }
        // Both sentences go in as one text, so the colour chosen from the ownership covers the
        // constraints as well.
        m_pCard->AddMultiLineText(text.Get(), TargetFilterSentenceColour(filter));
        m_pCard->AddCategoryGap();
    }

    // The order of the steps is the order of the lines on the card. Each step adds its line only
    // if it has something to show, so a plain ability gets a short card.
    void AbilityInfoCard::Fill()
    {
        const IAbility* ability = m_pAbility->GetIAbilityPtr();
        // Tested before anything is added, because AddTargetFilterSentence and the steps below
        // read the definition directly.
        if (ability == nullptr || ability->GetAbilityDef() == nullptr)
        {
            return;
        }
        const IAbilityDef& def = *ability->GetAbilityDef();
        InfoCard& card = *m_pCard;
        const int activePlayerIndex = ActivePlayerIndexOf(*m_pAbility);
        // The card tells the local player's view: without one it tells nothing.
        if (activePlayerIndex < 0 || activePlayerIndex >= ABILITY_CARD_PLAYER_SLOTS)
        {
            return;
        }
        const Color highlight = g_HUDColor.GetHighlight(1.0f);
        // Gathers over the level lines whether one was printed, which decides the gap before the
        // buffs.
        bool statsShown = false;

        AddTargetFilterSentence();

        if (def.m_useCostType == UseCostType::AntiMatter)
        {
            AddLevelValuesLine(card, statsShown, u"IDS_INFOCARD_LABEL_ABILITYANTIMATTERCOST", highlight, ABILITY_KIND_VALUE,
                               GetLevelValues(def.m_antiMatterCost));
        }
        // This cost is one price and no table of levels, so it bypasses GetLevelValues and never
        // shows a next value.
        if (def.m_useCostType == UseCostType::Resources)
        {
            card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_COST", InfoCardStringInfo::GetPlainColour(),
                                                     InfoCardStringInfo::MakePrice(def.m_resourceCost, false)),
                         card.GetDef().fontDefault);
        }
        if (def.m_useCostType != UseCostType::Passive)
        {
            AddLevelValuesLine(card, statsShown, u"IDS_INFOCARD_LABEL_ABILITYCOOLDOWN", highlight, ABILITY_KIND_VALUE,
                               GetLevelValues(def.m_cooldownTime));
        }

        // Shared by the range, target count, expiry and action count. It is read only after the
        // search for that figure has succeeded, so an earlier figure left in it does no harm.
        BuffLevelFloatTable table;
        if (g_EntitySystem != nullptr && FindBuffInstantActionRange(def, *g_EntitySystem, table))
        {
            AddLevelValuesLine(card, statsShown, u"IDS_INFOCARD_LABEL_ABILITYRANGE", highlight, ABILITY_KIND_VALUE,
                               GetLevelValues(table));
        }

        // One positive level is enough, since the count may start at a higher level: 0, 0, 3
        // qualifies. At the first level such a table prints nothing unless the next value is
        // nonzero, because AddLevelValuesLine drops zeros.
        const auto hasTargetCount = [](const BuffInstantAction& action, BuffLevelFloatTable& out) {
            for (int level = 0; level < BuffLevelFloatTable::LEVEL_COUNT; ++level)
            {
                if (action.maxTargetCount.GetValue(level) > 0.0f)
                {
                    out = action.maxTargetCount;
                    return true;
                }
            }
            return false;
        };
        if (FindAbilityActionTable(def, activePlayerIndex, hasTargetCount, table))
        {
            AddLevelValuesLine(card, statsShown, u"IDS_INFOCARD_LABEL_MAXTARGETS", highlight, ABILITY_KIND_VALUE,
                               GetLevelValues(table));
        }

        // The duration: the last TimeElapsed condition of the first buff
        // that has one, searched below a buff before the buff itself; shown
        // only when some buff reached does something while it lasts.
        bool durationFound = false;
        bool effectsFound = false;
        BuffLevelFloatTable duration;
        {
            // The target count search may have entered the same buffs, so this search starts with
            // an empty visited list.
            BuffWalk walk(activePlayerIndex);
            // Below a buff first; its own conditions only while nothing
            // below had a duration. Every buff reached counts for effects.
            struct DurationVisit
            {
                // References to the locals outside, so that the result is still there when the
                // walk and this visitor are gone.
                BuffWalk& walk;
                bool& durationFound;
                bool& effectsFound;
                BuffLevelFloatTable& duration;

                // Uses only the walk's visited check and recurses by itself, because Walk would
                // show a buff to the visitor before those below it.
                void Enter(const BuffInstantAction& action)
                {
                    if (const IBuffDef* buff = walk.Enter(action))
                    {
                        Visit(*buff);
                    }
                }

                void Visit(const IBuffDef& buff)
                {
                    // If A applies B and then C, and B has a duration, A's loop stops before C and
                    // A's own conditions are skipped. B and A both count for effects, C does not,
                    // as it was never reached.
                    if (!durationFound)
                    {
                        // The flag is tested again before each action, since the Enter just made
                        // may have set it somewhere below.
                        for (int i = 0; i < buff.instantActions.Size() && !durationFound; ++i)
                        {
                            Enter(buff.instantActions[i]);
                        }
                        for (int i = 0; i < buff.periodicActions.Size() && !durationFound; ++i)
                        {
                            Enter(buff.periodicActions[i].instantAction);
                        }
                    }
                    if (!durationFound)
                    {
                        for (const BuffFinishCondition& condition : buff.finishConditions)
                        {
                            if (condition.finishConditionType == BuffFinishConditionType::TimeElapsed)
                            {
                                // The loop goes on after a match, so a later condition replaces an
                                // earlier one: with times of 5 and then 8, the duration is 8.
                                duration = condition.time;
                                durationFound = true;
                            }
                        }
                    }
                    // Outside both tests, so the buffs above the one with the duration still add
                    // their effects as the recursion returns.
                    effectsFound = effectsFound || BuffDefHasEffects(buff);
                }
            };
            DurationVisit visit{walk, durationFound, effectsFound, duration};
            visit.Enter(def.m_buffApplyAction);
        }
        // A flag of its own, because a duration that was found may still print nothing when its
        // values are 0. The fallback below depends on whether the line was really added, which
        // statsShown, perhaps set by an earlier line, could not tell.
        bool durationShown = false;
        if (durationFound && effectsFound)
        {
            AddLevelValuesLine(card, durationShown, u"IDS_INFOCARD_LABEL_ABILITYDURATION", highlight, ABILITY_KIND_VALUE,
                               GetLevelValues(duration));
        }
        if (durationShown)
        {
            statsShown = true;
        }
        else
        {
            // Only the first level is asked, unlike the target count: a table of 0, 5, 5 is passed
            // over.
            const auto expires = [](const BuffInstantAction& action, BuffLevelFloatTable& out) {
                if (action.expiryTime.GetValue(0) > 0.0f)
                {
                    out = action.expiryTime;
                    return true;
                }
                return false;
            };
            // The fallback uses the same label and runs only when no duration was printed, so the
            // card never has two duration lines.
            if (FindAbilityActionTable(def, activePlayerIndex, expires, table))
            {
                AddLevelValuesLine(card, statsShown, u"IDS_INFOCARD_LABEL_ABILITYDURATION", highlight, ABILITY_KIND_VALUE,
                                   GetLevelValues(table));
            }
        }

        {
            BuffWalk walk(activePlayerIndex);
            bool found = false;
            // The count and its type belong to the periodic action, not to the instant action
            // inside it, so FindAbilityActionTable, whose tests see only instant actions, cannot
            // find them.
            auto visit = [&found, &table](const IBuffDef& buff) {
                for (const BuffPeriodicAction& periodic : buff.periodicActions)
                {
                    if (periodic.actionCountType == ActionCountType::Finite)
                    {
                        table = periodic.actionCount;
                        found = true;
                        // Ends the walk at the first finite action. A buff comes before those
                        // below it, so its own count wins over theirs.
                        return true;
                    }
                }
                return false;
            };
            walk.Walk(def.m_buffApplyAction, visit);
            if (found)
            {
                AddLevelValuesLine(card, statsShown, u"IDS_INFOCARD_LABEL_PERIODICACTIONCOUNT", highlight, ABILITY_KIND_VALUE,
                                   GetLevelValues(table));
            }
        }

        // With no level line printed, a gap here would only add empty space before the buffs.
        if (statsShown)
        {
            card.AddCategoryGap();
        }

        // Again a fresh walk: one used by a search above would leave out the buffs it had entered.
        BuffWalk tree(activePlayerIndex);
        // Read once and copied into the visitor, so every buff is described at the ability's own
        // levels, with -1 where there is none.
        const int level = GetCurrentLevel();
        const int next = GetNextLevel();
        auto describe = [&card, level, next](const IBuffDef& buff) {
            BuffInfoCardContext context;
            context.m_pCard = &card;
            context.m_Alpha = card.GetAlpha();
            context.m_pBuffDef = &buff;
            context.m_Level = level;
            context.m_NextLevel = next;
            AddBuffInfoCardLines(context);
            // Never stops the walk, so each buff that can be reached is described once, ahead of
            // the buffs it applies.
            return false;
        };
        tree.Walk(def.m_buffApplyAction, describe);
    }
}
