#pragma once
// The string table of the current language (g_StringSystem): every text the
// system shows a user is looked up here by its string ID ("IDSPaused").
//
// The language is "English" unless the environment variable KVAR_LANGUAGE
// names another whose string file exists. The name must be plain (ASCII
// letters, digits, '_' and '-'), as it becomes part of a file name; any other
// value is reported and ignored. The table is the file "<Language>.str" in
// the "String" data folder, an archive in either form: "NumStrings", then
// that many "StringInfo" objects of "ID" and "Value" (at most 1023 units
// each; a backslash followed by "n" in a Value stands for a line break).
//
// Lookups compare IDs exactly (case matters). When an ID occurs twice the
// first one wins. A missing ID gives "String Not Found"; only the first miss
// of the process is reported. A returned text stays valid until the table is
// emptied or loaded again.
//
// Load must run once before the first lookup (Core::StartUp runs it); the
// hot reload of data files calls Unload and Load again.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/String/DynamicString.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class StringSystem
    {
    public:
        static constexpr const char16_t* NOT_FOUND_TEXT = u"String Not Found";
        static constexpr const char16_t* DEFAULT_LANGUAGE = u"English";
        static constexpr const char16_t* LANGUAGE_VARIABLE = u"KVAR_LANGUAGE";
        // The longest language name taken from the environment.
        static constexpr int MAX_LANGUAGE_LENGTH = 127;

        // One entry of the table. Entries are only ever read: writing one
        // is reported and writes nothing.
        class StringInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            DynamicString m_ID;
            DynamicString m_Value;
        };

        StringSystem();
        ~StringSystem() = default;
        StringSystem(const StringSystem&) = delete;
        StringSystem& operator=(const StringSystem&) = delete;

        // Takes the language from the environment, then reads the language's
        // string file. A missing or unreadable file leaves an empty, started
        // table (every lookup misses). Always true.
        bool Load();
        // Empties the table and marks it not started, before a reload.
        void Unload();
        bool HasStartedUp() const { return m_HasStartedUp; }

        const char16_t* GetString(const char16_t* stringID) const;

        // By position in file order.
        int GetStringCount() const { return m_Strings.Size(); }
        const char16_t* GetStringAt(int i) const;
        const char16_t* GetIDAt(int i) const;

        void ReadLanguage();
        const char16_t* GetLanguage() const { return m_Language.Get(); }

        // The full path of the language's string file, found through the
        // data file search below the "String" data folder.
        bool GetStringFilePath(FixedString<260>& fullPath, bool reportMiss, const char16_t* language) const;

        // Whether a language name may become part of a file name.
        static bool IsPlainName(const char16_t* name);

    private:
        void ReadTable(const char16_t* path);
        void BuildLookup();

        bool m_HasStartedUp = false;
        DynamicArray<StringInfo> m_Strings;
        // Positions of the entries ordered by ID, the first of equal IDs
        // first: lookups are a binary search.
        DynamicArray<int> m_Lookup;
        FixedString<256> m_Language;
        FixedString<256> m_NotFoundText;
    };

    extern StringSystem g_StringSystem;
}
