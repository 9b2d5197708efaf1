#pragma once
// The owner of every mesh of the process (g_MeshSystem). Callers ask for a
// mesh by name and hand it back; two requests that resolve to the same file
// share one Mesh, counted by references.
//
// A name resolves to a file this way: an existing file of that path is taken
// as it stands (".mesh" or not); otherwise the name's base name plus ".mesh"
// is looked for through Core's data file system (mods, search paths, then
// the source tree). Files are read and written through Core's file archive
// system. A mesh stays listed and loaded at zero references until
// Shutdown, so a later request finds it without reading the file again;
// Shutdown, called once before exit, deletes them all and expects every
// reference handed back.
//
// Loading on request can be turned off while many meshes are registered
// (the entity definitions' reference entities); LoadUnloadedMeshes then
// reads them in one pass.
//
// Mock mode (the "MeshMock" setting) hands out a small placeholder for any
// name, existing or not: radius 100 and the points "Hangar", "Weapon:0",
// "Weapon:1" and "Weapon:2". A placeholder is not listed and is freed by its
// release.
//
// The mesh system follows the graphics device once registered with the
// device layer (RegisterDeviceCallback): device creation makes the render
// data of every listed mesh, device destruction releases it. Without a
// device (the program) meshes are loaded and kept, never drawn.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class MeshSystem : public D3D9DeviceChangeCallback
    {
    public:
        // Told after each mesh's render data is made (the loading screen's progress).
        class RenderInfoCreatedFunctor
        {
        public:
            virtual void OnRenderInfoCreated() = 0;

        protected:
            ~RenderInfoCreatedFunctor() = default;
        };

        static constexpr int MAX_MESH_COUNT = 800;
        static constexpr int MAX_MOCK_POINT_COUNT = 10;
        // A mesh remembers its file in a FixedString<256>.
        static constexpr int MAX_PATH_LENGTH = 255;

        MeshSystem();
        virtual ~MeshSystem();
        MeshSystem(const MeshSystem&) = delete;
        MeshSystem& operator=(const MeshSystem&) = delete;

        // The mesh with one more reference, loaded when loading on request is
        // on; NULL, after "Could not find Mesh: %s\n", when no file is found.
        // A resolved path longer than MAX_PATH_LENGTH is refused (reported):
        // kept cut, the mesh would never match its own file again.
        Mesh* GetMesh(const char16_t* name, const Mesh::TextureOptions& options);
        // One reference fewer; a placeholder is freed at once.
        void ReleaseMesh(Mesh* mesh);
        // Deletes every listed mesh (releasing its render data), then leaves
        // the device layer.
        void Shutdown();

        // Joins the device layer's callbacks (when Core has the layer).
        void RegisterDeviceCallback();
        // Render data for every listed mesh without it; nothing in mock mode.
        void CreateRenderInfoForAll(RenderInfoCreatedFunctor* functor = nullptr);

        // Whether the name resolves to a file, as GetMesh would resolve it.
        bool DoesMeshExist(const char16_t* name) const;
        // Loads every listed mesh not loaded yet, in list order.
        void LoadUnloadedMeshes();

        // Writes the data as a mesh file; false (nothing changed on disk)
        // when it could not be written whole.
        static bool SaveMeshToFile(ArchiveForm form, const char16_t* fileName, Mesh::Data& data);

        void EnableMock();
        bool IsMock() const { return m_IsMock; }

        bool IsLoadOnGet() const { return m_IsLoadOnGet; }
        void SetLoadOnGet(bool isLoadOnGet) { m_IsLoadOnGet = isLoadOnGet; }

        // Seconds spent loading mesh files since the last reset.
        float GetLoadTime() const { return m_LoadTime; }
        void ResetLoadTime() { m_LoadTime = 0.0f; }
        // Seconds spent making render data since the last reset.
        float GetRenderInfoTime() const { return m_RenderInfoTime; }
        void ResetRenderInfoTime() { m_RenderInfoTime = 0.0f; }
        void AddRenderInfoTime(float seconds) { m_RenderInfoTime += seconds; }

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}

        int GetMeshCount() const { return m_MeshPtrVector.Size(); }
        Mesh* GetMeshAt(int index) const { return m_MeshPtrVector[index]; }

        // One debug line per listed mesh with its size, then the total.
        void DumpMemory() const;

    private:
        // The file the name stands for; false when there is none.
        bool ResolveMeshFile(const char16_t* name, FixedString<260>& path) const;
        Mesh* CreateMockMesh(const char16_t* name, const Mesh::TextureOptions& options) const;
        void DeleteListedMesh(Mesh* mesh);

        float m_RenderInfoTime = 0.0f;
        float m_LoadTime = 0.0f;
        bool m_IsMock = false;
        float m_MockBoundingRadius = 0.0f;
        int m_MockPointCount = 0;
        FixedArray<FixedString<256>, MAX_MOCK_POINT_COUNT> m_MockPointNames;
        bool m_IsLoadOnGet = true;
        // Every listed (non-placeholder) mesh, in creation order.
        FixedVector<Mesh*, MAX_MESH_COUNT> m_MeshPtrVector;
        Pool m_MeshPool;
        // Below each data folder; nothing sets it, so it stays empty and a
        // name that is an existing path is taken as it stands.
        FixedString<256> m_MeshSubFolder;
    };

    extern MeshSystem g_MeshSystem;
}
