#pragma once
// What the entity ordering and the entity queries read of subsystems that
// are not part of the entity model: the user interface (selection category,
// focusable), the players (local player, friendliness, time since a planet
// was detected), the ships (mobility, experience) and the planets (when the
// owner last changed, modules by role). The game installs its answers; the
// neutral ones here serve until then (no local player, every entity
// focusable, no category, nothing mobile).

namespace Kvar
{
    class Entity;

    class EntityOrderQueries
    {
    public:
        EntityOrderQueries() = default;
        virtual ~EntityOrderQueries() = default;
        EntityOrderQueries(const EntityOrderQueries&) = delete;
        EntityOrderQueries& operator=(const EntityOrderQueries&) = delete;

        // 0 to 11, or -1.
        virtual int GetSelectionCategory(const Entity& entity) const;
        // 0 to 9, or -1 for none.
        virtual int GetLocalPlayerIndex() const;
        virtual bool IsFriendlyToLocalPlayer(int playerIndex) const;
        virtual float GetTimeSinceDetectedByLocalPlayer(const Entity& planet) const;
        virtual float GetLastTimePlayerOwnerChanged(const Entity& planet) const;
        // A squad, or a ship that can accelerate.
        virtual bool IsMobile(const Entity& entity) const;
        virtual int GetExperienceLevel(const Entity& entity) const;
        // Whether the planet has a live module of the role (finished only,
        // when asked).
        virtual bool HasModuleWithRole(const Entity& planet, int role, bool onlyFinished) const;
        virtual bool IsFocusableEntity(const Entity& entity) const;

        // The installed answers, or the neutral ones.
        static const EntityOrderQueries& Get();
        // Returns the answers it replaces; NULL puts the neutral ones back.
        static EntityOrderQueries* Install(EntityOrderQueries* queries);
    };
}
