/*
 * Offers a gift of one resource, shows its size as the caption and sends it as a command when
 * pressed. Caption and press both ask GetAmount, which reads Shift at that moment, so the caption
 * follows the key without any stored state. The definition, the amounts and the page are held by
 * reference and must outlive the button.
 */
#include "Game/Window/Screens/PlayerTradeResourceButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/InputState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void PlayerTradeResourceButton::SpecificDef::Read(Archive& archive)
    {
        // The internals read their fields from the same archive and ahead of the icon, not from a
        // nested object with a key of its own.
        internals.Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"icon", icon);
        io.String(u"textFormat", textFormat);
    }

    void PlayerTradeResourceButton::SpecificDef::Write(Archive&) { Verify(false); }

    PlayerTradeResourceButton::PlayerTradeResourceButton(const char16_t* windowName, SpecificDef& def,
                                                         const ButtonPressAmount& amounts, const Page& page,
                                                         Resource::Enum resource)
        : ScreenButton(windowName, this), m_Def(def), m_Amounts(amounts), m_Page(page), m_Resource(resource)
    {
        sharedInternals = &def.internals;
        enabledCallback = this;
    }

    float PlayerTradeResourceButton::GetAmount() const { return m_Amounts.GetAmount(InputState::Get().IsShiftHeld()); }

    const char16_t* PlayerTradeResourceButton::GetText()
    {
        // The text is rebuilt in a member because the returned pointer must stay valid after the
        // call; the next call overwrites it.
        m_Caption.Clear();
        if (!m_Def.textFormat.IsEmpty())
        {
            String::Format(m_Caption, HUDWindowPaint::Text(m_Def.textFormat.Get()),
                           static_cast<int>(GetAmount()));
        }
        return m_Caption.Get();
    }

    bool PlayerTradeResourceButton::IsWindowEnabled(const Window* window) const
    {
        Verify(window == this);
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const IPlayer* other = HUDWindowPaint::Player(m_Page.GetPagePlayerIndex());
        // The null tests come first, since the modifier is read through the local player.
        if (local == nullptr || other == nullptr ||
            !local->GetBoolModifier(ResearchBoolModifierType::AllowResourceDemandAndGifts))
        {
            return false;
        }
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        // With no running galaxy the teams count as not locked, and the victory test below
        // decides.
        if (galaxy != nullptr && galaxy->AreTeamsLocked())
        {
            // Each side is asked about the other, so a treaty held in one direction only does not
            // enable the button.
            return local->IsAllied(m_Page.GetPagePlayerIndex(), AllianceType::PeaceTreaty, UISimulationContext::UserInterface) &&
                   other->IsAllied(HUDWindowPaint::LocalPlayerIndex(), AllianceType::PeaceTreaty,
                                   UISimulationContext::UserInterface);
        }
        return local->GetVictoryStatus() != IPlayer::VICTORY_LOST && other->GetVictoryStatus() != IPlayer::VICTORY_LOST;
    }

    void PlayerTradeResourceButton::OnButtonPressed(ScreenButton*, int)
    {
        HUDServices* services = m_Page.GetPageServices();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // Read once, so the amount tested below is the amount sent even if Shift changes. The
        // negated comparison also turns away a NaN.
        const float amount = GetAmount();
        // A definition's zero or negative amount would still be booked as a trade: nothing goes out.
        if (services == nullptr || local == -1 || !(amount > 0.0f))
        {
            return;
        }
        TradeResourceCommand command(local, m_Page.GetPagePlayerIndex(), m_Resource, amount);
        services->SendCommand(command);
        if (m_Resource == Resource::Credits)
        {
            g_SoundSystem.PlayStereo(u"EFFECT_COINDROP");
        }
    }
}
