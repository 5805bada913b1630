// ON_SimpleArray moves plain data with memcpy; ON_ClassArray constructs,
// copies and destroys its elements.
#include "opennurbs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Counts traced: 100 appends of 0..99 plus AppendNew set to 100 make 101, and -1 at the front plus
// 101 at index Count() make 103. Remove(0) drops the -1 and Remove() drops the last element, 101,
// while Remove(-3) must change nothing, so exactly 0..100 remain, each at its own index.
TEST(ON_SimpleArray, AppendInsertRemove) {
    ON_SimpleArray<int> a;
    EXPECT_EQ(a.Count(), 0);
    // An empty array answers null from First and Last, so callers must check these before use.
    EXPECT_EQ(a.First(), nullptr);
    EXPECT_EQ(a.Last(), nullptr);
    for (int i = 0; i < 100; i++)
        a.Append(i);
    a.AppendNew() = 100;
    EXPECT_EQ(a.Count(), 101);
    EXPECT_GE(a.Capacity(), 101);
    a.Insert(0, -1);
    a.Insert(a.Count(), 101);
    a.Insert(500, 7);  // out of range: ignored
    EXPECT_EQ(a.Count(), 103);
    EXPECT_EQ(*a.First(), -1);
    EXPECT_EQ(*a.Last(), 101);
    a.Remove(0);
    a.Remove();
    a.Remove(-3);
    EXPECT_EQ(a.Count(), 101);
    for (int i = 0; i <= 100; i++)
        ASSERT_EQ(a[i], i);
}

TEST(ON_SimpleArray, AppendOfOwnElementSurvivesGrowth) {
    ON_SimpleArray<ON_3dPoint> a;
    a.Append(ON_3dPoint(1, 2, 3));
    for (int i = 0; i < 20; i++)
        a.Append(a[0]);  // the reference points into the block being moved
    for (int i = 0; i < a.Count(); i++)
        ASSERT_EQ(a[i], ON_3dPoint(1, 2, 3));
    // Appending the array's own 21 elements to itself doubles it to 42, even though the source is
    // the storage that has to grow.
    a.Append(a.Count(), a.Array());
    EXPECT_EQ(a.Count(), 42);
    EXPECT_EQ(a[41], ON_3dPoint(1, 2, 3));
}

TEST(ON_SimpleArray, CapacityAndCount) {
    // The constructor's argument is the exact capacity; SetCount, a Reserve below it and Empty
    // change only the count. SetCapacity(0) also drops the element appended just before it and
    // leaves Array() null, and Destroy leaves capacity 0 as well.
    ON_SimpleArray<double> a(10);
    EXPECT_EQ(a.Capacity(), 10);
    EXPECT_EQ(a.Count(), 0);
    a.SetCount(5);
    EXPECT_EQ(a.Count(), 5);
    a.Reserve(3);  // never shrinks
    EXPECT_EQ(a.Capacity(), 10);
    a.Empty();  // keeps the storage
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 10);
    a.Append(1.5);
    a.SetCapacity(0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Array(), nullptr);
    a.Append(2.5);
    a.Destroy();
    EXPECT_EQ(a.Capacity(), 0);
}

TEST(ON_SimpleArray, CopyIsDeep) {
    ON_SimpleArray<int> a;
    for (int i = 0; i < 5; i++)
        a.Append(i);
    // b is copy-constructed and c, which held 99, is assigned; writing a[0] afterwards must leave
    // both at 0, so each owns its own block.
    ON_SimpleArray<int> b(a);
    ON_SimpleArray<int> c;
    c.Append(99);
    c = a;
    a[0] = 42;
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c.Count(), 5);
    ON_SimpleArray<int> empty;
    c = empty;
    EXPECT_EQ(c.Count(), 0);
}

// Counts live objects, so every construction has its destruction.
struct Tracked {
    // Constructions of any kind minus destructions; TearDown expects it back at 0 after every
    // test.
    static int live;
    // Counts copy constructions only, so a test can tell elements that were moved from elements
    // that were copied.
    static int copies;
    std::string text;
    Tracked() : text("default") { live++; }
    explicit Tracked(const std::string& s) : text(s) { live++; }
    Tracked(const Tracked& o) : text(o.text) {
        live++;
        copies++;
    }
    Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { live++; }
    // Assignments leave both counters alone: only constructing and destroying change live.
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) = default;
    ~Tracked() { live--; }
};
int Tracked::live = 0;
int Tracked::copies = 0;

class ON_ClassArrayTest : public testing::Test {
protected:
    void SetUp() override {
        Tracked::live = 0;
        Tracked::copies = 0;
    }
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(ON_ClassArrayTest, AppendCopiesAndEmptyDestroys) {
    ON_ClassArray<Tracked> a;
    {
        // a holds a copy of t, so changing t must not reach a[0]; t is destroyed at the closing
        // brace.
        Tracked t("one");
        a.Append(t);
        t.text = "changed";
        EXPECT_EQ(a[0].text, "one");
    }
    EXPECT_EQ(a.AppendNew().text, "default");
    for (int i = 0; i < 30; i++)
        a.Append(a[0]);  // own element, across growth
    EXPECT_EQ(a.Count(), 32);
    EXPECT_EQ(a[31].text, "one");
    // One copy of t, one AppendNew and 30 copies of a[0] give 32 live objects.
    EXPECT_EQ(Tracked::live, 32);
    const int cap = a.Capacity();
    a.Empty();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), cap);
    a.Append(Tracked("again"));
    EXPECT_EQ(a[0].text, "again");
}

TEST_F(ON_ClassArrayTest, SetCapacityZeroFreesEverything) {
    // SetCapacity(0) must destroy both elements, not just release their storage.
    ON_ClassArray<Tracked> a(8);
    a.Append(Tracked("x"));
    a.Append(Tracked("y"));
    a.SetCapacity(0);
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Array(), nullptr);
    a.Append(Tracked("z"));
    EXPECT_EQ(a.Count(), 1);
}

TEST_F(ON_ClassArrayTest, CopyIsDeepAndRemoveDestroys) {
    ON_ClassArray<Tracked> a;
    a.Append(Tracked("a"));
    a.Append(Tracked("b"));
    a.Append(Tracked("c"));
    ON_ClassArray<Tracked> b(a);
    ON_ClassArray<Tracked> c;
    c.Append(Tracked("old"));
    c = a;
    a[0].text = "changed";
    EXPECT_EQ(b[0].text, "a");
    EXPECT_EQ(c[0].text, "a");
    EXPECT_EQ(c.Count(), 3);
    // Nine live: a's three, b's three and c's three, with c's "old" destroyed by the assignment
    // and each temporary gone at the end of its statement.
    EXPECT_EQ(Tracked::live, 9);
    c.Remove(0);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c[0].text, "b");
    EXPECT_EQ(Tracked::live, 8);
    c.Insert(1, Tracked("ins"));
    EXPECT_EQ(c[1].text, "ins");
    EXPECT_EQ(c[2].text, "c");
    // Self-assignment must keep all three elements.
    c = c;
    EXPECT_EQ(c.Count(), 3);
}

TEST_F(ON_ClassArrayTest, GrowingMovesElementsInsteadOfCopying) {
    // A list of big meshes must not be copied whole each time it grows.
    ON_ClassArray<Tracked> a;
    for (int i = 0; i < 100; i++)
        a.AppendNew().text = std::to_string(i);
    // Neither the growth during 100 appends nor SetCapacity(1000) may copy-construct an element.
    a.SetCapacity(1000);
    EXPECT_EQ(Tracked::copies, 0);
    EXPECT_EQ(a[99].text, "99");

    // A moved-from array is left with count and capacity 0; live stays at 100 because no element
    // is duplicated.
    ON_ClassArray<Tracked> b(std::move(a));
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(b.Count(), 100);
    a = std::move(b);
    EXPECT_EQ(a.Count(), 100);
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(Tracked::copies, 0);
    EXPECT_EQ(Tracked::live, 100);
}

TEST(ON_SimpleArray, MoveTakesTheBlock) {
    ON_SimpleArray<int> a(16);
    a.Append(7);
    const int* block = a.Array();
    // Move construction hands over the block itself: b.Array() is the pointer a had, and a is left
    // null. Move assignment does the same for c, whose old element is released.
    ON_SimpleArray<int> b(std::move(a));
    EXPECT_EQ(b.Array(), block);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Array(), nullptr);
    ON_SimpleArray<int> c;
    c.Append(1);
    c = std::move(b);
    EXPECT_EQ(c.Array(), block);
    EXPECT_EQ(b.Capacity(), 0);
}

TEST(ON_ClassArray, HoldsMeshes) {
    ON_ClassArray<ON_Mesh> meshes;
    ON_Mesh mesh;
    for (int i = 0; i < 3; i++) {
        mesh.SetVertex(i, ON_3dPoint(i, 0, 0));
        // Each append copies the mesh as it is at that moment, so meshes[0] keeps 1 vertex and
        // meshes[2] has 3.
        meshes.Append(mesh);
    }
    ASSERT_EQ(meshes.Count(), 3);
    EXPECT_EQ(meshes[0].VertexCount(), 1);
    EXPECT_EQ(meshes[2].VertexCount(), 3);
    // Growing the list moves the meshes: their vertex blocks stay put.
    const ON_3fPoint* block = meshes[2].m_V.Array();
    meshes.SetCapacity(1000);
    EXPECT_EQ(meshes[2].m_V.Array(), block);
    EXPECT_EQ(meshes[2].VertexCount(), 3);
    // SetCapacity(0) destroys the meshes and empties the list.
    meshes.SetCapacity(0);
    EXPECT_EQ(meshes.Count(), 0);
}

}  // namespace
