/*
 * Shows one row for each human player, up to ROW_COUNT, with computer speed, latency, a status and
 * at times a button that drops the player or cancels a migration. AssignRows ties rows to player
 * slots; from then on a row keeps only its player index, and status and action are worked out
 * afresh from the services and the player system whenever they are asked for. The rows paint
 * themselves but leave these decisions to the page, and a button press goes back to the page as a
 * row number. The page owns the rows, and they read their layout from its m_PlayerWindowDef.
 */
#include "Game/Window/Screens/EscapeMenuNetworkStatusContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Network/LatencyDisplay.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // The order must match the Status values, since the row uses the status as an index into
        // the texts read with these keys.
        constexpr const char16_t* STATUS_KEYS[] = {u"statusOkTextId", u"statusLaggingTextId", u"statusMigratingTextId",
                                                   u"statusLoadingTextId", u"statusDisconnectedTextId"};
        // Entry i belongs to action i + 1, because NoAction has no text or icon. The icon keys
        // below follow the same order.
        constexpr const char16_t* ACTION_TEXT_KEYS[] = {u"dropLaggingPlayerTextId", u"dropMigratingPlayerTextId",
                                                        u"cancelMigrationTextId"};
        constexpr const char16_t* ACTION_ICON_KEYS[] = {u"dropLaggingPlayerIcon", u"dropMigratingPlayerIcon",
                                                        u"cancelMigrationIcon"};
        constexpr const char16_t* LABEL_TEXT_KEYS[] = {u"computerSpeedLabelTextId", u"networkSpeedLabelTextId",
                                                       u"playerStatusLabelTextId"};
        constexpr const char16_t* LABEL_AREA_KEYS[] = {u"computerSpeedLabelArea", u"networkSpeedLabelArea",
                                                       u"playerStatusLabelArea"};
        // The tick time is measured against a hundredth of a second.
        constexpr float TICK_TIME_UNIT = 0.01f;
        // Both limits are in units of TICK_TIME_UNIT: 0.1 is one millisecond per tick and 2.0 is
        // twenty.
        constexpr float FAST_TICKS = 0.1f;
        constexpr float SLOW_TICKS = 2.0f;
        // The row's picture is the theme's icon (the first of its types).
        constexpr int THEME_ICON_TYPE = 0;
        // The outlines of "Show Window Areas": pictures and names, figures, rows, the page's labels.
        constexpr int PICTURE_OUTLINE = 108;
        constexpr int FIGURE_OUTLINE = HUDWindowPaint::RED;
        constexpr int ROW_OUTLINE = HUDWindowPaint::WHITE;
        constexpr int LABEL_OUTLINE = 10;

        // Works on a copy, so the shared HUD colours passed in keep their own alpha.
        Color TimesAlpha(Color colour, float alpha)
        {
            colour.a *= alpha;
            return colour;
        }

        // Gives null for an unassigned row (-1), an index outside the normal players, a missing
        // player system or a slot without an entity, so callers need just one null check.
        IPlayer* PlayerOf(int playerIndex)
        {
            const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
            Entity* entity = players != nullptr && playerIndex >= 0 && playerIndex < PlayerSystem::NORMAL_PLAYER_COUNT
                                 ? players->GetNormalPlayer(playerIndex)
                                 : nullptr;
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }

        // The pointer leads into the player itself, so it is fetched anew for each use and not
        // kept.
        const PlayerClientInfo* ClientInfoOf(int playerIndex)
        {
            const IPlayer* player = PlayerOf(playerIndex);
            return player != nullptr ? &player->GetClientInfo() : nullptr;
        }

        // Returns -1 without a player system. An unassigned row also has -1, so a caller comparing
        // the two must rule that out or it would take an empty row for its own.
        int ActivePlayerIndex()
        {
            const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
            return players != nullptr ? players->GetActivePlayerIndex() : -1;
        }
    }

    void EscapeMenuNetworkStatusContentWindow::PlayerWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        for (int i = 0; i < 5; ++i)
        {
            io.String(STATUS_KEYS[i], statusTextIds[i]);
        }
        for (int i = 0; i < 3; ++i)
        {
            io.String(ACTION_TEXT_KEYS[i], actionTextIds[i]);
        }
        for (int i = 0; i < 3; ++i)
        {
            io.SingleLine(ACTION_ICON_KEYS[i], actionIcons[i]);
        }
        io.IntRect(u"themeArea", themeArea);
        io.IntRect(u"nameArea", nameArea);
        io.IntRect(u"computerSpeedArea", computerSpeedArea);
        io.IntRect(u"networkSpeedArea", networkSpeedArea);
        io.IntRect(u"statusArea", statusArea);
        io.Object(u"actionButtonInternals", actionButtonInternals);
    }

    // Definitions are only read; a call to this fails the check.
    void EscapeMenuNetworkStatusContentWindow::PlayerWindowDef::Write(Archive&) { Verify(false); }

    // ------------------------------------------------------------ a row
    EscapeMenuNetworkStatusContentWindow::PlayerWindow::ActionButton::ActionButton(PlayerWindow& row)
        : ScreenButton(u"PlayerActionButton", &row), m_Row(row)
    {
        // The row places the button itself in OnAreaChanged, because the defined area is relative
        // to the row.
        usesDefinitionArea = false;
    }

    const char16_t* EscapeMenuNetworkStatusContentWindow::PlayerWindow::ActionButton::GetText()
    {
        // The action is asked for again on each call, so text and icon follow the network state
        // without being told of changes.
        const int action = m_Row.m_Page.GetAction(m_Row.m_Row);
        if (action == NoAction)
        {
            return nullptr;
        }
        return WidgetPaint::GetString(m_Row.m_Page.m_PlayerWindowDef.actionTextIds[action - 1].Get());
    }

    Brush* EscapeMenuNetworkStatusContentWindow::PlayerWindow::ActionButton::GetIconBrush()
    {
        const int action = m_Row.m_Page.GetAction(m_Row.m_Row);
        return action == NoAction ? nullptr : m_Row.m_Page.m_PlayerWindowDef.actionIcons[action - 1].GetBrush();
    }

    void EscapeMenuNetworkStatusContentWindow::PlayerWindow::OnButtonPressed(ScreenButton*, int)
    {
        // Only the row number is passed on; the page works out the action at the moment of the
        // press.
        m_Page.PressAction(m_Row);
    }

    EscapeMenuNetworkStatusContentWindow::PlayerWindow::PlayerWindow(EscapeMenuNetworkStatusContentWindow& page, int row)
        : Window(u"PlayerWindow"), m_Page(page), m_Row(row), m_ActionButton(*this)
    {
        // A row stays hidden until AssignRows gives it a player.
        isVisible = false;
        // Points into the page's definition, which is filled later by Read. The rows are deleted
        // in the page's destructor body, before that member goes.
        m_ActionButton.sharedInternals = &page.m_PlayerWindowDef.actionButtonInternals;
        AddChild(&m_ActionButton);
    }

    // The button is a member of the row, so it is detached before it is destroyed with it.
    EscapeMenuNetworkStatusContentWindow::PlayerWindow::~PlayerWindow() { RemoveChild(&m_ActionButton); }

    void EscapeMenuNetworkStatusContentWindow::PlayerWindow::OnAreaChanged()
    {
        // Moves a copy of the defined area, so repeated area changes don't add up in the
        // definition.
        Rectangle button = m_Page.m_PlayerWindowDef.actionButtonInternals.area;
        button.Offset(area.GetTopLeft());
        m_ActionButton.SetArea(button);
    }

    void EscapeMenuNetworkStatusContentWindow::PlayerWindow::Paint(const Point&)
    {
        // Updated before the early return below, so a row that has lost its player doesn't keep an
        // outdated button.
        m_ActionButton.isVisible = m_Page.GetAction(m_Row) != NoAction;
        IPlayer* player = PlayerOf(playerIndex);
        if (playerIndex == -1 || player == nullptr)
        {
            return;
        }
        const PlayerClientInfo& info = player->GetClientInfo();
        const PlayerWindowDef& def = m_Page.m_PlayerWindowDef;
        // Takes the rectangle by value and shifts it from row to screen coordinates, leaving the
        // shared definition unchanged for the other rows.
        auto place = [this](Rectangle relative) {
            relative.Offset(area.GetTopLeft());
            return relative;
        };
        const Rectangle themeArea = place(def.themeArea);
        HUDWindowPaint::AddBrush(player->GetThemeRef().GetTheme(THEME_ICON_TYPE), themeArea,
                                 g_HUDColor.GetPlayerColor(playerIndex, alpha));
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        // The name comes from the player setup's slot, while the figures come from the player's
        // client info; both use the same index.
        const char16_t* name = players != nullptr ? players->GetPlayerSetup().GetSlot(playerIndex).name.Get() : u"";
        const Rectangle nameArea = place(def.nameArea);
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(name, nameArea, int(FontID::PlayerName),
                                                          Font::TextFormat{0, 2, 0, 0, 1},
                                                          g_HUDColor.GetPlayerDisplayColor(playerIndex, alpha)));
        Color speedColour;
        // Fills speedColour as well as returning the text, so it must run before the colour is
        // used.
        const FixedString<32> speed = FormatComputerSpeed(info.averageTickUpdateTime, alpha, speedColour);
        g_WindowPainter.AddFormattedText(speed.Get(), place(def.computerSpeedArea), int(FontID::AssetAndResourceAmount), 2,
                                         0, speedColour);
        const LatencyDisplay latency = GetLatencyDisplay(info.latency, alpha);
        g_WindowPainter.AddFormattedText(latency.text.Get(), place(def.networkSpeedArea),
                                         int(FontID::AssetAndResourceAmount), 2, 0, latency.color);
        // The status value is the index here, which is why STATUS_KEYS must keep the order of
        // Status.
        const char16_t* status = WidgetPaint::GetString(def.statusTextIds[int(m_Page.GetStatus(m_Row))].Get());
        g_WindowPainter.AddFormattedText(status, place(def.statusArea), int(FontID::AssetAndResourceAmount), 2, 0,
                                         TimesAlpha(g_HUDColor.normal, alpha));
        HUDWindowPaint::Outline(themeArea, PICTURE_OUTLINE);
        HUDWindowPaint::Outline(nameArea, PICTURE_OUTLINE);
        for (const Rectangle& figure : {def.computerSpeedArea, def.networkSpeedArea, def.statusArea})
        {
            HUDWindowPaint::Outline(place(figure), FIGURE_OUTLINE);
        }
        HUDWindowPaint::Outline(area, ROW_OUTLINE);
    }

    // ------------------------------------------------------------ the page
    EscapeMenuNetworkStatusContentWindow::EscapeMenuNetworkStatusContentWindow(const InGameScreen& screen)
        : FixedIconAndTextTabContentWindow(u"networkStatus"), m_Screen(screen)
    {
        for (int i = 0; i < ROW_COUNT; ++i)
        {
            // The row number is fixed for the row's life and is its index in m_Rows; only the
            // player shown in it changes.
            m_Rows[i] = new PlayerWindow(*this, i);
            AddChild(m_Rows[i]);
        }
    }

    EscapeMenuNetworkStatusContentWindow::~EscapeMenuNetworkStatusContentWindow()
    {
        for (PlayerWindow*& row : m_Rows)
        {
            // Detached before deletion, so the child list never holds a pointer to a deleted row.
            RemoveChild(row);
            delete row;
            row = nullptr;
        }
    }

    void EscapeMenuNetworkStatusContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        for (int i = 0; i < 3; ++i)
        {
            io.String(LABEL_TEXT_KEYS[i], m_LabelTextIds[i]);
        }
        for (int i = 0; i < 3; ++i)
        {
            io.IntRect(LABEL_AREA_KEYS[i], m_LabelAreas[i]);
        }
        io.IntRect(u"firstPlayerWindowArea", m_FirstPlayerWindowArea);
        io.IntPoint(u"playerWindowStride", m_PlayerWindowStride);
        io.Object(u"playerWindowDef", m_PlayerWindowDef);
    }

    // Packs the human slots into the rows from the top: humans in slots 0, 3 and 5 take rows 0, 1
    // and 2. Without a setup the current game's is used, and if there is none either, all rows end
    // up hidden. Humans beyond ROW_COUNT get no row.
    void EscapeMenuNetworkStatusContentWindow::AssignRows(const PlayerSetup* setup)
    {
        if (setup == nullptr)
        {
            const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
            setup = players != nullptr ? &players->GetPlayerSetup() : nullptr;
        }
        for (PlayerWindow* row : m_Rows)
        {
            // All rows are cleared first, so a setup with fewer humans than the last one leaves no
            // old player behind.
            row->playerIndex = -1;
            row->isVisible = false;
        }
        int next = 0;
        for (int i = 0; setup != nullptr && i < PlayerSetup::SLOT_COUNT && next < ROW_COUNT; ++i)
        {
            if (setup->GetSlot(i).status == PlayerSetupSlotStatus::Human)
            {
                m_Rows[next]->playerIndex = i;
                m_Rows[next]->isVisible = true;
                ++next;
            }
        }
    }

    // An unassigned row or a missing player system gives the invalid ID, which GetStatus treats as
    // a disconnected player.
    int EscapeMenuNetworkStatusContentWindow::GetNetworkPlayerID(int row) const
    {
        const int playerIndex = m_Rows[row]->playerIndex;
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        if (playerIndex < 0 || playerIndex >= PlayerSetup::SLOT_COUNT || players == nullptr)
        {
            return PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        }
        return players->GetPlayerSetup().GetSlot(playerIndex).networkPlayerID;
    }

    // The order of the tests sets the priority: a missing network ID first, then a migration of
    // this machine's game, then what the player's client info reports. In that last part loading
    // outranks migrating, and migrating outranks lagging.
    EscapeMenuNetworkStatusContentWindow::Status EscapeMenuNetworkStatusContentWindow::GetStatus(int row) const
    {
        const InGameScreenServices& services = m_Screen.GetScreenServices();
        const InGameScreenServices::NetworkView network = services.GetNetworkView();
        const int playerIndex = m_Rows[row]->playerIndex;
        // The test for -1 keeps an empty row from matching an active player index of -1.
        const bool isOwnRow = playerIndex != -1 && playerIndex == ActivePlayerIndex();
        const int id = GetNetworkPlayerID(row);
        // A player the new server gave up on is gone, migration or not.
        if (id == PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID)
        {
            return Status::Disconnected;
        }
        if (network.isMigrating)
        {
            // The new server can tell for each player whether the connection has been made, so the
            // others are shown as migrating until then.
            if (network.isNewServer)
            {
                return services.IsConnectedToThisServer(id) ? Status::Ok : Status::Migrating;
            }
            // Any other machine has only its own move to report, so the remaining rows read as
            // disconnected during the migration.
            return isOwnRow ? Status::Migrating : Status::Disconnected;
        }
        const PlayerClientInfo* info = ClientInfoOf(playerIndex);
        if (!VerifyText(info != nullptr, u"playerIndex != -1"))
        {
            return Status::Disconnected;
        }
        // A player that never reported a tick (none yet, or the first one's 0) is still loading.
        if (info->lastKnownTick <= 0)
        {
            return Status::Loading;
        }
        if (info->isMigrating)
        {
            return Status::Migrating;
        }
        if (info->isLagging)
        {
            return Status::Lagging;
        }
        // The local player's own row needs no news from outside. The others stay at loading until
        // the remote status is known, even if nothing else is wrong with them.
        return isOwnRow || services.IsRemoteStatusKnown() ? Status::Ok : Status::Loading;
    }

    int EscapeMenuNetworkStatusContentWindow::GetAction(int row) const
    {
        const InGameScreenServices& services = m_Screen.GetScreenServices();
        const int forced = services.GetForcedNetworkAction();
        // A forced action applies to all rows, before any player is looked at. The remainder picks
        // it: 1 to 3 give that action, 5 gives 1 again, and multiples of 4 fall through to the
        // normal rules.
        if (forced > 0 && forced % 4 != 0)
        {
            return forced % 4;
        }
        const int playerIndex = m_Rows[row]->playerIndex;
        if (playerIndex == -1)
        {
            return NoAction;
        }
        const InGameScreenServices::NetworkView network = services.GetNetworkView();
        const int id = GetNetworkPlayerID(row);
        if (network.isMigrating)
        {
            // Only the new server may drop a migrating player, and only one that still has an ID
            // but hasn't connected yet. Once the player connects, or the ID becomes invalid, the
            // button goes.
            if (network.isNewServer && id != PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID &&
                !services.IsConnectedToThisServer(id))
            {
                return DropMigratingPlayer;
            }
            const bool isOwnRow = playerIndex == ActivePlayerIndex();
            // Cancelling is offered on the player's own row alone, not on the new server, and
            // disappears once it has been requested.
            return isOwnRow && !network.isNewServer && !network.isCancelRequested ? CancelMigration : NoAction;
        }
        const PlayerClientInfo* info = ClientInfoOf(playerIndex);
        // Outside a migration only the host can drop a player, and the ID test keeps it from being
        // offered its own removal.
        if (network.isHost && info != nullptr && info->isLagging && id != network.localNetworkPlayerID)
        {
            return DropLaggingPlayer;
        }
        return NoAction;
    }

    void EscapeMenuNetworkStatusContentWindow::PressAction(int row)
    {
        InGameScreenServices& services = m_Screen.GetScreenServices();
        const int id = GetNetworkPlayerID(row);
        // The action is worked out again here and not remembered from painting. If a lagging
        // player has recovered since the button was drawn, this yields NoAction and the press does
        // nothing.
        switch (GetAction(row))
        {
        case DropLaggingPlayer:
            services.DropLaggingPlayer(id);
            break;
        case DropMigratingPlayer:
            services.DropMigratingPlayer(id);
            break;
        case CancelMigration:
            // Concerns the local player's own migration, so the row's ID isn't needed.
            services.CancelMigration();
            break;
        default:
            break;
        }
    }

    // Turns the average tick time into a load from 0 to 100 and a matching colour. A tick of 0.001
    // s gives v = 0.1, t = 1 and "0"; 0.0105 s gives v = 1.05, t = 0.95 / 1.9 = 0.5 and "50"; 0.02
    // s or more gives t = 0 and "100".
    FixedString<32> EscapeMenuNetworkStatusContentWindow::FormatComputerSpeed(float averageTickUpdateTime, float alpha,
                                                                               Color& colour)
    {
        const float v = averageTickUpdateTime / TICK_TIME_UNIT;
        // The clamp keeps ticks faster or slower than the two limits within 0 to 100 and the
        // colour within its range. t runs from slow to fast, which is why the text uses 1 - t.
        const float t = Math::Clamp((SLOW_TICKS - v) / (SLOW_TICKS - FAST_TICKS), 0.0f, 1.0f);
        // All three colours are faded before blending, so the result has the given alpha wherever
        // t falls.
        colour = Color::LerpThreeWay(TimesAlpha(g_HUDColor.negative, alpha), TimesAlpha(g_HUDColor.warning, alpha),
                                     TimesAlpha(g_HUDColor.positive, alpha), t);
        FixedString<32> text;
        String::Format(text, u"%.0f", (1.0f - t) * 100.0f);
        return text;
    }

    void EscapeMenuNetworkStatusContentWindow::OnAreaChanged()
    {
        // Hidden rows are placed too, so AssignRows can show one later without laying the page out
        // again. With a stride of (0, 40), row 2 lies 80 below the first.
        for (int i = 0; i < ROW_COUNT; ++i)
        {
            Rectangle rowArea = m_FirstPlayerWindowArea;
            rowArea.Offset(area.GetTopLeft() + Point(i * m_PlayerWindowStride.x, i * m_PlayerWindowStride.y));
            m_Rows[i]->SetArea(rowArea);
        }
    }

    void EscapeMenuNetworkStatusContentWindow::PaintContents(const Point& cursorPosition)
    {
        for (int i = 0; i < 3; ++i)
        {
            // The label areas are relative to the page, so a copy is shifted on each paint and the
            // page can move freely.
            Rectangle label = m_LabelAreas[i];
            label.Offset(area.GetTopLeft());
            g_WindowPainter.AddFormattedText(WidgetPaint::GetString(m_LabelTextIds[i].Get()), label,
                                             int(FontID::ResearchTreeName), 2, 0, GetColor());
            HUDWindowPaint::Outline(label, LABEL_OUTLINE);
        }
        // The base paints last, after the labels have been added.
        FixedIconAndTextTabContentWindow::PaintContents(cursorPosition);
    }
}
