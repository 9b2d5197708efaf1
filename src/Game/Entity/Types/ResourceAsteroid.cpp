/*
 * Runs a resource asteroid from the choice of its mesh to its icons, visibility and saved state.
 * The constructor only picks a mesh index, and ResetMesh later turns that index into a bound mesh.
 * Load replaces the index and drops the old mesh, so ResetMesh has to follow it. The radius comes
 * from the bound mesh and feeds the zoom limit and the visibility test, so all of these see zero
 * while no mesh is bound.
 */
#include "Game/Entity/Types/ResourceAsteroid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Support/OrbitBodyEntityRules.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/ResourceAsteroidDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"

namespace Kvar
{
    namespace
    {
        using namespace OrbitBodyEntityRules;
        constexpr int TICKS_PER_BASIS_SAMPLE = 10;
        // The item list's unique ID of an asteroid's icon.
        constexpr int ASTEROID_ICON_ITEM = 26;
    }

    // IHUD gets no definition because the icon getters below are overridden to read the asteroid
    // part instead.
    ResourceAsteroid::ResourceAsteroid(ResourceAsteroidDef& def)
        : Entity(&def)
        , IChild(this)
        , ICollidable(this)
        , IEmpireWindow(this)
        , IHUD(nullptr)
        , IPlayerOwned(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IResourceAsteroid(this, &def.resourceAsteroidDef)
        , m_pDef(&def)
    {
        // A definition without meshes has nothing to draw from; drawing
        // over an empty range would be a reported fault.
        const int meshCount = def.resourceAsteroidDef.meshNames.Size();
        if (meshCount > 0)
        {
            // The pick consumes a value from the shared deterministic stream, so creating
            // asteroids in another order, or adding a draw here, changes what later users of the
            // stream get.
            SetMeshNameIndex(static_cast<unsigned int>(g_Core.GetDeterministicRandomStream().RandomIndex(meshCount)));
        }
    }

    ResourceAsteroid::~ResourceAsteroid()
    {
        DataMesh::Release(m_pMesh);
    }

    void ResourceAsteroid::ResetMesh()
    {
        // Binding over a held mesh would lose the reference to it, so the call is refused; release
        // the old mesh first.
        if (!VerifyText(m_pMesh == nullptr, u"mesh == NULL"))
        {
            return;
        }
        const auto& names = m_pDef->resourceAsteroidDef.meshNames;
        const unsigned int index = GetMeshNameIndex();
        // This also covers a definition without meshes, where index 0 is not below a size of 0;
        // the asteroid then stays without a mesh.
        if (index >= static_cast<unsigned int>(names.Size()))
        {
            return;
        }
        const char16_t* meshName = names[static_cast<int>(index)].Get();
        // A missing mesh is reported by the look-up; the asteroid goes on
        // without one.
        m_pMesh = DataMesh::Get(meshName, ASTEROID_MESH_OPTIONS, m_pDef->name.GetText(), u"meshName");
        // A missing extractor point is only printed; the mesh stays bound.
        if (FindExtractorMeshPoint() == nullptr)
        {
            KVAR_DEBUG_PRINT(u"*** Resource Asteroid has no extractor mesh point: %s\n", meshName);
        }
    }

    void ResourceAsteroid::Load(Archive& archive)
    {
        // The reads follow the order of the writes in Save, and a new field must go to the same
        // place in both.
        archive.ReadObject(u"basis", m_Basis);
        IChild::Load(archive);
        IEmpireWindow::Load(archive);
        // Starting from the current index keeps the value defined should the read leave it alone.
        // A negative index survives the trip through unsigned: -1 is held as 4294967295 and comes
        // back as -1.
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.ReadUnsignedInt(u"playerIndex", stored);
        const int playerIndex = static_cast<int>(stored);
        // The setter runs only for a real change of owner, so loading the same index does not
        // trigger whatever a change sets off.
        if (playerIndex != GetPlayerIndex())
        {
            SetPlayerIndex(playerIndex, 0);
        }
        IResourceAsteroid::Load(archive);
        // An index past the definition's list would bind a mesh that is not
        // there: the first one stands in for it.
        const int meshCount = m_pDef->resourceAsteroidDef.meshNames.Size();
        // With 3 meshes, a stored index of 5 is reported and becomes 0, while 2 is kept. Index 0
        // is let through even for an empty list, because ResetMesh then binds nothing.
        if (GetMeshNameIndex() != 0 && GetMeshNameIndex() >= static_cast<unsigned int>(meshCount))
        {
            ReportError(u"Resource asteroid %s: meshNameIndex %d is outside its %d mesh names.\n",
                        m_pDef->name.GetText(), int(GetMeshNameIndex()), meshCount);
            SetMeshNameIndex(0);
        }
        // The loaded index may name another mesh than the one drawn before;
        // the galaxy's read binds the loaded one (ResetMesh), whose radius
        // the checksum counts.
        DataMesh::Release(m_pMesh);
    }

    void ResourceAsteroid::Save(Archive& archive)
    {
        archive.WriteObject(u"basis", m_Basis);
        IChild::Save(archive);
        IEmpireWindow::Save(archive);
        archive.WriteUnsignedInt(u"playerIndex", static_cast<unsigned int>(GetPlayerIndex()));
        IResourceAsteroid::Save(archive);
    }

    uint32_t ResourceAsteroid::GetCheckSum() const
    {
        const Entity* parent = GetParent();
        // The terms are added as unsigned numbers and may wrap. A missing parent counts as 0, and
        // the spatial term makes the result depend on the mesh being bound.
        return CalculateTransformCheckSum(m_Basis) + uint32_t(parent != nullptr ? parent->GetEntityID() : 0) +
               uint32_t(GetPlayerIndex()) + GetSpatialCheckSum(*this) + IResourceAsteroid::GetCheckSum();
    }

    // An asteroid without an owner is not listed. An owned one is listed if it has no extractor,
    // or one that is not built over time; otherwise the extractor must be finished and not visible
    // to the local player.
    bool ResourceAsteroid::IsListed() const
    {
        if (OwnerPlayerOf(this) == nullptr)
        {
            return false;
        }
        const Entity* extractor = GetExtractor();
        const IBuildOverTime* building = extractor != nullptr ? extractor->GetIBuildOverTimePtr() : nullptr;
        return building == nullptr || (!building->IsBeingConstructed() && !building->IsVisibleToLocalPlayer());
    }

    Brush* ResourceAsteroid::GetHUDIcon() const { return m_pDef->resourceAsteroidDef.hudIcon.GetBrush(); }
    Brush* ResourceAsteroid::GetSmallHUDIcon() const { return m_pDef->resourceAsteroidDef.smallHudIcon.GetBrush(); }
    Brush* ResourceAsteroid::GetInfoCardIcon() const { return m_pDef->resourceAsteroidDef.infoCardIcon.GetBrush(); }

    bool ResourceAsteroid::IsIconVisible(CameraID::Enum cameraID)
    {
        // Once an extractor stands here the asteroid's own icon is gone, whatever the common rule
        // says.
        return GetExtractor() == nullptr && IsIconVisibleByRule(*this, cameraID, true, false);
    }

    void ResourceAsteroid::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.resourceAsteroid,
                       false);
    }

    void ResourceAsteroid::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // Kinds other than 0 add nothing and are no error here, unlike for a space mine.
        if (kind != 0)
        {
            return;
        }
        AddIconItem(list, ASTEROID_ICON_ITEM, m_pDef->resourceAsteroidDef.mainViewIcon.GetBrush(), *this, cameraID,
                    alpha);
    }

    bool ResourceAsteroid::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const float multiplier = Constant(*this, &GameplayConstants::GetResourceAsteroidRadiusMultiplier);
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        // Without a valid camera distance there is nothing to measure, so the last cached answer
        // for this camera is repeated.
        if (!visibility.IsDistanceToCameraValid())
        {
            return m_MeshVisibility[cameraID].isVisible;
        }
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, GetDistanceToCamera(visibility),
                                                      multiplier * GetRenderRadius());
    }

    float ResourceAsteroid::GetMinZoomDistance() const
    {
        // The limit scales with the mesh: a radius of 200 and a multiplier of 1.5 give 300.
        return GetRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* ResourceAsteroid::GetPicture() const { return m_pDef->resourceAsteroidDef.picture.GetBrush(); }

    float ResourceAsteroid::GetMeshBoundingRadius() const
    {
        // Zero is the answer before ResetMesh has run, after Load has released the mesh, and when
        // no mesh was found.
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }
}

KVAR_ENTITY_CLASS_FACTORY(ResourceAsteroid, ResourceAsteroid, ResourceAsteroidDef)
