#pragma once
// The orders of a headless player's script (HeadlessScript.h lists the
// verbs), given as its user gives them: the selection changes through the
// game's selection, an order goes through the user action a key or a button
// of the action grid runs, or the click that completes a targeted action
// (the user-action system's handlers), and only where the game has no action
// for it, the command the screen's button sends. So every command is built by
// the program's own code from what the selection's control test accepts, and
// every machine's authority check judges it as it judges a user's.
//
// Targets are found on this machine from what its player sees of the galaxy,
// nearest the player's home planet (its first owned planet): "home", "free"
// (a planet nobody owns that the player may colonise, as the planet is, not
// as the player last saw it), "enemy" (a planet
// another player owns) or a definition name. A step whose selection or
// target is empty, or whose action the game refuses now, is reported with a
// reason and sends nothing.

#include <string>

namespace Kvar
{
    class Entity;
}

namespace Kvar::Headless
{
    struct ScriptStep;

    class HeadlessOrders
    {
    public:
        // Empty when it was issued; else why not.
        static std::string Issue(const ScriptStep& step);

        // What the hover form names: an entity kind ("Planet", "Frigate",
        // "ResourceAsteroid": the names of the entity files' "entityType"),
        // a definition name or, with a leading '*', its end.
        static bool IsOfKind(const Entity* entity, const std::string& what);
        // The entity of it nearest the home planet that the local player may
        // look at and point at, as a user finds one on the map; NULL for none.
        static Entity* FindInSight(const std::string& what);

    private:
        static std::string Select(const std::string& what);
        // A move, attack, rally, colonise or ability at the target found.
        static std::string IssueAt(const ScriptStep& step, Entity* target);
        static std::string RunAction(int id);
        static std::string UseAbility(int slot, Entity* target);
        static std::string Colonise(Entity* target);
        static Entity* FindTarget(const std::string& what);
    };
}
