#include "HeadlessScript.h"

#include "Engine/Platform/TextConversion.h"
#include "Game/Network/ControlCommands.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace Kvar::Headless
{
    namespace
    {
        std::u16string WideText(const std::string& text)
        {
            std::vector<char16_t> buffer(text.size() + 1);
            Platform::NarrowToWide(text.c_str(), buffer.data(), int(buffer.size()));
            return std::u16string(buffer.data());
        }
    }

    bool Script::AddLine(const std::string& line, std::string& error)
    {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
        {
            return true;
        }
        ScriptStep step;
        std::string verb;
        std::string argument;
        std::string extra;
        std::istringstream tick(first);
        const bool isWhole = (tick >> step.tick) && tick.eof() && step.tick >= 0 && (words >> verb);
        // Only a leave stands without an argument.
        const bool hasArgument = isWhole && verb != "leave" && bool(words >> argument);
        if (!isWhole || (verb != "leave" && !hasArgument) || (words >> extra))
        {
            error = "a script line is \"TICK VERB ARGUMENT\" (\"TICK leave\"): " + line;
            return false;
        }
        if (verb == "leave")
        {
            step.verb = ScriptStep::Verb::Leave;
        }
        else if (verb == "pause" || verb == "cancel")
        {
            std::istringstream frames(argument);
            step.verb = verb == "pause" ? ScriptStep::Verb::Pause : ScriptStep::Verb::Cancel;
            if (!(frames >> step.frames) || !frames.eof() || step.frames < 0 || step.frames > 100000)
            {
                error = verb + " takes a frame count from 0 to 100000: " + line;
                return false;
            }
        }
        else if (verb == "save")
        {
            // Every machine would refuse the save of a longer name or a
            // path: the script refuses it where it is written.
            step.verb = ScriptStep::Verb::Save;
            step.name = argument;
            if (!SaveGameCommand::IsAcceptedName(WideText(argument).c_str()))
            {
                error = "a saved game's name is a plain file name of 1 to " +
                        std::to_string(SaveGameCommand::MAX_SAVED_NAME_LENGTH) + " characters: " + line;
                return false;
            }
        }
        else
        {
            error = "unknown script verb: " + line;
            return false;
        }
        if (m_Steps.size() >= MAX_STEPS)
        {
            error = "a script holds at most 1000 steps";
            return false;
        }
        // Kept in tick order; a later line of the same tick after the earlier.
        const auto at = std::upper_bound(m_Steps.begin() + std::ptrdiff_t(m_NextStep), m_Steps.end(), step.tick,
                                         [](int t, const ScriptStep& s) { return t < s.tick; });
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
        while (std::getline(file, line))
        {
            if (!AddLine(line, error))
            {
                return false;
            }
        }
        return true;
    }

    std::vector<ScriptStep> Script::TakeDue(int tick)
    {
        std::vector<ScriptStep> due;
        while (m_NextStep < m_Steps.size() && m_Steps[m_NextStep].tick <= tick)
        {
            due.push_back(m_Steps[m_NextStep++]);
        }
        return due;
    }
}
