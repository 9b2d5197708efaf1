#pragma once
// What every card of a diplomacy page shares: the mission modes (the
// mission-offer button and the mission composer's buttons) and their data,
// the player and quest the card is about, and the two operations a page
// calls: Reset (back to the state of a new card) and ShowDetailedInfoCard
// (into the detailed info card window, which then fills it every frame).
// The mission lines are shared by every card that describes the mission
// buttons (the player pages' and the pirate page's).

namespace Kvar
{
    class Brush;
    class Entity;
    class InfoCard;

    class MissionInfoCard
    {
    public:
        virtual void Reset() = 0;
        virtual void ShowDetailedInfoCard() = 0;

        // The lines of the mission modes: mode 0 the mission-offer button
        // (why no quest may be offered, the running or ended quest, the
        // button's description), mode 1 the description of the composer
        // button's kind; nothing for another mode.
        void FillMissionLines(InfoCard& card) const;

        // -1 not a mission card, 0 the mission-offer button, 1 a composer button.
        int missionMode = -1;
        int composerButtonKind = -1;
        Brush* icon = nullptr;
        const char16_t* text = nullptr;
        bool isPirateQuest = false;
        Entity* player = nullptr;
        Entity* quest = nullptr;

    protected:
        ~MissionInfoCard() = default;
    };
}
