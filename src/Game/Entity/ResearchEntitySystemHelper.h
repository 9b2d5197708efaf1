#pragma once
// Which entity each research subject unlocks, for the research screen: the
// first entity in manifest order (not an ability) whose first research
// prerequisite is the subject, or, when only abilities need it, the last of
// those abilities. Set in the subject's definition once per load.

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class EntitySystem;
    class ResearchPrerequisites;

    class ResearchEntitySystemHelper
    {
    public:
        void Build(EntitySystem& system);

        // The research prerequisites of a reference entity's definition: of
        // a research subject (when asked), frigate, capital ship, planet
        // module, ability, squad or star base upgrade (its next stage), the
        // first part that has them; NULL for none.
        static const ResearchPrerequisites* FindPrerequisites(const Entity& ref, bool withResearchSubject);
        // The subject an entity first needs: the first prerequisite of a
        // ship, module, squad or star base upgrade, or an ability's research
        // level source; NULL for none.
        static const EntityDefName* FindFirstPrerequisite(const Entity& ref);

    protected:
        ~ResearchEntitySystemHelper() = default;
    };
}
