// The scene tree: handles, the two ways to destroy, templates, single instances,
// the component hooks, transforms, interface layout and picking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Interface.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/Tappable.h"
#include "engine/World.h"

namespace quillrow {
namespace {

// Handed to Step by the tests that need deferred work to run: destruction at the end of the frame,
// Start, and queued taps. One step is enough for each, and no expectation depends on its length.
constexpr double Frame = 1.0 / 60.0;

// Writes every hook it receives into a shared log, tagged with its node's name.
class Hooks : public Component {
public:
	explicit Hooks(std::vector<std::string>& log) : _log(log) {}

protected:
	void Awake() override { Say("awake"); }
	void OnEnable() override { Say("enable"); }
	void Start() override { Say("start"); }
	void OnDisable() override { Say("disable"); }
	void OnDestroy() override { Say("destroy"); }

private:
	// An entry is the node's name, a space and the hook, such as "board enable". The name is read
	// while the hook runs, so the node must still be readable inside OnDestroy.
	void Say(const char* what) { _log.push_back(GetNode().Name() + " " + what); }
	// Held by reference, so the components of several nodes append to one list and their order can
	// be compared. The vector must outlive each component.
	std::vector<std::string>& _log;
};

TEST(Handles, ReadNoneOnceTheNodeIsGoneEvenWhenItsSlotIsReused) {
	World world;
	Node& a = world.CreateNode("a");
	Ref<Node> ref(&a);
	world.DestroyNow(a);
	EXPECT_FALSE(ref);
	Node& b = world.CreateNode("b");  // takes the freed slot
	// Equal indices prove that the slot really was reused. The stale handle must still read none
	// afterwards, so the index alone cannot be what makes a handle valid.
	EXPECT_EQ(b.Id().index, ref.Id().index);
	EXPECT_FALSE(ref);
	EXPECT_EQ(Ref<Node>(&b)->Name(), "b");
}

TEST(Handles, ToAComponentReadNoneWithItsNode) {
	std::vector<std::string> log;  // outlives the World, whose teardown still writes to it
	World world;
	Node& n = world.CreateNode("n");
	Ref<Hooks> ref(&n.AddComponent<Hooks>(log));
	EXPECT_TRUE(ref);
	world.DestroyNow(n);
	EXPECT_FALSE(ref);
}

TEST(Destroy, NowLeavesTheParentAtOnceWithTheWholeSubtree) {
	World world;
	Node& parent = world.CreateNode("parent");
	Node& child = world.CreateNode("child", &parent);
	// Kept as a handle because a plain reference would dangle after the destruction below and
	// could not be asked whether the node is gone.
	Ref<Node> grandchild(&world.CreateNode("grandchild", &child));
	world.CreateNode("sibling", &parent);
	world.DestroyNow(child);
	EXPECT_EQ(parent.ChildCount(), 1);
	EXPECT_EQ(parent.Child(0)->Name(), "sibling");
	EXPECT_FALSE(grandchild);
}

TEST(Destroy, AtEndOfFrameStaysInPlaceUntilTheFrameEnds) {
	World world;
	Node& parent = world.CreateNode("parent");
	Ref<Node> doomed(&world.CreateNode("doomed", &parent));
	world.DestroyAtEndOfFrame(*doomed);
	EXPECT_TRUE(doomed);
	EXPECT_EQ(parent.ChildCount(), 1);
	world.Step(Frame);
	EXPECT_FALSE(doomed);
	EXPECT_EQ(parent.ChildCount(), 0);
}

TEST(Destroy, TellsEveryComponentDisableThenDestroy) {
	std::vector<std::string> log;  // outlives the World, whose teardown still writes to it
	World world;
	Node& a = world.CreateNode("a");
	a.AddComponent<Hooks>(log);
	world.CreateNode("b", &a).AddComponent<Hooks>(log);
	// Adding the components has already logged their awake and enable entries, so only the
	// teardown is left to compare.
	log.clear();
	world.DestroyNow(a);
	// Disabling runs through the whole subtree before the first destroy, parent before child in
	// both passes. A component's OnDestroy can therefore count on the nodes below it being
	// disabled already.
	EXPECT_EQ(log, (std::vector<std::string>{"a disable", "b disable", "a destroy", "b destroy"}));
}

TEST(Templates, WakeOnlyAfterTheWholeSubtreeIsBuilt) {
	std::vector<std::string> log;  // outlives the World, whose teardown still writes to it
	World world;
	// No child count can be -1, so an Awake that never ran would show up as a failure.
	int childrenSeenAtAwake = -1;
	// The pointer is set only after AddComponent has returned. If Awake ran inside AddComponent it
	// would write through null, so this probe depends on waking being held back until the callback
	// is done.
	struct Probe : Component {
		int* seen = nullptr;
		void Awake() override { *seen = GetNode().ChildCount(); }
	};
	Node& popups = world.CreateNode("popups");
	// The callback fills the new root while hooks are held back. Once it returns, waking goes node
	// by node: the root gets awake and enable before its child gets either.
	world.Instantiate([&](Node& root) {
		root.AddComponent<Probe>().seen = &childrenSeenAtAwake;
		root.AddComponent<Hooks>(log);
		world.CreateNode("title", &root).AddComponent<Hooks>(log);
	}, &popups, "popup");
	EXPECT_EQ(childrenSeenAtAwake, 1);
	EXPECT_EQ(log, (std::vector<std::string>{"popup awake", "popup enable", "title awake", "title enable"}));
	EXPECT_EQ(popups.Child(0)->Name(), "popup");
}

TEST(Hooks, FollowShowingAndHidingAndStartBeforeTheFirstUpdate) {
	std::vector<std::string> log;  // outlives the World, whose teardown still writes to it
	World world;
	Node& screen = world.CreateNode("screen");
	// Hidden before the child exists, so the component is added under a parent that is already
	// hidden.
	screen.SetShown(false);
	world.CreateNode("board", &screen).AddComponent<Hooks>(log);
	EXPECT_TRUE(log.empty());  // hidden: not even awake
	screen.SetShown(true);
	// Start comes with the step, not with the showing, which is why "board start" stands between
	// the first enable and the disable.
	world.Step(Frame);
	screen.SetShown(false);
	screen.SetShown(true);
	// The second showing brings enable alone: awake is not repeated.
	EXPECT_EQ(log, (std::vector<std::string>{"board awake", "board enable", "board start", "board disable",
		"board enable"}));
}

class Manager : public SingletonComponent<Manager> {};

TEST(SingleInstances, TheFirstRegistersAndANewcomerIsLeftAlone) {
	World world;
	EXPECT_EQ(Manager::Inst(), nullptr);
	Manager& first = world.CreateNode("first").AddComponent<Manager>();
	Node& secondNode = world.CreateNode("second");
	secondNode.AddComponent<Manager>();
	EXPECT_EQ(Manager::Inst(), &first);
	EXPECT_NE(secondNode.GetComponent<Manager>(), nullptr);  // not destroyed
	// The reference to the first manager is dead from here on, so the next check goes through the
	// second node only.
	world.DestroyNow(first.GetNode());
	EXPECT_EQ(Manager::Inst(), secondNode.GetComponent<Manager>());  // found by search
}

TEST(SingleInstances, EachWorldHasItsOwn) {
	World outer;
	Manager& a = outer.CreateNode("a").AddComponent<Manager>();
	{
		// The newest world becomes the one Inst looks in, so the outer manager is out of sight
		// until this scope ends and destroys the inner world.
		World inner;
		EXPECT_EQ(Manager::Inst(), nullptr);
		Manager& b = inner.CreateNode("b").AddComponent<Manager>();
		EXPECT_EQ(Manager::Inst(), &b);
	}
	EXPECT_EQ(Manager::Inst(), &a);
}

TEST(Transforms, AttachingKeepsTheWorldPosition) {
	World world;
	Node& boat = world.CreateNode("boat");
	boat.SetLocalPosition({-6.75f, 0.61f, 3});
	boat.SetLocalEuler({0, 90, 0});
	Node& seat = world.CreateNode("seat", &boat);
	seat.SetLocalPosition({1, 0.5f, 0});
	Node& passenger = world.CreateNode("passenger");
	// The passenger has no parent yet, so its local position is its world position. The boat's yaw
	// turns the seat's offset (1, 0.5, 0) into (0, 0.5, -1), which puts the seat at (-6.75, 1.11,
	// 2).
	passenger.SetLocalPosition(seat.WorldPosition());
	passenger.SetParent(&seat);
	// Attaching rewrites the local position so that the world position holds. The passenger
	// already stood on the seat, so what remains is zero.
	EXPECT_NEAR(glm::length(passenger.LocalPosition()), 0.0f, 1e-5);
	boat.SetLocalPosition({20, 0.61f, 3});  // sails off with its passenger
	EXPECT_NEAR(passenger.WorldPosition().x, seat.WorldPosition().x, 1e-5);
}

TEST(Transforms, EulerAnglesRoundTrip) {
	const glm::vec3 cases[] = {{62, 0, 0}, {0, -90, 0}, {0, 180, 0}, {30, 45, 10}, {0, 90, 0}};
	for (const glm::vec3& e : cases) {
		const glm::quat back = EulerToQuat(QuatToEuler(EulerToQuat(e)));
		// Rotations are compared, not angles, since different angles can give the same rotation. A
		// quaternion and its negative also turn alike, hence the absolute value of the dot
		// product.
		EXPECT_NEAR(std::abs(glm::dot(back, EulerToQuat(e))), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
	}
	// Yaw +90 turns the figure's forward (+z) to +x, as the tunnels rely on.
	const glm::vec3 forward = EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
	EXPECT_NEAR(forward.x, 1.0f, 1e-6);
}

TEST(Interface, AnchorsPivotsAndLayers) {
	World world;
	Node& canvas = world.CreateNode("canvas");
	canvas.rect = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
	Node& bar = world.CreateNode("bar", &canvas);
	bar.rect = UiRect{{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 200}};  // top strip
	bar.image = UiImage{};
	// The anchors span the canvas width of 1080, and the size of -40 takes 20 off each side: x
	// starts at 20 and the width is 1040. The pivot is the top edge, placed 20 below 1920, so the
	// 200 high strip starts at 1700.
	const CanvasRect r = LayoutRect(world, bar);
	EXPECT_FLOAT_EQ(r.min.x, 20);
	EXPECT_FLOAT_EQ(r.size.x, 1040);
	EXPECT_FLOAT_EQ(r.min.y, 1920 - 20 - 200);

	Node& popup = world.CreateNode("popup", &canvas);
	popup.rect = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
	popup.image = UiImage{};
	popup.layer = 5;
	Node& button = world.CreateNode("button", &bar);  // later in the tree, lower layer
	button.rect = UiRect{};
	button.rect->size = {1080, 1920};
	button.button = UiButton{};
	// The point lies inside the popup, the bar (1700 to 1900 high) and the button. Layer 5 decides
	// before tree order does.
	EXPECT_EQ(PickInterface(world, {540, 1800}), &popup);
	popup.opacity = 0.0f;  // faded out entirely: catches nothing
	// With the popup out of the way the button wins over its parent's image, which also covers the
	// point.
	EXPECT_EQ(PickInterface(world, {540, 1800}), &button);
}

class Target : public Tappable {
public:
	int taps = 0;
	void OnTapped() override { ++taps; }
};

TEST(Picking, TheRayHitsTheNearestTappableAndTheTapArrivesNextFrame) {
	World world;
	Node& camNode = world.CreateNode("mainCam");
	Camera& cam = camNode.AddComponent<Camera>();
	camNode.SetLocalPosition({0, 20, -10});
	camNode.SetLocalEuler({62, 0, 0});
	Node& near = world.CreateNode("near");
	Node& far = world.CreateNode("far");
	near.SetLocalPosition({0, 0, -3});
	far.SetLocalPosition({0, 0, 30});
	Target& t = near.AddComponent<Target>();
	far.AddComponent<Target>();
	// Aims half a unit above the node's origin. The projection and the ray below must use the same
	// aspect ratio, or the ray would not pass back through this point.
	const glm::vec2 seen = WorldToViewport(cam, 9.0f / 16.0f, near.WorldPosition() + glm::vec3(0, 0.5f, 0));
	Node* hit = PickWorld(world, ViewportRay(cam, 9.0f / 16.0f, seen));
	ASSERT_EQ(hit, &near);
	// The tap is queued by id and delivered in the next step, so the count is still 0 right after
	// this call.
	world.QueueTap(hit->Id());
	EXPECT_EQ(t.taps, 0);
	world.Step(Frame);
	EXPECT_EQ(t.taps, 1);
}

TEST(RandomSource, IsSeededAndStaysInRange) {
	Random a(42);
	Random b(42);
	Random c(43);
	bool differs = false;
	for (int i = 0; i < 1000; ++i) {
		const int x = a.Range(1, 7);
		ASSERT_EQ(x, b.Range(1, 7));
		ASSERT_GE(x, 1);
		ASSERT_LT(x, 7);
		// Once a difference is found, the third generator is no longer drawn from. The first two
		// keep drawing in pairs, which their comparison needs.
		differs = differs || x != c.Range(1, 7);
	}
	EXPECT_TRUE(differs);
	// The generator and the mapping are our own: these numbers are the same on every
	// platform, so a seed in a bug report replays exactly.
	Random fixed(1);
	EXPECT_EQ(fixed.NextU32(), 2415000151u);
	EXPECT_EQ(fixed.NextU32(), 2096301258u);
	Random dice(2026);
	std::vector<int> rolls;
	for (int i = 0; i < 6; ++i)
		rolls.push_back(dice.Range(1, 7));
	EXPECT_EQ(rolls, (std::vector<int>{6, 4, 6, 4, 2, 5}));
	// The upper bound is exclusive, so 0 is the only possible result here. An empty range, as in
	// the next line, gives back its lower bound.
	EXPECT_EQ(Random(7).Range(0, 1), 0);
	EXPECT_EQ(Random(7).Range(5, 5), 5);
}

}  // namespace
}  // namespace quillrow
