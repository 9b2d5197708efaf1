#pragma once
// The culture of one orbit body: the rate per player that the body spreads
// into each of its phase lanes, the build-rate penalty enemy culture causes
// here, and which players' culture reaches it (kept by the galaxy's culture
// step).
//
// The rates are worked out again whenever a culture source at the body
// changes (a culture module, a star base or its upgrades, a buff):
// UpdateDominantCulture keeps only the strongest player's rate, less the
// rates of its rivals, so one player at a time spreads from a body. The
// culture values and penalties are read back from the lanes' leaders.
// Every rule reads the owner and its lists through the orbit body entity;
// one made without a body answers neutrally.
//
// OrbitBodyCultureInfo (src/Game/Entity/Support/) is every orbit body's
// culture record (IOrbitBody::GetCultureInfo, saved as "cultureInfo"): the
// rate its culture modules, star bases and buffs give each player, of which
// UpdateDominantCulture keeps only the strongest player's (less the rates of
// rivals at war with it), the player culture values read back from the lanes'
// leaders, the repel of its owner and the ships in its well, and the enemy
// build-rate penalty. A culture buff starting or ending on an orbit body
// recomputes its dominant culture (IBuffContainer); module and star base
// changes reach it through their entity classes. The galaxy's culture step is
// OrbitSystem::UpdateCulture (src/Game/Galaxy/OrbitSystem.h): the rates reset, every body's spread
// into its own phase lanes less the far end's repel and on past the lanes its
// player dominates, each lane's leaders and clamp (wormholes carry but never
// move culture), the full-connection flags, then the penalties. Module and
// star-base events reach the record through its static hooks
// (OnCultureModuleChanged, OnCultureStarBaseChanged); a star base's culture
// stage recounts its well through IStarBase's own hook.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Player/PerPlayerArray.h"

namespace Kvar
{
    class Entity;

    class OrbitBodyCultureInfo final : public Archivable
    {
    public:
        explicit OrbitBodyCultureInfo(Entity* orbitBody);
        virtual ~OrbitBodyCultureInfo();
        OrbitBodyCultureInfo(const OrbitBodyCultureInfo&) = delete;
        OrbitBodyCultureInfo& operator=(const OrbitBodyCultureInfo&) = delete;

        void UpdateDominantCulture();
        // A culture source came, went or changed, and its body works out
        // its leading culture again: a module whose definition spreads
        // culture, at its planet; a star base whose upgrades spread culture,
        // at its nearest orbit body (the entity classes call these when the
        // source is built, upgraded or dies); any entity at its nearest
        // orbit body.
        static void OnCultureModuleChanged(const Entity& module);
        static void OnCultureStarBaseChanged(const Entity& starBase);
        static void UpdateDominantCultureAround(const Entity& entity);
        void GetHighestCultureRate(int& playerIndex, float& rate) const;
        // For the info cards.
        float GetHighestCultureRateTimes10() const;
        // From -1 (every lane held by the player's enemies) to 1; 0 for an
        // index outside the normal players or a body without phase lanes.
        float GetPlayerCulture(int playerIndex) const;
        // How much of a player's incoming rate the body pushes back: its
        // owner's resistance and the repel of the ships and star bases in
        // its well.
        float GetCultureRepel(int playerIndex, float rate) const;
        // The last part of the galaxy's culture step.
        void UpdateEnemyCultureBuildRatePenalty();
        // Whether the player leads either side of one of the body's
        // connections (wormholes too); never for -1.
        bool IsPlayerLeadingOnAConnection(int playerIndex) const;

        float GetCultureRatePerConnection(int playerIndex) const;
        float GetEnemyCultureBuildRatePenalty(int playerIndex) const;
        float GetCachedEnemyCultureBuildRatePenalty() const { return m_CachedEnemyCultureBuildRatePenalty; }
        // Set and read by the galaxy's culture step.
        BoolPerNormalPlayerArray& GetDoesPlayerHaveFullCultureConnectionArray()
        {
            return m_DoesPlayerHaveFullCultureConnection;
        }

        // A leader index outside the normal players is reported and read as 0.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        void UpdateCultureRates();
        float AdjustCultureRate(const Entity& source, float rate) const;
        void AddEnemyPenalty(const IPlanetConnection::PlayerCultureInfo& leader, int ownerIndex, int connectionCount);

        template <class IO>
        void Transfer(IO& io);

        Entity* m_pOrbitBody;
        FloatPerNormalPlayerArray m_CultureRatePerConnectionPerPlayer;
        FloatPerNormalPlayerArray m_EnemyCultureBuildRatePenalty;
        float m_CachedEnemyCultureBuildRatePenalty = 0.0f;
        BoolPerNormalPlayerArray m_DoesPlayerHaveFullCultureConnection;
        int m_HighestCultureRatePlayerIndex = 0;
    };
}
