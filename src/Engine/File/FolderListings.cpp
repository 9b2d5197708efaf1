#include "Engine/File/FolderListings.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Platform/FolderScan.h"
#include "Engine/String/String.h"

namespace Kvar
{
    bool FolderListings::Listing::HoldsFile(const char16_t* name) const
    {
        const Entry* match = nullptr;
        for (const Entry& entry : m_Entries)
        {
            if (entry.m_Name == name)
            {
                match = &entry;
                break;
            }
            if (match == nullptr && String::IsEqualNoCase(entry.m_Name.c_str(), name))
            {
                match = &entry;
            }
        }
        return match != nullptr && match->m_Kind == FindData::Kind::File;
    }

    const FolderListings::Listing& FolderListings::Get(const char16_t* folder)
    {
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
        if (!(workingFolder == m_WorkingFolder) || m_Listings.size() > MAX_FOLDERS)
        {
            m_Listings.clear();
            m_WorkingFolder = workingFolder;
        }
    }
}
