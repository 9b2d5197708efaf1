#include "Engine/Render/Mesh/MeshSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/Timer.h"

namespace Kvar
{
    namespace
    {
        // A name longer than this is never taken as a path of its own.
        constexpr int MAX_NAME_AS_PATH = 260;
    }

    MeshSystem::MeshSystem()
        : m_MeshPool(sizeof(Mesh), MAX_MESH_COUNT)
    {
        m_MeshPool.SetCanExceedMaxNumElements(true);
    }

    MeshSystem::~MeshSystem()
    {
        // Reported, then freed anyway, so the pool is not reported as well.
        if (!Verify(m_MeshPtrVector.Size() == 0))
        {
            for (Mesh* mesh : m_MeshPtrVector)
            {
                mesh->m_RefCount = 0;
                m_MeshPool.Delete(mesh);
            }
            m_MeshPtrVector.Clear();
            m_MeshByName.clear();
        }
    }

    bool MeshSystem::ResolveMeshFile(const char16_t* name, FixedString<260>& path) const
    {
        if (m_MeshSubFolder.IsEmpty() && String::GetLength(name) < MAX_NAME_AS_PATH &&
            g_FileSystem.DoesFileExist(name, false))
        {
            path = name;
            return true;
        }
        // A name (a data file's text) too long for a file name with its
        // extension names no mesh: it is not found, rather than cut short.
        constexpr int FILE_NAME_LENGTH = 259;
        constexpr int EXTENSION_LENGTH = 5;
        if (String::GetLength(name) > FILE_NAME_LENGTH)
        {
            return false;
        }
        FixedString<260> fileName;
        FixedString<260> baseName;
        FileSystem::RemoveFolder(fileName, name);
        FileSystem::RemoveExtension(baseName, fileName.Get());
        if (String::GetLength(baseName.Get()) > FILE_NAME_LENGTH - EXTENSION_LENGTH)
        {
            return false;
        }
        String::Format(fileName, u"%s.mesh", baseName);
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == NULL)
        {
            return false;
        }
        // A data search path keeps its meshes in its "Mesh" folder, as the
        // source tree below "..\..\DataSource\" does (found there by the
        // search below every root); the search paths are only looked at in
        // the sub-path itself, so that folder is asked first, quietly.
        if (m_MeshSubFolder.IsEmpty() &&
            dataFiles->FindDataFile(g_Directories.GetPath(Directories::Index::Mesh).Get(), path, fileName.Get(), false))
        {
            return true;
        }
        return dataFiles->FindDataFile(m_MeshSubFolder.Get(), path, fileName.Get(), true);
    }

    bool MeshSystem::DoesMeshExist(const char16_t* name) const
    {
        if (!Verify(name != NULL))
        {
            return false;
        }
        FixedString<260> path;
        return ResolveMeshFile(name, path);
    }

    Mesh* MeshSystem::GetMesh(const char16_t* name, const Mesh::TextureOptions& options)
    {
        if (!Verify(name != NULL))
        {
            return NULL;
        }
        if (m_IsMock)
        {
            return CreateMockMesh(name, options);
        }
        // A name keeps its mesh while the data files are looked up where
        // they were when it resolved.
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        const uint64_t lookUps = dataFiles != NULL ? dataFiles->GetLookUpChangeCount() : 0;
        if (dataFiles != m_pNamesDataFiles || lookUps != m_NamesLookUpChangeCount)
        {
            m_MeshByName.clear();
            m_pNamesDataFiles = dataFiles;
            m_NamesLookUpChangeCount = lookUps;
        }
        const auto named = m_MeshByName.find(std::u16string_view(name));
        Mesh* mesh = named != m_MeshByName.end() ? named->second : ListMeshOfName(name, options);
        if (mesh == NULL)
        {
            return NULL;
        }
        if (m_IsLoadOnGet && !mesh->GetData().IsLoaded())
        {
            Timer<0> timer;
            timer.Start();
            mesh->GetData().LoadFromFile(mesh->GetData().GetFileName().Get());
            m_LoadTime += timer.GetElapsedTime();
        }
        ++mesh->m_RefCount;
        return mesh;
    }

    Mesh* MeshSystem::ListMeshOfName(const char16_t* name, const Mesh::TextureOptions& options)
    {
        // A file named by a path longer than a mesh can keep is refused for
        // its length, not looked for elsewhere under its base name.
        if (String::GetLength(name) > MAX_PATH_LENGTH && m_MeshSubFolder.IsEmpty() &&
            g_FileSystem.DoesFileExist(name, false))
        {
            ReportError(u"Mesh path is too long (%d characters, at most %d): %s\n", int(String::GetLength(name)),
                        MAX_PATH_LENGTH, name);
            return NULL;
        }
        FixedString<260> path;
        if (!ResolveMeshFile(name, path))
        {
            ReportError(u"Could not find Mesh: %s\n", name);
            return NULL;
        }
        if (path.GetLength() > MAX_PATH_LENGTH)
        {
            ReportError(u"Mesh path is too long (%d characters, at most %d): %s\n", path.GetLength(), MAX_PATH_LENGTH,
                        path);
            return NULL;
        }

        Mesh* mesh = NULL;
        for (Mesh* listed : m_MeshPtrVector)
        {
            if (String::Compare(listed->GetData().GetFileName().Get(), path.Get()) == 0)
            {
                mesh = listed;
                break;
            }
        }
        if (mesh == NULL)
        {
            // A mesh that cannot be listed could never be deleted: refused.
            if (!Verify(m_MeshPtrVector.Size() < MAX_MESH_COUNT))
            {
                return NULL;
            }
            mesh = m_MeshPool.New<Mesh>(options);
            mesh->GetData().SetFileName(path.Get());
            m_MeshPtrVector.Add(mesh);
        }
        m_MeshByName.emplace(name, mesh);
        return mesh;
    }

    Mesh* MeshSystem::CreateMockMesh(const char16_t* name, const Mesh::TextureOptions& options) const
    {
        Mesh* mesh = new Mesh(options);
        Mesh::Data& data = mesh->GetData();
        data.SetFileName(name);
        data.SetBoundingRadius(m_MockBoundingRadius);
        data.GetPoints().SetSize(m_MockPointCount);
        for (int i = 0; i < m_MockPointCount; ++i)
        {
            Mesh::Point& point = data.GetPoints()[i];
            point.m_Name = m_MockPointNames[i];
            point.m_Position = Vector3();
            point.m_Orientation = Matrix33::Identity();
        }
        mesh->m_IsMock = true;
        return mesh;
    }

    void MeshSystem::ReleaseMesh(Mesh* mesh)
    {
        if (!Verify(mesh != NULL))
        {
            return;
        }
        if (mesh->IsMock())
        {
            mesh->ReleaseRenderData();
            delete mesh;
            return;
        }
        --mesh->m_RefCount;
        VerifyText(mesh->m_RefCount >= 0, u"m_RefCount >= 0");
    }

    void MeshSystem::DeleteListedMesh(Mesh* mesh)
    {
        if (!VerifyText(mesh->GetRefCount() == 0, u"pMesh->GetRefCount() == 0"))
        {
            // Reported once, here; the mesh goes anyway.
            mesh->m_RefCount = 0;
        }
        mesh->ReleaseRenderData();
        m_MeshPool.Delete(mesh);
    }

    void MeshSystem::Shutdown()
    {
        // Deleted first to last, the order they were made in.
        for (Mesh* mesh : m_MeshPtrVector)
        {
            DeleteListedMesh(mesh);
        }
        m_MeshPtrVector.Clear();
        m_MeshByName.clear();
        Verify(m_MeshPtrVector.Size() == 0);
        if (D3D9* layer = g_Core.GetD3D9())
        {
            layer->UnregisterDeviceChangeCallback(this);
            if (layer->GetDevice() != nullptr)
            {
                OnDeviceLost();
                OnDeviceDestroyed();
            }
        }
    }

    void MeshSystem::RegisterDeviceCallback()
    {
        if (D3D9* layer = g_Core.GetD3D9())
        {
            layer->RegisterDeviceChangeCallback(this);
        }
    }

    void MeshSystem::CreateRenderInfoForAll(RenderInfoCreatedFunctor* functor)
    {
        if (m_IsMock)
        {
            return;
        }
        for (Mesh* mesh : m_MeshPtrVector)
        {
            if (!mesh->HasInfoForRendering())
            {
                mesh->CreateRenderData();
                if (functor != nullptr)
                {
                    functor->OnRenderInfoCreated();
                }
            }
        }
    }

    void MeshSystem::OnDeviceCreated()
    {
        for (Mesh* mesh : m_MeshPtrVector)
        {
            // A mesh named but not read yet (a device made before the game
            // loads its meshes) has nothing to give the device: its render
            // data is made once it is read.
            if (!mesh->HasInfoForRendering() && mesh->GetData().IsLoaded())
            {
                mesh->CreateRenderData();
            }
        }
    }

    void MeshSystem::OnDeviceDestroyed()
    {
        for (Mesh* mesh : m_MeshPtrVector)
        {
            mesh->ReleaseRenderData();
        }
    }

    void MeshSystem::LoadUnloadedMeshes()
    {
        for (Mesh* mesh : m_MeshPtrVector)
        {
            Mesh::Data& data = mesh->GetData();
            if (!data.IsLoaded())
            {
                // The data's own name is the argument and the field the load
                // copies it into: load from a copy.
                const FixedString<256> fileName = data.GetFileName();
                data.LoadFromFile(fileName.Get());
            }
        }
    }

    bool MeshSystem::SaveMeshToFile(ArchiveForm form, const char16_t* fileName, Mesh::Data& data)
    {
        return data.SaveToFile(form, fileName);
    }

    void MeshSystem::EnableMock()
    {
        static const char16_t* const MOCK_POINT_NAMES[] = {u"Hangar", u"Weapon:0", u"Weapon:1", u"Weapon:2"};
        m_MockBoundingRadius = 100.0f;
        m_MockPointCount = int(sizeof(MOCK_POINT_NAMES) / sizeof(MOCK_POINT_NAMES[0]));
        for (int i = 0; i < m_MockPointCount; ++i)
        {
            m_MockPointNames[i] = MOCK_POINT_NAMES[i];
        }
        m_IsMock = true;
        KVAR_DEBUG_PRINT(u"MeshSystem Mock: %s\n", u"TRUE");
    }

    void MeshSystem::DumpMemory() const
    {
        double total = 0.0;
        for (const Mesh* mesh : m_MeshPtrVector)
        {
            // The figure the game has always printed (the 0.125 included).
            const double size = double(mesh->GetData().GetVertices().Size()) * double(sizeof(Mesh::Vertex)) * 0.125 /
                                1048576.0;
            KVAR_DEBUG_PRINT(u"%s : %.2f mb\n", mesh->GetData().GetFileName(), size);
            total += size;
        }
        KVAR_DEBUG_PRINT(u"TotalSize : %.2f mb\n", total);
    }
}
