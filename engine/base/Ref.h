#pragma once

#include <cstdint>

namespace engine {

/// Intrusive reference count. A new object starts with a count of one that
/// belongs to its creator; `autorelease` hands that reference to the pool,
/// which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Queues one release for the next drain of the autorelease pool.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }
    /// True while only the creator's reference exists and nothing has taken
    /// it over yet (no autorelease, retain or release since `new`).
    bool isFresh() const { return _fresh; }
    /// The creator's reference now belongs to a holder that will release it
    /// (RefPtr::adopt).
    void handOverCreatorReference() { _fresh = false; }

protected:
    Ref() = default;

private:
    uint32_t _referenceCount = 1;
    bool _fresh = true;
};

}  // namespace engine
