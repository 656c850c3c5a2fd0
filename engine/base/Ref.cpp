/*
 * Keeps the count inside the object, which deletes itself on the last release; retain, release and
 * autorelease also end the fresh state that RefPtr asserts on.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0);
    _fresh = false;
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    _fresh = false;
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    _fresh = false;
    AutoreleasePool::instance().add(this);
    return this;
}

}  // namespace engine
