#pragma once
// The artifact the galaxy set-up may hide on a planet: a research subject
// whose bonuses a player holds while it owns the planet and has raised the
// planet's artifact level path to the artifact's level. A planet keeps its
// first artifact; the ownership counts of the players' subjects follow the
// planet's owner.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityDefName.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class PlanetArtifacts : public Archivable
    {
    public:
        explicit PlanetArtifacts(Entity* planet) : m_pPlanet(planet) {}
        virtual ~PlanetArtifacts() = default;
        PlanetArtifacts(const PlanetArtifacts&) = delete;
        PlanetArtifacts& operator=(const PlanetArtifacts&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void SetArtifact(int level, const EntityDefName& name);
        bool HasArtifact() const { return artifactDefName.IsValid(); }
        const EntityDefName& GetArtifactDefName() const;
        int GetArtifactLevel() const { return artifactLevel; }
        bool HasArtifactBeenDiscoveredByAnyPlayer() const { return hasArtifactBeenDiscoveredByAnyPlayer; }

        bool HasPlayerReachedArtifact(int playerIndex) const;
        // Unless forced, only at exactly the artifact's level; true when found.
        bool DiscoverArtifact(int playerIndex, bool force);
        void SetArtifactOwnership(int playerIndex, bool add);
        void OnPlayerOwnerChanged(int oldOwnerIndex, int newOwnerIndex);
        // The planet's checksum terms of the artifact.
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        int GetLevelReached(int playerIndex) const;

        Entity* m_pPlanet;
        EntityDefName artifactDefName;
        int artifactLevel = -1;
        bool hasArtifactBeenDiscoveredByAnyPlayer = false;
    };
}
