/*
 * Fills a germ's animation track 0 with random idles until the count reaches a length redrawn
 * after each entry, so between 300 and 500 entries are queued.
 */
#include "clinics/GermIdleQueue.h"

#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"

int GermIdleQueue::fill(engine::SkeletonAnimation* germ) {
    engine::RandomSource& random = engine::random();
    // The first number only stirs the source.
    random.next();
    int queued = 0;
    unsigned length = 0;
    do {
        const bool odd = random.next() % 2 == 1;
        germ->addAnimation(0, odd ? kIdle : kIdleBlink, false);
        ++queued;
        length = random.next() % kSpread + kLeast;
    } while (static_cast<unsigned>(queued) < length);
    return queued;
}
