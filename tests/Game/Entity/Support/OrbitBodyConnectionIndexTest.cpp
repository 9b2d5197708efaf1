#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Support/ReportCapture.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // What the index stands for: a walk over the body's list, asking each
        // connection for its other end.
        Entity* FirstConnectionByWalk(const IOrbitBody& body, const Entity* other)
        {
            for (Entity* connection : body.GetAllConnections())
            {
                if (connection != nullptr && other != nullptr && body.GetOtherEnd(*connection) == other)
                {
                    return connection;
                }
            }
            return nullptr;
        }

        std::vector<std::pair<Entity*, Entity*>> EndsByWalk(const IOrbitBody& body)
        {
            std::vector<std::pair<Entity*, Entity*>> ends;
            for (Entity* connection : body.GetAllConnections())
            {
                if (Entity* other = connection != nullptr ? body.GetOtherEnd(*connection) : nullptr)
                {
                    ends.emplace_back(other, connection);
                }
            }
            return ends;
        }

        std::vector<std::pair<Entity*, Entity*>> EndsByIndex(const IOrbitBody& body)
        {
            std::vector<std::pair<Entity*, Entity*>> ends;
            for (const OrbitBodyConnectionIndex::End& end : body.GetConnectionEnds())
            {
                ends.emplace_back(end.other, end.connection);
            }
            return ends;
        }

        // For each end in order, the other end's first connection back to
        // the body, by the walk over the other end's list.
        std::vector<Entity*> BacksByWalk(const IOrbitBody& body, const Entity& self)
        {
            std::vector<Entity*> backs;
            for (const auto& [other, connection] : EndsByWalk(body))
            {
                const IOrbitBody* otherBody = other->GetIOrbitBodyPtr();
                backs.push_back(otherBody != nullptr ? FirstConnectionByWalk(*otherBody, &self) : nullptr);
            }
            return backs;
        }

        std::vector<Entity*> BacksByIndex(const IOrbitBody& body)
        {
            std::vector<Entity*> backs;
            for (const OrbitBodyConnectionIndex::End& end : body.GetConnectionEnds())
            {
                backs.push_back(end.back);
            }
            return backs;
        }

        // Every body asked for every body (itself and NULL included), for
        // its ends in order and for each end's first connection back, by the
        // index and by the walk.
        void ExpectIndexAnswersAsTheWalk(const std::vector<Entity*>& bodies)
        {
            std::vector<const Entity*> others(bodies.begin(), bodies.end());
            others.push_back(nullptr);
            for (const Entity* body : bodies)
            {
                const IOrbitBody& orbitBody = *body->GetIOrbitBodyPtr();
                ASSERT_EQ(EndsByIndex(orbitBody), EndsByWalk(orbitBody)) << "body " << body->GetEntityID();
                ASSERT_EQ(BacksByIndex(orbitBody), BacksByWalk(orbitBody, *body)) << "body " << body->GetEntityID();
                for (const Entity* other : others)
                {
                    ASSERT_EQ(orbitBody.GetConnectionTo(other), FirstConnectionByWalk(orbitBody, other))
                        << "body " << body->GetEntityID() << " to " << (other != nullptr ? other->GetEntityID() : -1);
                }
            }
        }
    }

    // Random scripts of the changes a connection list and a connection's ends
    // go through, every answer compared after each step: the answers of the
    // step before were asked, so a change the index did not hear of shows.
    TEST(OrbitBodyConnectionIndex, AnswersAsTheWalkThroughRandomChanges)
    {
        for (unsigned seed = 1; seed <= 8; ++seed)
        {
            SCOPED_TRACE(seed);
            ReportCapture capture;
            std::mt19937 draws(seed);
            const auto draw = [&draws](int count) { return int(draws() % unsigned(count)); };
            TestWorld world;
            std::vector<Entity*> bodies;
            std::vector<TestEntity*> connections;
            for (int i = 0; i < 8; ++i)
            {
                bodies.push_back(&world.Create(TestKind::Planet));
            }
            for (int i = 0; i < 12; ++i)
            {
                connections.push_back(&world.Create(TestKind::Connection));
            }
            // NULL ends and a body at both ends come up too.
            const auto anyEnd = [&]() -> Entity* { return draw(10) == 0 ? nullptr : bodies[draw(int(bodies.size()))]; };
            for (int step = 0; step < 200; ++step)
            {
                TestEntity& connection = *connections[draw(int(connections.size()))];
                IOrbitBody& body = *bodies[draw(int(bodies.size()))]->GetIOrbitBodyPtr();
                switch (draw(5))
                {
                case 0:
                    connection.SetEndPoints(anyEnd(), anyEnd());
                    break;
                case 1:
                    connection.IPlanetConnection::Setup(anyEnd(), PlanetConnectionType::PhaseLane, anyEnd());
                    // The test's bodies all stand at one place.
                    for (const std::u16string& text : capture.TakeTexts())
                    {
                        EXPECT_EQ(text, u"*** warning - overlapping planets detected ***\n");
                    }
                    break;
                case 2:
                {
                    // Mostly a connection that ends here, sometimes one that does not.
                    Entity* self = bodies[0];
                    for (Entity* candidate : bodies)
                    {
                        self = candidate->GetIOrbitBodyPtr() == &body ? candidate : self;
                    }
                    if (draw(4) != 0)
                    {
                        connection.SetEndPoints(self, anyEnd());
                    }
                    body.AddConnection(draw(12) == 0 ? nullptr : &connection);
                    break;
                }
                case 3:
                    if (!body.GetAllConnections().IsEmpty())
                    {
                        int skip = draw(body.GetAllConnections().Size());
                        for (Entity* listed : body.GetAllConnections())
                        {
                            if (skip-- == 0)
                            {
                                body.RemoveConnection(listed);
                                break;
                            }
                        }
                    }
                    break;
                default:
                    break;
                }
                ExpectIndexAnswersAsTheWalk(bodies);
                if (HasFatalFailure())
                {
                    return;
                }
            }
            capture.ExpectNone();
        }
    }

    // A loaded galaxy's bodies answer as the walk over their loaded lists,
    // and as the saved galaxy's bodies did, in both forms: doubled lanes, a
    // lane listed at one end only and a lane from a body to itself included.
    TEST(OrbitBodyConnectionIndex, ALoadedGalaxyAnswersAsTheWalk)
    {
        ReportCapture capture;
        std::mt19937 draws(5);
        const auto draw = [&draws](int count) { return int(draws() % unsigned(count)); };
        TestWorld world;
        std::vector<Entity*> bodies;
        for (int i = 0; i < 10; ++i)
        {
            bodies.push_back(&world.Create(TestKind::Planet));
        }
        for (int i = 0; i < 24; ++i)
        {
            const int a = draw(10);
            const int b = i == 0 ? a : draw(10);
            TestEntity& lane = world.Create(TestKind::Connection);
            lane.SetEndPoints(bodies[a], bodies[b]);
            bodies[a]->GetIOrbitBodyPtr()->AddConnection(&lane);
            if (a != b && i != 1)
            {
                bodies[b]->GetIOrbitBodyPtr()->AddConnection(&lane);
            }
        }
        // Asked before the save, so that the saved bodies' indexes are made.
        ExpectIndexAnswersAsTheWalk(bodies);
        const auto answersByID = [](const std::vector<Entity*>& of) {
            std::vector<int> ids;
            for (const Entity* body : of)
            {
                for (const Entity* other : of)
                {
                    const Entity* connection = body->GetIOrbitBodyPtr()->GetConnectionTo(other);
                    ids.push_back(connection != nullptr ? connection->GetEntityID() : -1);
                }
            }
            return ids;
        };
        const std::vector<int> saved = answersByID(bodies);
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            TestWorld loaded;
            ReadArchiveFile(WriteArchiveFile(world, u"world", form, true), loaded, u"world", true);
            std::vector<Entity*> loadedBodies;
            for (const Entity* body : bodies)
            {
                loadedBodies.push_back(loaded.Find(body->GetEntityID()));
                ASSERT_NE(loadedBodies.back(), nullptr);
            }
            ExpectIndexAnswersAsTheWalk(loadedBodies);
            EXPECT_EQ(answersByID(loadedBodies), saved);
        }
        capture.ExpectNone();
    }
}
