#include "Game/Render/EntityMeshRenderer.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildEffectHolder.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Render/VisibilitySystem.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* EMPTY_TEXTS[EntityMeshRenderer::CacheCount] = {
            u"m_CachedAsteroids.Size() == 0",         u"m_CachedShips.Size() == 0",
            u"m_CachedStructuresBuilding.Size() == 0", u"m_CachedShipsBuilding.Size() == 0",
            u"m_CachedShipsPhasedOut.Size() == 0",     u"m_CachedPlanets.Size() == 0",
            u"m_CachedColonizedPlanets.Size() == 0",   u"m_CachedStars.Size() == 0",
            u"m_CachedShieldEntities.Size() == 0",     u"m_CachedNearPlanets.Size() == 0"};

        bool IsExplored(const Entity& entity)
        {
            const IOrbitBody* body = entity.GetIOrbitBodyPtr();
            return body == nullptr || body->IsExploredByLocalPlayer();
        }

        bool IsBuffOn(const Entity& entity, BuffEntityBoolModifierType::Enum type)
        {
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            return buffs != nullptr && buffs->IsBoolModifierOn(type);
        }
    }

    EntityMeshRenderer::EntityMeshRenderer(int cameraID, GalaxyCamera* camera)
        : m_CameraID(CameraID::Enum(cameraID)), m_pCamera(camera)
    {
    }

    EntityMeshRenderer::~EntityMeshRenderer()
    {
        for (int i = 0; i < CacheCount; ++i)
        {
            VerifyText(m_Caches[i].empty(), EMPTY_TEXTS[i]);
        }
        VerifyText(m_ringTexture == nullptr, u"m_ringTexture == NULL");
    }

    void EntityMeshRenderer::StartUp()
    {
        VerifyText(m_ringTexture == nullptr, u"m_ringTexture == NULL");
        FileTexture::LoadParams params;
        params.isPreload = true;
        params.qualitySettingId = -1;
        params.fixedQuality = 3;
        FileTexture* texture = g_TextureSystem.GetFileTexture(RING_TEXTURE_NAME, params);
        if (m_ringTexture != nullptr && m_ringTexture != texture)
        {
            g_TextureSystem.ReleaseTexture(m_ringTexture);
        }
        m_ringTexture = texture;
    }

    void EntityMeshRenderer::ShutDown()
    {
        if (m_ringTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_ringTexture);
            m_ringTexture = nullptr;
        }
    }

    bool EntityMeshRenderer::IsDrawnPhasedOut(const Entity& entity, const Galaxy* galaxy, int localPlayerIndex)
    {
        if (!IHyperspace::IsOutsideLockedHyperspaceState(&entity))
        {
            return true;
        }
        if (IsBuffOn(entity, BuffEntityBoolModifierType::PhaseOut) &&
            !IsBuffOn(entity, BuffEntityBoolModifierType::CancelPhaseOut))
        {
            return true;
        }
        if (!IsBuffOn(entity, BuffEntityBoolModifierType::IsIllusionShip) || galaxy == nullptr ||
            localPlayerIndex < 0 || localPlayerIndex > 9)
        {
            return false;
        }
        const Entity* local = galaxy->GetPlayer(localPlayerIndex);
        const IPlayer* player = local != nullptr ? local->GetIPlayerPtr() : nullptr;
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        return player != nullptr && player->IsFriendlyPlayer(owned != nullptr ? owned->GetPlayerIndex() : -1);
    }

    void EntityMeshRenderer::AddByCategory(Entity& entity, int category, int localPlayerIndex)
    {
        switch (category)
        {
        case 0:
            return;
        case 1:
            if (IsExplored(entity))
            {
                m_Caches[Asteroids].push_back(&entity);
            }
            return;
        case 2:
        {
            const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
            if (IsDrawnPhasedOut(entity, entity.GetGalaxy(), localPlayerIndex))
            {
                m_Caches[ShipsPhasedOut].push_back(&entity);
            }
            else if (build != nullptr && build->GetConstructionPerc() < 1.0f)
            {
                m_Caches[StructuresBuilding].push_back(&entity);
            }
            else
            {
                // Finished, or a percentage that is not a number.
                m_Caches[Ships].push_back(&entity);
            }
            const IBuildEffectHolder* holder = entity.GetIBuildEffectHolderPtr();
            if (holder != nullptr && holder->GetCurrentRequest() != nullptr)
            {
                m_Caches[ShipsBuilding].push_back(&entity);
            }
            return;
        }
        case 3:
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            const IMesh* mesh = entity.GetIMeshPtr();
            if (spatial == nullptr || mesh == nullptr || !IsExplored(entity))
            {
                return;
            }
            // A planet whose bounding sphere holds the camera is the near planets' to draw.
            const float distance = m_pCamera->GetPosition().GetVectorTo(spatial->GetPosition()).GetLength();
            if (distance > mesh->GetMeshRadius())
            {
                m_Caches[Planets].push_back(&entity);
            }
            return;
        }
        case 4:
            m_Caches[Stars].push_back(&entity);
            return;
        default:
            VerifyText(false, u"false");
            return;
        }
    }

    void EntityMeshRenderer::UpdateCaches(const VisibilitySystem& visibility, int localPlayerIndex)
    {
        UpdateCaches(visibility.GetMeshList(), visibility.GetNearPlanets(), localPlayerIndex);
    }

    void EntityMeshRenderer::UpdateCaches(const std::vector<Entity*>& meshList, const std::vector<Entity*>& nearPlanets,
                                          int localPlayerIndex)
    {
        for (int i = 0; i < CacheCount; ++i)
        {
            VerifyText(m_Caches[i].empty(), EMPTY_TEXTS[i]);
        }
        const GalaxyViewDebugOptions& debugOptions = GalaxyViewDebugOptions::Get();
        for (Entity* entity : meshList)
        {
            IMesh* mesh = entity->GetIMeshPtr();
            if (mesh == nullptr)
            {
                continue;
            }
            if (mesh->GetMesh() == nullptr)
            {
                // A planet without a mesh keeps its stand-in effect going.
                mesh->RenderWithoutMesh(m_CameraID);
                continue;
            }
            if (entity->GetIPlanetPtr() != nullptr)
            {
                m_Caches[ColonizedPlanets].push_back(entity);
            }
            AddByCategory(*entity, mesh->GetMeshCategory(), localPlayerIndex);
            const IShield* shield = entity->GetIShieldPtr();
            if ((shield != nullptr && shield->GetShieldMesh() != nullptr &&
                 IsBuffOn(*entity, BuffEntityBoolModifierType::HasShieldMeshEffect)) ||
                debugOptions.IsEntityShieldShown(*entity))
            {
                m_Caches[ShieldEntities].push_back(entity);
            }
        }
        for (Entity* entity : nearPlanets)
        {
            m_Caches[NearPlanets].push_back(entity);
        }
    }

    void EntityMeshRenderer::EmptyCaches()
    {
        for (std::vector<const Entity*>& cache : m_Caches)
        {
            cache.clear();
        }
    }
}
