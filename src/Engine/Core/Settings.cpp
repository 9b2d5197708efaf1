/*
 * Keeps the table of typed game settings: their defaults, changes, listeners and settings file.
 * One macro list builds the definition table, so a setting's index finds its key, kind, default
 * and group there and its present value in m_Values. Changes through the plain setters first end a
 * hold for the current game, then store the value, then tell the listeners. Loading and restoring
 * user values write to the table directly and tell the listeners themselves. SetUp loads the file
 * and starts answering the "ShowErrors" query; ShutDown must come before destruction.
 */
#include "Engine/Core/Settings.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/SettingsCallback.h"
#include "Engine/Debug/Report.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/File/Directories.h"

#include <iterator>

namespace Kvar
{
    namespace
    {
        // This build has no lobby service of its own; a player who runs one
        // enters its address.
        constexpr const char16_t* ORVIX_SERVER_ADDRESS = u"localhost";
        // No pointing-device settings to ask on this platform.
        constexpr bool ARE_MOUSE_BUTTONS_SWAPPED = false;

        // One row of the table. Only the value field that matches type carries the default; the
        // other value fields stay empty, zero or false.
        struct Definition
        {
            const char16_t* key;
            int type;
            const char16_t* text;
            int integer;
            float real;
            bool flag;
            // 0 for a setting of no group, otherwise a Settings::Group number from 1 to 4. In
            // SetDefaults the same 0 means every setting.
            int group;
        };

        // The Make_ functions are picked by pasting the list's type word onto the prefix, so a
        // type of INT with value 5 and group 2 becomes {key, INT, u"", 5, 0.0f, false, 2}. A new
        // kind needs its own function here and a case in both switches over definition.type.
        constexpr Definition Make_STRING(const char16_t* key, const char16_t* value, int group)
        {
            return {key, DataType::STRING, value, 0, 0.0f, false, group};
        }
        constexpr Definition Make_INT(const char16_t* key, int value, int group)
        {
            return {key, DataType::INT, u"", value, 0.0f, false, group};
        }
        constexpr Definition Make_FLOAT(const char16_t* key, float value, int group)
        {
            return {key, DataType::FLOAT, u"", 0, value, false, group};
        }
        constexpr Definition Make_BOOL(const char16_t* key, bool value, int group)
        {
            return {key, DataType::BOOL, u"", 0, 0.0f, value, group};
        }

// The setting's name is turned into its key text, and that key labels the value in the settings
// file. Renaming a setting in the list therefore changes the label its value is read by.
#define KVAR_SETTING_DEFINITION(name, type, value, group) Make_##type(u"" #name, value, group),
        constexpr Definition DEFINITIONS[] = {KVAR_SETTING_LIST(KVAR_SETTING_DEFINITION)};
#undef KVAR_SETTING_DEFINITION
        // Settings::Index is made from the same list in the same order, so an index is also a row
        // number here. This check ties both to MAX_SIZE, which bounds the loops and the index
        // checks.
        static_assert(std::size(DEFINITIONS) == size_t(Settings::MAX_SIZE));

        // The order in which each group is reset; listeners see the changes
        // in this order. The full reset first sets the settings that belong
        // to no group, then runs the four group lists.
        constexpr int FULL_RESET_ONLY[] = {
            0, 1, 2, 3, 4, 5, 6, 7, 34, 35, 36, 37, 38, 39, 40, 8, 136, 42, 41, 43, 44, 45, 48, 49, 50, 51, 52, 53,
            54, 55, 56, 57, 58, 59, 60, 75, 85, 76, 86, 87, 88, 96, 97, 98, 99, 100, 106, 107, 108, 109, 110, 111,
            112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 137, 131,
            132, 134, 135,
        };
        // The numbers in these lists are setting indices, so a setting inserted in the middle of
        // the list moves every later one. The check below catches an index that is missing,
        // doubled or in the wrong group, but not two settings of the same group that have changed
        // places.
        constexpr int VIDEO_RESET[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 25, 138};
        constexpr int SOUND_RESET[] = {26, 27, 28, 29, 30, 31, 32, 33};
        constexpr int GRAPHICS_DETAIL_RESET[] = {61, 62, 63, 64, 65, 66, 101, 102, 95, 74, 18, 19, 20, 21, 22, 23, 24};
        constexpr int INTERFACE_RESET[] = {67, 68, 89, 69, 70, 71, 72, 73, 90, 77, 78, 79, 80, 81, 82, 83,
                                           84, 91, 92, 93, 94, 46, 47, 103, 104, 105, 133};

        // Every setting is reset exactly once by the full reset, by the list
        // of its own group.
        template <size_t COUNT>
        constexpr int CountIn(const int (&list)[COUNT], int index, int group, bool& misplaced)
        {
            // Returns how often index stands in the list. misplaced is only ever raised, never
            // lowered, so one flag can gather the result of several lists.
            int count = 0;
            for (int entry : list)
            {
                if (entry == index)
                {
                    ++count;
                    misplaced = misplaced || DEFINITIONS[index].group != group;
                }
            }
            return count;
        }

        // Adds up the hits over all five lists. Index 9 is found once, in VIDEO_RESET, and passes
        // if its definition says group 1; a second entry in SOUND_RESET would make the count 2 and
        // stop the build.
        constexpr bool IsEveryGroupListRight()
        {
            for (int index = 0; index < Settings::MAX_SIZE; ++index)
            {
                bool misplaced = false;
                const int count = CountIn(FULL_RESET_ONLY, index, 0, misplaced) +
                                  CountIn(VIDEO_RESET, index, 1, misplaced) +
                                  CountIn(SOUND_RESET, index, 2, misplaced) +
                                  CountIn(GRAPHICS_DETAIL_RESET, index, 3, misplaced) +
                                  CountIn(INTERFACE_RESET, index, 4, misplaced);
                if (count != 1 || misplaced)
                {
                    return false;
                }
            }
            return true;
        }
        static_assert(IsEveryGroupListRight(), "each setting is reset once, by its own group");

        using I = Settings::Index;

        // The overlays in the order they are hidden. They are given back in
        // another order (the cargo ship icons last), which listeners see.
        constexpr int OVERLAYS[8] = {
            I::ShowTacticalGrid, I::ShowInfoCards,     I::ShowConnections,
            I::ShowGravWell,     I::ShowCargoShipMainViewIcons, I::ShowMainViewIcons,
            I::ShowMeshPlayerOwnerIconAlways, I::ShowNames,
        };
        // Positions in OVERLAYS.
        constexpr int OVERLAY_RESTORE_ORDER[8] = {0, 1, 2, 3, 5, 6, 7, 4};

        // The settings the report layer asks about "ShowErrors": the last
        // ones set up, until they are shut down.
        const Settings* s_pShowErrorsSource = nullptr;

        // Answers true while no table is set up, so errors are shown by default. It reads through
        // GetValue, which makes no reports of its own, because the report layer is the one asking.
        bool IsShowErrorsOn()
        {
            return s_pShowErrorsSource == nullptr ||
                   s_pShowErrorsSource->GetValue(Settings::Index::ShowErrors).GetBool();
        }
    }

    Settings::Settings()
    {
        // These flags are read only after ToggleOverlays has filled them while hiding; false
        // merely gives them a defined start.
        for (bool& saved : m_SavedOverlays)
        {
            saved = false;
        }
    }

    Settings::DefaultValues::DefaultValues()
    {
        // What SetDefaults(Group::All) leaves, told to no listener.
        for (int index = 0; index < MAX_SIZE; ++index)
        {
            // The variants are set directly rather than through SetDefault: this runs while
            // m_Values is being built, and the setters would reach back into m_Values.
            const Definition& definition = DEFINITIONS[index];
            switch (definition.type)
            {
            case DataType::STRING: values[index].SetString(definition.text); break;
            case DataType::INT: values[index].SetInt(definition.integer); break;
            case DataType::FLOAT: values[index].SetFloat(definition.real); break;
            case DataType::BOOL: values[index].SetBool(definition.flag); break;
            default: Verify(false); break;
            }
        }
    }

    Settings::~Settings()
    {
        Verify(! isSetup);
        // The report layer must never ask a destroyed table.
        StopAnsweringShowErrors();
    }

    // Without an archive system the table still counts as set up and keeps the values it has.
    void Settings::SetUp(bool attemptToReadLegacySettings)
    {
        if (FileArchiveSystem* archives = g_Core.GetFileArchiveSystem())
        {
            const FixedString<260> path = GetUserSettingsPath();
            CustomVersionedFileArchive file(*this, *archives, path.Get());
            // Must be set before Load, since the version test and the read both look at it.
            file.attemptToReadLegacySettings = attemptToReadLegacySettings;
            file.Load();
        }
        isSetup = true;
        s_pShowErrorsSource = this;
        SetShowErrorsQuery(IsShowErrorsOn);
    }

    // Nothing is saved here; a caller that wants the present values kept calls Save.
    void Settings::ShutDown()
    {
        StopAnsweringShowErrors();
        isSetup = false;
    }

    void Settings::StopAnsweringShowErrors()
    {
        // Only the table that answers now may remove the query. If a second table was set up
        // later, shutting down the first leaves the second one's query in place, and a repeated
        // call does nothing.
        if (s_pShowErrorsSource == this)
        {
            s_pShowErrorsSource = nullptr;
            SetShowErrorsQuery(nullptr);
        }
    }

    bool Settings::IsIndexValid(int i)
    {
        // Both bounds are tested before they are combined, so the report names the one that
        // failed: -1 fails the first, 139 the second.
        const bool aboveZero = Verify(i >= 0);
        const bool belowMax = Verify(i < MAX_SIZE);
        return aboveZero && belowMax;
    }

    const char16_t* Settings::GetString(int index) const
    {
        Verify(isSetup);
        return IsIndexValid(index) ? m_Values->values[index].GetString() : u"";
    }

    void Settings::SetString(int index, const char16_t* value)
    {
        if (!IsIndexValid(index) || !Verify(value != NULL))
        {
            return;
        }
        // There is no comparison with the present text, so setting the same string again still
        // tells the listeners.
        ForgetGameValue(index);
        m_Values->values[index].SetString(value);
        NotifyCallbacks(index);
    }

    // Unlike the string, int and float getters, this one does not ask for the set-up, so it can be
    // called earlier without a report. A wrong index gives false.
    bool Settings::GetBool(int index) const
    {
        return IsIndexValid(index) && m_Values->values[index].GetBool();
    }

    void Settings::SetBool(int index, bool value)
    {
        if (!IsIndexValid(index))
        {
            return;
        }
        // Must come before the test for an unchanged value. If the user picks the very value the
        // game holds, nothing changes in the table, but the value becomes the user's own and
        // RestoreUserValues no longer replaces it.
        ForgetGameValue(index);
        Value& variant = m_Values->values[index];
        if (variant.IsSet() && variant.GetBool() == value)
        {
            return;
        }
        variant.SetBool(value);
        NotifyCallbacks(index);
    }

    void Settings::ToggleBool(int index)
    {
        if (IsIndexValid(index))
        {
            // Goes through SetBool, so toggling a held setting turns the game's value around and
            // makes the result the user's own.
            SetBool(index, !m_Values->values[index].GetBool());
        }
    }

    int Settings::GetInt(int index) const
    {
        Verify(isSetup);
        return IsIndexValid(index) ? m_Values->values[index].GetInt() : 0;
    }

    void Settings::SetInt(int index, int value)
    {
        if (!IsIndexValid(index))
        {
            return;
        }
        // Ends the hold even when the value stays the same: with the user's 5 held behind the
        // game's 10, SetInt to 10 tells no listener, yet 10 is now what the file gets.
        ForgetGameValue(index);
        Value& variant = m_Values->values[index];
        if (variant.IsSet() && variant.GetInt() == value)
        {
            return;
        }
        variant.SetInt(value);
        NotifyCallbacks(index);
    }

    float Settings::GetFloat(int index) const
    {
        Verify(isSetup);
        return IsIndexValid(index) ? m_Values->values[index].GetFloat() : 0.0f;
    }

    void Settings::SetFloat(int index, float value)
    {
        if (!IsIndexValid(index))
        {
            return;
        }
        // The comparison below is exact, with no tolerance. As 0.0 equals -0.0, a change of sign
        // alone on zero is neither stored nor told.
        ForgetGameValue(index);
        Value& variant = m_Values->values[index];
        // A NaN equals nothing, so setting one always tells the listeners.
        if (variant.IsSet() && variant.GetFloat() == value)
        {
            return;
        }
        variant.SetFloat(value);
        NotifyCallbacks(index);
    }

    // Tests neither the set-up nor the index, so the caller must pass an index from 0 to 138.
    const Settings::Value& Settings::GetValue(int index) const
    {
        return m_Values->values[index];
    }

    // Uses the public setters, so a reset ends a hold for the current game and tells the
    // listeners. A string setting is told even if it already had its default.
    void Settings::SetDefault(int index)
    {
        const Definition& definition = DEFINITIONS[index];
        switch (definition.type)
        {
        case DataType::STRING: SetString(index, definition.text); break;
        case DataType::INT: SetInt(index, definition.integer); break;
        case DataType::FLOAT: SetFloat(index, definition.real); break;
        case DataType::BOOL: SetBool(index, definition.flag); break;
        default: Verify(false); break;
        }
    }

    void Settings::SetDefaults(int group)
    {
        // All runs this list and then the four below, in a fixed order. A number that is no group
        // matches none of the conditions and resets nothing.
        if (group == Group::All)
        {
            for (int index : FULL_RESET_ONLY)
            {
                SetDefault(index);
            }
        }
        if (group == Group::All || group == Group::Video)
        {
            for (int index : VIDEO_RESET)
            {
                SetDefault(index);
            }
        }
        if (group == Group::All || group == Group::Sound)
        {
            for (int index : SOUND_RESET)
            {
                SetDefault(index);
            }
        }
        if (group == Group::All || group == Group::GraphicsDetail)
        {
            for (int index : GRAPHICS_DETAIL_RESET)
            {
                SetDefault(index);
            }
        }
        if (group == Group::All || group == Group::Interface)
        {
            // The defaults win over a pending restore of hidden overlays.
            m_AreOverlaysHidden = false;
            for (int index : INTERFACE_RESET)
            {
                SetDefault(index);
            }
        }
    }

    void Settings::ToggleOverlays()
    {
        if (!m_AreOverlaysHidden)
        {
            m_AreOverlaysHidden = true;
            // All eight values are saved before the first is hidden, because SetBool calls
            // listeners, and one of them could change an overlay not yet saved.
            for (int i = 0; i < 8; ++i)
            {
                m_SavedOverlays[i] = m_Values->values[OVERLAYS[i]].GetBool();
            }
            for (int index : OVERLAYS)
            {
                SetBool(index, false);
            }
            return;
        }
        // The saved values win over changes made to an overlay while they were hidden. An overlay
        // that was off before and is still off causes no notification, as SetBool finds no change.
        m_AreOverlaysHidden = false;
        for (int position : OVERLAY_RESTORE_ORDER)
        {
            // Saved values are kept by position in OVERLAYS, not by setting index, so the same
            // position must be used on both sides.
            SetBool(OVERLAYS[position], m_SavedOverlays[position]);
        }
    }

    void Settings::AddCallback(SettingsCallback* callback)
    {
        if (!Verify(callback != NULL))
        {
            return;
        }
        Verify(callbacks.Find(callback) == callbacks.End());
        // Added before it is told the present values, so a setting changed during that round
        // reaches the new listener too. The other listeners are not told again.
        callbacks.Add(callback);
        for (int index = 0; index < MAX_SIZE; ++index)
        {
            callback->OnSettingChanged(index);
        }
    }

    void Settings::RemoveCallback(SettingsCallback* callback)
    {
        callbacks.Remove(callback);
    }

    // Called once the new value is in the table. Listeners get only the index and read the value
    // themselves, so if one of them changes the same setting again, those after it read the latest
    // value both times.
    void Settings::NotifyCallbacks(int index)
    {
        // By position, so a listener that removes itself (or another) while
        // it is told never makes the walk leave the vector.
        for (int i = 0; i < callbacks.Size(); ++i)
        {
            callbacks[i]->OnSettingChanged(index);
        }
    }

    // The result points into m_GameValues, so it must not be used after an entry is added or
    // erased.
    Settings::Value* Settings::FindUserValue(int index)
    {
        for (GameValue& held : m_GameValues)
        {
            if (held.index == index)
            {
                return &held.userValue;
            }
        }
        return nullptr;
    }

    bool Settings::IsHeldForCurrentGame(int index) const
    {
        for (const GameValue& held : m_GameValues)
        {
            if (held.index == index)
            {
                return true;
            }
        }
        return false;
    }

    void Settings::ForgetGameValue(int index)
    {
        if (m_GameValues.IsEmpty())
        {
            return;
        }
        // One match is enough, since SetForCurrentGame ends an earlier hold before it adds a new
        // one.
        for (int i = 0; i < m_GameValues.Size(); ++i)
        {
            if (m_GameValues[i].index == index)
            {
                m_GameValues.Erase(m_GameValues.Begin() + i);
                return;
            }
        }
    }

    // Sets the game's value through the plain setter, then records the user's value behind it.
    // With a user's 5 and a host that sets 10 and later 20, the second call finds 5 in the
    // existing hold, so a restore gives 5 and not 10.
    template <class T, class Set>
    void Settings::SetForCurrentGame(int index, T value, Set set)
    {
        if (!IsIndexValid(index))
        {
            return;
        }
        // The plain setter ends a hold, so the user's value is taken before it and held again after.
        const Value* held = FindUserValue(index);
        // A copy, not the pointer: the setter below erases the entry that held points to.
        const Value userValue = held != nullptr ? *held : m_Values->values[index];
        (this->*set)(index, value);
        // Added even if the game's value equals the user's, so the setting counts as held either
        // way.
        GameValue& game = m_GameValues.AddNew();
        game.index = index;
        game.userValue = userValue;
    }

    void Settings::SetIntForCurrentGame(int index, int value)
    {
        SetForCurrentGame(index, value, &Settings::SetInt);
    }

    void Settings::SetBoolForCurrentGame(int index, bool value)
    {
        SetForCurrentGame(index, value, &Settings::SetBool);
    }

    void Settings::RestoreUserValues()
    {
        // Taken out first: the listeners told of a restored value may set settings themselves.
        DynamicVector<GameValue, 1> held = m_GameValues;
        m_GameValues.Clear();
        for (const GameValue& game : held)
        {
            // Written straight to the table, since a setter would skip the notification for an
            // equal value. Here the listeners are told of each restored setting, changed or not.
            m_Values->values[game.index] = game.userValue;
            NotifyCallbacks(game.index);
        }
    }

    void Settings::Save()
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == NULL)
        {
            return;
        }
        const FixedString<260> path = GetUserSettingsPath();
        CustomVersionedFileArchive file(*this, *archives, path.Get());
        file.Save();
        ReportText shown;
        Platform::ShowPath(path.Get(), shown);
        KVAR_DEBUG_PRINT(u"Settings Saved: %s\n", shown);
    }

    Settings::CustomVersionedFileArchive::CustomVersionedFileArchive(Settings& settings, FileArchiveSystem& archives,
                                                                     const char16_t* fileName)
        : VersionedFileArchive(archives, fileName, CURRENT_VERSION)
        , settings(&settings)
    {
    }

    bool Settings::CustomVersionedFileArchive::IsOldVersion(int versionNumberFromFile) const
    {
        // With a legacy read only versions below 1184 are old, so 1190 is read. Otherwise every
        // version but the current one is old, a newer one included: both 1190 and 1300 are
        // refused.
        if (attemptToReadLegacySettings)
        {
            return versionNumberFromFile < OLDEST_LEGACY_VERSION;
        }
        return versionNumberFromFile != CURRENT_VERSION;
    }

    void Settings::CustomVersionedFileArchive::ReadVersioned(Archive& archive, int versionNumberFromFile)
    {
        // A file too old even for a legacy read has just been written anew
        // from the present values; there is nothing to take from it.
        VerifyText(!attemptToReadLegacySettings || versionNumberFromFile >= OLDEST_LEGACY_VERSION,
                   u"!attemptToReadLegacySettings || (attemptToReadLegacySettings && versionNumberFromFile >= "
                   u"ConvertToReleaseSpecificVersionNumber(184))");
        if (attemptToReadLegacySettings && versionNumberFromFile < OLDEST_LEGACY_VERSION)
        {
            return;
        }
        settings->ReadValues(archive, versionNumberFromFile, attemptToReadLegacySettings);
    }

    void Settings::CustomVersionedFileArchive::WriteVersioned(Archive& archive)
    {
        settings->WriteValues(archive);
    }

    void Settings::WriteValues(Archive& archive)
    {
        for (int index = 0; index < MAX_SIZE; ++index)
        {
            // A value held for the current game is not the user's: the file keeps the user's own.
            Value* userValue = FindUserValue(index);
            Value& value = userValue != nullptr ? *userValue : m_Values->values[index];
            // Keys and order must match ReadValues, which walks the same table from 0 upwards.
            archive.WriteSingleLine(DEFINITIONS[index].key, value);
        }
    }

    void Settings::ReadValues(Archive& archive, int versionFromFile, bool attemptToReadLegacySettings)
    {
        for (int index = 0; index < MAX_SIZE; ++index)
        {
            // Files of these versions were written before the quick start option existed.
            const bool isMissingFromFile = attemptToReadLegacySettings && index == Index::LastSelectedUseQuickStart &&
                                           versionFromFile >= OLDEST_LEGACY_VERSION && versionFromFile <= 1191;
            // A legacy read of version 1191 skips the line and the setting keeps its present
            // value; from 1192 on the line is expected in the file.
            if (isMissingFromFile)
            {
                continue;
            }
            archive.ReadSingleLine(DEFINITIONS[index].key, m_Values->values[index]);
            // Sent while the read is still going on: a listener that looks at a setting with a
            // higher index sees the value from before the load. It is sent for unchanged values
            // too.
            NotifyCallbacks(index);
        }
    }

    FixedString<260> Settings::GetUserSettingsPath() const
    {
        FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Setting);
        const int length = path.GetLength();
        // The length test keeps an empty directory path from being read at position -1; the result
        // is then the bare file name. Otherwise one backslash is added only if missing, so
        // "Setting" and "Setting\" give the same path.
        if (length > 0 && path.Get()[length - 1] != u'\\')
        {
            String::Append(path, u"\\");
        }
        String::Append(path, FILE_NAME);
        return path;
    }

    const char16_t* Settings::GetKeyName(int index)
    {
        // Tests the range itself, so a wrong index makes a single report.
        if (index < 0 || index >= MAX_SIZE)
        {
            Verify(false);
            return NULL;
        }
        return DEFINITIONS[index].key;
    }

    int Settings::GetDataType(int index)
    {
        // Gives the kind of the default from the definition table without looking at the present
        // value, so it needs no settings object.
        return IsIndexValid(index) ? DEFINITIONS[index].type : int(DataType::NONE);
    }
}
