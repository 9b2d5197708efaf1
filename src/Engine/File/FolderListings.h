#pragma once
// The entries of the folders a data file search walks, listed once and kept:
// every texture of a brush set, every sound of a bank, looks through the same
// source folders, and listing a folder (with a case-insensitive match of each
// name on its path) costs far more than looking through what was listed.
//
// Invariant: a kept listing is what its folder held when it was first asked
// for, from the working folder of that time (a folder that could not be
// listed is kept as such). Forget drops them all; the data file system does
// so when its mod list is applied, the point at which the game reads its data
// anew. Refresh drops them all when the working folder changed (a relative
// folder then names another) and, so that the memory stays bounded, when more
// than MAX_FOLDERS are kept; a search calls it before it starts, never during,
// so the listings it walks stay valid.

#include "Engine/Platform/FindData.h"
#include "Engine/Platform/FolderScan.h"

#include <map>
#include <string>
#include <vector>

namespace Kvar
{
    class FolderListings
    {
    public:
        static constexpr size_t MAX_FOLDERS = 256;

        struct Entry
        {
            std::u16string m_Name;
            FindData::Kind m_Kind = FindData::Kind::Other;
            bool m_IsHidden = false;
        };

        struct Listing
        {
            bool m_IsListed = false; // false: the folder does not exist or cannot be listed
            std::vector<Entry> m_Entries; // sorted as the folder scan gives them

            // Whether the folder holds a file of this name, as opening
            // folder\name would find it: the entry of that name exactly, else
            // the first that equals it when ASCII case is ignored.
            bool HoldsFile(const char16_t* name) const;
        };

        // The folder's listing, made on its first use.
        const Listing& Get(const char16_t* folder);
        void Refresh();
        void Forget() { m_Listings.clear(); }

    private:
        std::map<std::u16string, Listing> m_Listings;
        Platform::FolderIdentity m_WorkingFolder;
    };
}
