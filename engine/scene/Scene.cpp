/*
 * Makes the autoreleased root node sized to the window and finds a name to show for it.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// A nested Scene without a name searches its own children, so the first Scene child settles the
// result, even an empty one.
std::string Scene::getSceneName() const {
    if (!_sceneName.empty())
        return _sceneName;
    for (Node* child : getChildren()) {
        if (auto* scene = dynamic_cast<Scene*>(child))
            return scene->getSceneName();
    }
    return "";
}

}  // namespace engine
