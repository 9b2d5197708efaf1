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
// reference handed back. A name, once resolved, keeps naming its mesh until
// Shutdown or until the data file system's search paths or mods change: a
// later request by that name finds it without asking the file system
// (entities are made every tick, each asking for its meshes by name).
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
//
// Meshes (src/Engine/Render/Mesh/) are owned by g_MeshSystem, shared by
// resolved path and counted by references; they stay loaded until Shutdown,
// are found through Core's DataFileSystem and read and written through Core's
// FileArchiveSystem. A mesh write rebuilds the six cached direction lists and
// writes every vertex colour as 0. Records whose items are large in memory
// state their smallest binary size and text line count (SMALLEST_ITEM_BYTES,
// SMALLEST_ITEM_LINES) so that counts are bounded in both forms. The text form
// bounds a count by the bytes left, without reading ahead: an item takes at
// least its label line and two bytes for each further line, so a file of blank
// lines holds no more items than its lines would. A mesh's vertices and
// triangles are fixed-layout items: ArchiveFixedField describes each as a
// table of (kind, key, offset), read and written without a virtual call per
// value by ReadFixedItem and WriteFixedItem of the text and binary forms. The
// text form parses an item in the writer's exact shape whole, where it stands
// in the file's buffer (File::PeekBufferedPlainBytes, TakeBufferedLines), and
// writes one straight into the output buffer; any other item goes line by
// line, matching keys eight bytes at a time and reading values with the same
// code as the typed operations. The binary form copies an item by a layout
// worked out once per table (adjacent values merged, the floats' checksums
// four at a time) and goes value by value through the typed reads near the
// buffer's end. Checks, reports, checksums and bytes written are those of the
// general path, which the tests compare case by case; other archives (the
// tests' trace) take the item's archivable record. A float in the writer's
// usual shape (one or two whole digits, six decimals) is read from one word
// with its point left out; numbers are written from a constant table of four-
// digit groups (constant data: nothing to build at start-up); and an integer
// line with a short plain key (a direction list's "Index" lines) goes straight
// into the output buffer, as the fixed items do.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kvar
{
    class DataFileSystem;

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
        // The listed mesh of the name's file, listed now when it was not;
        // NULL, reported, when the name names no file a mesh can keep.
        Mesh* ListMeshOfName(const char16_t* name, const Mesh::TextureOptions& options);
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
        // The names requests resolved, exactly as asked (so a name is looked
        // up without making a string of it).
        struct NameHash
        {
            using is_transparent = void;
            size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>()(name); }
        };
        std::unordered_map<std::u16string, Mesh*, NameHash, std::equal_to<>> m_MeshByName;
        // The data file lookups the names were resolved with.
        const DataFileSystem* m_pNamesDataFiles = nullptr;
        uint64_t m_NamesLookUpChangeCount = 0;
        Pool m_MeshPool;
        // Below each data folder; nothing sets it, so it stays empty and a
        // name that is an existing path is taken as it stands.
        FixedString<256> m_MeshSubFolder;
    };

    extern MeshSystem g_MeshSystem;
}
