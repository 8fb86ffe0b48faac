// The scene tree changed from inside its own callbacks: a component that destroys
// its node from one of its hooks, a routine or a tween that destroys its owner, a
// node moved under one that is being destroyed, and templates that destroy their
// own root. Each must leave the tree whole, tell each component once, and touch no
// freed memory (the sanitizer build reads every one of these cases).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Tappable.h"
#include "engine/World.h"

namespace quillrow {
namespace {

constexpr double Frame = 1.0 / 60.0;

// Runs whatever a test hangs on each hook, and logs the hook afterwards, so that a
// hook which destroyed its own node still has its own memory touched after.
class Scripted : public Component {
public:
	using Action = std::function<void(Scripted&)>;
	explicit Scripted(std::shared_ptr<std::vector<std::string>> log) : _log(std::move(log)) {}

	Action onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

	Routine DestroyOwnerThenWait() {
		GetWorld().DestroyNow(GetNode());
		Say("routine goes on");
		co_await NextFrame();
		Say("routine resumed");
	}
	Routine WaitUntilDestroyingOwner() {
		co_await Until([this] {
			GetWorld().DestroyNow(GetNode());
			Say("condition goes on");  // the condition's own captures are still read
			return true;
		});
		Say("routine resumed");
	}

protected:
	void Awake() override { Run(onAwake, "awake"); }
	void OnEnable() override { Run(onEnable, "enable"); }
	void Start() override { Run(onStart, "start"); }
	void Update() override { Run(onUpdate, "update"); }
	void OnDisable() override { Run(onDisable, "disable"); }
	void OnDestroy() override { Run(onDestroy, "destroy"); }

private:
	void Run(const Action& action, const char* hook) {
		if (action) {
			const Action copy = action;  // the hook may be replaced while it runs
			copy(*this);
		}
		Say(hook);
	}
	void Say(const std::string& what) { _log->push_back(_name + " " + what); }

	std::shared_ptr<std::vector<std::string>> _log;
	std::string _name = "c";
};

int Count(const std::vector<std::string>& log, const std::string& entry) {
	int n = 0;
	for (const std::string& e : log)
		n += e == entry;
	return n;
}

// --- A component destroying its own node from each of its hooks ---------------------

struct SelfDestroyCase {
	const char* name;
	Scripted::Action Scripted::*hook;
	bool hiddenFirst;  // the node starts hidden and is then shown (for OnEnable)
};

class DestroysItsOwnNode : public ::testing::TestWithParam<SelfDestroyCase> {};

TEST_P(DestroysItsOwnNode, AndEveryHookRunsOnceWithTheTreeLeftWhole) {
	const SelfDestroyCase& param = GetParam();
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Node& keeper = world.CreateNode("keeper");
	Node& doomed = world.CreateNode("doomed", &keeper);
	world.CreateNode("child", &doomed);
	if (param.hiddenFirst)
		doomed.SetShown(false);
	Scripted& c = doomed.AddComponent<Scripted>(log);
	const NodeId id = doomed.Id();
	c.*param.hook = [&world](Scripted& self) { world.DestroyNow(self.GetNode()); };
	if (param.hiddenFirst)
		doomed.SetShown(true);
	for (int i = 0; i < 3; ++i)
		world.Step(Frame);
	// Hooks that only run on the way out: hide the node, then take it down from outside.
	if (world.Resolve(id)) {
		doomed.SetShown(false);
		world.Step(Frame);
	}
	if (world.Resolve(id)) {
		world.DestroyNow(doomed);
		world.Step(Frame);
	}

	EXPECT_EQ(world.Resolve(id), nullptr);
	EXPECT_EQ(keeper.ChildCount(), 0);
	EXPECT_EQ(world.LiveNodeCount(), 1u);
	EXPECT_EQ(Count(*log, "c disable"), Count(*log, "c enable"));
	EXPECT_EQ(Count(*log, "c destroy"), 1);
	if (param.hook == &Scripted::onUpdate) {
		EXPECT_EQ(Count(*log, "c update"), 1);  // never again once gone
	}
}

INSTANTIATE_TEST_SUITE_P(Hooks, DestroysItsOwnNode,
	::testing::Values(SelfDestroyCase{"Awake", &Scripted::onAwake, true},
		SelfDestroyCase{"OnEnable", &Scripted::onEnable, true},
		SelfDestroyCase{"Start", &Scripted::onStart, false},
		SelfDestroyCase{"Update", &Scripted::onUpdate, false},
		SelfDestroyCase{"OnDisable", &Scripted::onDisable, false},
		SelfDestroyCase{"OnDestroy", &Scripted::onDestroy, false}),
	[](const ::testing::TestParamInfo<SelfDestroyCase>& info) { return std::string(info.param.name); });

// --- Destruction reaching outside its subtree --------------------------------------------

TEST(DestroyFromAHook, OfAnAncestorTellsEveryComponentOnce) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Node& root = world.CreateNode("root");
	Node& mid = world.CreateNode("mid", &root);
	Node& leaf = world.CreateNode("leaf", &mid);
	Scripted& a = leaf.AddComponent<Scripted>(log);
	leaf.AddComponent<Scripted>(log);
	a.onDisable = [&world, &root](Scripted&) { world.DestroyNow(root); };
	a.onDestroy = [&world, &root](Scripted&) { world.DestroyNow(root); };
	world.DestroyNow(mid);
	world.Step(Frame);

	EXPECT_EQ(world.LiveNodeCount(), 0u);
	EXPECT_TRUE(world.Roots().empty());
	EXPECT_EQ(Count(*log, "c disable"), 2);
	EXPECT_EQ(Count(*log, "c destroy"), 2);
}

TEST(DestroyFromAHook, AtEndOfFrameAskedWhileTheFrameEndsStillGoesThisFrame) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Node& first = world.CreateNode("first");
	Node& second = world.CreateNode("second");
	const NodeId secondId = second.Id();
	first.AddComponent<Scripted>(log).onDestroy = [&world, secondId](Scripted&) {
		if (Node* n = world.Resolve(secondId))
			world.DestroyAtEndOfFrame(*n);
	};
	world.DestroyAtEndOfFrame(first);
	world.Step(Frame);
	EXPECT_EQ(world.Resolve(secondId), nullptr);
}

TEST(DestroyFromAHook, AtEndOfFrameThenAnAncestorNowSparesTheNodeThatTakesTheSlot) {
	World world;
	Node& parent = world.CreateNode("parent");
	Node& child = world.CreateNode("child", &parent);
	world.DestroyAtEndOfFrame(child);
	world.DestroyNow(parent);
	Node& newcomer = world.CreateNode("newcomer");  // reuses a freed slot
	const NodeId id = newcomer.Id();
	world.Step(Frame);
	EXPECT_EQ(world.Resolve(id), &newcomer);
	EXPECT_EQ(world.LiveNodeCount(), 1u);
}

// --- Showing and hiding from inside the hooks of showing -------------------------------

TEST(ShowingFromAHook, AHookThatHidesItsNodeAgainLeavesNothingBelowItRunning) {
	for (const bool inAwake : {true, false}) {
		SCOPED_TRACE(inAwake ? "hidden from Awake" : "hidden from OnEnable");
		auto log = std::make_shared<std::vector<std::string>>();
		World world;
		Node& node = world.CreateNode("node");
		node.SetShown(false);
		Scripted& first = node.AddComponent<Scripted>(log);
		Scripted& second = node.AddComponent<Scripted>(log);
		Scripted& below = world.CreateNode("below", &node).AddComponent<Scripted>(log);
		(inAwake ? first.onAwake : first.onEnable) = [](Scripted& self) { self.GetNode().SetShown(false); };
		node.SetShown(true);
		world.Step(Frame);

		EXPECT_FALSE(node.IsShown());
		EXPECT_FALSE(second.IsActiveAndEnabled());
		EXPECT_FALSE(below.IsActiveAndEnabled());
		EXPECT_EQ(Count(*log, "c update"), 0);
		EXPECT_EQ(Count(*log, "c enable"), Count(*log, "c disable"));
	}
}

// --- Moving and making nodes while a subtree is torn down --------------------------------

TEST(Reparenting, UnderANodeBeingDestroyedTakesTheNodeWithIt) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Node& keeper = world.CreateNode("keeper");
	Node& outsider = world.CreateNode("outsider", &keeper);
	outsider.AddComponent<Scripted>(log);
	Node& dying = world.CreateNode("dying");
	dying.AddComponent<Scripted>(log).onDisable = [&outsider, &dying](Scripted&) {
		outsider.SetParent(&dying);
	};
	const NodeId outsiderId = outsider.Id();
	world.DestroyNow(dying);
	world.Step(Frame);

	EXPECT_EQ(world.Resolve(outsiderId), nullptr);
	EXPECT_EQ(keeper.ChildCount(), 0);
	EXPECT_EQ(world.LiveNodeCount(), 1u);
	EXPECT_EQ(Count(*log, "c destroy"), 2);
}

TEST(Reparenting, OutOfASubtreeBeingDestroyedLeavesNoFreedChildBehind) {
	World world;
	Node& keeper = world.CreateNode("keeper");
	Node& dying = world.CreateNode("dying");
	Node& inner = world.CreateNode("inner", &dying);
	auto log = std::make_shared<std::vector<std::string>>();
	dying.AddComponent<Scripted>(log).onDisable = [&inner, &keeper](Scripted&) { inner.SetParent(&keeper); };
	world.DestroyNow(dying);
	world.Step(Frame);

	// Whatever became of it, the keeper holds only live children.
	for (Node* child : keeper.Children())
		EXPECT_EQ(world.Resolve(child->Id()), child);
	EXPECT_EQ(world.LiveNodeCount(), 1u + static_cast<size_t>(keeper.ChildCount()));
}

TEST(Reparenting, UnderItsOwnDescendantIsRefused) {
	World world;
	Node& a = world.CreateNode("a");
	Node& b = world.CreateNode("b", &a);
	EXPECT_DEBUG_DEATH(a.SetParent(&b), "own descendant");
	EXPECT_EQ(a.Parent(), nullptr);
	EXPECT_EQ(b.Parent(), &a);
}

TEST(Building, UnderANodeThatIsGoneMakesNothingThatRuns) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Node& parent = world.CreateNode("parent");
	Node& stale = parent;
	world.DestroyNow(parent);
	Node& orphan = world.CreateNode("orphan", &stale);
	orphan.AddComponent<Scripted>(log);
	EXPECT_FALSE(world.IsAlive(orphan));
	world.Step(Frame);

	EXPECT_EQ(world.LiveNodeCount(), 0u);
	EXPECT_TRUE(log->empty());
}

// --- Templates that destroy their own root ---------------------------------------------

struct TemplateCase {
	const char* name;
	bool destroyInAwake;  // false: the template function itself destroys the root
};

class TemplateDestroysItsRoot : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateDestroysItsRoot, AndTheCallerGetsANodeThatIsGone) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Node& container = world.CreateNode("container");
	const bool inAwake = GetParam().destroyInAwake;
	const Template t = [&world, &log, inAwake](Node& root) {
		world.CreateNode("part", &root).AddComponent<Scripted>(log);
		if (inAwake)
			root.AddComponent<Scripted>(log).onAwake = [&world](Scripted& s) { world.DestroyNow(s.GetNode()); };
		else
			world.DestroyNow(root);
	};
	Node& made = world.Instantiate(t, &container, "made");
	EXPECT_FALSE(world.IsAlive(made));
	EXPECT_EQ(made.Name(), "made");  // still readable in this frame
	world.Step(Frame);
	EXPECT_EQ(container.ChildCount(), 0);
	EXPECT_EQ(world.LiveNodeCount(), 1u);
	EXPECT_EQ(Count(*log, "c update"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, TemplateDestroysItsRoot,
	::testing::Values(TemplateCase{"InTheTemplate", false}, TemplateCase{"InAnAwake", true}),
	[](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// --- Routines, tweens and calls that destroy their owner -------------------------------

TEST(RoutineDestroysItsOwner, FinishesTheStepItIsInAndNeverResumes) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Scripted& c = world.CreateNode("n").AddComponent<Scripted>(log);
	const RoutineHandle h = c.StartRoutine(c.DestroyOwnerThenWait());
	for (int i = 0; i < 3; ++i)
		world.Step(Frame);
	EXPECT_EQ(Count(*log, "c routine goes on"), 1);
	EXPECT_EQ(Count(*log, "c routine resumed"), 0);
	EXPECT_FALSE(world.IsRoutineRunning(h));
	world.StopRoutine(h);  // stopping a routine that is over is harmless
}

TEST(RoutineDestroysItsOwner, FromInsideItsUntilCondition) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Scripted& c = world.CreateNode("n").AddComponent<Scripted>(log);
	const RoutineHandle h = c.StartRoutine(c.WaitUntilDestroyingOwner());
	for (int i = 0; i < 3; ++i)
		world.Step(Frame);
	EXPECT_EQ(world.LiveNodeCount(), 0u);
	EXPECT_EQ(Count(*log, "c condition goes on"), 1);
	EXPECT_EQ(Count(*log, "c routine resumed"), 0);
	EXPECT_FALSE(world.IsRoutineRunning(h));
}

TEST(TweenDestroysItsTarget, FromItsStartOrCompletionAction) {
	for (const bool onStart : {true, false}) {
		SCOPED_TRACE(onStart ? "start action" : "completion action");
		World world;
		Node& target = world.CreateNode("target");
		world.CreateNode("child", &target);
		Tween& t = world.MoveTo(target, {1, 0, 0}, 0.1);
		auto destroy = [&world, id = target.Id()] {
			if (Node* n = world.Resolve(id))
				world.DestroyNow(*n);
		};
		if (onStart)
			t.OnStart(destroy);
		else
			t.OnComplete(destroy);
		for (int i = 0; i < 10; ++i)
			world.Step(Frame);
		EXPECT_EQ(world.LiveNodeCount(), 0u);
	}
}

TEST(ScheduledCallDestroysItsOwner, AndARepeatingOneStopsWithIt) {
	auto log = std::make_shared<std::vector<std::string>>();
	World world;
	Scripted& c = world.CreateNode("n").AddComponent<Scripted>(log);
	int calls = 0;
	c.InvokeRepeating(0, 0.05, [&world, &c, &calls] {
		++calls;
		world.DestroyNow(c.GetNode());
	});
	for (int i = 0; i < 20; ++i)
		world.Step(Frame);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(world.LiveNodeCount(), 0u);
}

// --- Picking --------------------------------------------------------------------------

class Target : public Tappable {
public:
	void OnTapped() override {}
};

TEST(Picking, ANodeShrunkToNothingCatchesNoRay) {
	World world;
	Node& gone = world.CreateNode("gone");
	gone.AddComponent<Target>();
	gone.SetLocalScale({0, 0, 0});  // the end of a shrink-away tween
	Ray ray;
	ray.origin = {50, 50, -100};  // nowhere near it
	ray.direction = {0, 0, 1};
	EXPECT_EQ(PickWorld(world, ray), nullptr);
}

}  // namespace
}  // namespace quillrow
