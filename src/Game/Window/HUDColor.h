#pragma once
// The named interface colours of the game (g_HUDColor): text colours for
// good and bad values, player and alliance colours, bar gradients, chat
// colours by kind of line, the galaxy view's travel lines, ranges and pips,
// and a few window colours. All of them come from "colors.color" in the
// "Window" data folder, so the look changes without code; until the game's
// start-up reads it every colour is transparent black, and the tool never
// reads it.
//
// The file is one colour item per key, in the order of the fields below; a
// group is one item per entry, "<key>:<entry>" with the entry's index or its
// name, in index order. Every field is public: users that have no getter
// read their colour directly.
//
// Getters return a copy; "alpha" multiplies the stored alpha unless a getter
// says otherwise. Player, alliance and entity colours ask the players
// through the installed HUDColorGameState.
//
// g_HUDColor holds the 144 named colours of "colors.color" (zero until read;
// the tool never reads them). Player, alliance and hull colours ask the
// players through HUDColorGameState, which PlayerHUDColorState (Game/Player)
// implements over a PlayerSystem. The names inside its grouped
// keys are the enumerations ChatTextContext (Game/HUD), TravelLineType
// (Game/Render) and BusyEntityUnderlay (Game/HUD). BrushAnimationSystem reads
// "BrushAnimation.brushanimations" and builds one Brush per frame (at most
// 1024 per animation); an animation without frames gives no brush and one
// without a frame rate never steps. Both loaders read into a copy and keep it
// only when the read did not fail, so a broken file changes nothing; both are
// fed to fuzz_archive_readers.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/EnumText.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Render/Color.h"
#include "Game/HUD/BusyEntityUnderlay.h"
#include "Game/HUD/ChatTextContext.h"
#include "Game/Render/TravelLineType.h"

#define KVAR_HUD_TRAVEL_GRID(X, XN) X(SolarSystem) X(Planet)
#define KVAR_HUD_PLANET_RANGE(X, XN) X(HyperspaceStart) X(HyperspaceVisibility)
#define KVAR_HUD_PIP(X, XN) X(Selected) X(SubSelected) X(BandBoxed)

namespace Kvar
{
    class Archive;
    class Entity;
    class HUDColorGameState;

    // The entries of the smaller colour groups, named in their keys.
    KVAR_NAMED_ENUM(HUDTravelGrid, KVAR_HUD_TRAVEL_GRID)
    KVAR_NAMED_ENUM(HUDPlanetRange, KVAR_HUD_PLANET_RANGE)
    KVAR_NAMED_ENUM(HUDPip, KVAR_HUD_PIP)

    class HUDColor : public Archivable
    {
    public:
        static constexpr int PLAYER_COLOR_COUNT = 10;
        static constexpr int LOAD_BAR_COLOR_COUNT = 3;
        static constexpr int BAR_GLOW_ANIMATED_COLOR_COUNT = 9;

        HUDColor() = default;
        virtual ~HUDColor() = default;

        // Finds "colors.color" (a miss is reported) and reads it. A file
        // whose read fails part way keeps every colour as it was.
        void LoadColors();
        // The body of the file; false, nothing changed, when the read failed.
        bool ReadColors(Archive& archive);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // NULL until the game installs its players.
        void SetGameState(const HUDColorGameState* state) { m_pGameState = state; }
        const HUDColorGameState* GetGameState() const { return m_pGameState; }

        Color GetPositive(float alpha) const { return WithAlpha(positive, alpha); }
        Color GetNegative(float alpha) const { return WithAlpha(negative, alpha); }
        Color GetHighlight(float alpha) const { return WithAlpha(highlight, alpha); }
        Color GetNormal(float alpha) const { return WithAlpha(normal, alpha); }
        Color GetSubValue(float alpha) const { return WithAlpha(subValue, alpha); }
        // positive above 0, else subValue.
        Color GetPositiveOrSubValue(float value, float alpha) const;
        // Alpha as stored.
        Color GetChatTextContextColor(ChatTextContext::Enum context) const;

        // The colour of the player's setup slot; the non-player colour for an
        // index outside 0 to 9 and for a slot colour outside 0 to 9.
        Color GetPlayerColor(int playerIndex, float alpha) const;
        // The gradient of how the local player regards the player (-1 for no
        // owner) at t; the alpha is replaced, not multiplied. Without a local
        // player: "unknown" with the given alpha.
        Color GetAllianceColor(int playerIndex, float t, float alpha) const;
        Color GetEntityAllianceColor(const Entity* entity, float t, float alpha) const;
        // With "ShowTeamColors" the alliance colour at t = 1, else the player
        // colour ("unknown" for no owner).
        Color GetPlayerDisplayColor(int playerIndex, float alpha) const;
        Color GetEntityDisplayColor(const Entity* entity, float alpha) const;

        // min at 0, middle at 0.5, max at 1.
        Color GetHullColor(float fraction, float alpha) const;
        Color GetHullGradientColor(float fraction, float alpha) const { return GetHullColor(fraction, alpha); }
        // The hull colour of current / maximum hull points; a maximum of 0
        // or less is reported and gives the min colour.
        Color GetEntityHullColor(const Entity* entity, float alpha) const;
        Color GetShieldsColor(float t, float alpha) const;
        Color GetAntiMatterColor(float t, float alpha) const;
        Color GetConstructionColor(float t, float alpha) const;
        Color GetDeconstructionColor(float t, float alpha) const;
        // c0 to c1 over progress 0 to 0.5, c1 to c2 over 0.5 to 1, clamped.
        Color GetLoadBarProgressColor(float progress, float alpha) const;

        Color GetTravelLineBaseColor(TravelLineType::Enum type, float alpha) const;
        Color GetTravelLinePulseColor(TravelLineType::Enum type, float alpha) const;
        // "negative" instead when the order is blocked or invalid.
        Color GetTravelLineBaseColor(TravelLineType::Enum type, bool isBlocked, float alpha) const;
        Color GetTravelLinePulseColor(TravelLineType::Enum type, bool isBlocked, float alpha) const;
        // Alpha as stored.
        Color GetPlanetTravelGridColor() const { return travelGridColor[HUDTravelGrid::Planet]; }
        Color GetHyperspaceStartRangeColor(float alpha) const;
        Color GetAbilityRangeColor(float alpha) const { return WithAlpha(abilityRangeColor, alpha); }

        Color positive;
        Color negative;
        Color notAvailable;
        Color highlight;
        Color warning;
        Color unknown;
        Color normal;
        Color normalInverted;
        Color subValue;
        FixedArray<Color, PLAYER_COLOR_COUNT> playerColor;
        Color playerColorNPC;
        FixedArray<Color, ChatTextContext::EnumSize> chatTextContext;
        Color minAllianceActivePlayer;
        Color maxAllianceActivePlayer;
        Color minAllianceNeutral;
        Color maxAllianceNeutral;
        Color minAllianceFriendly;
        Color maxAllianceFriendly;
        Color minAllianceEnemy;
        Color maxAllianceEnemy;
        Color minHull;
        Color middleHull;
        Color maxHull;
        Color minShields;
        Color maxShields;
        Color minAntiMatter;
        Color maxAntiMatter;
        Color minPlanetHealth;
        Color maxPlanetHealth;
        Color minConstruction;
        Color maxConstruction;
        Color minDeconstruction;
        Color maxDeconstruction;
        Color minUpgradePlanetModuleLevel;
        Color maxUpgradePlanetModuleLevel;
        Color researchPoints;
        Color researchExperience;
        Color researchUpgradePercentage;
        Color windowTextEnabled;
        Color windowTextDisabled;
        Color windowTextHighlighted;
        FixedArray<Color, HUDTravelGrid::EnumSize> travelGridColor;
        Color connectionColor;
        Color wormholeConnectionColor;
        Color cultureConnectionColor;
        FixedArray<Color, TravelLineType::EnumSize> travelLineBaseColor;
        FixedArray<Color, TravelLineType::EnumSize> travelLinePulseColor;
        FixedArray<Color, HUDPlanetRange::EnumSize> planetRangeColor;
        FixedArray<Color, BusyEntityUnderlay::EnumSize> isBusyEntityUnderlayColor;
        Color fancyBandBoxOutlineColor;
        FixedArray<Color, LOAD_BAR_COLOR_COUNT> loadBarProgressColor;
        Color barOutlineColor;
        Color barGlowColor;
        FixedArray<Color, BAR_GLOW_ANIMATED_COLOR_COUNT> barGlowAnimatedColor;
        FixedArray<Color, HUDPip::EnumSize> pipColor;
        Color textListSelectionBackdropColor;
        Color textListSelectionBorderColor;
        Color attackRangeColor;
        Color abilityRangeColor;
        Color empireWindowBackdropColor;
        Color marketBuyPriceColor;
        Color marketSellPriceColor;

    private:
        template <class IO>
        void Transfer(IO& io);

        static Color WithAlpha(Color color, float alpha)
        {
            color.a *= alpha;
            return color;
        }
        static Color ReplaceAlpha(Color color, float alpha)
        {
            color.a = alpha;
            return color;
        }
        int GetVisiblePlayerIndex(const Entity* entity) const;

        const HUDColorGameState* m_pGameState = nullptr;
    };

    extern HUDColor g_HUDColor;
}

#undef KVAR_HUD_TRAVEL_GRID
#undef KVAR_HUD_PLANET_RANGE
#undef KVAR_HUD_PIP
