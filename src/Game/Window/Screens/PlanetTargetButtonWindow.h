#pragma once
// The three composer buttons of a bombing quest's planet (kind 8): the star
// (selector 0), the planet type (1) and the planet (2). All work on the
// quest's PlanetID among the candidates: the target player's planets the
// local player has explored (all of them with full visibility or without
// a local player). A press moves to the next (previous) star that holds a
// candidate, the next type of the planet type table the current star holds
// a candidate of, or the next candidate of the same star and type; every
// search stops after one round of its list.

#include "Engine/String/FixedString.h"
#include "Game/Window/Screens/MissionButton.h"

namespace Kvar
{
    class Entity;

    class PlanetTargetButtonWindow final : public MissionButton
    {
    public:
        enum Selector
        {
            Star = 0,
            PlanetType = 1,
            PlanetName = 2,
        };

        PlanetTargetButtonWindow(Def& def, OfferMissionWindowInterface& part, ValidateMissionCallback& composer,
                                 Selector selector);

        // The quest's planet when it is a planet of the target player; NULL otherwise.
        Entity* GetPlanet() const;
        bool IsCandidate(const Entity& planet) const;

        void Validate() override;
        void Reset() override;
        // The new planet takes effect at the next validation.
        void Apply() override {}

        const char16_t* GetText() override;
        // The star's and the planet's main-view icons; the type's is the
        // planet's HUD icon, which its type (its visual variant) gives.
        Brush* GetIconBrush() override;
        bool OnCursorOver(const Point& position) override;

    protected:
        void OnPress(bool forward) override;

    private:
        Entity* FirstCandidate(const Entity* star, int typeIndex) const;
        void PressStar(bool forward);
        void PressType(bool forward);
        void PressPlanet(bool forward);

        Selector m_Selector;
        FixedString<256> m_Caption;
    };
}
