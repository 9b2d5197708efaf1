#pragma once
// The fixed script of a headless player: what its user does, by game tick.
// One step a line, "TICK VERB [ARGUMENT]"; empty lines and lines starting
// with '#' say nothing:
//
//     300 pause 40      asks the host to pause, and to resume 40 frames after
//                       this machine saw the pause
//     1200 save Mid     saves the game as "Mid" (every machine writes its copy)
//     100 cancel 0      cancels the first host migration that is under way here
//                       once the step is due, 0 frames after this machine saw it
//                       begin (as a user at the network page would)
//     500 leave         quits the game as its user would (the connection is
//                       closed in good order) and ends the run
//
// A step is issued in the first frame that ends at or past its tick, through
// the command system as a user's request; its effect comes at the tick the
// host grants it.

#include <string>
#include <vector>

namespace Kvar::Headless
{
    struct ScriptStep
    {
        enum class Verb
        {
            Pause,
            Save,
            Cancel,
            Leave,
        };

        int tick = 0;
        Verb verb = Verb::Pause;
        int frames = 0;      // Pause: frames until the resume; Cancel: frames into the migration
        std::string name;    // Save: the saved game's name
    };

    class Script
    {
    public:
        static constexpr int MAX_STEPS = 1000;

        // False with the reason in error for a line it does not understand.
        bool AddLine(const std::string& line, std::string& error);
        bool Load(const std::string& path, std::string& error);

        // The steps due by tick that were not taken yet, in tick order (lines
        // of one tick in their order).
        std::vector<ScriptStep> TakeDue(int tick);
        bool IsEmpty() const { return m_Steps.empty(); }

    private:
        std::vector<ScriptStep> m_Steps;
        size_t m_NextStep = 0;
    };
}
