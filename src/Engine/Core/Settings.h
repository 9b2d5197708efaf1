#pragma once
// The user settings table: 139 typed values, addressed by index
// (Settings::Index::VideoRefreshRate and so on), each with a fixed key and a
// default (Engine/Core/SettingList.h). Every subsystem reads its settings
// here; listeners registered with AddCallback are told of every change.
//
// What it guarantees:
//   - After construction every setting holds its default; nothing is unset.
//   - A bool, int or float setter tells the listeners only when the value
//     changes (a NaN always changes); a string setter always tells them.
//   - A new listener is told of every index once, 0 to 138, as it registers,
//     so it can take the present values through its one notification path.
//   - A wrong index or kind is reported; the call goes on with a harmless
//     value and never touches memory outside the table.
//
// Life: constructed with the defaults among the program's globals; SetUp
// reads the user settings file ("plenthar.user.setting" in the "Setting" user
// folder; a missing, unreadable or old file is written anew from the present
// values) and installs the report layer's "ShowErrors" query; ShutDown
// removes the query. The string, int and float getters expect the settings
// to be set up (they report otherwise and still answer); the destructor
// expects them shut down.

#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/SettingList.h"
#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/Variant.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class FileArchiveSystem;
    class SettingsCallback;

    class Settings
    {
    public:
        static constexpr int MAX_SIZE = 139;
        static constexpr int CURRENT_VERSION = 1208;
        // Files older than this hold a different list; not even a legacy read takes them.
        static constexpr int OLDEST_LEGACY_VERSION = 1184;
        static constexpr const char16_t* FILE_NAME = u"plenthar.user.setting";

        // The groups of SetDefaults, as the options screens reset them.
        struct Group
        {
            enum : int
            {
                All = 0,
                Video = 1,
                Sound = 2,
                GraphicsDetail = 3,
                Interface = 4,
            };
        };

        struct Index
        {
            enum : int
            {
#define KVAR_SETTING_INDEX(name, type, value, group) name,
                KVAR_SETTING_LIST(KVAR_SETTING_INDEX)
#undef KVAR_SETTING_INDEX
            };
        };

        using Value = Variant<256>;

        // The user settings file. With attemptToReadLegacySettings a file of
        // versions 1184 to 1207 is read as far as it goes instead of being
        // written anew (only files below 1184 are old).
        class CustomVersionedFileArchive : public VersionedFileArchive
        {
        public:
            CustomVersionedFileArchive(Settings& settings, FileArchiveSystem& archives, const char16_t* fileName);

            bool attemptToReadLegacySettings = false;

        protected:
            bool IsOldVersion(int versionNumberFromFile) const override;
            void ReadVersioned(Archive& archive, int versionNumberFromFile) override;
            void WriteVersioned(Archive& archive) override;

        private:
            Settings* settings;
        };

        Settings();
        ~Settings();
        Settings(const Settings&) = delete;
        Settings& operator=(const Settings&) = delete;

        // Reads the user settings file and starts answering "ShowErrors".
        // With attemptToReadLegacySettings, files of versions 1184 to 1207
        // are read as far as they go instead of being replaced.
        void SetUp(bool attemptToReadLegacySettings = false);
        void ShutDown();
        bool IsSetUp() const { return isSetup; }

        const char16_t* GetString(int index) const;
        // A text of 256 units or more is reported and cut to 255.
        void SetString(int index, const char16_t* value);
        bool GetBool(int index) const;
        void SetBool(int index, bool value);
        void ToggleBool(int index);
        int GetInt(int index) const;
        void SetInt(int index, int value);
        float GetFloat(int index) const;
        void SetFloat(int index, float value);

        // The variant itself, for readers that check the kind themselves
        // and must not depend on the set-up (the report layer).
        const Value& GetValue(int index) const;

        void SetDefaults(int group);

        // Hides the eight overlay options, or gives them back the values
        // they had when they were hidden.
        void ToggleOverlays();
        bool AreOverlaysHidden() const { return m_AreOverlaysHidden; }

        void AddCallback(SettingsCallback* callback);
        void RemoveCallback(SettingsCallback* callback);

        // A value that holds for the current game only (a host's checksum,
        // autosave and migration settings, which every machine of a game
        // shares): the listeners are told as usual, but the settings file
        // keeps the user's own value, and RestoreUserValues gives it back
        // when the game stops. A plain setter called on such a setting later
        // (the user changing it) makes the new value the user's own again.
        void SetIntForCurrentGame(int index, int value);
        void SetBoolForCurrentGame(int index, bool value);
        void RestoreUserValues();
        bool IsHeldForCurrentGame(int index) const;

        // Writes the user settings file at once.
        void Save();
        FixedString<260> GetUserSettingsPath() const;

        // NULL, reported, for an index outside the table.
        static const char16_t* GetKeyName(int index);
        static int GetDataType(int index);

        // The file's body: one labelled value per setting, in index order.
        // Each value is read as the kind of its default. A legacy read of a
        // file from versions 1184 to 1191 passes over
        // "LastSelectedUseQuickStart", which those files do not hold.
        void WriteValues(Archive& archive);
        void ReadValues(Archive& archive, int versionFromFile, bool attemptToReadLegacySettings);

    private:
        static bool IsIndexValid(int i);
        void StopAnsweringShowErrors();
        void SetDefault(int index);
        void NotifyCallbacks(int index);

        struct GameValue
        {
            int index = -1;
            Value userValue;
        };
        // The user's value of a setting held for the current game, or NULL.
        Value* FindUserValue(int index);
        void ForgetGameValue(int index);
        template <class T, class Set>
        void SetForCurrentGame(int index, T value, Set set);

        bool isSetup = false;
        // Every setting at its default.
        struct DefaultValues
        {
            DefaultValues();

            FixedArray<Value, MAX_SIZE> values;
        };

        // 73 KB that a run which never asks a setting leaves untouched:
        // built, at the defaults, at the first question or change.
        BuiltOnFirstUse<DefaultValues> m_Values;
        // At most the few settings a host shares; nothing is taken before a
        // networked game sets the first.
        DynamicVector<GameValue, 1> m_GameValues;
        DynamicVector<SettingsCallback*, 1> callbacks;
        bool m_AreOverlaysHidden = false;
        FixedArray<bool, 8> m_SavedOverlays;
    };

    extern Settings g_Settings;
}
