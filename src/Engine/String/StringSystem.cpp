/*
 * Loads one language's table of texts from an archive and answers lookups by ID with a binary
 * search. Load picks the language, reads the entries in file order into m_Strings, then sorts
 * their positions into m_Lookup. GetString searches that index, while the functions taking a
 * position use file order. The index holds positions, so it must be rebuilt whenever the entries
 * change. Reading expects an empty table, so a reload calls Unload before Load.
 */
#include "Engine/String/StringSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Environment.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Cleared by the first reported miss and never set again: the
        // process reports one miss, not one per table.
        bool s_ReportNextMiss = true;

        // The fewest bytes one entry takes in the binary form (two empty
        // strings, each an int32 unit count), which bounds the count the rest
        // of a file can really hold.
        constexpr int MIN_ENTRY_BYTES = 8;
    }

    void StringSystem::StringInfo::Read(Archive& archive)
    {
        FixedString<1024> text;
        archive.ReadString(u"ID", text.GetData(), 1024);
        m_ID = text.Get();
        // The buffer held the ID until now; without the clear, a read that left it untouched would
        // store the ID as the Value.
        text.Clear();
        archive.ReadString(u"Value", text.GetData(), 1024);
        m_Value = text.Get();
        m_Value.ConvertEscapedNewLines();
    }

    void StringSystem::StringInfo::Write(Archive&)
    {
        Verify(false);
    }

    StringSystem::StringSystem()
        : m_Language(DEFAULT_LANGUAGE)
        , m_NotFoundText(NOT_FOUND_TEXT)
    {
    }

    // Refusing dots and separators keeps a language name from changing the folder or extension of
    // its path: "pt-BR" passes, while "../x" stops at the first dot.
    bool StringSystem::IsPlainName(const char16_t* name)
    {
        if (name == NULL || name[0] == 0)
        {
            return false;
        }
        for (const char16_t* p = name; *p != 0; ++p)
        {
            const char16_t c = *p;
            const bool isPlain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                 c == u'_' || c == u'-';
            if (!isPlain)
            {
                return false;
            }
        }
        return true;
    }

    void StringSystem::ReadLanguage()
    {
        FixedString<MAX_LANGUAGE_LENGTH + 1> value;
        // The narrow literal must name the same variable as LANGUAGE_VARIABLE, which is what the
        // messages print.
        switch (Platform::GetEnvironmentText("KVAR_LANGUAGE", value))
        {
        case Platform::EnvironmentResult::Found:
            break;
        case Platform::EnvironmentResult::Missing:
            return;
        case Platform::EnvironmentResult::TooLong:
            ReportError(u"The language in %s is longer than %d characters; it is ignored.\n", LANGUAGE_VARIABLE,
                        MAX_LANGUAGE_LENGTH);
            return;
        case Platform::EnvironmentResult::Malformed:
            ReportError(u"The language in %s is not valid UTF-8; it is ignored.\n", LANGUAGE_VARIABLE);
            return;
        }
        if (!IsPlainName(value.Get()))
        {
            ReportError(u"The language '%s' in %s is not a plain name (letters, digits, '_' and '-'); it is ignored.\n",
                        value, LANGUAGE_VARIABLE);
            return;
        }
        KVAR_DEBUG_PRINT(u"Found Language in Environment (%s): %s\n", LANGUAGE_VARIABLE, value);
        FixedString<260> path;
        // m_Language changes only once the file is found, so the earlier returns keep the current
        // language; Unload does not reset it either. The search is told not to report a miss, as
        // Load searches again for whichever language stands.
        if (GetStringFilePath(path, false, value.Get()))
        {
            m_Language = value;
        }
        else
        {
            KVAR_DEBUG_PRINT(u"Language data file not found. Ignoring...\n");
        }
    }

    bool StringSystem::GetStringFilePath(FixedString<260>& fullPath, bool reportMiss, const char16_t* language) const
    {
        FixedString<260> fileName;
        String::Format(fileName, u"%s.str", language);
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == NULL)
        {
            return false;
        }
        const FixedString<260> subPath = g_Core.GetDirectoryPath(Directories::Index::String);
        return dataFiles->FindDataFile(subPath.Get(), fullPath, fileName.Get(), reportMiss);
    }

    bool StringSystem::Load()
    {
        ReadLanguage();
        FixedString<260> path;
        if (GetStringFilePath(path, true, m_Language.Get()))
        {
            ReadTable(path.Get());
        }
        BuildLookup();
        // Set before the check below, because GetStringAt verifies it.
        m_HasStartedUp = true;
        for (int i = 0; i < m_Strings.Size(); ++i)
        {
            const char16_t* temp = GetStringAt(i);
            const char16_t* notFoundErrorString = m_NotFoundText.Get();
            // A Value equal to the not-found text could not be told from a miss by its content.
            Verify(String::Compare(temp, notFoundErrorString) != 0);
        }
        return true;
    }

    void StringSystem::ReadTable(const char16_t* path)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FileArchive* pFileArchive = archives != NULL ? archives->OpenForRead(path, false) : NULL;
        if (!Verify(pFileArchive != 0))
        {
            return;
        }
        const int count = ArchiveCountedField::ReadCount(*pFileArchive, u"NumStrings", MIN_ENTRY_BYTES, 1, u"StringInfo");
        Verify(m_Strings.Size() == 0);
        m_Strings.SetSize(count > 0 ? count : 0);
        for (StringInfo& info : m_Strings)
        {
            pFileArchive->ReadObject(u"StringInfo", info);
        }
        // A damaged file has been reported where the damage was found; none
        // of what it gave is used.
        if (pFileArchive->HasReadFailed())
        {
            m_Strings.SetSize(0);
        }
        // Reached after a failed read too, so the archive is closed on both paths. archives cannot
        // be null here, since a null would have given no archive and returned above.
        archives->CloseArchive(pFileArchive);
    }

    // Sorts positions instead of entries, which keeps the file order for GetStringAt. IDs "B",
    // "A", "B" give 1, 0, 2: the stable sort keeps the first "B" ahead, and the lower_bound in
    // GetString lands on it. Both must order by Compare, or the binary search fails.
    void StringSystem::BuildLookup()
    {
        m_Lookup.SetSize(m_Strings.Size());
        for (int i = 0; i < m_Lookup.Size(); ++i)
        {
            m_Lookup[i] = i;
        }
        const StringInfo* entries = m_Strings.GetData();
        std::stable_sort(m_Lookup.begin(), m_Lookup.end(), [entries](int a, int b) {
            return String::Compare(entries[a].m_ID.Get(), entries[b].m_ID.Get()) < 0;
        });
    }

    void StringSystem::Unload()
    {
        m_HasStartedUp = false;
        m_Strings.SetSize(0);
        m_Lookup.SetSize(0);
    }

    const char16_t* StringSystem::GetString(const char16_t* stringID) const
    {
        Verify(m_HasStartedUp);
        if (Verify(stringID != NULL))
        {
            const StringInfo* entries = m_Strings.GetData();
            // lower_bound gives the first ID not less than the one sought, which may be a
            // different ID or the end, so equality is tested afterwards. An empty table gives the
            // end at once.
            const int* found = std::lower_bound(m_Lookup.begin(), m_Lookup.end(), stringID,
                                                [entries](int position, const char16_t* id) {
                                                    return String::Compare(entries[position].m_ID.Get(), id) < 0;
                                                });
            if (found != m_Lookup.end() && String::Compare(entries[*found].m_ID.Get(), stringID) == 0)
            {
                return entries[*found].m_Value.Get();
            }
        }
        if (s_ReportNextMiss)
        {
            // Cleared before the report, so a lookup that misses while reporting cannot start
            // another report.
            s_ReportNextMiss = false;
            ReportError(u"Failed to find StringID: '%s'.  NOTE: Any following StringID failures will be supressed.\n",
                        stringID != NULL ? stringID : u"(null)");
        }
        return m_NotFoundText.Get();
    }

    const char16_t* StringSystem::GetStringAt(int i) const
    {
        Verify(m_HasStartedUp);
        return m_Strings[i].m_Value.Get();
    }

    const char16_t* StringSystem::GetIDAt(int i) const
    {
        return m_Strings[i].m_ID.Get();
    }
}
