#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Holds the references handed over by `Ref::autorelease` until the director
/// drains the pool once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    /// Drains what is left when the process ends.
    ~AutoreleasePool();

    void add(Ref* object);
    /// Releases every object added since the last drain (objects autoreleased
    /// while draining are kept for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace engine
