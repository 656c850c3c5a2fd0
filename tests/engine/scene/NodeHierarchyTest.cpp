/*
 * Builds small node trees and checks draw order, ownership, default values, opacity and running
 * state. The drawing test visits a tree of probe nodes that append their labels to a vector owned
 * by the test, so the order of the visit can be compared as plain strings. The fixture resets the
 * shared Director after each test, so a scene started in one does not run on into the next.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

/// Records the order in which nodes are drawn.
class DrawProbe : public Node {
public:
    // The node comes back autoreleased, so a caller must retain it through a RefPtr or a parent
    // before the pool drains. `drawn` is kept as a bare pointer and must outlive every visit.
    static DrawProbe* create(std::string label, std::vector<std::string>* drawn) {
        auto* node = new DrawProbe();
        node->_label = std::move(label);
        node->_drawn = drawn;
        node->autorelease();
        return node;
    }
    void draw(Renderer&, const AffineTransform&) override { _drawn->push_back(_label); }

private:
    std::string _label;
    std::vector<std::string>* _drawn = nullptr;
};

class NodeHierarchy : public ::testing::Test {
protected:
    void TearDown() override { Director::reset(); }
};

}  // namespace

TEST_F(NodeHierarchy, DrawsByLocalZThenArrivalWithNegativeZBeforeTheParent) {
    std::vector<std::string> drawn;
    RefPtr<DrawProbe> root = DrawProbe::create("root", &drawn);
    root->addChild(DrawProbe::create("a0", &drawn), 0);
    root->addChild(DrawProbe::create("b-1", &drawn), -1);
    root->addChild(DrawProbe::create("c2", &drawn), 2);
    root->addChild(DrawProbe::create("d0", &drawn), 0);
    Node* hidden = DrawProbe::create("hidden", &drawn);
    hidden->addChild(DrawProbe::create("under_hidden", &drawn));
    hidden->setVisible(false);
    root->addChild(hidden, 1);

    root->visit();
    // Negative z comes before the parent and the rest after it, with a0 ahead of d0 because it was
    // added first. The hidden node at z 1 would fall between d0 and c2, but neither it nor its
    // child draws.
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "root", "a0", "d0", "c2"}));

    // Re-ordering later moves the child.
    drawn.clear();
    root->getChildren().front()->setLocalZOrder(5);  // the first child in draw order: b-1
    root->visit();
    EXPECT_EQ(drawn, (std::vector<std::string>{"root", "a0", "d0", "c2", "b-1"}));
}

TEST_F(NodeHierarchy, ParentsRetainChildrenAndReleaseThemWhenRemoved) {
    const int before = Node::liveNodeCount();
    {
        RefPtr<Node> parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child, 0, 7);
        // Drops the pool's references, leaving the parent as the child's only owner. Without this
        // the count would not fall as soon as the child is removed.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(parent->getChildByTag(7), child);
        EXPECT_EQ(child->getParent(), parent.get());
        EXPECT_EQ(Node::liveNodeCount(), before + 2);
        // Frees the child, so the bare pointer must not be used after this.
        child->removeFromParent();
        EXPECT_EQ(Node::liveNodeCount(), before + 1);
    }
    EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(NodeHierarchy, NewNodesHaveTagMinusOneAndFullOpacity) {
    RefPtr<Node> node = Node::create();
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), Color3B::WHITE);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(NodeHierarchy, OpacityCascadesOnlyBelowCascadingParents) {
    RefPtr<Node> plain = Node::create();
    plain->setOpacity(100);
    Node* child = Node::create();
    plain->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    // Switched on with the child already attached, so the change has to reach existing children:
    // 100 of 255 on the parent times a full 255 gives 100.
    plain->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
}

TEST_F(NodeHierarchy, EnterAndExitFollowTheRunningScene) {
    Scene* scene = Scene::create();
    Node* child = Node::create();
    scene->addChild(child);
    EXPECT_FALSE(child->isRunning());
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(child->isRunning());

    Node* late = Node::create();
    child->addChild(late);
    // A child added to a running parent is running at once, with no frame in between.
    EXPECT_TRUE(late->isRunning());
    // Keeps the node alive for the check after its parent has let go of it.
    RefPtr<Node> held = late;
    late->removeFromParent();
    EXPECT_FALSE(held->isRunning());
}
