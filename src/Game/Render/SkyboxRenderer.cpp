/*
 * Loads the galaxy view's sky meshes and lighting records, answers colour and cube map queries
 * from the record in force, and draws the star field and the backdrop. StartUp fills the manifest,
 * the record table and the stars mesh; SetSkybox then pairs a backdrop mesh with its record by
 * name. Queries and Render turn to the star nearest the main camera while no backdrop mesh is
 * loaded. The chosen backdrop and the stars point into the table, so it is filled without growing,
 * and emptying it calls for new lookups, as Reload makes. ShutDown must run before destruction,
 * because the destructor gives no mesh or texture back.
 */
#include "Game/Render/SkyboxRenderer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugVariable.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/ChatSystemMessages.h"
#include "Engine/File/DataFileName.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/FileCubeTexture.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Render/GalaxyViewCamera.h"

#include <string_view>

namespace Kvar
{
    namespace
    {
        constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
        constexpr int MANIFEST_NAME_SIZE = 260;

        // The data file's path; empty when it is missing (the miss is reported).
        FixedString<260> FindFile(const char16_t* subPath, const char16_t* fileName)
        {
            FixedString<260> path;
            DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
            if (dataFiles == nullptr || !dataFiles->FindDataFile(subPath, path, fileName, true))
            {
                // Cleared whatever the search left in it, so callers need to test just IsEmpty,
                // for a missing file and a missing file system alike.
                path.Clear();
            }
            return path;
        }

        FixedString<260> GameInfoFolder()
        {
            return g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        }

        // A colour of the current sky; white without one.
        Color ColorOf(const SkyboxRenderer::Properties* properties, Color SkyboxRenderer::Properties::*color)
        {
            // The pointer to member picks the field, so the six colour getters share this one null
            // check.
            return properties != nullptr ? properties->*color : WHITE;
        }
    }

    SkyboxRenderer::Properties::Properties()
        : diffuseLiteColor(WHITE), diffuseDarkColor(WHITE), ambientLiteColor(WHITE), ambientDarkColor(WHITE),
          specularColor(WHITE), dustCloudColor(WHITE)
    {
    }

    void SkyboxRenderer::Properties::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"meshName", skyboxName);
        io.Color(u"diffuseLiteColor", diffuseLiteColor);
        io.Color(u"diffuseDarkColor", diffuseDarkColor);
        io.Color(u"ambientLiteColor", ambientLiteColor);
        io.Color(u"ambientDarkColor", ambientDarkColor);
        io.Color(u"specularColor", specularColor);
        io.Color(u"dustCloudColor", dustCloudColor);
        // Stays 0 if the read sets nothing, so the loop below is then skipped.
        unsigned int count = 0;
        io.UnsignedInt(u"numFarStarIconCloudTextureNames", count);
        // Bounded by what the rest of the input can hold, so a damaged count
        // neither loops long nor loses the records that follow.
        if (!ArchiveCountedField::CheckCount(archive, u"numFarStarIconCloudTextureNames",
                                                     count > 0x7fffffffU ? -1 : int(count), 4, 1,
                                                     u"textureName", true))
        {
            count = 0;
        }
        // Checked after the reset above, so a rejected count is reported here too, as 0 against
        // the expected three.
        VerifyText(count == FAR_STAR_ICON_CLOUD_COUNT, u"elementCount == data->Size()");
        FixedString<256> scratch;
        for (unsigned int i = 0; i < count; ++i)
        {
            // Both branches are strings of the same type, so the expression is the chosen string
            // itself and not a copy. With a count of 5, names 0 to 2 land in the record and 3 and
            // 4 in scratch; they must still be read, since environmentMapName comes after them.
            io.String(u"textureName", i < FAR_STAR_ICON_CLOUD_COUNT ? farStarIconClouds[int(i)].name : scratch);
        }
        io.String(u"environmentMapName", environmentMapName);
    }

    // Keeps the keys and order of Read, and writes the cloud count as three, the number Read
    // expects. The index and the texture pointers are run-time state and are not written.
    void SkyboxRenderer::Properties::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.String(u"meshName", skyboxName);
        io.Color(u"diffuseLiteColor", diffuseLiteColor);
        io.Color(u"diffuseDarkColor", diffuseDarkColor);
        io.Color(u"ambientLiteColor", ambientLiteColor);
        io.Color(u"ambientDarkColor", ambientDarkColor);
        io.Color(u"specularColor", specularColor);
        io.Color(u"dustCloudColor", dustCloudColor);
        unsigned int count = FAR_STAR_ICON_CLOUD_COUNT;
        io.UnsignedInt(u"numFarStarIconCloudTextureNames", count);
        for (FarStarIconCloud& cloud : farStarIconClouds)
        {
            io.String(u"textureName", cloud.name);
        }
        io.String(u"environmentMapName", environmentMapName);
    }

    SkyboxRenderer::SkyboxRenderer() = default;

    // Checks that ShutDown has run, or that nothing was ever loaded: the members start null and
    // empty, so an object that was never started passes as well.
    SkyboxRenderer::~SkyboxRenderer()
    {
        VerifyText(m_backdropMesh == nullptr, u"m_backdropMesh == NULL");
        VerifyText(m_Properties.empty(), u"m_propertiesVector.Size() == 0");
        VerifyText(m_backdropProperties == nullptr, u"m_backdropProperties == NULL");
    }

    // Choosing the backdrop also looks up its record, so the table must be loaded by then;
    // otherwise the mesh is shown without a record and the lighting is white until Reload or
    // another SetSkybox.
    void SkyboxRenderer::Read(Archive& archive)
    {
        // Read with the capacity it is written with, so a long name comes
        // back whole.
        FixedString<MANIFEST_NAME_SIZE> name;
        ArchiveReader io{archive};
        io.String(u"meshName", name);
        SetSkybox(name.Get());
    }

    void SkyboxRenderer::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.String(u"meshName", m_BackdropName);
    }

    // LoadStars comes before the stars mesh because it supplies the mesh's name. The manifest and
    // the records do not depend on the mesh or on each other.
    void SkyboxRenderer::StartUp(const Galaxy* galaxy)
    {
        m_pGalaxy = galaxy;
        LoadStars();
        VerifyText(m_starsMesh == nullptr, u"m_starsMesh == NULL");
        Mesh* stars = EntityMeshRenderer::LoadPlainMesh(m_StarsMeshName.Get(), STARS_FILE_NAME, u"starsMesh");
        // Null on an ordinary start. If StartUp runs again without ShutDown, this gives the
        // earlier mesh back before its pointer is overwritten.
        DataMesh::Release(m_starsMesh);
        m_starsMesh = stars;
        LoadManifest();
        LoadBackdrops();
    }

    // Undoes StartUp and any chosen backdrop. The backdrop and stars mesh names stay stored; with
    // the galaxy forgotten, GetNearestStar returns null from here on.
    void SkyboxRenderer::ShutDown()
    {
        ReleaseBackdrop();
        m_cachedBackdropMeshNames.Clear();
        ReleaseProperties();
        DataMesh::Release(m_starsMesh);
        m_pGalaxy = nullptr;
    }

    // Empties the table before refilling it, so every pointer into the old records is dead until
    // it is looked up again below. Nothing may query the lighting in between. The loaded meshes
    // and the manifest stay as they are.
    void SkyboxRenderer::Reload()
    {
        ReleaseProperties();
        LoadStars();
        LoadBackdrops();
        if (m_backdropMesh != nullptr)
        {
            // ReleaseProperties has cleared this pointer, and the new record may sit at another
            // address or be gone, so it is found by name again.
            m_backdropProperties = FindProperties(m_BackdropName.Get());
        }
        if (m_pGalaxy == nullptr)
        {
            return;
        }
        if (const EntityList* stars = m_pGalaxy->GetStarEntities())
        {
            for (Entity* star : *stars)
            {
                if (IStar* istar = star != nullptr ? star->GetIStarPtr() : nullptr)
                {
                    // Must come after LoadBackdrops: the star is to find its record in the new
                    // table, not keep a pointer into the old one.
                    istar->UpdateSkyboxResources();
                }
            }
        }
    }

    void SkyboxRenderer::ReleaseBackdrop()
    {
        DataMesh::Release(m_backdropMesh);
        // The record goes with the mesh, so a caller that loads a new mesh has to look the record
        // up afterwards.
        m_backdropProperties = nullptr;
    }

    // Reads just the mesh's name; StartUp loads the mesh itself. A missing or unopened file leaves
    // the name as it was.
    void SkyboxRenderer::LoadStars()
    {
        const FixedString<260> path = FindFile(GameInfoFolder().Get(), STARS_FILE_NAME);
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (path.IsEmpty() || archives == nullptr)
        {
            return;
        }
        if (FileArchive* archive = archives->OpenForRead(path.Get(), false))
        {
            ArchiveReader io{*archive};
            io.String(u"starsMesh", m_StarsMeshName);
            archives->CloseArchive(archive);
        }
    }

    void SkyboxRenderer::LoadManifest()
    {
        // ReadManifest appends, so a list that still held names would end up with them twice.
        VerifyText(m_cachedBackdropMeshNames.Size() == 0, u"m_cachedBackdropMeshNames.Size() == 0");
        const FixedString<260> path = FindFile(u".\\", MANIFEST_FILE_NAME);
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (path.IsEmpty() || archives == nullptr)
        {
            return;
        }
        if (FileArchive* archive = archives->OpenForRead(path.Get(), false))
        {
            ReadManifest(*archive, m_cachedBackdropMeshNames);
            archives->CloseArchive(archive);
        }
    }

    // Works in two steps: the records are read and the file closed, then their textures are
    // fetched. A missing file leaves the table without new records, and lookups then find nothing.
    void SkyboxRenderer::LoadBackdrops()
    {
        VerifyText(m_Properties.empty(), u"m_propertiesVector.Size() == 0");
        const FixedString<260> path = FindFile(GameInfoFolder().Get(), BACKDROP_FILE_NAME);
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (path.IsEmpty() || archives == nullptr)
        {
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return;
        }
        // Normally 0. Starting the texture loop here keeps it from fetching textures a second time
        // for records that were already in the table.
        const size_t first = m_Properties.size();
        ReadBackdrops(*archive, m_Properties);
        archives->CloseArchive(archive);
        // The records take their textures.
        m_farStarIconCloudTextures.reserve(m_Properties.capacity());
        for (size_t i = first; i < m_Properties.size(); ++i)
        {
            Properties& properties = m_Properties[i];
            FixedArray<FileTexture*, FAR_STAR_ICON_CLOUD_COUNT>& textures = m_farStarIconCloudTextures.emplace_back();
            for (int cloud = 0; cloud < FAR_STAR_ICON_CLOUD_COUNT; ++cloud)
            {
                // Set first, so an empty name or one that Clean turns down leaves a null, which
                // ReleaseProperties skips.
                textures[cloud] = nullptr;
                FixedString<260> name;
                if (DataFileName::Clean(properties.farStarIconClouds[cloud].name.Get(), name, BACKDROP_FILE_NAME,
                                        u"textureName") &&
                    !name.IsEmpty())
                {
                    textures[cloud] = g_TextureSystem.GetFileTexture(name.Get(), FileTexture::LoadParams{true, -1, 3});
                }
                // The record gets a plain pointer for its users; the entry in the parallel list is
                // the one ReleaseProperties gives back.
                properties.farStarIconClouds[cloud].texture = textures[cloud];
            }
            FixedString<260> cubeName;
            if (DataFileName::Clean(properties.environmentMapName.Get(), cubeName, BACKDROP_FILE_NAME,
                                    u"environmentMapName") &&
                !cubeName.IsEmpty())
            {
                properties.cubeTexture = g_TextureSystem.GetFileCubeTexture(cubeName.Get());
            }
        }
    }

    // Whatever was put in the local list is appended even if the archive failed; the result alone
    // tells the caller of the failure.
    bool SkyboxRenderer::ReadManifest(Archive& archive, DynamicVector<FixedString<260>, 1>& names)
    {
        // Appended to what is there; the count is bounded by the input.
        DynamicVector<FixedString<260>, 1> read;
        ArchiveCountedField::Read(archive, u"meshFileCount", u"meshFileName", read);
        for (const FixedString<260>& name : read)
        {
            names.Add(name);
        }
        return !archive.HasReadFailed();
    }

    bool SkyboxRenderer::ReadBackdrops(Archive& archive, std::vector<Properties>& records)
    {
        unsigned int count = 0;
        // An unsigned count above the int range is passed to the check as -1, since converting it
        // directly could not keep its value.
        archive.ReadUnsignedInt(u"numProperties", count);
        // A record takes at least its key line and a dozen values.
        if (!ArchiveCountedField::CheckCount(archive, u"numProperties", count > 0x7fffffffU ? -1 : int(count), 64, 12,
                                             u"properties"))
        {
            count = 0;
        }
        // Stars keep pointers to the records: no growth while they exist.
        records.reserve(records.size() + count);
        for (unsigned int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            Properties& properties = records.emplace_back();
            // Counted over the whole vector, not this file: with two records already there, the
            // first one read makes the size 3 and gets index 2.
            properties.index = int(records.size()) - 1;
            // The record is already in the table, so one cut short by a failed read stays there
            // with what it got; the loop then ends.
            archive.ReadObject(u"properties", properties);
        }
        return !archive.HasReadFailed();
    }

    // Cloud textures are given back through the parallel list and cube maps through the records,
    // so the table must be emptied last. ClearProperties alone would lose the cube pointers.
    void SkyboxRenderer::ReleaseProperties()
    {
        for (FixedArray<FileTexture*, FAR_STAR_ICON_CLOUD_COUNT>& textures : m_farStarIconCloudTextures)
        {
            for (FileTexture*& texture : textures)
            {
                if (texture != nullptr)
                {
                    g_TextureSystem.ReleaseTexture(texture);
                    texture = nullptr;
                }
            }
        }
        m_farStarIconCloudTextures.clear();
        for (Properties& properties : m_Properties)
        {
            if (properties.cubeTexture != nullptr)
            {
                g_TextureSystem.ReleaseCubeTexture(properties.cubeTexture);
                properties.cubeTexture = nullptr;
            }
        }
        ClearProperties();
    }

    void SkyboxRenderer::SetSkybox(const char16_t* name)
    {
        // Compares addresses, not text: it skips copying the stored name onto itself when a caller
        // passes m_BackdropName's own buffer. Null counts as the empty name.
        if (name != m_BackdropName.Get())
        {
            m_BackdropName = name != nullptr ? name : u"";
        }
        CreateSkyboxMesh();
        // Must follow CreateSkyboxMesh, which clears the record through ReleaseBackdrop. The
        // record is looked up even if the mesh failed to load.
        m_backdropProperties = m_BackdropName.IsEmpty() ? nullptr : FindProperties(m_BackdropName.Get());
    }

    // The old mesh goes first, even when the name is unchanged, so calling this again loads the
    // mesh anew. An empty name ends with no chosen backdrop.
    void SkyboxRenderer::CreateSkyboxMesh()
    {
        ReleaseBackdrop();
        if (m_BackdropName.IsEmpty())
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"Skybox mesh created: %s\n", m_BackdropName.Get());
        m_backdropMesh = EntityMeshRenderer::LoadPlainMesh(m_BackdropName.Get(), u"skyboxRenderer", u"meshName");
    }

    FixedString<260> SkyboxRenderer::GetFollowingSkyboxName() const
    {
        const int size = m_cachedBackdropMeshNames.Size();
        if (size == 0)
        {
            return FixedString<260>();
        }
        std::u16string_view current;
        if (m_backdropMesh != nullptr)
        {
            current = m_BackdropName.Get();
        }
        else if (const Entity* star = GetNearestStar())
        {
            // The star names its mesh with folder and extension, the manifest without.
            const IStar* istar = star->GetIStarPtr();
            current = istar != nullptr ? istar->GetSkyboxMeshName().Get() : u"";
            const size_t slash = current.find_last_of(u"\\/");
            if (slash != std::u16string_view::npos)
            {
                // The folder goes before the extension, so a dot in a folder name is not taken for
                // the extension's. "Sky.1\Blue.mesh" becomes "Blue.mesh", then "Blue".
                current.remove_prefix(slash + 1);
            }
            const size_t dot = current.rfind(u'.');
            if (dot != std::u16string_view::npos)
            {
                current = current.substr(0, dot);
            }
        }
        // A current name that is not in the manifest counts as position 0. Of duplicate names the
        // first one found is used.
        int position = 0;
        for (int i = 0; i < size; ++i)
        {
            if (std::u16string_view(m_cachedBackdropMeshNames[i].Get()) == current)
            {
                position = i;
                break;
            }
        }
        // The remainder wraps the end to the start: of three names, position 1 gives 2 and
        // position 2 gives 0. A single name follows itself.
        return m_cachedBackdropMeshNames[(position + 1) % size];
    }

    void SkyboxRenderer::CycleSkybox(ChatSystemMessages* chat)
    {
        if (m_cachedBackdropMeshNames.Size() == 0)
        {
            return;
        }
        // The next name is worked out from the mesh now in use, so this must come before SetSkybox
        // replaces it.
        const FixedString<260> name = GetFollowingSkyboxName();
        SetSkybox(name.Get());
        if (chat != nullptr)
        {
            FixedString<512> text;
            String::Format(text, u"Skybox changed to '%s'", m_BackdropName.Get());
            chat->AddSystemMessage(text.Get());
        }
    }

    const SkyboxRenderer::Properties* SkyboxRenderer::FindProperties(const char16_t* skyboxName) const
    {
        // A linear search in table order, so the first of two records with the same name wins. The
        // pointer returned is into the table and dies when that is emptied.
        for (const Properties& properties : m_Properties)
        {
            if (properties.skyboxName == skyboxName)
            {
                return &properties;
            }
        }
        KVAR_DEBUG_PRINT(u"Warning: No skybox properties found for %s.\n", skyboxName);
        return nullptr;
    }

    void SkyboxRenderer::AddProperties(const Properties& properties)
    {
        // Fires once the reserved room is used up, because the next push_back would move the
        // records and break pointers handed out earlier. An empty table passes, as its room is
        // reserved just below.
        VerifyText(m_Properties.size() < m_Properties.capacity() || m_Properties.empty(),
                   u"m_CurrentSize < m_MaxSize");
        if (m_Properties.empty())
        {
            // Room for a hand-built table, so records stay put.
            m_Properties.reserve(64);
        }
        m_Properties.push_back(properties);
        // Replaces the index copied from the argument with the record's place in this table.
        m_Properties.back().index = int(m_Properties.size()) - 1;
    }

    void SkyboxRenderer::ClearProperties()
    {
        // Points into the table, so it is dropped along with it. The stars' own pointers are not
        // reached from here and must be renewed by the caller.
        m_backdropProperties = nullptr;
        m_Properties.clear();
        m_Properties.shrink_to_fit();
    }

    // Searches on each call and keeps no result, so the answer follows the camera. While no
    // backdrop mesh is loaded, every lighting query pays for one search.
    Entity* SkyboxRenderer::GetNearestStar() const
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        if (m_pGalaxy == nullptr || camera == nullptr)
        {
            return nullptr;
        }
        return m_pGalaxy->FindNearestStar(camera->GetPosition());
    }

    const SkyboxRenderer::Properties* SkyboxRenderer::GetCurrentProperties() const
    {
        // The loaded mesh decides, not the name. A chosen backdrop without a record therefore
        // gives null, and white light, rather than borrowing the star's record.
        if (m_backdropMesh != nullptr)
        {
            return m_backdropProperties;
        }
        const Entity* star = GetNearestStar();
        const IStar* istar = star != nullptr ? star->GetIStarPtr() : nullptr;
        return istar != nullptr ? istar->GetSkyboxProperties() : m_backdropProperties;
    }

    Color SkyboxRenderer::GetDiffuseLiteColor() const
    {
        return ColorOf(GetCurrentProperties(), &Properties::diffuseLiteColor);
    }

    Color SkyboxRenderer::GetDiffuseDarkColor() const
    {
        return ColorOf(GetCurrentProperties(), &Properties::diffuseDarkColor);
    }

    Color SkyboxRenderer::GetAmbientLiteColor() const
    {
        return ColorOf(GetCurrentProperties(), &Properties::ambientLiteColor);
    }

    Color SkyboxRenderer::GetAmbientDarkColor() const
    {
        return ColorOf(GetCurrentProperties(), &Properties::ambientDarkColor);
    }

    Color SkyboxRenderer::GetSpecularColor() const
    {
        return ColorOf(GetCurrentProperties(), &Properties::specularColor);
    }

    Color SkyboxRenderer::GetDustCloudColor() const
    {
        return ColorOf(GetCurrentProperties(), &Properties::dustCloudColor);
    }

    int SkyboxRenderer::GetPropertiesIndex() const
    {
        const Properties* properties = GetCurrentProperties();
        // The same -1 that a record outside a table carries, so callers cannot tell the two apart.
        return properties != nullptr ? properties->index : -1;
    }

    Texture* SkyboxRenderer::GetCubeMap() const
    {
        const Properties* properties = GetCurrentProperties();
        // Null also for a record whose environment map name was empty or turned down on loading.
        return properties != nullptr ? properties->cubeTexture : nullptr;
    }

    // Stored until the next call and handed to the effect for both meshes, in the normal and the
    // bloom pass.
    void SkyboxRenderer::SetEffectValues(float colorMultiplier, float intensityThreshold)
    {
        m_ColorMultiplier = colorMultiplier;
        m_IntensityThreshold = intensityThreshold;
    }

    void SkyboxRenderer::Render(bool bloomPass)
    {
        const Entity* star = GetNearestStar();
        const ISpatial* spatial = star != nullptr ? star->GetISpatialPtr() : nullptr;
        // Set before either RenderMesh call, which reads it for the world matrix. It is renewed
        // even when both meshes are hidden, and is the identity without a star.
        m_SkyOrientation = spatial != nullptr ? spatial->GetOrientation() : Matrix33::Identity();
        if (!DebugVariables::GetBool(DebugVariable::HideStars))
        {
            RenderMesh(m_starsMesh, bloomPass);
        }
        if (!DebugVariables::GetBool(DebugVariable::HideSkybox))
        {
            Mesh* backdrop = m_backdropMesh;
            // The same rule as in GetCurrentProperties, so the backdrop drawn and the lighting
            // come from the same source when a star is near.
            if (backdrop == nullptr && star != nullptr && star->GetIStarPtr() != nullptr)
            {
                backdrop = star->GetIStarPtr()->GetSkyboxMesh();
            }
            RenderMesh(backdrop, bloomPass);
        }
    }

    void SkyboxRenderer::RenderMesh(Mesh* mesh, bool bloomPass) const
    {
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(
            bloomPass ? PipelineEffectID::GS_SKYBOX_BLOOM : PipelineEffectID::GS_SKYBOX);
        // Tested before Begin, so an early return leaves no effect open. A null mesh is ordinary
        // here: there may be neither a chosen backdrop nor a star.
        if (mesh == nullptr || effect == nullptr)
        {
            return;
        }
        effect->Begin();
        // The sky turns but never moves: it stays around the camera.
        effect->SetMatrix(PipelineEffectParam::g_World, Matrix44(m_SkyOrientation));
        effect->SetFloat(PipelineEffectParam::intensityThreshold, m_IntensityThreshold);
        effect->SetFloat(PipelineEffectParam::colorMultiplier, m_ColorMultiplier);
        effect->CommitChanges();
        const unsigned int passCount = effect->GetNumPasses();
        for (unsigned int pass = 0; pass < passCount; ++pass)
        {
            effect->BeginPass(pass);
            mesh->Render(effect);
            effect->EndPass();
        }
        effect->End();
    }
}
