/*
 * Holds the interface's colour table, moves it between memory and an archive, and picks colours
 * from it for players, entities, bars and travel lines. LoadColors finds and opens the colour
 * file, and ReadColors replaces the table only when the whole read succeeded. The entity methods
 * first turn an entity into a visible player index and then use the player methods, which ask the
 * game state for slot colours and alliances. Without a game state, these lookups fall back to
 * fixed colours of the table.
 */
#include "Game/Window/HUDColor.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Window/HUDColorGameState.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* COLORS_FILE_NAME = u"colors.color";

        // Accepts 0 up to PLAYER_COLOR_COUNT - 1, so -1, which stands for no player here, is
        // refused.
        bool IsNormalPlayerIndex(int playerIndex)
        {
            return playerIndex >= 0 && playerIndex < HUDColor::PLAYER_COLOR_COUNT;
        }

        // One colour item per entry, "<prefix>:<name>", names from the
        // entries' enumeration.
        template <class Scope, class IO, int N>
        void TransferNamedGroup(IO& io, const char16_t* prefix, FixedArray<Color, N>& colors)
        {
            // The colour array and the enumeration must have the same size: an enumerator added
            // without its colour stops the build instead of leaving a name without an entry.
            static_assert(N == Scope::EnumSize);
            for (int i = 0; i < N; ++i)
            {
                FixedString<128> label;
                // The name is part of the key, so renaming an enumerator's entry in NAMES also
                // changes the key that is read and written.
                String::Format(label, u"%s:%s", prefix, Scope::NAMES[i]);
                io.Color(label.Get(), colors[i]);
            }
        }

        // One colour item per entry, "<prefix>:<index>".
        template <class IO, int N>
        void TransferIndexedGroup(IO& io, const char16_t* prefix, FixedArray<Color, N>& colors)
        {
            for (int i = 0; i < N; ++i)
            {
                FixedString<128> label;
                // The index counts from 0, so the first player colour has the key "playerColor:0".
                String::Format(label, u"%s:%d", prefix, i);
                io.Color(label.Get(), colors[i]);
            }
        }
    }

    // One list serves both directions: with an ArchiveReader the colours are filled, with an
    // ArchiveWriter they are written. Keys and their order therefore cannot differ between Read
    // and Write, and a new colour needs a single line here.
    template <class IO>
    void HUDColor::Transfer(IO& io)
    {
        io.Color(u"positive", positive);
        io.Color(u"negative", negative);
        io.Color(u"notAvailable", notAvailable);
        io.Color(u"highlight", highlight);
        io.Color(u"warning", warning);
        io.Color(u"unknown", unknown);
        io.Color(u"normal", normal);
        io.Color(u"normalInverted", normalInverted);
        io.Color(u"subValue", subValue);
        TransferIndexedGroup(io, u"playerColor", playerColor);
        // This key shares the prefix of the indexed group but fills a separate field, which
        // GetPlayerColor uses as its fallback.
        io.Color(u"playerColor:NPC", playerColorNPC);
        TransferNamedGroup<ChatTextContext>(io, u"chatTextContext", chatTextContext);
        io.Color(u"minAllianceActivePlayer", minAllianceActivePlayer);
        io.Color(u"maxAllianceActivePlayer", maxAllianceActivePlayer);
        io.Color(u"minAllianceNeutral", minAllianceNeutral);
        io.Color(u"maxAllianceNeutral", maxAllianceNeutral);
        io.Color(u"minAllianceFriendly", minAllianceFriendly);
        io.Color(u"maxAllianceFriendly", maxAllianceFriendly);
        io.Color(u"minAllianceEnemy", minAllianceEnemy);
        io.Color(u"maxAllianceEnemy", maxAllianceEnemy);
        io.Color(u"minHull", minHull);
        io.Color(u"middleHull", middleHull);
        io.Color(u"maxHull", maxHull);
        io.Color(u"minShields", minShields);
        io.Color(u"maxShields", maxShields);
        io.Color(u"minAntiMatter", minAntiMatter);
        io.Color(u"maxAntiMatter", maxAntiMatter);
        io.Color(u"minPlanetHealth", minPlanetHealth);
        io.Color(u"maxPlanetHealth", maxPlanetHealth);
        io.Color(u"minConstruction", minConstruction);
        io.Color(u"maxConstruction", maxConstruction);
        io.Color(u"minDeconstruction", minDeconstruction);
        io.Color(u"maxDeconstruction", maxDeconstruction);
        io.Color(u"minUpgradePlanetModuleLevel", minUpgradePlanetModuleLevel);
        io.Color(u"maxUpgradePlanetModuleLevel", maxUpgradePlanetModuleLevel);
        io.Color(u"researchPoints", researchPoints);
        io.Color(u"researchExperience", researchExperience);
        io.Color(u"researchUpgradePercentage", researchUpgradePercentage);
        io.Color(u"windowTextEnabled", windowTextEnabled);
        io.Color(u"windowTextDisabled", windowTextDisabled);
        io.Color(u"windowTextHighlighted", windowTextHighlighted);
        TransferNamedGroup<HUDTravelGrid>(io, u"travelGridColor", travelGridColor);
        io.Color(u"connectionColor", connectionColor);
        io.Color(u"wormholeConnectionColor", wormholeConnectionColor);
        io.Color(u"cultureConnectionColor", cultureConnectionColor);
        TransferNamedGroup<TravelLineType>(io, u"travelLineBaseColor", travelLineBaseColor);
        TransferNamedGroup<TravelLineType>(io, u"travelLinePulseColor", travelLinePulseColor);
        TransferNamedGroup<HUDPlanetRange>(io, u"planetRangeColor", planetRangeColor);
        TransferNamedGroup<BusyEntityUnderlay>(io, u"isBusyEntityUnderlayColor", isBusyEntityUnderlayColor);
        io.Color(u"fancyBandBoxOutlineColor", fancyBandBoxOutlineColor);
        TransferIndexedGroup(io, u"loadBarProgressColor", loadBarProgressColor);
        io.Color(u"barOutlineColor", barOutlineColor);
        io.Color(u"barGlowColor", barGlowColor);
        TransferIndexedGroup(io, u"barGlowAnimatedColor", barGlowAnimatedColor);
        TransferNamedGroup<HUDPip>(io, u"pipColor", pipColor);
        io.Color(u"textListSelectionBackdropColor", textListSelectionBackdropColor);
        io.Color(u"textListSelectionBorderColor", textListSelectionBorderColor);
        io.Color(u"attackRangeColor", attackRangeColor);
        io.Color(u"abilityRangeColor", abilityRangeColor);
        io.Color(u"empireWindowBackdropColor", empireWindowBackdropColor);
        io.Color(u"marketBuyPriceColor", marketBuyPriceColor);
        io.Color(u"marketSellPriceColor", marketSellPriceColor);
    }

    // Overwrites the colours in place and reports nothing; ReadColors adds the check for a failed
    // read.
    void HUDColor::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void HUDColor::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool HUDColor::ReadColors(Archive& archive)
    {
        // Read into a copy: a file that fails part way must not leave the
        // interface half in its new colours and half in garbage.
        HUDColor colors(*this);
        colors.Read(archive);
        // Checked once after all the colours: one failure discards the whole copy, and the current
        // table stays as it was.
        if (archive.HasReadFailed())
        {
            return false;
        }
        // The game state is a link to the running game and not part of the colour file, so it is
        // carried across the assignment.
        const HUDColorGameState* state = m_pGameState;
        *this = colors;
        m_pGameState = state;
        return true;
    }

    // Each early return leaves the present colours in force: when a file service is missing, when
    // no colour file is found, or when it cannot be opened.
    void HUDColor::LoadColors()
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == nullptr || archives == nullptr)
        {
            return;
        }
        FixedString<260> path;
        if (!dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Window).Get(), path, COLORS_FILE_NAME,
                                     true))
        {
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (!VerifyText(archive != nullptr, u"pFileArchive != NULL"))
        {
            return;
        }
        // The result is not needed here, because a failed read keeps the old colours, and the
        // archive has to be closed either way.
        ReadColors(*archive);
        archives->CloseArchive(archive);
    }

    // Only a value above zero counts as positive; exactly 0 gets the subdued colour, as a negative
    // value does.
    Color HUDColor::GetPositiveOrSubValue(float value, float alpha) const
    {
        return value > 0.0f ? GetPositive(alpha) : GetSubValue(alpha);
    }

    // The context indexes the table directly, so it must be a real enumerator and not the
    // enumeration's size.
    Color HUDColor::GetChatTextContextColor(ChatTextContext::Enum context) const
    {
        return chatTextContext[context];
    }

    // The lookup takes two steps, from player to the colour chosen for the slot and from there to
    // the table. Player 0 with colour index 1 gets playerColor[1], not playerColor[0].
    Color HUDColor::GetPlayerColor(int playerIndex, float alpha) const
    {
        if (IsNormalPlayerIndex(playerIndex) && m_pGameState != nullptr)
        {
            // A slot colour outside the table (a bad setup or saved game)
            // falls back like an unknown player instead of indexing past it.
            const int colorIndex = m_pGameState->GetPlayerColorIndex(playerIndex);
            if (colorIndex >= 0 && colorIndex < PLAYER_COLOR_COUNT)
            {
                return WithAlpha(playerColor[colorIndex], alpha);
            }
        }
        return WithAlpha(playerColorNPC, alpha);
    }

    // Colours a player by the relation to the local player, with t running from the minimum to the
    // maximum colour of that relation. Without a valid local player there is no relation to judge,
    // and the unknown colour is returned.
    Color HUDColor::GetAllianceColor(int playerIndex, float t, float alpha) const
    {
        const int localPlayerIndex = m_pGameState != nullptr ? m_pGameState->GetLocalPlayerIndex() : -1;
        if (!IsNormalPlayerIndex(localPlayerIndex))
        {
            return ReplaceAlpha(unknown, alpha);
        }
        Color color;
        // The order of the cases matters: no owner is settled first, so IsFriendlyPlayer is not
        // asked about -1, and the local player comes before the friendly test to keep its own
        // colours. The game state is not null from here on, since a null one gave local index -1
        // above.
        if (playerIndex == -1)
        {
            color = Color::Lerp(minAllianceNeutral, maxAllianceNeutral, t);
        }
        else if (playerIndex == localPlayerIndex)
        {
            color = Color::Lerp(minAllianceActivePlayer, maxAllianceActivePlayer, t);
        }
        else if (m_pGameState->IsFriendlyPlayer(localPlayerIndex, playerIndex))
        {
            color = Color::Lerp(minAllianceFriendly, maxAllianceFriendly, t);
        }
        else
        {
            color = Color::Lerp(minAllianceEnemy, maxAllianceEnemy, t);
        }
        return ReplaceAlpha(color, alpha);
    }

    // Returns -1 for a null entity or a missing game state, which the alliance colours then treat
    // as neutral.
    int HUDColor::GetVisiblePlayerIndex(const Entity* entity) const
    {
        if (entity == nullptr || m_pGameState == nullptr)
        {
            return -1;
        }
        return m_pGameState->GetVisiblePlayerIndex(*entity);
    }

    Color HUDColor::GetEntityAllianceColor(const Entity* entity, float t, float alpha) const
    {
        return GetAllianceColor(GetVisiblePlayerIndex(entity), t, alpha);
    }

    // The setting chooses between two schemes: colours by alliance, or each player's own colour.
    // Player -1 comes out as neutral in the first and as unknown in the second.
    Color HUDColor::GetPlayerDisplayColor(int playerIndex, float alpha) const
    {
        if (g_Settings.GetBool(Settings::Index::ShowTeamColors))
        {
            // With t at 1 the plain maximum colour of the relation is used, without a blend.
            return GetAllianceColor(playerIndex, 1.0f, alpha);
        }
        // GetPlayerColor would answer -1 with the NPC colour, so that case is taken out before the
        // call. The call passes alpha 1 because the caller's alpha is applied once, on the next
        // line.
        const Color color = playerIndex == -1 ? unknown : GetPlayerColor(playerIndex, 1.0f);
        return WithAlpha(color, alpha);
    }

    Color HUDColor::GetEntityDisplayColor(const Entity* entity, float alpha) const
    {
        return GetPlayerDisplayColor(GetVisiblePlayerIndex(entity), alpha);
    }

    Color HUDColor::GetHullColor(float fraction, float alpha) const
    {
        return WithAlpha(Color::LerpThreeWay(minHull, middleHull, maxHull, fraction), alpha);
    }

    // A null entity or a missing game state leaves both values at 0, so it takes the same path as
    // a maximum of 0: the assertion reports it and the fraction becomes 0.
    Color HUDColor::GetEntityHullColor(const Entity* entity, float alpha) const
    {
        float hullPoints = 0.0f;
        float maxHullPoints = 0.0f;
        if (entity != nullptr && m_pGameState != nullptr)
        {
            hullPoints = m_pGameState->GetHullPoints(*entity);
            maxHullPoints = m_pGameState->GetMaxHullPoints(*entity);
        }
        // No maximum would divide into infinity or NaN and colour the bar
        // with garbage: it shows as empty instead.
        const bool hasMaximum = VerifyText(maxHullPoints > 0.0f, u"GetMaxHullPoints() > 0.0f");
        // 300 of 400 hull points give the fraction 0.75, while a missing maximum gives 0 and no
        // division takes place.
        return GetHullColor(hasMaximum ? hullPoints / maxHullPoints : 0.0f, alpha);
    }

    // The caller supplies t as a finished fraction, 0 for minShields and 1 for maxShields; it is
    // not clamped here. The antimatter, construction and deconstruction colours work the same way.
    Color HUDColor::GetShieldsColor(float t, float alpha) const
    {
        return WithAlpha(Color::Lerp(minShields, maxShields, t), alpha);
    }

    Color HUDColor::GetAntiMatterColor(float t, float alpha) const
    {
        return WithAlpha(Color::Lerp(minAntiMatter, maxAntiMatter, t), alpha);
    }

    Color HUDColor::GetConstructionColor(float t, float alpha) const
    {
        return WithAlpha(Color::Lerp(minConstruction, maxConstruction, t), alpha);
    }

    Color HUDColor::GetDeconstructionColor(float t, float alpha) const
    {
        return WithAlpha(Color::Lerp(minDeconstruction, maxDeconstruction, t), alpha);
    }

    // Blends over three colours in two halves that meet in the middle one. Progress 0.25 is
    // halfway from colour 0 to colour 1, and 0.75 is halfway from colour 1 to colour 2.
    Color HUDColor::GetLoadBarProgressColor(float progress, float alpha) const
    {
        Color color;
        // Exactly 0.5 gives a blend factor of 1 here, the pure middle colour, and the other branch
        // starts from that same colour, so the bar does not jump. The clamps hold progress below 0
        // at the first colour and above 1 at the last.
        if (progress <= 0.5f)
        {
            color = Color::Lerp(loadBarProgressColor[0], loadBarProgressColor[1],
                                std::clamp(2.0f * progress, 0.0f, 1.0f));
        }
        else
        {
            color = Color::Lerp(loadBarProgressColor[1], loadBarProgressColor[2],
                                std::clamp(2.0f * (progress - 0.5f), 0.0f, 1.0f));
        }
        return WithAlpha(color, alpha);
    }

    // The type is used as an index without a check, so callers must pass a real line type.
    Color HUDColor::GetTravelLineBaseColor(TravelLineType::Enum type, float alpha) const
    {
        return WithAlpha(travelLineBaseColor[type], alpha);
    }

    Color HUDColor::GetTravelLinePulseColor(TravelLineType::Enum type, float alpha) const
    {
        return WithAlpha(travelLinePulseColor[type], alpha);
    }

    // A blocked line takes the general negative colour whatever its type, and the type's own entry
    // is then not read. The pulse colour follows the same rule, so base and pulse of a blocked
    // line match.
    Color HUDColor::GetTravelLineBaseColor(TravelLineType::Enum type, bool isBlocked, float alpha) const
    {
        return isBlocked ? GetNegative(alpha) : GetTravelLineBaseColor(type, alpha);
    }

    Color HUDColor::GetTravelLinePulseColor(TravelLineType::Enum type, bool isBlocked, float alpha) const
    {
        return isBlocked ? GetNegative(alpha) : GetTravelLinePulseColor(type, alpha);
    }

    // Reads the hyperspace entry of the planet range group, so this colour is set in the file
    // under that group's key and has no field of its own.
    Color HUDColor::GetHyperspaceStartRangeColor(float alpha) const
    {
        return WithAlpha(planetRangeColor[HUDPlanetRange::HyperspaceStart], alpha);
    }
}
