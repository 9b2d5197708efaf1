#pragma once
// One kind of purchase of a computer player's build AI (BuildAI). The build
// AI refreshes every updater at each of its updates, makes one current at a
// time and steps it until it hands over: Step answers true to hand over,
// false to stay current (saving up) until the next update. The build AI
// clears stateSkipped when it makes the updater current and stores each
// Step's answer in it; every updater saves it first.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class BuildAI;
    class Entity;
    class IPlayer;
    class IPlayerDef;
    class ResearchPrerequisites;

    class BuildAIUpdater : public Archivable
    {
    public:
        // Default-made updaters (a scratch copy a read fills) get their owner
        // through Attach.
        BuildAIUpdater(Entity* owner = nullptr, BuildAI* buildAI = nullptr) : m_pOwner(owner), m_pBuildAI(buildAI) {}
        virtual ~BuildAIUpdater() = default;
        BuildAIUpdater(const BuildAIUpdater&) = delete;
        BuildAIUpdater& operator=(const BuildAIUpdater&) = delete;

        void Attach(Entity* owner, BuildAI* buildAI)
        {
            m_pOwner = owner;
            m_pBuildAI = buildAI;
        }

        // Rebuilds what the updater wants to buy now.
        virtual void Refresh() {}
        virtual bool WantsToRun() const { return false; }
        virtual bool Step() { return true; }
        // The updater has just become current.
        virtual void Begin() {}

        bool IsStateSkipped() const { return m_StateSkipped; }
        void SetStateSkipped(bool skipped) { m_StateSkipped = skipped; }

    protected:
        Entity* GetOwner() const { return m_pOwner; }
        BuildAI* GetBuildAI() const { return m_pBuildAI; }
        // NULL without an owner that is a player.
        IPlayer* GetPlayer() const;
        // The owner's race; NULL for none.
        const IPlayerDef* GetRace() const;
        // What an entity to buy still lacks: the subject of the first
        // prerequisite when its current and queued levels fall short; NULL
        // for none (no prerequisites, no player).
        Entity* GetMissingResearch(const ResearchPrerequisites* prerequisites) const;
        // An entity is worth listing when what it lacks is within the tiers
        // its field's labs (built or queued) reach, or has a level already.
        bool IsResearchReachable(const ResearchPrerequisites* prerequisites) const;

        bool m_StateSkipped = false;

    private:
        Entity* m_pOwner;
        BuildAI* m_pBuildAI;
    };
}
