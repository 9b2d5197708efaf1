/*
 * Fills the corona records from their data file and holds the two textures those records name.
 * Load finds and opens the file and passes the archive to ReadData. It then fetches the textures
 * by the names just read, so the records have to be filled first. Release hands the textures back
 * and must come before the destructor or another Load, since both check that the texture pointers
 * are null. Each record has one transfer template for reading and writing, so a field added there
 * goes both ways.
 */
#include "Game/Render/CoronaSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"

namespace Kvar
{
    namespace
    {
        template <class IO>
        void TransferCorona(IO& io, CoronaSystem::CoronaInfo& info)
        {
            io.String(u"textureName", info.textureName);
            io.Float(u"radiusMultiplier", info.radiusMultiplier);
        }

        template <class IO>
        void TransferColonize(IO& io, CoronaSystem::ColonizePlanetInfo& info)
        {
            // The fields go through in this order, solid time first, which is not the order in
            // which the class declares them.
            io.Float(u"solidDuration", info.solidDuration);
            io.Float(u"fadeInDuration", info.fadeInDuration);
            io.Float(u"fadeOutDuration", info.fadeOutDuration);
            io.Float(u"size", info.size);
            io.Float(u"distanceOffset", info.distanceOffset);
        }

        // Null when the cleaning rejects the name or leaves nothing of it. The caller stores that
        // null as it is, and Release skips it.
        FileTexture* LoadTexture(const FixedString<256>& name)
        {
            FixedString<260> clean;
            if (!DataFileName::Clean(name.Get(), clean, CoronaSystem::FILE_NAME, u"textureName") || clean.IsEmpty())
            {
                return nullptr;
            }
            return g_TextureSystem.GetFileTexture(clean.Get(), FileTexture::LoadParams{true, -1, 3});
        }
    }

    void CoronaSystem::CoronaInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferCorona(io, *this);
    }

    void CoronaSystem::CoronaInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferCorona(io, *this);
    }

    void CoronaSystem::ColonizePlanetInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferColonize(io, *this);
    }

    void CoronaSystem::ColonizePlanetInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferColonize(io, *this);
    }

    // Nothing is released here; the checks only report a texture that is still held.
    CoronaSystem::~CoronaSystem()
    {
        VerifyText(m_starCoronaTexture == nullptr, u"m_starCoronaTexture == NULL");
        VerifyText(m_planetCoronaTexture == nullptr, u"m_planetCoronaTexture == NULL");
    }

    FixedString<260> CoronaSystem::Load()
    {
        FixedString<260> path;
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        // Both services are tested before the search uses them. An empty path is the answer for a
        // missing service as well as for a missing file.
        if (dataFiles == nullptr || archives == nullptr || !dataFiles->FindDataFile(folder.Get(), path, FILE_NAME, true))
        {
            return FixedString<260>();
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            // The file was found but could not be opened. Its path still goes back, so a path in
            // the result does not prove that data were read.
            return path;
        }
        ReadData(*archive);
        archives->CloseArchive(archive);

        VerifyText(m_starCoronaTexture == nullptr, u"m_starCoronaTexture == NULL");
        FileTexture* star = LoadTexture(starInfo.textureName);
        // An old texture goes back only after the new one has been taken, and before its pointer
        // is overwritten, which would otherwise lose it.
        if (m_starCoronaTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_starCoronaTexture);
        }
        m_starCoronaTexture = star;
        VerifyText(m_planetCoronaTexture == nullptr, u"m_planetCoronaTexture == NULL");
        FileTexture* planet = LoadTexture(planetInfo.textureName);
        if (m_planetCoronaTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_planetCoronaTexture);
        }
        m_planetCoronaTexture = planet;
        return path;
    }

    bool CoronaSystem::ReadData(Archive& archive)
    {
        // The records are filled in place and failure is asked for once at the end, so after false
        // they may already hold new values.
        archive.ReadObject(u"starInfo", starInfo);
        archive.ReadObject(u"planetInfo", planetInfo);
        archive.ReadObject(u"colonizePlanetInfo", colonizePlanetInfo);
        return !archive.HasReadFailed();
    }

    void CoronaSystem::Release()
    {
        if (m_starCoronaTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_starCoronaTexture);
            // Clearing the pointer makes a second Release do nothing and satisfies the checks in
            // Load and the destructor.
            m_starCoronaTexture = nullptr;
        }
        if (m_planetCoronaTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_planetCoronaTexture);
            m_planetCoronaTexture = nullptr;
        }
    }
}
