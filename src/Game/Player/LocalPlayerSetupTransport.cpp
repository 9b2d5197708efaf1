/*
 * Answers a game setup's sends on the spot by calling back into the PlayerSetup that sent them. A
 * slot or host type goes straight to the sender's own handler, and a slot request goes back to it
 * as a change asked for by network player 0. Saved games and host settings come from this
 * machine's files and g_Settings.
 */
#include "Game/Player/LocalPlayerSetupTransport.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Player/PlayerSetup.h"

namespace Kvar
{
    LocalPlayerSetupTransport& LocalPlayerSetupTransport::Get()
    {
        // Holds nothing: building it costs nothing on a run that never sets a game up.
        static LocalPlayerSetupTransport transport;
        return transport;
    }

    void LocalPlayerSetupTransport::SendSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot)
    {
        // The handler has finished by the time SendSlot returns, so a caller must expect its slots
        // to have changed already.
        sender.OnSlotChanged(slotIndex, slot);
    }

    void LocalPlayerSetupTransport::RequestSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot)
    {
        sender.SendSlotChange(LOCAL_NETWORK_PLAYER_ID, slotIndex, slot);
    }

    void LocalPlayerSetupTransport::SendHostSetupType(PlayerSetup& sender, int hostType, const HostExeInfo& info)
    {
        sender.OnHostSetupType(hostType, info);
    }

    void LocalPlayerSetupTransport::ShowMessage(const char16_t* titleKey, const char16_t* textKey,
                                                const char16_t* argument0, const char16_t* argument1)
    {
        // A missing argument is printed as an empty string, since %s needs a valid pointer; the
        // two keys are passed on unchecked.
        ReportError(u"%s: %s %s %s\n", titleKey, textKey, argument0 != nullptr ? argument0 : u"",
                    argument1 != nullptr ? argument1 : u"");
    }

    bool LocalPlayerSetupTransport::DoesSavedGameExist(const char16_t* name) const
    {
        // The autosaves are searched only when no ordinary save has the name.
        return GameSaveFiles::DoesSavedGameExist(GameSaveType::SavedMultiPlayer, name) ||
               GameSaveFiles::DoesSavedGameExist(GameSaveType::AutoSavedMultiPlayer, name);
    }

    HostSettings LocalPlayerSetupTransport::GetLocalHostSettings() const
    {
        HostSettings settings;
        settings.ReadFromSettings(g_Settings);
        return settings;
    }

    void LocalPlayerSetupTransport::ApplyHostSettings(const HostSettings& settings)
    {
        // The host's values hold for this game only: Settings::Save keeps the
        // user's own, and the game's stop gives them back (RestoreUserValues).
        settings.ApplyForCurrentGame(g_Settings);
    }
}
