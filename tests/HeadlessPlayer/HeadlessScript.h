#pragma once
// The fixed script of a headless player: what its user does, by game tick.
// One step a line, "TICK VERB [ARGUMENT...]"; empty lines and lines starting
// with '#' say nothing:
//
//     300 pause 40      asks the host to pause, and to resume 40 frames after
//                       this machine saw the pause
//     1200 save Mid     saves the game as "Mid" (every machine writes its copy;
//                       a plain file name of 1 to 63 characters)
//     100 cancel 0      cancels the first host migration that is under way here
//                       once the step is due, 0 frames after this machine saw it
//                       begin (as a user at the network page would)
//     500 leave         quits the game as its user would (the connection is
//                       closed in good order) and ends the run
//
// The orders of a player (HeadlessOrders.h says how each is given: through
// the selection and the user actions where the game has them). WHAT is
// "home" (the player's first planet) or a definition name (with a leading
// '*' its end: "*Colony" names every race's colony frigate); TARGET is
// "home", "free" (the nearest planet nobody owns that the player may
// colonise), "enemy" (the nearest planet of an enemy) or a definition name
// (the nearest planet, star, planet module or ship of it not the player's
// own: "*FrigateYard" names every race's frigate yard), nearest the home planet
// and, with a ship selected, one the first selected ship finds a way to:
//
//     10 select WHAT    selects everything the player owns of WHAT
//     20 frigate N      the selected planet builds frigate N of its race's
//                       list (0 to 9), as the frigate page's button
//     20 capital N      the selected planet builds capital ship N (0 to 9)
//     20 module N       the selected planet builds planet module N (0 to 19;
//                       10 on the tactical list), the planet placing it; when
//                       the planet found no place once the order ran, it is
//                       given again (HeadlessModuleOrders.h)
//     20 upgrade PATH   the selected planet upgrades population,
//                       infrastructure, civilian, tactical, home or artifact
//     20 research NAME  buys the next level of the research subject NAME
//     30 move TARGET    the selection moves to the target
//     30 attack TARGET  the selection attacks the target
//     30 colonise TARGET the selected colony ship colonises the planet
//     30 ability N TARGET the selected ship uses its ability N (0 to 4), aimed
//                       at the target where it aims; TARGET "self" aims it at
//                       the ship (an ability aimed at a place: the ship's place)
//     30 rally TARGET   the selected planet's new ships gather at the target
//     40 fleet          the selected ships form a fleet led by the sub-selected
//     45 cohesion       the selected fleet changes how closely it keeps its
//                       formation (the tactics page's button)
//     40 bounty         raises the bounty on the strongest enemy
//     50 ally P TYPE    offers player P an alliance of TYPE (0 to 3); the
//                       other's offer in turn answers it
//     50 chat TEXT...   says the rest of the line to every player
//
// What a user does with the keyboard and the mouse goes through the
// program's own devices (HeadlessInput.h), one frame of the hand at a time;
// the program reads them only in a frame it draws (--render). X and Y are
// pixels of the screen, from its top left:
//
//     60 key NAME       presses and releases the key: "F2", "A", "1",
//                       "Escape", "Enter", "Space", "Insert", modifiers
//                       first ("Ctrl+1", "Ctrl+Shift+Grave"); the bindings
//                       and the windows hear it as they would a user's
//     60 mouse X Y      the cursor moves to the point
//     60 click X Y      a left click there ("click X Y right": a right one)
//     60 hover X Y N    the cursor moves there and stays N frames (1 to
//                       100000), long enough for a card to come up
//     60 hover WHAT N   the same over an entity: WHAT is a kind ("Planet",
//                       "Star", "Frigate", "CapitalShip", "ResourceAsteroid":
//                       the entity files' "entityType"), a definition name or
//                       its end ("*Scout"); of those the player may look at,
//                       the one nearest the home planet. The camera goes to
//                       it as the focus key takes it to a selection, and the
//                       cursor to where it is drawn; it is done once the
//                       cursor's frames found that entity under it
//     60 drag X Y X2 Y2 the left button goes down at X Y, the cursor moves
//                       to X2 Y2 and the button comes up (a selection band)
//     60 screen NAME    opens the in-game screen by the key bound to it:
//                       menu, network, player, research, research-combat,
//                       research-defense, research-noncombat, research-fleet,
//                       research-artifact, npc, market, pirate or
//                       relationships; a screen no key is bound to, by
//                       its button on the top bar where it has one (npc)
//     60 tab N          clicks tab N (from 0 at the top) of the open screen's
//                       column: a page of the menu, the player screen (one
//                       a player), the research screen (one a field) or the
//                       npc screen; done once that page shows
//
// The steps after one wait until its frames ran, so the lines happen in
// their order. Each says "command T VERB" once its last frame ran, or "refused T VERB:
// why" (the point is off the screen, no key is bound to the screen, the
// frames drew nothing so no device was read, the screen did not open, no
// screen is open or it has no such tab, the tab is disabled, its page did not show, no
// such entity is in sight, it was not drawn, the cursor found another).
//
// A step is issued in the first frame that ends at or past its tick, through
// the command system as a user's request; its effect comes at the tick the
// host grants it. The game waits at that tick here until the steps due by
// it are done (their keys and mouse played), however slow the machine: no
// tick runs meanwhile, so a host grants none and a client falls behind, as a
// slow machine does. Steps due by the last tick are done before the game
// ends here. An order whose selection or target is empty, or that the
// game refuses then, sends nothing and says why ("refused T VERB: why").
//
// An order may wait, as a user waits for a ship to arrive or a target to
// come into sight, with FIRST..LAST in place of its tick:
//
//     1700..9000 attack *FrigateYard
//
// is tried at FIRST and, while the game refuses it, again every tenth tick up
// to LAST, on the selection and the targets as they are then; the
// later lines go on meanwhile. It says "command T VERB" at the tick it was
// given, or "refused T VERB: why" (the last reason) at LAST or at the game's
// end, whichever comes first. Pause, save, cancel, leave and the input steps
// do not wait.
//
// A game loaded from a save (--load) starts at the saved tick: the steps due
// before it are not issued (each says "skipped T VERB"), so one script serves
// the whole game and the game saved from it.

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
            Select,
            Frigate,
            CapitalShip,
            Module,
            Upgrade,
            Research,
            Move,
            Attack,
            Colonise,
            Ability,
            Rally,
            Fleet,
            Cohesion,
            Bounty,
            Ally,
            Chat,
            Key,
            Mouse,
            Click,
            Hover,
            Drag,
            Screen,
            Tab,
        };

        int tick = 0;
        int lastTick = -1;   // A waiting order's LAST (FIRST..LAST); -1 for an order tried once
        Verb verb = Verb::Pause;
        int frames = 0;      // Pause: frames until the resume; Cancel: frames into the migration; Ally: the type
        int number = 0;      // Frigate, CapitalShip, Module, Ability, Tab: the index; Ally: the player
        std::string name;    // Save: the name; Select: WHAT; the orders' TARGET, PATH, NAME or TEXT
        std::string word;    // The verb as written
        // Mouse, Click, Hover, Drag: the point (Drag: its start and end);
        // Hover: frames, and WHAT in name for an entity; Key: name; Screen: name.
        int x = 0;
        int y = 0;
        int x2 = 0;
        int y2 = 0;
        bool isRightButton = false;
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
        // Takes the steps that were due before tick, as a loaded game
        // started there already did them, and returns them. A waiting order
        // whose LAST is not past yet stays.
        std::vector<ScriptStep> SkipBefore(int tick);
        bool IsEmpty() const { return m_Steps.empty(); }
        // Whether a step due by tick was not taken yet.
        bool IsDue(int tick) const { return m_NextStep < m_Steps.size() && m_Steps[m_NextStep].tick <= tick; }

    private:
        // The words after an input verb (key, mouse, click, hover, drag, screen).
        static bool ReadInput(ScriptStep& step, const std::vector<std::string>& arguments, std::string& error);

        std::vector<ScriptStep> m_Steps;
        size_t m_NextStep = 0;
    };
}
