#include "Game/Player/LocalPlayerSetupTransport.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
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
        ReportError(u"%s: %s %s %s\n", titleKey, textKey, argument0 != nullptr ? argument0 : u"",
                    argument1 != nullptr ? argument1 : u"");
    }

    HostSettings LocalPlayerSetupTransport::GetLocalHostSettings() const
    {
        HostSettings settings;
        settings.calculateCheckSumTickFrequency = g_Settings.GetInt(Settings::Index::CalculateCheckSumTickFrequency);
        settings.calculateCheckSumDetail = g_Settings.GetInt(Settings::Index::CalculateCheckSumDetail);
        settings.saveCheckSumSnapShotsInGameTickFrequency =
            g_Settings.GetInt(Settings::Index::SaveCheckSumSnapShotsInGameTickFrequency);
        settings.isCheckSumLoggingOn = g_Settings.GetBool(Settings::Index::IsCheckSumLoggingOn);
        settings.isAutoSaveOn = g_Settings.GetBool(Settings::Index::IsAutoSaveOn);
        settings.autoSaveTickFrequency = g_Settings.GetInt(Settings::Index::AutoSaveTickFrequency);
        settings.isGameServerMigrationEnabled = g_Settings.GetBool(Settings::Index::IsGameServerMigrationEnabled);
        return settings;
    }

    void LocalPlayerSetupTransport::ApplyHostSettings(const HostSettings& settings)
    {
        g_Settings.SetInt(Settings::Index::CalculateCheckSumTickFrequency, settings.calculateCheckSumTickFrequency);
        g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, settings.calculateCheckSumDetail);
        g_Settings.SetInt(Settings::Index::SaveCheckSumSnapShotsInGameTickFrequency,
                          settings.saveCheckSumSnapShotsInGameTickFrequency);
        g_Settings.SetBool(Settings::Index::IsCheckSumLoggingOn, settings.isCheckSumLoggingOn);
        g_Settings.SetBool(Settings::Index::IsAutoSaveOn, settings.isAutoSaveOn);
        g_Settings.SetInt(Settings::Index::AutoSaveTickFrequency, settings.autoSaveTickFrequency);
        g_Settings.SetBool(Settings::Index::IsGameServerMigrationEnabled, settings.isGameServerMigrationEnabled);
    }
}
