// Who owns a reference-counted object: the creator's reference, the pool's,
// and the holders'.

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {

/// Notes its own destruction.
class Counted : public Ref {
public:
    explicit Counted(bool* destroyed) : _destroyed(destroyed) {}
    ~Counted() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

TEST(RefPtrTest, AnAdoptedObjectHasTheHolderAsItsOnlyOwner) {
    bool destroyed = false;
    {
        RefPtr<Counted> held = RefPtr<Counted>::adopt(new Counted(&destroyed));
        EXPECT_EQ(held->getReferenceCount(), 1u);
        EXPECT_FALSE(held->isFresh());
        RefPtr<Counted> copy = held;
        EXPECT_EQ(held->getReferenceCount(), 2u);
    }
    EXPECT_TRUE(destroyed);
}

TEST(RefPtrTest, MakeRefBuildsAndAdopts) {
    bool destroyed = false;
    RefPtr<Counted> held = makeRef<Counted>(&destroyed);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held.reset();
    EXPECT_TRUE(destroyed);
}

TEST(RefPtrTest, AdoptingNothingHoldsNothing) {
    EXPECT_FALSE(RefPtr<Counted>::adopt(nullptr));
}

TEST(RefPtrTest, AnAutoreleasedObjectIsRetainedAndOutlivesThePool) {
    bool destroyed = false;
    auto* object = new Counted(&destroyed);
    object->autorelease();
    EXPECT_FALSE(object->isFresh());
    {
        RefPtr<Counted> held(object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        AutoreleasePool::instance().drain();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(object->getReferenceCount(), 1u);
    }
    EXPECT_TRUE(destroyed);
}

#ifndef NDEBUG
// The leak the retaining constructor would make of an object fresh from new
// (two references, one holder) stops a debug build at once.
TEST(RefPtrDeathTest, AFreshObjectGivenToTheRetainingConstructorIsCaught) {
    bool destroyed = false;
    EXPECT_DEATH(RefPtr<Counted>(new Counted(&destroyed)), "adopt");
}

TEST(RefPtrDeathTest, AnObjectThatIsNotFreshCannotBeAdopted) {
    bool destroyed = false;
    auto* object = new Counted(&destroyed);
    object->autorelease();
    EXPECT_DEATH(RefPtr<Counted>::adopt(object), "fresh");
    AutoreleasePool::instance().drain();
}
#endif

}  // namespace
}  // namespace engine
