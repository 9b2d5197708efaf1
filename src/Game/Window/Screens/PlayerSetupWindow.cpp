/*
 * Shows the players of a game setup as rows, row i for slot i, and turns presses into requests to
 * change a slot. The items store only a slot index and read the slot from the shared PlayerSetup
 * whenever they are asked for text, icon or colour, so changes made elsewhere show up by
 * themselves. A press goes from PlayerItemButton::OnButtonPressed to OnItemPressed, which edits a
 * copy of the slot and passes it to RequestSlotChange; a theme choice comes back from the shared
 * picker to the row's theme button instead. GetSlotEditRules decides which items are visible and
 * which are enabled.
 */
#include "Game/Window/Screens/PlayerSetupWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerRaceCatalog.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Window/BrushAnimationSystem.h"

namespace Kvar
{
    namespace
    {
        // Bounds the team index, the team icons and the steps of the team button; indices run from
        // 0 to 9 and are shown as 1 to 10.
        constexpr int TEAM_COUNT = 10;
        // The portrait, as the profile page's preview shows it.
        constexpr int RACE_PICTURE_KIND = 0;

        // Indexed by the enum's value, so the order has to match PlayerAIDifficulty; the style
        // table below depends on PlayerAIStyle in the same way.
        const char16_t* const DIFFICULTY_NAME_IDS[PlayerAIDifficulty::EnumSize] = {
            u"IDS_PLAYERAIDIFFICULTY_EASY",   u"IDS_PLAYERAIDIFFICULTY_MEDIUM",    u"IDS_PLAYERAIDIFFICULTY_HARD",
            u"IDS_PLAYERAIDIFFICULTY_UNFAIR", u"IDS_PLAYERAIDIFFICULTY_NIGHTMARE", u"IDS_PLAYERAIDIFFICULTY_IMPOSSIBLE",
        };
        const char16_t* const STYLE_NAME_IDS[PlayerAIStyle::EnumSize] = {
            u"IDS_PLAYERAISTYLE_RANDOM",   u"IDS_PLAYERAISTYLE_AGGRESSIVE", u"IDS_PLAYERAISTYLE_DEFENSIVE",
            u"IDS_PLAYERAISTYLE_RESEARCH", u"IDS_PLAYERAISTYLE_ECONOMIC",
        };

        // Moves one place forward for a primary press and one back for any other, wrapping at both
        // ends. The second addition of count is for the negative remainder: value 0 of 10 stepped
        // back gives -1, then 9, while 9 stepped forward gives 10, then 0. count has to be above
        // 0, as it is the divisor.
        int Step(int value, int count, int source)
        {
            const int step = Button::IsPrimaryPress(source) ? 1 : -1;
            return ((value + step) % count + count) % count;
        }

        // A value outside the table gives nothing.
        const char16_t* NameId(const char16_t* const* ids, int count, int value)
        {
            return value >= 0 && value < count ? ids[value] : u"";
        }

        void ReadIcons(ArchiveReader& io, PlayerSetupWindow::ButtonItemDef& def, const char16_t* keyFormat,
                       const char16_t* const* names, int count)
        {
            // Keys are built from the value's name when there is a table of names, otherwise from
            // its number, as in teamIcon-0 to teamIcon-9. In both cases icon i belongs to enum
            // value or index i, which is how IconOf looks it up, and def.icons needs room for
            // count entries.
            for (int i = 0; i < count; ++i)
            {
                FixedString<256> key;
                if (names != nullptr)
                {
                    String::Format(key, keyFormat, names[i]);
                }
                else
                {
                    String::Format(key, keyFormat, i);
                }
                io.SingleLine(key.Get(), def.icons[i]);
            }
        }

        Brush* IconOf(PlayerSetupWindow::ButtonItemDef& def, int value, int count)
        {
            // The range test lets callers pass a slot's raw value; one outside the table simply
            // gives no icon.
            return value >= 0 && value < count ? def.icons[value].GetBrush() : nullptr;
        }
    }

    // Decides how NameLabel::GetLabelText names a computer player: for these setup types it shows
    // the name stored in the slot, for others a text made from difficulty and style.
    bool PlayerSetupWindow::IsRestoredSetupType(int setupType)
    {
        switch (setupType)
        {
        case 3:
        case 4:
        case 7:
        case 8:
        case 11:
        case 12:
            return true;
        default:
            return false;
        }
    }

    // ---- definitions

    void PlayerSetupWindow::ButtonItemDef::Read(Archive& archive)
    {
        internals.Read(archive);
        ArchiveReader io{archive};
        // The kind has to be set before reading, because it selects the keys that are looked for.
        // The fields of other kinds keep their values.
        switch (kind)
        {
        case ItemKind::Race:
            io.String(u"randomRaceNameStringId", textId);
            io.SingleLine(u"randomRacePictureIcon", icon);
            break;
        case ItemKind::Status:
            ReadIcons(io, *this, u"slotStatusIcon-%s", PlayerSetupSlotStatus::NAMES, PlayerSetupSlotStatus::EnumSize);
            break;
        case ItemKind::ReadyToStart:
            io.Enum(u"readyToStartBrushAnimationTrue", readyAnimationTrue);
            io.Enum(u"readyToStartBrushAnimationFalse", readyAnimationFalse);
            break;
        case ItemKind::Team:
            io.String(u"teamTextFormatId", textId);
            ReadIcons(io, *this, u"teamIcon-%d", nullptr, TEAM_COUNT);
            break;
        case ItemKind::AIDifficulty:
            ReadIcons(io, *this, u"aiDifficultyIcon-%s", PlayerAIDifficulty::NAMES, PlayerAIDifficulty::EnumSize);
            break;
        case ItemKind::AIStyle:
            ReadIcons(io, *this, u"aiStyleIcon-%s", PlayerAIStyle::NAMES, PlayerAIStyle::EnumSize);
            break;
        case ItemKind::PlayerInfo:
            io.SingleLine(u"icon", icon);
            break;
        // A theme button has no keys beyond the shared internals; its emblem and colour come from
        // the slot.
        case ItemKind::Theme:
            break;
        }
    }

    // Definitions are only read, so a call to write one is reported; the name label's definition
    // does the same.
    void PlayerSetupWindow::ButtonItemDef::Write(Archive&) { Verify(false); }

    void PlayerSetupWindow::NameLabelDef::Read(Archive& archive)
    {
        internals.Read(archive);
        ArchiveReader io{archive};
        io.Color(u"activeHumanColor", activeHumanColor);
        io.Color(u"humanColor", humanColor);
        io.Color(u"nonHumanColor", nonHumanColor);
        io.String(u"aiNameFormat", aiNameFormat);
    }

    void PlayerSetupWindow::NameLabelDef::Write(Archive&) { Verify(false); }

    // ---- items

    PlayerSetupWindow::PlayerItemButton::PlayerItemButton(const char16_t* windowName, PlayerSetupWindow& owner,
                                                          ButtonItemDef& def)
        : ScreenButton(windowName, nullptr), m_Owner(owner), m_Def(def)
    {
        // The button listens to itself, which is set here because the base constructor was given
        // no callback. The internals belong to the shared definition, so that definition has to
        // outlive the button.
        ScreenButton::callback = this;
        sharedInternals = &def.internals;
    }

    // Gives text for the race and team kinds and null for the kinds that show only an icon. The
    // team text lives in m_Text, so the pointer holds only until the next call on this button.
    const char16_t* PlayerSetupWindow::PlayerItemButton::GetText()
    {
        const PlayerSetupSlot& slot = m_Owner.GetSetup().GetSlot(slotIndex);
        switch (m_Def.kind)
        {
        case ItemKind::Race:
            if (slot.isRaceRandom)
            {
                return g_StringSystem.GetString(m_Def.textId.Get());
            }
        {
            // A race without a name in the string table shows its definition's name.
            const IPlayerDef* race = PlayerRaceCatalog::Get().FindRace(slot.raceIfNotRandom);
            return race != nullptr && !race->raceNameStringID.IsEmpty()
                       ? g_StringSystem.GetString(race->raceNameStringID.Get())
                       : slot.raceIfNotRandom.GetText();
        }
        case ItemKind::Team:
            // Team indices count from 0 but are shown from 1, so index 0 reads as team 1.
            String::Format(m_Text, g_StringSystem.GetString(m_Def.textId.Get()), slot.teamIndex + 1);
            return m_Text.Get();
        default:
            return nullptr;
        }
    }

    Brush* PlayerSetupWindow::PlayerItemButton::GetIconBrush()
    {
        const PlayerSetupSlot& slot = m_Owner.GetSetup().GetSlot(slotIndex);
        switch (m_Def.kind)
        {
        case ItemKind::Race:
        {
            if (slot.isRaceRandom)
            {
                return m_Def.icon.GetBrush();
            }
            // The portrait takes two steps: the race's definition names a picture group, and the
            // slot's picture index selects the picture within it. Without the picture system or a
            // known race there is no icon.
            const PlayerPictureSystem* pictures = PlayerPictureSystem::GetGameSystem();
            const IPlayerDef* race = PlayerRaceCatalog::Get().FindRace(slot.raceIfNotRandom);
            if (pictures == nullptr || race == nullptr)
            {
                return nullptr;
            }
            const PlayerPictureGroup* group =
                pictures->GetGroup(pictures->FindGroupIndex(race->playerPictureGroupName.Get()));
            return group != nullptr ? group->GetPicture(slot.pictureIndex, RACE_PICTURE_KIND) : nullptr;
        }
        case ItemKind::ReadyToStart:
        {
            // The animation is chosen from the slot at each call, so the icon changes as soon as
            // the slot's ready flag does.
            const BrushAnimationType::Enum type =
                slot.isReadyToStart ? m_Def.readyAnimationTrue : m_Def.readyAnimationFalse;
            BrushAnimationSystem* animations = m_Owner.animations;
            // The system's frame brushes are the buttons' to draw, never to change.
            return animations != nullptr && type != BrushAnimationType::Invalid
                       ? const_cast<Brush*>(animations->GetCurrentFrameBrush(type))
                       : nullptr;
        }
        case ItemKind::Status:
            return IconOf(m_Def, slot.status, PlayerSetupSlotStatus::EnumSize);
        case ItemKind::Team:
            return IconOf(m_Def, slot.teamIndex, TEAM_COUNT);
        case ItemKind::AIDifficulty:
            return IconOf(m_Def, slot.aiDifficulty, PlayerAIDifficulty::EnumSize);
        case ItemKind::AIStyle:
            return IconOf(m_Def, slot.aiStyle, PlayerAIStyle::EnumSize);
        case ItemKind::PlayerInfo:
            return m_Def.icon.GetBrush();
        case ItemKind::Theme:
        {
            const PlayerThemeSystem* themes = PlayerThemeSystem::GetGameSystem();
            // The colour index is tested although only the emblem is fetched here, because
            // GetIconColor tints that emblem with the same index. A slot without a usable colour
            // shows no emblem.
            if (themes == nullptr || slot.colorIndex < 0 || slot.colorIndex >= PlayerThemePickerWindow::COLOR_COUNT)
            {
                return nullptr;
            }
            // A random race shows the default group's emblems.
            int group = themes->GetDefaultGroupIndex();
            if (!slot.isRaceRandom)
            {
                const IPlayerDef* race = PlayerRaceCatalog::Get().FindRace(slot.raceIfNotRandom);
                // An unknown race gets -1 rather than the default group, so it does not pass for a
                // random race.
                group = race != nullptr ? themes->FindGroupIndex(race->playerThemeGroupName.Get()) : -1;
            }
            const PlayerThemeGroup* themeGroup = themes->GetGroup(group);
            // The theme index belongs to the group of the current race and may lie outside it when
            // the groups differ in size, hence the test against this group's count.
            return themeGroup != nullptr && slot.themeIndex >= 0 && slot.themeIndex < themeGroup->GetCount()
                       ? themeGroup->GetTheme(PlayerThemePickerWindow::THEME_PICTURE_KIND, slot.themeIndex)
                       : nullptr;
        }
        default:
            return nullptr;
        }
    }

    Color PlayerSetupWindow::PlayerItemButton::GetIconColor()
    {
        // Only emblems are tinted in the player's colour; other kinds keep the colour the base
        // class gives them.
        if (m_Def.kind != ItemKind::Theme)
        {
            return ScreenButton::GetIconColor();
        }
        return PlayerThemePickerWindow::GetPlayerColor(m_Owner.GetSetup().GetSlot(slotIndex).colorIndex, alpha);
    }

    void PlayerSetupWindow::PlayerItemButton::GetCurrentThemeAndColor(int& themeIndex, int& colorIndex)
    {
        // Answers the picker for the row that opened it, since OnItemPressed makes that row's
        // theme button the picker's callback.
        const PlayerSetupSlot& slot = m_Owner.GetSetup().GetSlot(slotIndex);
        themeIndex = slot.themeIndex;
        colorIndex = slot.colorIndex;
    }

    void PlayerSetupWindow::PlayerItemButton::OnThemeAndColorChosen(int themeIndex, int colorIndex)
    {
        // Reads the slot when the choice is made, not when the picker was opened, so other changes
        // made to the slot in between are kept in the request.
        PlayerSetupSlot slot = m_Owner.GetSetup().GetSlot(slotIndex);
        slot.themeIndex = themeIndex;
        slot.colorIndex = colorIndex;
        m_Owner.GetSetup().RequestSlotChange(slotIndex, slot);
    }

    bool PlayerSetupWindow::PlayerItemButton::IsColorAvailable(int colorIndex)
    {
        const PlayerSetup& setup = m_Owner.GetSetup();
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = setup.GetSlot(i);
            // The first slot with this colour settles the answer. It counts as taken if that slot
            // is held by a human other than the local player; a colour held by a computer player
            // or by the local player can still be chosen.
            if (slot.colorIndex == colorIndex)
            {
                return slot.status != PlayerSetupSlotStatus::Human || setup.IsLocalSlot(slot);
            }
        }
        return true;
    }

    void PlayerSetupWindow::PlayerItemButton::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        m_Owner.OnItemPressed(m_Def.kind, slotIndex, source);
    }

    PlayerSetupWindow::NameLabel::NameLabel(PlayerSetupWindow& owner, NameLabelDef& def)
        : ScreenLabel(u"NameLabel", nullptr), m_Owner(owner), m_Def(def)
    {
        // Text and colour are both asked of the label's own methods, and the internals are shared
        // by the labels of all rows, as with the buttons.
        ScreenLabel::callback = this;
        sharedInternals = &def.internals;
    }

    const char16_t* PlayerSetupWindow::NameLabel::GetLabelText(ScreenLabel*)
    {
        const PlayerSetup& setup = m_Owner.GetSetup();
        const PlayerSetupSlot& slot = setup.GetSlot(slotIndex);
        // Only computer players outside the restored setup types get a built name. All other slots
        // show the stored one, whatever their status.
        if (slot.status != PlayerSetupSlotStatus::AI || IsRestoredSetupType(setup.GetType()))
        {
            return slot.name.Get();
        }
        const char16_t* difficulty = g_StringSystem.GetString(
            NameId(DIFFICULTY_NAME_IDS, PlayerAIDifficulty::EnumSize, slot.aiDifficulty));
        const char16_t* style = g_StringSystem.GetString(NameId(STYLE_NAME_IDS, PlayerAIStyle::EnumSize, slot.aiStyle));
        String::Format(m_Text, g_StringSystem.GetString(m_Def.aiNameFormat.Get()), difficulty, style);
        return m_Text.Get();
    }

    Color PlayerSetupWindow::NameLabel::GetLabelTextColor(ScreenLabel*)
    {
        const PlayerSetup& setup = m_Owner.GetSetup();
        const PlayerSetupSlot& slot = setup.GetSlot(slotIndex);
        // The local slot is tested first; tested after the Human status, the local player would be
        // painted in humanColor like the others.
        Color colour = setup.IsLocalSlot(slot) ? m_Def.activeHumanColor
                       : slot.status == PlayerSetupSlotStatus::Human ? m_Def.humanColor
                                                                       : m_Def.nonHumanColor;
        // The definition's own alpha is replaced, so that the text fades together with the label.
        colour.a = alpha;
        return colour;
    }

    // ---- rows

    PlayerSetupWindow::PlayerWindowGroup::PlayerWindowGroup(PlayerSetupWindow& owner)
        : Window(u"PlayerWindowGroup"), nameLabel(owner, owner.nameLabelDef),
          themeButton(u"ThemeButton", owner, owner.themeButtonDef),
          raceButton(u"RaceButton", owner, owner.raceButtonDef),
          statusButton(u"StatusButton", owner, owner.statusButtonDef),
          readyButton(u"PlayerReadyToStartWindow", owner, owner.readyToStartButtonDef),
          teamButton(u"PlayerTeamWindow", owner, owner.teamButtonDef),
          aiDifficultyButton(u"PlayerAIDifficultyWindow", owner, owner.aiDifficultyButtonDef),
          aiStyleButton(u"PlayerAIStyleWindow", owner, owner.aiStyleButtonDef),
          playerInfoButton(u"OrvixPlayerInfoWindow", owner, owner.orvixPlayerInfoButtonDef), m_Owner(owner)
    {
        consumesCursorButtons = false;
        // The items refer to the definitions held by the owner, one for each kind of item, so a
        // single read of the owner's definition reaches all rows, even those already built.
        AddChild(&nameLabel);
        AddChild(&themeButton);
        AddChild(&raceButton);
        AddChild(&statusButton);
        AddChild(&readyButton);
        AddChild(&teamButton);
        AddChild(&aiDifficultyButton);
        AddChild(&aiStyleButton);
        AddChild(&playerInfoButton);
    }

    PlayerSetupWindow::PlayerWindowGroup::~PlayerWindowGroup()
    {
        // The items are members of the row and are destroyed before its Window base, so they are
        // detached first. An item added in the constructor needs its line here too.
        RemoveChild(&playerInfoButton);
        RemoveChild(&aiStyleButton);
        RemoveChild(&aiDifficultyButton);
        RemoveChild(&teamButton);
        RemoveChild(&readyButton);
        RemoveChild(&statusButton);
        RemoveChild(&raceButton);
        RemoveChild(&themeButton);
        RemoveChild(&nameLabel);
    }

    void PlayerSetupWindow::PlayerWindowGroup::SetSlotIndex(int slot)
    {
        // Each item has its own copy of the index, and all of them have to change together, or one
        // item would show and edit another player's slot. A new item has to join the list below.
        slotIndex = slot;
        nameLabel.slotIndex = slot;
        for (PlayerItemButton* button : {&themeButton, &raceButton, &statusButton, &readyButton, &teamButton,
                                         &aiDifficultyButton, &aiStyleButton, &playerInfoButton})
        {
            button->slotIndex = slot;
        }
    }

    void PlayerSetupWindow::PlayerWindowGroup::UpdateVisibility()
    {
        // Asks the rules afresh, because they depend on the slot's present state: a slot turned
        // from a human into a computer player needs other items.
        const PlayerSlotEditRules rules = m_Owner.GetSetup().GetSlotEditRules(slotIndex);
        const struct
        {
            Window* item;
            bool isShown;
        } ITEMS[] = {
            {&nameLabel, rules.showsPlayer},        {&themeButton, rules.showsPlayer},
            {&raceButton, rules.showsPlayer},       {&teamButton, rules.showsPlayer},
            {&statusButton, rules.usable},          {&readyButton, rules.isHuman},
            {&aiDifficultyButton, rules.showsDifficulty}, {&aiStyleButton, rules.showsStyle},
            {&playerInfoButton, rules.showsLobbyInfo},
        };
        for (const auto& item : ITEMS)
        {
            // OnOpenChanged is called only when the visibility really changes; this method runs at
            // every paint and would otherwise notify each item every time.
            if (item.item->isVisible != item.isShown)
            {
                item.item->isVisible = item.isShown;
                item.item->OnOpenChanged();
            }
        }
    }

    bool PlayerSetupWindow::PlayerWindowGroup::IsWindowEnabled(const Window* window) const
    {
        // The name and the player information do not edit the slot, so its rules do not limit
        // them.
        if (window == &playerInfoButton || window == &nameLabel)
        {
            return true;
        }
        // Being shown and being enabled are separate questions: an item made visible by
        // UpdateVisibility can still be refused here, so the player sees a value that may not be
        // changed.
        const PlayerSlotEditRules rules = m_Owner.GetSetup().GetSlotEditRules(slotIndex);
        if (window == &themeButton)
        {
            return rules.mayChangeColorAndTheme;
        }
        if (window == &raceButton)
        {
            return rules.mayChangeRace;
        }
        if (window == &statusButton)
        {
            return rules.mayChangeStatus;
        }
        if (window == &readyButton)
        {
            return rules.mayToggleReady;
        }
        if (window == &teamButton)
        {
            return rules.mayChangeTeam;
        }
        if (window == &aiDifficultyButton)
        {
            return rules.mayChangeDifficulty;
        }
        if (window == &aiStyleButton)
        {
            return rules.mayChangeStyle;
        }
        return Window::IsWindowEnabled(window);
    }

    void PlayerSetupWindow::PlayerWindowGroup::OnAreaChanged()
    {
        // The items are placed relative to their row, so they have to follow whenever the row
        // moves.
        for (Window* child : children)
        {
            child->OnParentAreaChanged();
        }
    }

    void PlayerSetupWindow::PlayerWindowGroup::Paint(const Point& cursorPosition)
    {
        // Done before the base paints, so that this paint already shows the items fitting the
        // slot's current state.
        UpdateVisibility();
        Window::Paint(cursorPosition);
    }

    // ---- the window

    PlayerSetupWindow::PlayerSetupWindow(PlayerSetup& setup, const SetupPanelServices& services)
        : Window(u"PlayerSetupWindow"), playerInfoDialog(false, services), m_Setup(setup), m_Services(services)
    {
        consumesCursorButtons = false;
        for (int i = 0; i < ROW_COUNT; ++i)
        {
            // A row takes references to this window's definitions, which exist by now because
            // members are constructed before this body runs. The slot index is set before the row
            // is attached.
            m_Rows[i] = std::make_unique<PlayerWindowGroup>(*this);
            m_Rows[i]->SetSlotIndex(i);
            AddChild(m_Rows[i].get());
        }
    }

    PlayerSetupWindow::~PlayerSetupWindow()
    {
        // Detached before m_Rows frees the rows, so the base window is not left with pointers to
        // deleted children.
        for (int i = ROW_COUNT - 1; i >= 0; --i)
        {
            RemoveChild(m_Rows[i].get());
        }
    }

    void PlayerSetupWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Kept apart from the actual area: OnParentAreaChanged derives the area from it each time
        // the parent moves.
        io.IntRect(u"area", definitionArea);
        io.IntVector2(u"rowSize", rowSize);
        io.IntPoint(u"startTopLeft", startTopLeft);
        io.Object(u"nameLabelDef", nameLabelDef);
        io.Object(u"themeButtonDef", themeButtonDef);
        io.Object(u"raceButtonDef", raceButtonDef);
        io.Object(u"statusButtonDef", statusButtonDef);
        io.Object(u"readyToStartButtonDef", readyToStartButtonDef);
        io.Object(u"teamButtonDef", teamButtonDef);
        io.Object(u"aiDifficultyButtonDef", aiDifficultyButtonDef);
        io.Object(u"aiStyleButtonDef", aiStyleButtonDef);
        io.Object(u"orvixPlayerInfoButtonDef", orvixPlayerInfoButtonDef);
    }

    void PlayerSetupWindow::OnAreaChanged()
    {
        for (int i = 0; i < ROW_COUNT; ++i)
        {
            // Rows are stacked without gaps, one rowSize.y apart. With the window's top at 100, a
            // start of 20 and rows 30 high, row 2 reaches from 180 to 210.
            const int left = area.left + startTopLeft.x;
            const int top = area.top + startTopLeft.y + i * rowSize.y;
            m_Rows[i]->SetArea(Rectangle(left, top, left + rowSize.x, top + rowSize.y));
        }
    }

    void PlayerSetupWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, u"PlayerSetup");
        // The picker and its button use the same definition names as those of the profile page, so
        // a change to either definition concerns both places.
        defs.Register(&themePicker, &themePicker, u"PlayerThemePickerDialog");
        defs.Register(&themePicker.buttonDef, nullptr, u"PlayerThemeButton");
        defs.Register(&playerInfoDialog, &playerInfoDialog, OrvixPlayerInfoDialogWindow::DEF_NAME);
    }

    void PlayerSetupWindow::UnregisterDefs(WindowDefs& defs)
    {
        // Undoes RegisterDefs in reverse order. The registered objects are this window and its
        // members, so this has to happen before the window is destroyed.
        defs.Unregister(&playerInfoDialog);
        defs.Unregister(&themePicker.buttonDef);
        defs.Unregister(&themePicker);
        defs.Unregister(this);
    }

    void PlayerSetupWindow::OnParentAreaChanged()
    {
        // Without a parent there is nothing to be relative to, and the area stays as it is.
        if (parent != nullptr)
        {
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void PlayerSetupWindow::RemovePlayer(const PlayerSetupSlot& slot)
    {
        GameSetupNetwork& network = m_Services.GetNetwork();
        GameServer* server = network.GetGameServer();
        // A running game server in its setup phase is asked first and ends the matter. Only
        // otherwise does the request go through the lobby, and then only if it is connected and
        // this player hosts on its proxy. If neither applies, nothing happens. The slot itself is
        // not touched here.
        if (server != nullptr && server->IsSetup())
        {
            server->DisconnectPlayer(slot.networkPlayerID);
            return;
        }
        OrvixClient* lobby = network.GetOrvixClient();
        if (lobby != nullptr && lobby->IsConnected() && m_Services.IsHostingOnLobbyProxy())
        {
            lobby->SendProxyDisconnectPlayer(slot.networkPlayerID);
        }
    }

    void PlayerSetupWindow::OnItemPressed(ItemKind kind, int slotIndex, int source)
    {
        // A copy: the cases below change it freely, and leaving by return instead of break drops
        // the changes without a request.
        PlayerSetupSlot slot = m_Setup.GetSlot(slotIndex);
        switch (kind)
        {
        case ItemKind::Theme:
            // One picker serves all rows, so it is pointed at this row's button before it opens;
            // otherwise it would show and change the slot of the row that used it last.
            themePicker.callback = &m_Rows[slotIndex]->themeButton;
            themePicker.Open();
            return;
        case ItemKind::PlayerInfo:
            playerInfoDialog.OpenForPlayer(slot.name.Get());
            return;
        case ItemKind::Race:
        {
            PlayerRaceCatalog::RaceList races;
            PlayerRaceCatalog::Get().GetSelectableRaces(races);
            // Position count is Random; 0 to count - 1 the races.
            const int count = races.Size();
            // Starts at Random, which also covers a race that is no longer selectable: the next
            // primary press then leads to the first race.
            int position = count;
            if (!slot.isRaceRandom)
            {
                for (int i = 0; i < count; ++i)
                {
                    if (races[i] == slot.raceIfNotRandom)
                    {
                        position = i;
                        break;
                    }
                }
            }
            // Random takes part in the cycle as one extra position. With three races, a primary
            // press on race 2 gives 3, Random, and another gives 0. With no races the only
            // position is 0, which equals count and so means Random; the extra position also keeps
            // the divisor in Step above 0.
            position = Step(position, count + 1, source);
            m_Setup.SetSlotRace(slot, position < count ? races[position] : EntityDefName(), position == count);
            break;
        }
        case ItemKind::Status:
        {
            // A human's slot is not stepped through the statuses: either kind of press asks for
            // the player to be removed, and no slot change is requested from here.
            if (slot.status == PlayerSetupSlotStatus::Human)
            {
                RemovePlayer(slot);
                return;
            }
            const PlayerSlotEditRules rules = m_Setup.GetSlotEditRules(slotIndex);
            // Steps go through the list of statuses allowed for this slot, not through the enum's
            // values, so the position in that list has to be found first.
            int current = -1;
            for (int i = 0; i < rules.statuses.Size(); ++i)
            {
                if (rules.statuses[i] == slot.status)
                {
                    current = i;
                    break;
                }
            }
            // A status missing from its own list is reported and left alone. Passing this test
            // also proves that the list is not empty, which Step needs for its division.
            if (!VerifyText(current != -1, u"currentStatusIndex != -1"))
            {
                return;
            }
            slot.status = rules.statuses[Step(current, rules.statuses.Size(), source)];
            if (slot.status == PlayerSetupSlotStatus::AI)
            {
                // The computer's settings are asked of the slot as it will be.
                const PlayerSlotEditRules asComputer = m_Setup.GetSlotEditRules(slotIndex, slot);
                // Defaults are filled in only where the rules let the value be changed; a fixed
                // difficulty or style stays as the slot has it.
                if (asComputer.mayChangeDifficulty)
                {
                    slot.aiDifficulty = m_Setup.GetDefaultAIDifficulty();
                }
                if (asComputer.mayChangeStyle)
                {
                    slot.aiStyle = m_Setup.GetDefaultAIStyle();
                }
            }
            break;
        }
        case ItemKind::ReadyToStart:
            // A plain toggle: the kind of press makes no difference here, unlike in the stepping
            // cases.
            slot.isReadyToStart = !slot.isReadyToStart;
            break;
        case ItemKind::Team:
            // Stepping back from index 0 wraps to 9, which the button shows as team 10.
            slot.teamIndex = Step(slot.teamIndex, TEAM_COUNT, source);
            break;
        case ItemKind::AIDifficulty:
            slot.aiDifficulty = Step(slot.aiDifficulty, PlayerAIDifficulty::EnumSize, source);
            break;
        case ItemKind::AIStyle:
            slot.aiStyle = Step(slot.aiStyle, PlayerAIStyle::EnumSize, source);
            break;
        }
        // Reached by the cases that end in break. The slot in m_Setup is not written directly; the
        // edited copy is passed on as a request, and the items go on showing whatever m_Setup
        // holds.
        m_Setup.RequestSlotChange(slotIndex, slot);
    }
}
