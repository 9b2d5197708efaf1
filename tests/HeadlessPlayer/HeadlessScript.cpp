/*
 * Turns the lines of a player's script into checked steps and hands them out by game tick. Load
 * feeds each line of a file to AddLine, which looks the verb up in one table and lets that row's
 * shape decide how the words after it are read, passing keyboard and mouse verbs on to ReadInput.
 * An accepted step is inserted into m_Steps, sorted by tick from m_NextStep on. TakeDue and
 * SkipBefore rely on that order and on m_NextStep, the index of the first step not yet taken. A
 * bad line is refused while it is read, with the reason in error, so the steps handed out have
 * passed the checks here.
 */
#include "HeadlessScript.h"

#include "HeadlessKeys.h"

#include "Engine/Platform/TextConversion.h"
#include "Game/Network/ControlCommands.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace Kvar::Headless
{
    namespace
    {
        std::u16string WideText(const std::string& text)
        {
            // One element more than the text has bytes leaves room for the terminating zero. The
            // result is built from a plain pointer, so it ends at the first zero in the buffer.
            std::vector<char16_t> buffer(text.size() + 1);
            Platform::NarrowToWide(text.c_str(), buffer.data(), int(buffer.size()));
            return std::u16string(buffer.data());
        }
    }

    namespace
    {
        struct VerbRow
        {
            const char* word;
            ScriptStep::Verb verb;
            // The words after the verb: a count (0 to 100000), an index
            // below the limit, a name, or the rest of the line.
            enum Shape
            {
                // The order counts: AddLine uses the values from None to PlayerAndType as indices
                // into its COUNTS table. Rest and Input have no entry there and must stay behind
                // them; a new shape with a fixed number of words goes before Rest and needs its
                // own entry.
                None,
                Frames,
                Name,
                Index,
                IndexAndName,
                PlayerAndType,
                Rest,
                Input,
            } shape;
            // The first index that is too high, so a limit of 10 accepts 0 to 9. Read only for
            // Index, IndexAndName and PlayerAndType; the other rows hold 0.
            int limit;
        };

        // A verb's shape here must fit what AddLine does with it: a row of shape Input also needs
        // a case in ReadInput, or its lines are refused there.
        const VerbRow VERBS[] = {
            {"pause", ScriptStep::Verb::Pause, VerbRow::Frames, 0},
            {"save", ScriptStep::Verb::Save, VerbRow::Name, 0},
            {"cancel", ScriptStep::Verb::Cancel, VerbRow::Frames, 0},
            {"leave", ScriptStep::Verb::Leave, VerbRow::None, 0},
            {"select", ScriptStep::Verb::Select, VerbRow::Name, 0},
            {"frigate", ScriptStep::Verb::Frigate, VerbRow::Index, 10},
            {"capital", ScriptStep::Verb::CapitalShip, VerbRow::Index, 10},
            {"module", ScriptStep::Verb::Module, VerbRow::Index, 20},
            {"upgrade", ScriptStep::Verb::Upgrade, VerbRow::Name, 0},
            {"research", ScriptStep::Verb::Research, VerbRow::Name, 0},
            {"move", ScriptStep::Verb::Move, VerbRow::Name, 0},
            {"attack", ScriptStep::Verb::Attack, VerbRow::Name, 0},
            {"colonise", ScriptStep::Verb::Colonise, VerbRow::Name, 0},
            {"ability", ScriptStep::Verb::Ability, VerbRow::IndexAndName, 5},
            {"rally", ScriptStep::Verb::Rally, VerbRow::Name, 0},
            {"fleet", ScriptStep::Verb::Fleet, VerbRow::None, 0},
            {"cohesion", ScriptStep::Verb::Cohesion, VerbRow::None, 0},
            {"bounty", ScriptStep::Verb::Bounty, VerbRow::None, 0},
            {"ally", ScriptStep::Verb::Ally, VerbRow::PlayerAndType, 10},
            {"chat", ScriptStep::Verb::Chat, VerbRow::Rest, 0},
            {"key", ScriptStep::Verb::Key, VerbRow::Input, 0},
            {"mouse", ScriptStep::Verb::Mouse, VerbRow::Input, 0},
            {"click", ScriptStep::Verb::Click, VerbRow::Input, 0},
            {"hover", ScriptStep::Verb::Hover, VerbRow::Input, 0},
            {"drag", ScriptStep::Verb::Drag, VerbRow::Input, 0},
            {"screen", ScriptStep::Verb::Screen, VerbRow::Input, 0},
            {"tab", ScriptStep::Verb::Tab, VerbRow::Input, 0},
        };

        // The in-game screens a "screen" step names.
        const char* const SCREEN_NAMES[] = {"menu",
                                            "network",
                                            "player",
                                            "research",
                                            "research-combat",
                                            "research-defense",
                                            "research-noncombat",
                                            "research-fleet",
                                            "research-artifact",
                                            "npc",
                                            "market",
                                            "pirate",
                                            "relationships"};
        // A point of the screen: pixels, any screen this side of 100000.
        constexpr int MAX_PIXEL = 100000;
        // More tabs than any screen's column holds.
        constexpr int MAX_TAB = 99;

        // Accepts text only when all of it is one number from low to high, both included. The
        // value may have been overwritten even when this returns false, so callers drop the step
        // then.
        bool ReadWhole(const std::string& text, int low, int high, int& value)
        {
            std::istringstream number(text);
            // The eof check refuses trailing characters: "12x" reads 12 but stops before the x. A
            // number too large for an int fails the extraction itself.
            return (number >> value) && number.eof() && value >= low && value <= high;
        }

        bool IsUpgradePath(const std::string& path)
        {
            for (const char* known : {"population", "infrastructure", "civilian", "tactical", "home", "artifact"})
            {
                if (path == known)
                {
                    return true;
                }
            }
            return false;
        }
    }

    bool Script::ReadInput(ScriptStep& step, const std::vector<std::string>& arguments, std::string& error)
    {
        // Reads two neighbouring words without checking that they exist. Each caller tests the
        // word count first in the same condition, and the short circuit keeps the index within
        // bounds.
        const auto readPoint = [&](size_t first, int& x, int& y) {
            return ReadWhole(arguments[first], 0, MAX_PIXEL, x) && ReadWhole(arguments[first + 1], 0, MAX_PIXEL, y);
        };
        const size_t count = arguments.size();
        switch (step.verb)
        {
            case ScriptStep::Verb::Key:
            {
                // Parsed only to refuse a bad key name while the script is read; the stroke is
                // dropped and the step keeps the name as text.
                KeyStroke stroke;
                if (count != 1 || !HeadlessKeys::Parse(arguments[0], stroke))
                {
                    error = "key takes one key name, modifiers first (\"F2\", \"Ctrl+1\"; see HeadlessKeys.cpp)";
                    return false;
                }
                step.name = arguments[0];
                return true;
            }
            case ScriptStep::Verb::Screen:
                for (const char* name : SCREEN_NAMES)
                {
                    if (count == 1 && arguments[0] == name)
                    {
                        step.name = name;
                        return true;
                    }
                }
                // This list is written out by hand, so a name added to SCREEN_NAMES has to be
                // added here as well.
                error = "screen takes one of menu, network, player, research, research-combat, research-defense, "
                        "research-noncombat, research-fleet, research-artifact, npc, market, pirate, relationships";
                return false;
            case ScriptStep::Verb::Tab:
                if (count != 1 || !ReadWhole(arguments[0], 0, MAX_TAB, step.number))
                {
                    error = "tab takes the index of a tab of the open screen (0 to 99, from the top)";
                    return false;
                }
                return true;
            case ScriptStep::Verb::Mouse:
                if (count != 2 || !readPoint(0, step.x, step.y))
                {
                    error = "mouse takes a point X Y (pixels, 0 to 100000)";
                    return false;
                }
                return true;
            case ScriptStep::Verb::Click:
                if ((count != 2 && count != 3) || !readPoint(0, step.x, step.y) ||
                    (count == 3 && arguments[2] != "right"))
                {
                    error = "click takes a point X Y (pixels, 0 to 100000) and, for the right button, \"right\"";
                    return false;
                }
                step.isRightButton = count == 3;
                return true;
            // The first character tells the two forms apart. "hover *Scout 30" has two words and
            // no leading digit, so it names an entity; "hover 100 200 30" is a point. "hover 100
            // 200" is taken for neither and is refused for its missing frame count.
            case ScriptStep::Verb::Hover:
                // "hover WHAT FRAMES": an entity, found where it is drawn.
                if (count == 2 && !arguments[0].empty() && (arguments[0][0] < '0' || arguments[0][0] > '9') &&
                    ReadWhole(arguments[1], 1, 100000, step.frames))
                {
                    step.name = arguments[0];
                    return true;
                }
                if (count != 3 || !readPoint(0, step.x, step.y) || !ReadWhole(arguments[2], 1, 100000, step.frames))
                {
                    error = "hover takes a point X Y (pixels, 0 to 100000) or an entity kind or definition name, "
                            "and a frame count from 1 to 100000";
                    return false;
                }
                return true;
            case ScriptStep::Verb::Drag:
                if (count != 4 || !readPoint(0, step.x, step.y) || !readPoint(2, step.x2, step.y2))
                {
                    error = "drag takes two points X Y X2 Y2 (pixels, 0 to 100000)";
                    return false;
                }
                return true;
            // Reached only if a row of shape Input has a verb without a case above.
            default:
                error = "no input verb";
                return false;
        }
    }

    bool Script::AddLine(const std::string& line, std::string& error)
    {
        std::istringstream words(line);
        std::string first;
        // An empty line or a comment succeeds without adding a step.
        if (!(words >> first) || first[0] == '#')
        {
            return true;
        }
        ScriptStep step;
        std::string verb;
        // TICK, or FIRST..LAST for an order that waits.
        const size_t range = first.find("..");
        // For "1700..9000" range is 4, so this is "1700" and LAST is read from position 6. Without
        // ".." it is the whole word and lastTick stays -1. The tick must be read before LAST,
        // because it is LAST's lower bound: "9000..1700" is refused.
        const std::string firstTick = first.substr(0, range);
        const bool isTickRead =
            ReadWhole(firstTick, 0, INT_MAX, step.tick) &&
            (range == std::string::npos || ReadWhole(first.substr(range + 2), step.tick, INT_MAX, step.lastTick));
        if (!isTickRead || !(words >> verb))
        {
            error = "a script line is \"TICK VERB [ARGUMENT...]\" (TICK: FIRST..LAST for an order that waits): " + line;
            return false;
        }
        const VerbRow* row = nullptr;
        for (const VerbRow& known : VERBS)
        {
            row = verb == known.word ? &known : row;
        }
        if (row == nullptr)
        {
            error = "unknown script verb: " + line;
            return false;
        }
        // How many words must follow the verb, by shape from None to PlayerAndType. Rest is tested
        // apart, as it needs at least one word, and Input counts its own words in ReadInput. The
        // switch below indexes arguments relying on these tests.
        static const size_t COUNTS[] = {0, 1, 1, 1, 2, 2};
        step.verb = row->verb;
        step.word = verb;
        std::vector<std::string> arguments;
        for (std::string argument; words >> argument;)
        {
            arguments.push_back(argument);
        }
        if (row->shape == VerbRow::Input)
        {
            if (!ReadInput(step, arguments, error))
            {
                error += ": " + line;
                return false;
            }
        }
        else if (row->shape != VerbRow::Rest ? arguments.size() != COUNTS[row->shape] : arguments.empty())
        {
            error = "wrong words after " + verb + " (see HeadlessScript.h): " + line;
            return false;
        }
        bool isRead = true;
        switch (row->shape)
        {
            case VerbRow::Input:
            case VerbRow::None:
                break;
            case VerbRow::Frames:
                isRead = ReadWhole(arguments[0], 0, 100000, step.frames);
                break;
            case VerbRow::Name:
                step.name = arguments[0];
                break;
            case VerbRow::Index:
                isRead = ReadWhole(arguments[0], 0, row->limit - 1, step.number);
                break;
            case VerbRow::IndexAndName:
                isRead = ReadWhole(arguments[0], 0, row->limit - 1, step.number);
                step.name = arguments[1];
                break;
            case VerbRow::PlayerAndType:
                // The alliance type travels in frames, since number already holds the player.
                isRead = ReadWhole(arguments[0], 0, row->limit - 1, step.number) &&
                         ReadWhole(arguments[1], 0, 3, step.frames);
                break;
            // The search for the first argument starts behind the verb, and the tick before it has
            // no letters that could be mistaken for the verb. In "50 chat Hello  all" the verb is
            // at 3, the search starts at 7 and finds the text at 8, so both spaces inside it
            // survive, which joining the split arguments would lose.
            case VerbRow::Rest:
                // The text as written after the verb, spaces kept.
                step.name = line.substr(line.find(arguments[0], line.find(verb) + verb.size()));
                break;
        }
        if (!isRead)
        {
            error = verb + (row->shape == VerbRow::Frames ? " takes a frame count from 0 to 100000: "
                                                          : " takes a number within its range: ") +
                    line;
            return false;
        }
        // Every machine would refuse the save of a longer name or a path:
        // the script refuses it where it is written.
        if (step.verb == ScriptStep::Verb::Save && !SaveGameCommand::IsAcceptedName(WideText(step.name).c_str()))
        {
            error = "a saved game's name is a plain file name of 1 to " +
                    std::to_string(SaveGameCommand::MAX_SAVED_NAME_LENGTH) + " characters: " + line;
            return false;
        }
        if (step.verb == ScriptStep::Verb::Upgrade && !IsUpgradePath(step.name))
        {
            error = "upgrade takes population, infrastructure, civilian, tactical, home or artifact: " + line;
            return false;
        }
        const bool isInput = row->shape == VerbRow::Input;
        // What is neither input nor one of these four is an order and may have a range. Even
        // "300..300" counts as a range, because it sets lastTick.
        const bool isOrder = !isInput && step.verb != ScriptStep::Verb::Pause && step.verb != ScriptStep::Verb::Save &&
                             step.verb != ScriptStep::Verb::Cancel && step.verb != ScriptStep::Verb::Leave;
        if (step.lastTick != -1 && !isOrder)
        {
            error = "only an order waits, not " + verb + ": " + line;
            return false;
        }
        // Steps already taken still count, as TakeDue leaves them in m_Steps.
        if (m_Steps.size() >= MAX_STEPS)
        {
            error = "a script holds at most 1000 steps";
            return false;
        }
        // Kept in tick order; a later line of the same tick after the earlier.
        const auto at = std::upper_bound(m_Steps.begin() + std::ptrdiff_t(m_NextStep), m_Steps.end(), step.tick,
                                         [](int t, const ScriptStep& s) { return t < s.tick; });
        // The search began at m_NextStep, so a step added while the script runs lands among those
        // not yet taken, even with a tick already past; the next TakeDue then returns it.
        m_Steps.insert(at, step);
        return true;
    }

    bool Script::Load(const std::string& path, std::string& error)
    {
        std::ifstream file(path);
        if (!file)
        {
            error = "cannot read the script " + path;
            return false;
        }
        std::string line;
        // Stops at the first bad line; the steps of the lines before it stay in the script.
        while (std::getline(file, line))
        {
            if (!AddLine(line, error))
            {
                return false;
            }
        }
        return true;
    }

    std::vector<ScriptStep> Script::SkipBefore(int tick)
    {
        std::vector<ScriptStep> skipped;
        std::vector<ScriptStep> kept;
        for (size_t i = m_NextStep; i < m_Steps.size(); ++i)
        {
            const ScriptStep& step = m_Steps[i];
            // With tick 5000, a step at 1700 is done and so is 1700..4999, while 1700..9000 and a
            // step at 5000 itself are kept.
            const bool isDone = step.tick < tick && (step.lastTick < 0 || step.lastTick < tick);
            (isDone ? skipped : kept).push_back(step);
        }
        // Only untaken steps were copied, still in tick order, so the steps taken earlier are
        // dropped here and m_NextStep has to start again at 0.
        m_Steps = std::move(kept);
        m_NextStep = 0;
        return skipped;
    }

    std::vector<ScriptStep> Script::TakeDue(int tick)
    {
        std::vector<ScriptStep> due;
        // Stops at the first step that is not due, which is enough because the steps are sorted.
        // Ticks the caller jumped over are caught up in one call, and each step is returned once:
        // a waiting order comes at its FIRST, and trying it again is left to the caller.
        while (m_NextStep < m_Steps.size() && m_Steps[m_NextStep].tick <= tick)
        {
            due.push_back(m_Steps[m_NextStep++]);
        }
        return due;
    }
}
