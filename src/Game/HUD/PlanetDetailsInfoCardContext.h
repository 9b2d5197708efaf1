#pragma once
// The planet's lines of the entity card: what the active (local) player may
// know of a planet's ownership, colonisation, allegiance, health,
// population, culture, taxes, module slots, artifact level, resource
// asteroids, bonuses, artifact and relationship bonus. How much the player
// knows comes from the caller; these builders decide which lines each level
// of knowledge shows. The bonus and artifact blocks also serve the bottom
// bar's planet bonus card.

namespace Kvar
{
    class Entity;
    class InfoCard;

    namespace PlanetKnowledge
    {
        enum Enum
        {
            Full = 1,
            Explored = 2,
            Unexplored = 3,
        };
    }

    struct PlanetDetailsInfoCardContext
    {
        InfoCard* m_pCard = nullptr;
        // Has IPlanet, IOrbitBody and IPlayerOwned.
        Entity* m_pPlanet = nullptr;
        // The card's alpha; the card multiplies it into what it draws.
        float m_Alpha = 1.0f;
    };

    void FillPlanetDetailsLines(const PlanetDetailsInfoCardContext& context, PlanetKnowledge::Enum knowledge);
    // One block per bonus the active player may know of; with descriptions
    // for the bottom bar's card.
    void AddPlanetBonusBlocks(const PlanetDetailsInfoCardContext& context, bool showDescriptions);
    // The artifact the active player discovered, or the hint of one not yet found.
    void AddArtifactBlock(const PlanetDetailsInfoCardContext& context);
}
