/*
 * Shows how one alliance type stands between the local player and the page's player, and lets the
 * local player ask to change it. The player system's offer status, forced into range by
 * GetOfferStatus, indexes the shared definition for both the status icon and the button text. The
 * button works out from both players' holdings whether a press would offer, and uses that same
 * answer to decide if it is enabled and to fill the command. A press only sends the command;
 * status and caption are read again from the player system whenever they are needed.
 */
#include "Game/Window/Screens/PlayerAllianceWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/PlayerTabContentWindow.h"

namespace Kvar
{
    namespace
    {
        constexpr UISimulationContext::Enum ALLIANCE_UI = UISimulationContext::UserInterface;

        // Guards the casts to AllianceType::Enum and the lookups in the types array, so it has to
        // pass before either.
        bool IsAllianceWindowType(int allianceType) { return allianceType >= 0 && allianceType < AllianceType::EnumSize; }

        // Whether the player of the index holds the type toward the other; the
        // own index and indices outside the normal players never hold one.
        bool AllianceWindowHolds(int fromIndex, int toIndex, int allianceType)
        {
            const IPlayer* from = HUDWindowPaint::Player(fromIndex);
            if (from == nullptr || !IsAllianceWindowType(allianceType) || toIndex == fromIndex || toIndex < 0 ||
                toIndex >= PlayerSystem::NORMAL_PLAYER_COUNT)
            {
                return false;
            }
            return from->HasAllianceFlagInContext(toIndex, AllianceType::Enum(allianceType), ALLIANCE_UI);
        }
    }

    void PlayerAllianceWindow::AllianceStatusSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"statusIcon", statusIcon);
        io.String(u"buttonText", buttonText);
    }

    void PlayerAllianceWindow::AllianceStatusSharedDef::Write(Archive&) { Verify(false); }

    void PlayerAllianceWindow::AllianceTypeSharedDef::Read(Archive& archive)
    {
        ArchiveReader(archive).SingleLine(u"buttonIcon", buttonIcon);
    }

    void PlayerAllianceWindow::AllianceTypeSharedDef::Write(Archive&) { Verify(false); }

    void PlayerAllianceWindow::SharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"buttonInternals", buttonInternals);
        io.IntRect(u"statusArea", statusArea);
        for (int status = 0; status < AllianceOfferStatus::EnumSize; ++status)
        {
            // Statuses are keyed by name in the definition but stored by number, so GetOfferStatus
            // results index the array directly. The types below follow the same scheme.
            io.Object(AllianceOfferStatus::ToName(status), statuses[status]);
        }
        for (int type = 0; type < AllianceType::EnumSize; ++type)
        {
            io.Object(AllianceType::ToName(type), types[type]);
        }
    }

    void PlayerAllianceWindow::SharedDef::Write(Archive&) { Verify(false); }

    void PlayerAllianceWindow::SpecificDef::Read(Archive& archive)
    {
        ArchiveReader(archive).IntRect(u"area", area);
    }

    void PlayerAllianceWindow::SpecificDef::Write(Archive&) { Verify(false); }

    // ChangeAllianceButton

    PlayerAllianceWindow::ChangeAllianceButton::ChangeAllianceButton(PlayerTabContentWindow& page, SharedDef& shared,
                                                                     int allianceType)
        : ScreenButton(u"ChangeAllianceButton", this), m_Page(page), m_Shared(shared), m_AllianceType(allianceType)
    {
        // Points into the shared definition, which therefore has to outlive the button.
        sharedInternals = &shared.buttonInternals;
        // The button is its own callback: it answers whether it is enabled and, through the
        // pointer given to ScreenButton, handles its own press.
        enabledCallback = this;
    }

    bool PlayerAllianceWindow::ChangeAllianceButton::IsHeldByLocal() const
    {
        // Asks in the direction from the local player to the page's player; IsHeldByPagePlayer
        // asks the reverse, and the two can differ.
        return AllianceWindowHolds(HUDWindowPaint::LocalPlayerIndex(), m_Page.GetPagePlayerIndex(), m_AllianceType);
    }

    bool PlayerAllianceWindow::ChangeAllianceButton::IsHeldByPagePlayer() const
    {
        return AllianceWindowHolds(m_Page.GetPagePlayerIndex(), HUDWindowPaint::LocalPlayerIndex(), m_AllianceType);
    }

    bool PlayerAllianceWindow::ChangeAllianceButton::IsOffering() const
    {
        // A press counts as an offer only while neither side holds the type. If just one of them
        // holds it, whichever that is, the request goes out with isOffering false.
        return !IsHeldByLocal() && !IsHeldByPagePlayer();
    }

    bool PlayerAllianceWindow::ChangeAllianceButton::CanChange() const
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        if (local == nullptr || !IsAllianceWindowType(m_AllianceType))
        {
            return false;
        }
        // The check is made for the very change a press would request, offer or not. Any answer
        // other than CanChange disables the button.
        return local->GetCanChangeAllianceStatus(m_Page.GetPagePlayerIndex(), AllianceType::Enum(m_AllianceType),
                                                 IsOffering(), ALLIANCE_UI) == CanChangeAllianceStatus::CanChange;
    }

    const char16_t* PlayerAllianceWindow::ChangeAllianceButton::FormatStatusText()
    {
        // Cleared first so that an unknown type or a status without button text gives an empty
        // caption, not the previous one.
        m_Caption.Clear();
        if (!IsAllianceWindowType(m_AllianceType))
        {
            return m_Caption.Get();
        }
        const int status = GetOfferStatus(m_Page.GetPagePlayerIndex(), m_AllianceType);
        // No range check is needed, because GetOfferStatus returns only valid statuses.
        const AllianceStatusSharedDef& look = m_Shared.statuses[status];
        if (!look.buttonText.IsEmpty())
        {
            // The status text is a pattern with one place for a text, filled with the alliance
            // type's name; both are looked up from string IDs first.
            String::FormatWithOneText(m_Caption, HUDWindowPaint::Text(look.buttonText.Get()),
                                      HUDWindowPaint::Text(AllianceType::GetNameStringID(m_AllianceType)));
        }
        return m_Caption.Get();
    }

    const char16_t* PlayerAllianceWindow::ChangeAllianceButton::GetText() { return FormatStatusText(); }

    Brush* PlayerAllianceWindow::ChangeAllianceButton::GetIconBrush()
    {
        return IsAllianceWindowType(m_AllianceType) ? m_Shared.types[m_AllianceType].buttonIcon.GetBrush() : nullptr;
    }

    // Registered only for the button itself, so a question about another window is an error.
    bool PlayerAllianceWindow::ChangeAllianceButton::IsWindowEnabled(const Window* window) const
    {
        Verify(window == this);
        return CanChange();
    }

    void PlayerAllianceWindow::ChangeAllianceButton::OnButtonPressed(ScreenButton*, int)
    {
        HUDServices* services = m_Page.GetPageServices();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // Without services there is nowhere to send the command, and a local index of -1 would
        // leave it without a requester.
        if (services == nullptr || local == -1 || !IsAllianceWindowType(m_AllianceType))
        {
            return;
        }
        RequestAllianceChangeCommand command;
        command.action = RequestAllianceChangeCommand::ToggleOffer;
        command.requesterPlayerIndex = local;
        command.requesteePlayerIndex = m_Page.GetPagePlayerIndex();
        command.allianceType = m_AllianceType;
        // Worked out at the moment of the press from the current flags, not from what was last
        // painted.
        command.isOffering = IsOffering();
        services->SendCommand(command);
    }

    bool PlayerAllianceWindow::ChangeAllianceButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        // The card describes this button's alliance type for the player whose page is open.
        m_Page.GetInfoCard().ShowAlliance(m_Page.GetPagePlayerEntity(), m_AllianceType);
        return true;
    }

    // PlayerAllianceWindow

    PlayerAllianceWindow::PlayerAllianceWindow(const char16_t* windowName, PlayerTabContentWindow& page,
                                               SharedDef& shared, const SpecificDef& specific, int allianceType)
        : Window(windowName), button(page, shared, allianceType), m_Page(page), m_Shared(shared), m_Specific(specific)
    {
        // The child is a member of this window, not a separate allocation, so the destructor must
        // take it out of the child list again.
        AddChild(&button);
    }

    // Members are destroyed before the Window base, so without this the base would still list a
    // button that no longer exists.
    PlayerAllianceWindow::~PlayerAllianceWindow() { RemoveChild(&button); }

    int PlayerAllianceWindow::GetOfferStatus(int pagePlayerIndex, int allianceType)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        if (players == nullptr || !IsAllianceWindowType(allianceType))
        {
            return AllianceOfferStatus::NoAlliance;
        }
        const int status = players->GetAllianceStateWithActivePlayer(pagePlayerIndex, AllianceType::Enum(allianceType));
        // A status outside the enum becomes NoAlliance, which lets callers index the statuses
        // array without checking.
        return status >= 0 && status < AllianceOfferStatus::EnumSize ? status : int(AllianceOfferStatus::NoAlliance);
    }

    void PlayerAllianceWindow::PaintStatus(const Window& window, const SharedDef& shared, int pagePlayerIndex,
                                           int allianceType)
    {
        // Works on a copy, since the shared area is relative to the window and serves every window
        // using this definition.
        Rectangle statusArea = shared.statusArea;
        statusArea.Offset(window.area.GetTopLeft());
        const int status = GetOfferStatus(pagePlayerIndex, allianceType);
        // The painter never changes a brush; it only takes them without const.
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(shared.statuses[status].statusIcon).GetBrush(), statusArea,
                                 HUDWindowPaint::Named(HUDWindowPaint::WHITE, window.alpha));
        HUDWindowPaint::Outline(window.area, HUDWindowPaint::RED);
        HUDWindowPaint::Outline(window.area, HUDWindowPaint::YELLOW);
    }

    void PlayerAllianceWindow::OnParentAreaChanged()
    {
        Rectangle placed = m_Specific.area;
        // Without a parent the specific area is used as it stands, as if the parent's corner were
        // at (0, 0).
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerAllianceWindow::Paint(const Point&)
    {
        // The type comes from the button, so the icon and the button's caption describe the same
        // alliance.
        PaintStatus(*this, m_Shared, m_Page.GetPagePlayerIndex(), button.GetAllianceType());
    }
}
