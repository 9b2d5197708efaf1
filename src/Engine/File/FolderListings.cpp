/*
 * Answers repeated questions about folders from memory, at the cost of one scan per folder.
 * Refresh comes before a search, since it may empty the map; Get then fills the map folder by
 * folder, and HoldsFile reads the kept entries without touching the disk.
 */
#include "Engine/File/FolderListings.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Platform/FolderScan.h"

namespace Kvar
{
    namespace
    {
        char16_t ToAsciiLowerInListing(char16_t c)
        {
            return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }

        bool IsEqualIgnoringAsciiCaseInListing(const std::u16string& a, const char16_t* b)
        {
            size_t i = 0;
            for (; i < a.size() && b[i] != 0; ++i)
            {
                if (ToAsciiLowerInListing(a[i]) != ToAsciiLowerInListing(b[i]))
                {
                    return false;
                }
            }
            return i == a.size() && b[i] == 0;
        }
    }

    bool FolderListings::Listing::HoldsFile(const char16_t* name) const
    {
        // A match that differs in case is only noted and the loop goes on: with SAMPLE.bin listed
        // before sample.bin, asking for sample.bin notes the first, then takes the second.
        const Entry* match = nullptr;
        for (const Entry& entry : m_Entries)
        {
            if (entry.m_Name == name)
            {
                match = &entry;
                break;
            }
            if (match == nullptr && IsEqualIgnoringAsciiCaseInListing(entry.m_Name, name))
            {
                match = &entry;
            }
        }
        // The kind is tested after the choice, so a folder that wins the name gives false.
        return match != nullptr && match->m_Kind == FindData::Kind::File;
    }

    const FolderListings::Listing& FolderListings::Get(const char16_t* folder)
    {
        // Inserting into a std::map moves no other node, so listings handed out earlier stay
        // valid.
        const auto [at, isNew] = m_Listings.try_emplace(folder);
        Listing& listing = at->second;
        if (!isNew)
        {
            return listing;
        }
        Platform::FolderScan scan;
        listing.m_IsListed = scan.Open(folder);
        if (!listing.m_IsListed)
        {
            return listing;
        }
        FindData entry;
        while (scan.Next(entry))
        {
            listing.m_Entries.push_back(Entry{entry.m_Name.Get(), entry.m_Kind, entry.m_IsHidden});
        }
        const bool bFindCloseOK = scan.Close();
        VerifyText(bFindCloseOK, u"bFindCloseOK == TRUE");
        return listing;
    }

    void FolderListings::Refresh()
    {
        const Platform::FolderIdentity workingFolder = Platform::GetWorkingFolderIdentity();
        // Clearing ends every reference that Get returned.
        if (!(workingFolder == m_WorkingFolder) || m_Listings.size() > MAX_FOLDERS)
        {
            m_Listings.clear();
            m_WorkingFolder = workingFolder;
        }
    }
}
