// The endless field: growth and trimming around a moving view, the grid's shape, props on new chunks
// only, and a view that jumps clear of the grid.
#include <cmath>

#include "FieldFixture.h"
#include "game/field/EndlessFieldBehavior.h"

using namespace engine;
using fieldtest::FieldTest;
using nf::EndlessFieldBehavior;
using nf::StageChunkBehavior;

namespace {

constexpr float kChunk = 4.f;

int ActiveChunks() {
    int n = 0;
    for (StageChunkBehavior* c : FindObjectsOfType<StageChunkBehavior>(true)) n += c->GetGameObject().ActiveSelf();
    return n;
}

// Rows equally long, chunks on the lattice of whole chunk sizes, laid out top row first and left to
// right, every listed chunk active and nothing else, and the view covered.
void ExpectSoundGrid(const EndlessFieldBehavior& field) {
    const auto& rows = field.Chunks();
    ASSERT_GT(field.RowCount(), 0);
    ASSERT_GT(field.ColumnCount(), 0);
    const glm::vec2 origin = rows.front().front()->Position();
    EXPECT_FLOAT_EQ(std::remainder(origin.x, kChunk), 0.f);
    EXPECT_FLOAT_EQ(std::remainder(origin.y, kChunk), 0.f);
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), rows.front().size()) << "row " << r;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const glm::vec2 expected = origin + glm::vec2(kChunk * c, -kChunk * r);
            EXPECT_NEAR(rows[r][c]->Position().x, expected.x, 1e-4f) << r << "," << c;
            EXPECT_NEAR(rows[r][c]->Position().y, expected.y, 1e-4f) << r << "," << c;
            EXPECT_TRUE(rows[r][c]->GetGameObject().ActiveSelf());
        }
    }
    EXPECT_EQ(ActiveChunks(), field.RowCount() * field.ColumnCount());
    EXPECT_LE(rows.front().front()->LeftBound(), nf::CameraManager::LeftBound());
    EXPECT_GE(rows.back().back()->RightBound(), nf::CameraManager::RightBound());
    EXPECT_GE(rows.front().front()->TopBound(), nf::CameraManager::TopBound());
    EXPECT_LE(rows.back().back()->BottomBound(), nf::CameraManager::BottomBound());
}

}  // namespace

TEST_F(FieldTest, EndlessStartsWithOneChunkAndGrowsFromTheNextFrame) {
    EndlessFieldBehavior field;
    field.Init(Data({kChunk, kChunk}), false);
    ASSERT_EQ(field.RowCount(), 1);
    ASSERT_EQ(field.ColumnCount(), 1);
    EXPECT_EQ(field.Chunks()[0][0]->Position(), glm::vec2(0, 0));
    field.Update();  // same frame as Init: nothing yet
    EXPECT_EQ(field.RowCount(), 1);
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        field.Update();
    }
    // View 5.625 x 10 around the origin: one ring of 4 x 4 chunks covers it.
    EXPECT_EQ(field.RowCount(), 3);
    EXPECT_EQ(field.ColumnCount(), 3);
    ExpectSoundGrid(field);
}

TEST_F(FieldTest, EndlessAddsAColumnOnTheRightAndDropsTheLeftOneWhenItLeavesTheView) {
    EndlessFieldBehavior field;
    field.Init(Data({kChunk, kChunk}), false);
    auto settle = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            field.Update();
        }
    };
    settle(4);
    ASSERT_EQ(field.ColumnCount(), 3);
    // View 0.5 +- 2.8125: the left column (-6..-2) still shows, the right edge is short of the grid's 6.
    MoveView({0.5f, 0.f});
    settle(1);
    EXPECT_EQ(field.ColumnCount(), 3);
    EXPECT_FLOAT_EQ(field.Chunks()[0][0]->Position().x, -4.f);
    // Right edge 6.31 passes the grid; left edge 0.69 leaves the left column (spans -6..-2) behind.
    MoveView({3.5f, 0.f});
    settle(1);
    EXPECT_EQ(field.ColumnCount(), 3);
    for (const auto& row : field.Chunks()) {
        EXPECT_FLOAT_EQ(row.front()->Position().x, 0.f);
        EXPECT_FLOAT_EQ(row.back()->Position().x, 8.f);
    }
    ExpectSoundGrid(field);
    // A long walk in every direction keeps the grid sound and the pool bounded.
    const glm::vec2 path[] = {{20, 0}, {20, 20}, {-15, 20}, {-15, -30}, {0, 0}};
    glm::vec2 at{3.5f, 0.f};
    for (glm::vec2 target : path) {
        while (glm::distance(at, target) > 0.01f) {
            const glm::vec2 d = target - at;
            at += glm::length(d) > 0.3f ? glm::normalize(d) * 0.3f : d;
            MoveView(at);
            settle(1);
        }
        settle(2);
        ExpectSoundGrid(field);
        EXPECT_LE(field.RowCount(), 4);
        EXPECT_LE(field.ColumnCount(), 3);
    }
}

TEST_F(FieldTest, EndlessRefusesNothing) {
    EndlessFieldBehavior field;
    field.Init(Data({kChunk, kChunk}), false);
    float distance = 7.f;
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1e4f, -1e4f), glm::vec2(-300, 12)}) {
        EXPECT_TRUE(field.ValidatePosition(p));
        EXPECT_FALSE(field.IsPointOutsideRight(p, distance));
        EXPECT_EQ(distance, 0.f);
        EXPECT_FALSE(field.IsPointOutsideLeft(p, distance));
        EXPECT_FALSE(field.IsPointOutsideTop(p, distance));
        EXPECT_FALSE(field.IsPointOutsideBottom(p, distance));
        EXPECT_EQ(distance, 0.f);
    }
    EXPECT_EQ(field.GetRandomPositionOnBorder(), glm::vec2(0, 0));
}

TEST_F(FieldTest, EndlessPropsGoOnEveryNewChunkButNeverTheFirst) {
    auto data = Data({kChunk, kChunk});
    AddProps(*data, 3, 100.f);  // every chunk, 1..3
    AddProps(*data, 5, 0.f);    // never
    EndlessFieldBehavior field;
    field.Init(data, true);
    StageChunkBehavior* first = field.Chunks()[0][0];
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        field.Update();
    }
    ASSERT_EQ(field.RowCount() * field.ColumnCount(), 9);
    EXPECT_EQ(first->PropCount(), 0);
    int seen[4] = {0, 0, 0, 0};
    for (const auto& row : field.Chunks()) {
        for (StageChunkBehavior* c : row) {
            if (c == first) continue;
            ASSERT_GE(c->PropCount(), 1);
            ASSERT_LE(c->PropCount(), 3);
            ++seen[c->PropCount()];
            for (int k = 0; k < c->PropCount(); ++k) {
                const glm::vec3 p = c->PropAt(k)->GetTransform().GetPosition();
                EXPECT_TRUE(p.x >= c->LeftBound() && p.x <= c->RightBound() && p.y >= c->BottomBound() &&
                            p.y <= c->TopBound());
                EXPECT_EQ(p.z, 0.f);
            }
        }
    }
    // Only the first entry's pool hands anything out.
    ASSERT_EQ(field.PropPools().size(), 2u);
    EXPECT_EQ(field.PropPools()[0]->Count(), 3 * 9 + 1);
    EXPECT_EQ(field.PropPools()[1]->Count(), 5 * 9 + 1);
    for (int i = 0; i < field.PropPools()[1]->Count(); ++i)
        EXPECT_FALSE(field.PropPools()[1]->EntityAt(i)->GetGameObject().ActiveSelf());
}

TEST_F(FieldTest, EndlessTrimmedChunksHandTheirPropsBack) {
    auto data = Data({kChunk, kChunk});
    AddProps(*data, 2, 100.f);
    EndlessFieldBehavior field;
    field.Init(data, true);
    glm::vec2 at{0, 0};
    for (int i = 0; i < 200; ++i) {
        at.x += 0.25f;
        MoveView(at);
        Frames(1);
        field.Update();
    }
    int onChunks = 0;
    for (const auto& row : field.Chunks())
        for (StageChunkBehavior* c : row) onChunks += c->PropCount();
    int active = 0;
    for (int i = 0; i < field.PropPools()[0]->Count(); ++i)
        active += field.PropPools()[0]->EntityAt(i)->GetGameObject().ActiveSelf();
    EXPECT_EQ(active, onChunks);
    EXPECT_LE(field.PropPools()[0]->Count(), 2 * 12 + 1);  // never more than the chunks alive need
}

TEST_F(FieldTest, EndlessCatchesUpWithAViewThatJumpedClearOfTheGrid) {
    EndlessFieldBehavior field;
    field.Init(Data({kChunk, kChunk}), false);
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        field.Update();
    }
    MoveView({101.f, -57.f});
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        field.Update();
        ASSERT_GT(field.RowCount() * field.ColumnCount(), 0);
    }
    ExpectSoundGrid(field);
}
