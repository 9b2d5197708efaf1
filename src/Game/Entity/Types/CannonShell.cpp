/*
 * Gives a planetary cannon's shell its mesh, drawing rules, saved state and checksum, while the
 * flight itself is left to ICannonShell. The constructor binds the mesh and hangs one flair effect
 * on it; the destructor undoes both in reverse. For each camera, IsMeshVisible refreshes a
 * visibility cache whose ratio GetVisibilityAlpha turns into a fade. The mesh's bounding radius
 * also feeds the zoom limit and the spatial radius. Load and Save handle the same keys in the same
 * order.
 */
#include "Game/Entity/Types/CannonShell.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/CannonShellDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // Shell meshes load their textures at the ships' three quality settings.
        constexpr int TICKS_PER_BASIS_SAMPLE = 10;
        // The item list's unique ID of a shell's icon.
        constexpr int SHELL_ICON_ITEM = 25;
    }

    CannonShell::CannonShell(CannonShellDef& def)
        : Entity(&def)
        , ICannonShell(this, &def.cannonShellDef)
        , IChild(this)
        , IEmpireWindow(this)
        , IHUD(&def.hudDef)
        , IPlayerOwned(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , m_pDef(&def)
    {
        // A missing mesh is reported by the look-up; the shell flies on
        // without one.
        m_pMesh = EntityMeshRenderer::LoadUnitMesh(def.cannonShellDef.meshName.Get(), def.name.GetText(),
                                                    u"meshName");
        // Set up after the mesh is bound, because the first shell fills the shared flair
        // definition from that mesh; any earlier and m_pMesh would still be null.
        m_Flair.Setup(&def.flair, *this);
    }

    CannonShell::~CannonShell()
    {
        // The flair's effects sit on the mesh: they go first.
        m_Flair.Clear();
        DataMesh::Release(m_pMesh);
    }

    void CannonShell::Load(Archive& archive)
    {
        archive.ReadObject(u"basis", m_Basis);
        ICannonShell::Load(archive);
        IChild::Load(archive);
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.ReadUnsignedInt(u"playerIndex", stored);
        const int playerIndex = static_cast<int>(stored);
        // An unchanged owner is left alone, so loading calls SetPlayerIndex only for a real
        // change.
        if (playerIndex != GetPlayerIndex())
        {
            SetPlayerIndex(playerIndex, 0);
        }
    }

    void CannonShell::Save(Archive& archive)
    {
        archive.WriteObject(u"basis", m_Basis);
        ICannonShell::Save(archive);
        IChild::Save(archive);
        // The index travels as unsigned, so -1 is stored as 4294967295 and Load's cast turns it
        // back into -1.
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.WriteUnsignedInt(u"playerIndex", stored);
    }

    uint32_t CannonShell::GetCheckSum() const
    {
        const Entity* target = GetTargetPlanet();
        const Entity* parent = GetParent();
        // Entity IDs go into the sum instead of pointers, since addresses differ between machines.
        // A missing target or parent adds 0, and a total past 32 bits wraps.
        return CalculateTransformCheckSum(m_Basis) + CalculateCheckSum(GetSpeed()) +
               uint32_t(target != nullptr ? target->GetEntityID() : 0) +
               uint32_t(parent != nullptr ? parent->GetEntityID() : 0) + uint32_t(GetPlayerIndex());
    }

    void CannonShell::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> line;
        // The cast prints the upper half of the unsigned range as negative numbers: 4294967295
        // appears as -1. The longest line is 24 characters, well within the buffer.
        String::Format(line, u"CannonShell:%d\n", int(GetCheckSum()));
        log->WriteSyncLog(line.Get());
    }

    bool CannonShell::IsIconVisible(CameraID::Enum cameraID)
    {
        return IsIconVisibleByRule(*this, cameraID, true, true);
    }

    void CannonShell::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.cannonShell,
                       true);
    }

    void CannonShell::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // A shell has a single icon layer, kind 0; any other kind leaves the list untouched.
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = SHELL_ICON_ITEM;
        list.AddBrush(BrushInfo(m_pDef->cannonShellDef.mainViewIcon.GetBrush(),
                                IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                g_HUDColor.GetEntityDisplayColor(this, alpha), BrushDrawMode::Centered));
    }

    Mesh* CannonShell::UpdateMeshState(CameraID::Enum)
    {
        // The flair is updated even when the definition turns the mesh off. Only the returned
        // pointer becomes null then; GetMesh and the radius still use the loaded mesh.
        m_Flair.Update();
        return m_pDef->cannonShellDef.renderMesh ? m_pMesh : nullptr;
    }

    bool CannonShell::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float multiplier = constants != nullptr ? constants->GetCannonShellRadiusMultiplier() : 0.0f;
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        // Without a valid camera distance the last cached answer stands, so the shell keeps its
        // previous visibility for that camera. Otherwise the cache is refreshed from the distance
        // and the scaled radius, which is 0 when there are no gameplay constants or no mesh.
        if (!visibility.IsDistanceToCameraValid())
        {
            return m_MeshVisibility[cameraID].isVisible;
        }
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, GetDistanceToCamera(visibility),
                                                      multiplier * GetRenderRadius());
    }

    float CannonShell::GetVisibilityAlpha(CameraID::Enum cameraID) const
    {
        // Uses the ratio held in the cache that IsMeshVisible refreshes, so that test has to run
        // first for a current fade. A ratio of 0.25 gives an alpha of 0.75.
        return 1.0f - m_MeshVisibility[cameraID].ratio;
    }

    float CannonShell::GetMinZoomDistance() const
    {
        // Scales with the mesh: a radius of 20 and a multiplier of 3 give 60, and a shell without
        // a mesh gets 0.
        return GetRenderRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* CannonShell::GetPicture() const { return m_pDef->cannonShellDef.picture.GetBrush(); }

    float CannonShell::GetMeshBoundingRadius() const
    {
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }
}

KVAR_ENTITY_CLASS_FACTORY(CannonShell, CannonShell, CannonShellDef)
