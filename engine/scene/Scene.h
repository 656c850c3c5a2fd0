#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director runs. Its content size is the window size;
/// the position names its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    /// The game's name for the scene (its class name), shown in traces.
    void setSceneName(const std::string& name) { _sceneName = name; }
    /// The scene name, or that of the first child that has one.
    std::string getSceneName() const;

protected:
    Scene() = default;

private:
    std::string _sceneName;
};

}  // namespace engine
