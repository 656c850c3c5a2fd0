#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace action_test {

inline constexpr float kFrame = 1.0f / 60;

/// An interval action that writes what is done to it into a shared log
/// ("a start", "a end" for progress 1, "a stop") and keeps its last progress.
class Probe : public engine::ActionInterval {
public:
    static Probe* create(float duration, std::vector<std::string>& log, std::string name) {
        auto* probe = new Probe(log, std::move(name));
        probe->initWithDuration(duration);
        probe->autorelease();
        return probe;
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        _log.push_back(_name + " start");
    }
    void stop() override {
        _log.push_back(_name + " stop");
        ActionInterval::stop();
    }
    void update(float t) override {
        _lastProgress = t;
        if (t == 1)
            _log.push_back(_name + " end");
    }
    float lastProgress() const { return _lastProgress; }
    Probe* clone() const override { return create(_duration, _log, _name); }
    Probe* reverse() const override { return clone(); }

private:
    Probe(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}

    std::vector<std::string>& _log;
    std::string _name;
    float _lastProgress = -1;
};

/// A fresh action manager and a node for tests that step frames by hand.
class ManagerTest : public ::testing::Test {
protected:
    // The fixture holds its node, so tests may drain the pool.
    ManagerTest() { node->retain(); }
    void TearDown() override {
        // While the derived fixtures' logs still exist for the stops to write to.
        manager.removeAllActions();
        node->release();
        engine::AutoreleasePool::instance().drain();
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            manager.update(dt);
    }
    void run(engine::Action* action, engine::Node* target = nullptr) {
        manager.addAction(action, target ? target : node, false);
    }
    size_t runningOn(const engine::Node* target = nullptr) const {
        return manager.getNumberOfRunningActionsInTarget(target ? target : node);
    }

    engine::ActionManager manager;
    engine::Node* node = engine::Node::create();
};

/// A running scene driven frame by frame through the director.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }
    void TearDown() override { engine::Director::reset(); }

    static void frame() { engine::Director::getInstance()->mainLoop(kFrame); }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    /// A node added to the running scene.
    engine::Node* addNode() {
        engine::Node* child = engine::Node::create();
        scene->addChild(child);
        return child;
    }

    engine::Scene* scene = nullptr;
};

}  // namespace action_test
