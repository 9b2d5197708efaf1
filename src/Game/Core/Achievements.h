#pragma once
// The 63 achievements of the user of this machine. The definitions
// (AchievementsDef) are read once at start-up; one completion flag per
// achievement is kept across games in "achievements.achievements" (version
// 8, text form, in the "Setting" user folder), written whole after every
// completion. During a game Update checks the local player every 500 ticks
// (tick 0 included) and OnPlayerWon checks the wins; a new completion is
// announced as an AchievementCompleted game event. Flags only ever go from
// false to true; completing the game changes nothing in the game itself.
//
// Nothing is earned in a tutorial, a preview (except
// HasPreviewedRandomGalaxy), a game whose players are all of one team, or
// before the simulation starts. Everything reads the local player's state on
// this machine only: nothing here takes part in the synchronised game.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Core/AchievementType.h"
#include "Game/Core/AchievementsDef.h"

namespace Kvar
{
    class Archive;
    class Entity;
    class Galaxy;
    class GameEventSystem;
    class IPlayer;

    class Achievements
    {
    public:
        static constexpr int CURRENT_VERSION = 8;
        static constexpr int CHECK_TICK_INTERVAL = 500;
        static constexpr const char16_t* DEF_FILE_NAME = u"AchievementsDef.AchievementsDef";
        static constexpr const char16_t* FILE_NAME = u"achievements.achievements";

        struct AchievementInfo : public SingleLineArchivable
        {
            void Read(const char16_t* label, Archive& archive) override;
            void Write(const char16_t* label, Archive& archive) override;

            bool m_IsCompleted = false;
        };

        Achievements() = default;
        virtual ~Achievements() = default;
        Achievements(const Achievements&) = delete;
        Achievements& operator=(const Achievements&) = delete;

        // The running game's galaxy (its players, setup and simulation) and
        // where completions are announced; NULL for none.
        void SetGalaxy(Galaxy* galaxy) { m_pGalaxy = galaxy; }
        void SetGameEvents(GameEventSystem* events) { m_pGameEvents = events; }

        // Definitions, flags, then the race and pirate base names resolved.
        void StartUp();
        void LoadDef();
        // The per-user file: read (written anew when missing, unreadable or
        // old) and written.
        bool Load();
        bool Save();

        // Every simulation step; checks on multiples of 500 ticks.
        void Update();
        // A player's victory status became won.
        void OnPlayerWon(const Entity* player);
        void CompleteAchievement(AchievementType::Enum type);
        bool CanEarnAchievements() const;
        // The description with its threshold, in the shared formatting
        // buffer (valid until the next formatting call).
        const char16_t* GetDescription(AchievementType::Enum type) const;
        float GetCompletedFraction() const;

        bool IsCompleted(AchievementType::Enum type) const { return (*m_Infos)[type].m_IsCompleted; }
        const AchievementsDef::AchievementsUIInfo& GetUIInfo(AchievementType::Enum type) const
        {
            return m_Def->uiInfo[type];
        }
        const AchievementsDef& GetDef() const { return *m_Def; }
        AchievementsDef& GetDef() { return *m_Def; }

    private:
        class AchievementsVersionedFileArchive;

        IPlayer* GetLocalPlayer() const;
        // The local player's race is the definition of the name.
        bool IsRace(const IPlayer& player, const EntityDefName& name) const;
        void CheckResearch(const IPlayer& player);
        void CheckCapitalShipTypes(const IPlayer& player);
        void CheckAlliances(const IPlayer& player);
        void CheckPlanets(const IPlayer& player);
        void RunPeriodicChecks(const IPlayer& player);

        // About 80 KB that a run without a game never reads: built at their
        // first use (start-up's loads or the first query).
        BuiltOnFirstUse<AchievementsDef> m_Def;
        BuiltOnFirstUse<FixedArray<AchievementInfo, AchievementType::EnumSize>> m_Infos;
        Galaxy* m_pGalaxy = nullptr;
        GameEventSystem* m_pGameEvents = nullptr;
    };
}
