/*
 * Loads, saves, searches and empties sets of brushes, and tells brush references when their cached
 * pointers have gone stale. A read goes from Read through ReadFrom, which opens and closes the
 * file, to ReadContents, which empties the set and fills it through Transfer; a write takes the
 * matching path. The set's own methods leave the generation counters alone, so a set that
 * references may already point into has to be changed through the BrushSystem operations, which
 * raise them after the change.
 */
#include "Engine/Window/BrushSystem.h"

#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/FileSystem.h"

namespace Kvar
{
    template <class IO>
    void BrushSystem::BrushSet::Transfer(IO& io)
    {
        io.Bool(u"onlyLoadOnDemand", onlyLoadOnDemand);
        // Has to be asked before Counted runs: here the answer concerns onlyLoadOnDemand, while
        // the same question further down concerns the count.
        const bool isSetFile = !io.GetArchive().WasValueMissing();
        io.Counted(u"brushCount", u"brush", brushes);
        if constexpr (IO::IS_READING)
        {
            // In a file that starts as a brush set, a count missing
            // ("onlyLoadOnDemand" alone would read as an empty set) fails; a
            // brush the count says is there and the file lacks fails in the
            // list's read. A file that is no brush set at all fails when it
            // is finished, at its first line.
            Archive& archive = io.GetArchive();
            if (isSetFile && archive.WasValueMissing())
            {
                archive.FailRead(u"brushCount", u"Brush set without its brush count.");
            }
        }
    }

    void BrushSystem::BrushSet::ReadContents(Archive& archive)
    {
        // The brushes about to be replaced give their textures back first.
        Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BrushSystem::BrushSet::WriteContents(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool BrushSystem::BrushSet::Read()
    {
        return ReadFrom(fileName.Get());
    }

    // The set is touched only once the file is open, which is why a failed open keeps the old
    // brushes. After that, a false result can come with a partly filled set.
    bool BrushSystem::BrushSet::ReadFrom(const char16_t* path)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == nullptr)
        {
            return false;
        }
        FileArchive* archive = archives->OpenForRead(path, false);
        if (archive == nullptr)
        {
            return false;
        }
        ReadContents(*archive);
        // The result is taken before the archive is closed, and the close runs whether or not the
        // read succeeded.
        const bool isRead = archive->FinishRead();
        archives->CloseArchive(archive);
        return isRead;
    }

    bool BrushSystem::BrushSet::Write(ArchiveForm form, const char16_t* path)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == nullptr)
        {
            return false;
        }
        ArchiveFileWriter writer(*archives, path, form, false);
        if (FileArchive* archive = writer.GetArchive())
        {
            WriteContents(*archive);
        }
        // Also reached when the writer has no archive; nothing has been written then, and Commit's
        // result is what the caller gets.
        return writer.Commit();
    }

    // The textures have to go back before the list is emptied, because each brush state holds a
    // texture use that its owner must return.
    void BrushSystem::BrushSet::Clear()
    {
        for (Brush& brush : brushes)
        {
            brush.ReleaseTextures();
        }
        brushes.Clear();
    }

    // The pointer leads into the set's own storage and is good only until the set is next read or
    // cleared.
    Brush* BrushSystem::BrushSet::FindBrush(const char16_t* name)
    {
        for (Brush& brush : brushes)
        {
            if (String::IsEqual(brush.name.Get(), name))
            {
                return &brush;
            }
        }
        return nullptr;
    }

    BrushSystem::BrushSet& BrushSystem::AddBrushSet(const char16_t* fileName)
    {
        if (brushSets.Size() == brushSets.GetMaxSize())
        {
            // Moving a set moves its brush block's pointer, not the brushes.
            brushSets.SetMaxSize(brushSets.GetMaxSize() * 2 + 1, true);
        }
        BrushSet set;
        set.fileName = fileName;
        return brushSets.Add(set);
    }

    Brush* BrushSystem::FindBrush(const char16_t* name)
    {
        for (BrushSet& set : brushSets)
        {
            if (Brush* brush = set.FindBrush(name))
            {
                return brush;
            }
        }
        return nullptr;
    }

    // Compares against the base name worked out from each path on every call: "ui/menu.txt"
    // becomes "menu.txt" and then "menu". Two sets with the same base name in different folders
    // both match, and the one added first is returned.
    BrushSystem::BrushSet* BrushSystem::FindBrushSet(const char16_t* name)
    {
        for (BrushSet& set : brushSets)
        {
            FixedString<256> nameAndExtension;
            FileSystem::RemoveFolder(nameAndExtension, set.fileName.Get());
            FixedString<256> baseName;
            FileSystem::RemoveExtension(baseName, nameAndExtension.Get());
            if (String::IsEqual(baseName.Get(), name))
            {
                return &set;
            }
        }
        return nullptr;
    }

    // The counter is raised even when the read fails, since a read that breaks off part way has
    // already replaced the brushes.
    bool BrushSystem::ReadOnDemandSet(BrushSet& set)
    {
        const bool isRead = set.Read();
        ++onDemandGeneration;
        return isRead;
    }

    void BrushSystem::ClearOnDemandSet(BrushSet& set)
    {
        set.Clear();
        ++onDemandGeneration;
    }

    // Clearing first means that a file which cannot be opened leaves the set empty, unlike
    // ReadOnDemandSet, which then keeps the old brushes. Until the counters are raised, references
    // still hold pointers to the removed brushes, so none may be resolved in between.
    bool BrushSystem::ReloadBrushSet(BrushSet& set)
    {
        set.Clear();
        const bool isRead = set.Read();
        RaiseGenerations();
        return isRead;
    }

    void BrushSystem::ClearBrushSet(BrushSet& set)
    {
        set.Clear();
        RaiseGenerations();
    }

    // Only the brushes go; the sets and their file names stay in the list and can be read again.
    void BrushSystem::ClearAllBrushSets()
    {
        for (BrushSet& set : brushSets)
        {
            set.Clear();
        }
        RaiseGenerations();
    }

    // Ordinary references watch one counter and on-demand references the other, so a change to a
    // set that either kind may use has to move both.
    void BrushSystem::RaiseGenerations()
    {
        ++generation;
        ++onDemandGeneration;
    }
}
