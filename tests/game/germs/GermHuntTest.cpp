/*
 * Plays the tooth and ear germ hunts through simulated touches and checks the result on tags,
 * opacity, visibility, clear counts, sounds and the scene that is reached. One fixture template
 * drives both views, and what the ear does differently has its own section at the end. Tests move
 * time forward through the harness, so they can tell apart events a few tenths of a second from
 * each other. The two shuffle tests swap the engine's random source and install a seeded one again
 * before their final checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/GameState.h"
#include "engine/base/Random.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/germs/GermHuntFixture.h"

namespace tendwell::testing {
namespace {

using ToothHunt = HuntTest<Germs_View>;
using EarHunt = HuntTest<Ear_Germs_View>;

/// A source that repeats a fixed list of numbers.
class ScriptedRandom final : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::vector<uint32_t> numbers) : _numbers(std::move(numbers)) {}
    // The list must not be empty, since the position is taken modulo its size. The position itself
    // is never reset: with two numbers, draws 0, 1, 2, 3 read entries 0, 1, 0, 1.
    uint32_t next() override { return _numbers[_at++ % _numbers.size()]; }

private:
    std::vector<uint32_t> _numbers;
    size_t _at = 0;
};

// --- the sites ---------------------------------------------------------------------

TEST(GermSites, ADrawOfZeroKeepsTheStoredOrder) {
    engine::setRandomSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{20, 7}));
    GermHunt::Places places = GermHunt::kSpotPlaces;
    GermHunt::shuffleSites(places);
    // The random source is shared by the engine, so the script is replaced as soon as the shuffle
    // has run; otherwise later draws would go on reading 20, 7, 20, 7.
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(1));
    EXPECT_EQ(places, GermHunt::kSpotPlaces);
}

TEST(GermSites, TheShuffleIsUniform) {
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(7));
    constexpr int kRuns = 20000;
    // How often each stored entry lands on each of the three sites.
    std::array<std::array<int, GermHunt::kPlaces>, GermHunt::kSites> seen{};
    for (int run = 0; run < kRuns; ++run) {
        GermHunt::Places places = GermHunt::kColonyPlaces;
        GermHunt::shuffleSites(places);
        // A lost or doubled place stops the test here. The search below relies on this: each place
        // is then found, so the difference from begin() is a valid index into the counts.
        ASSERT_TRUE(
            std::is_permutation(places.begin(), places.end(), GermHunt::kColonyPlaces.begin()));
        for (size_t site = 0; site < GermHunt::kSites; ++site) {
            const auto* at = std::find(GermHunt::kColonyPlaces.begin(),
                                       GermHunt::kColonyPlaces.end(), places[site]);
            ++seen[site][static_cast<size_t>(at - GermHunt::kColonyPlaces.begin())];
        }
    }
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(1));
    // Stored order one time in 20, otherwise a uniform permutation.
    for (size_t site = 0; site < GermHunt::kSites; ++site) {
        for (size_t entry = 0; entry < GermHunt::kPlaces; ++entry) {
            // A site holds its own entry in the 0.05 of runs that keep the stored order, plus an
            // equal share of the other 0.95. Over all entries of one site the expected values add
            // up to 1.
            const double expected = (site == entry ? 0.05 : 0.0) + 0.95 / GermHunt::kPlaces;
            // With 20000 runs the standard deviation of a measured share is at most 0.5 /
            // sqrt(20000), about 0.0035. The tolerance of 0.015 is more than four times that, yet
            // well below the 0.05 that the kept order adds.
            EXPECT_NEAR(seen[site][entry] / double(kRuns), expected, 0.015)
                << "site " << site + 1 << " entry " << entry + 1;
        }
    }
}

// A spot and its wound share one place, and the wound stays hidden until the spot is worn away.
TEST_F(ToothHunt, SitesStandAtTheirShuffledPlaces) {
    for (int site = 1; site <= GermHunt::kSites; ++site) {
        EXPECT_EQ(hunt->spot(site)->getPosition(), hunt->spotPlace(site));
        EXPECT_EQ(hunt->wound(site)->getPosition(), hunt->spotPlace(site));
        EXPECT_FALSE(hunt->wound(site)->isVisible());
        EXPECT_NE(std::find(GermHunt::kGermPlaces.begin(), GermHunt::kGermPlaces.begin() + 5,
                            hunt->germPlace(site)),
                  GermHunt::kGermPlaces.end());
    }
    EXPECT_TRUE(harness.unknownAssets().empty());
}

// --- the lens decides what can be treated ------------------------------------------

TEST_F(ToothHunt, ASpotShrinksOnlyUnderTheLensAndUnderTheTip) {
    // The lens is sent to the other side of y = 600: a spot above 600 gets 350 and any other gets
    // 850, so at least 250 units lie between them.
    const Vec2 place = hunt->spotPlace(1);
    // The tip on the spot, the lens far away.
    lensOn(Vec2(place.x, place.y > 600 ? 350 : 850));
    useTool(
        1, [&] { return place; }, 4, 14);
    EXPECT_EQ(hunt->spot(1)->getTag(), -1);
    // The lens on the spot, the tip beside it.
    lensOn(place);
    useTool(
        1, [&] { return place + Vec2(0, 110); }, 4, 14);
    EXPECT_EQ(hunt->spot(1)->getTag(), -1);
    // Both.
    useTool(
        1, [&] { return place; }, 4, 14);
    // The tag starts at -1 and goes up by one with each step. The four moves are 14 frames apart,
    // longer than the fifth of a second between steps, so all four count and -1 becomes 3. A step
    // let through by either earlier part would show here too.
    EXPECT_EQ(hunt->spot(1)->getTag(), 3);
    EXPECT_LT(hunt->spot(1)->getScale(), 1.0f);
}

TEST_F(ToothHunt, AColonyAndAGermAwayFromTheLensAreLeftAlone) {
    lensOn(Vec2(384, 100));
    // The tip is 80 units from the colony, inside the distance at which the shower washes, so the
    // lens alone explains why nothing happens.
    useTool(
        4, [&] { return hunt->colonyPlace(1) + Vec2(0, 80); }, 20, 1);
    EXPECT_EQ(hunt->colony(1)->getOpacity(), 255);
    // Eight pinches right on the germ are more than the six that catch one under the lens.
    useTool(
        3, [&] { return hunt->germ(1)->getPosition(); }, 8, 14);
    EXPECT_EQ(hunt->germ(1)->getTag(), -1);
    EXPECT_EQ(hunt->getClearCount(3), 0);
}

// --- each tool: its work, its count, its sounds -----------------------------------

TEST_F(ToothHunt, TheSpotToolWearsASpotDownInEighteenStepsAndLeavesAWound) {
    const Vec2 place = hunt->spotPlace(2);
    lensOn(place);
    // The tool is held across both work calls instead of being picked anew, so its sound can be
    // checked from the pick to the release.
    pick(1);
    EXPECT_EQ(playingCount("Kelmo_hairstraightener.mp3"), 1);
    EXPECT_TRUE(hunt->getTool1Effect()->isVisible());
    work(
        1, [&] { return place; }, 17, 14);
    EXPECT_TRUE(hunt->spot(2)->isVisible());
    // The seventeen moves so far left the spot visible. This one is the eighteenth step, and the
    // spot, its tag, the wound and the count all change with it.
    work(
        1, [&] { return place; }, 1, 14);
    EXPECT_FALSE(hunt->spot(2)->isVisible());
    EXPECT_EQ(hunt->spot(2)->getTag(), GermHunt::kClearedTag);
    EXPECT_TRUE(hunt->wound(2)->isVisible());
    EXPECT_EQ(hunt->getClearCount(1), 1);
    EXPECT_EQ(effectsPlayed("object_tap_sparkle.mp3").size(), 1u);
    release();
    EXPECT_EQ(playingCount("Kelmo_hairstraightener.mp3"), 0);
}

// Moves that come faster than the step interval are ignored rather than saved up: steps fall at
// about 0, 0.2 and 0.4 seconds, which takes the tag from -1 to 2.
TEST_F(ToothHunt, TheSpotToolStepsAtMostOnceAFifthOfASecond) {
    const Vec2 place = hunt->spotPlace(1);
    lensOn(place);
    useTool(
        1, [&] { return place; }, 30, 1);
    // 30 moves in half a second: three steps.
    EXPECT_EQ(hunt->spot(1)->getTag(), 2);
}

TEST_F(ToothHunt, TheCreamWorksOnlyWhereASpotIsGone) {
    // The spot still covers the wound, so this cream is wasted and the count stays at 0. The same
    // call counts once clearSpot has run.
    creamWound(1);
    EXPECT_EQ(hunt->getClearCount(2), 0);
    clearSpot(1);
    creamWound(1);
    harness.runFor(0.5f);
    EXPECT_EQ(hunt->getClearCount(2), 1);
    EXPECT_FALSE(hunt->wound(1)->isVisible());
    EXPECT_EQ(hunt->wound(1)->getTag(), GermHunt::kClearedTag);
    EXPECT_EQ(effectsPlayed("sc3_kremica.mp3").size(), 1u);
    // The cream mark has faded out and stays in the scene.
    EXPECT_EQ(hunt->creamMark(1)->getOpacity(), 0);
}

TEST_F(ToothHunt, TheShowerWashesAColonyOnlyBetweenSixtyAndAHundredAway) {
    const Vec2 place = hunt->colonyPlace(3);
    lensOn(place + Vec2(0, 30));
    // Both limits are exclusive: exactly 60 and exactly 100 wash nothing, just as 30 and 130 do.
    // The colony is therefore still whole when the 98 washing moves below are counted.
    for (float away : {30.0f, 60.0f, 100.0f, 130.0f})
        useTool(
            4, [&] { return place + Vec2(0, away); }, 5, 1);
    EXPECT_EQ(hunt->colony(3)->getOpacity(), 255);

    pick(4);
    EXPECT_EQ(playingCount("Kelmo_shower.mp3"), 1);
    work(
        4, [&] { return place + Vec2(0, 80); }, 97, 1);
    EXPECT_TRUE(hunt->colony(3)->isVisible());
    work(
        4, [&] { return place + Vec2(0, 80); }, 1, 1);
    EXPECT_FALSE(hunt->colony(3)->isVisible());
    EXPECT_EQ(hunt->colony(3)->getTag(), GermHunt::kGoneTag);
    EXPECT_EQ(hunt->getClearCount(4), 1);
    release();
    EXPECT_EQ(playingCount("Kelmo_shower.mp3"), 0);
}

TEST_F(ToothHunt, AGermIsCaughtOnItsSixthPinchAndReacts) {
    catchGerm(3, 5);
    EXPECT_EQ(hunt->getClearCount(3), 0);
    EXPECT_EQ(effectsPlayed("jums.mp3").size(), 0u);
    // Pinches add up over separate calls: five from the call before and this one make six.
    catchGerm(3, 1);
    EXPECT_EQ(hunt->getClearCount(3), 1);
    EXPECT_EQ(hunt->germ(3)->getTag(), GermHunt::kGoneTag);
    EXPECT_EQ(effectsPlayed("jums.mp3").size(), 1u);
    const engine::TrackEntry* track = hunt->germSkeleton(3)->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animation->getName(), "Tap2");
    EXPECT_EQ(hunt->germ(3)->getNumberOfRunningActions(), 1u);  // only the wait to hide
    harness.runFor(2.1f);
    EXPECT_FALSE(hunt->germ(3)->isVisible());
}

TEST_F(ToothHunt, EveryToolDoneChecksItsThumbAndPulsesNext) {
    for (int site = 1; site <= GermHunt::kSites; ++site) {
        // The spot has to go before the cream, which has no effect on a wound that is still
        // covered. The other two jobs do not depend on this order.
        clearSpot(site);
        creamWound(site);
        washColony(site);
        catchGerm(site, 6);
    }
    for (int tool = 1; tool <= GermHunt::kTools; ++tool) {
        EXPECT_EQ(hunt->getClearCount(tool), 3) << "tool " << tool;
        EXPECT_TRUE(hunt->toolDone(tool)->isVisible()) << "tool " << tool;
    }
    // Four jobs at three sites give 12 sparkles, so finishing a whole tool adds none of its own.
    EXPECT_EQ(effectsPlayed("object_tap_sparkle.mp3").size(), 12u);
    EXPECT_GT(hunt->getNextButton()->getNumberOfRunningActions(), 0u);
    // A done tool can still be picked; it finds nothing.
    pick(1);
    EXPECT_EQ(hunt->getSelectedTool(), 1);
    release();
}

// --- Next and the ways out -------------------------------------------------------------

TEST_F(ToothHunt, NextLeavesAfterItsPressEvenBeforeAnyWork) {
    harness.tap(kNextSpot);
    // The request falls between 0.3 and 0.5 seconds after the tap, because the scene is left only
    // once the button's press has played.
    harness.runFor(0.3f);
    EXPECT_EQ(hostRequests("showFullAd"), 0);
    harness.runFor(0.2f);
    EXPECT_EQ(hostRequests("showFullAd"), 1);
}

TEST_F(EarHunt, ADoubleTapOnNextChangesTheSceneOnce) {
    int changes = 0;
    // The observer holds a reference to the local counter, so it has to be removed before the test
    // returns.
    engine::Director::getInstance()->setSceneObserver([&](engine::Scene*) { ++changes; });
    harness.tap(kNextSpot);
    harness.runFor(0.2f);
    harness.tap(kNextSpot);
    harness.runFor(0.3f);
    // The second tap restarted the press.
    EXPECT_EQ(hostRequests("showFullAd"), 0);
    // The check above came 0.5 seconds after the first tap but only 0.3 after the second. Now 0.8
    // seconds have passed since the second, and the two taps together have caused one request and
    // one scene change.
    harness.runFor(0.5f);
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sceneName(), "Color_View");
    EXPECT_EQ(Current_Lavel, 3);
    engine::Director::getInstance()->setSceneObserver(nullptr);
}

TEST_F(EarHunt, TheBackKeyDuringThePressOfNextLeavesForClinicSelection) {
    harness.tap(kNextSpot);
    harness.runFor(0.1f);
    harness.keyBack();
    // A full second is longer than the press of Next, so a leave still pending would have shown up
    // as a request, or as Current_Lavel being 3.
    harness.runFor(1.0f);
    EXPECT_EQ(hostRequests("showFullAd"), 0);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_NE(Current_Lavel, 3);
}

TEST_F(EarHunt, TheSettingsPanelsWayBackDuringThePressOfNextWins) {
    harness.tap(Vec2(44, 979));  // the settings button opens the row
    // The row needs this time to open before its level button can be tapped.
    harness.runFor(1.1f);
    harness.tap(kNextSpot);
    harness.runFor(0.1f);
    harness.tap(Vec2(132, 979));  // the level button
    harness.runFor(1.0f);
    EXPECT_EQ(hostRequests("showFullAd"), 0);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

TEST_F(EarHunt, AToolPickedDuringThePressOfNextFallsSilentWithTheScene) {
    harness.tap(kNextSpot);
    harness.runFor(0.1f);
    pick(4);
    EXPECT_EQ(playingCount("Kelmo_shower.mp3"), 1);
    // Next leaves although a tool was picked meanwhile. The finger is never lifted, so the silence
    // comes from the change of scene and not from a release.
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "Color_View");
    EXPECT_EQ(playingCount("Kelmo_shower.mp3"), 0);
}

/// An ear hunt whose way on cannot be built.
class StrandedHunt : public Ear_Germs_View {
public:
    static StrandedHunt* create() { return createLayer<StrandedHunt>(); }
    static engine::Scene* createScene() { return createSceneOf<StrandedHunt>("StrandedHunt"); }

protected:
    // Reports that the change of scene failed, which sends Next down the path where the hunt has
    // to carry on.
    bool leaveHunt() override { return false; }
};

using StrandedHuntTest = HuntTest<StrandedHunt>;

TEST_F(StrandedHuntTest, ANextThatCannotLeaveLeavesTheHuntPlayable) {
    harness.tap(kNextSpot);
    harness.runFor(0.6f);
    // The advertisement is requested even though leaving fails, so the request does not depend on
    // the result of leaveHunt().
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    pick(2);
    EXPECT_EQ(hunt->getSelectedTool(), 2);
    release();
    harness.keyBack();
    harness.runFor(1.0f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

// --- the ear's differences -----------------------------------------------------------------

TEST_F(EarHunt, AGermIsCaughtByOneGripWithinForty) {
    lensOn(hunt->germPlace(2) + Vec2(0, 20));
    useTool(
        3, [&] { return hunt->germ(2)->getPosition() + Vec2(0, 40); }, 3, 14);
    EXPECT_EQ(hunt->getClearCount(3), 0);
    // The limit is exclusive: three grips at 40 units caught nothing, and a single one at 39 is
    // enough. The tooth hunt needs six pinches.
    useTool(
        3, [&] { return hunt->germ(2)->getPosition() + Vec2(0, 39); }, 1, 1);
    EXPECT_EQ(hunt->getClearCount(3), 1);
    EXPECT_EQ(hunt->germ(2)->getTag(), GermHunt::kGoneTag);
    harness.runFor(1.0f);
    EXPECT_FALSE(hunt->germ(2)->isVisible());
    EXPECT_FLOAT_EQ(hunt->germ(2)->getPositionY(), 30);
}

TEST_F(EarHunt, ADoneToolDimsAndCannotBePickedAndNoCheckMarkShows) {
    for (int site = 1; site <= GermHunt::kSites; ++site)
        catchGerm(site, 1);
    EXPECT_EQ(hunt->getClearCount(3), 3);
    EXPECT_EQ(hunt->panelTool(3)->getOpacity(), Ear_Germs_View::kDoneOpacity);
    EXPECT_FALSE(hunt->toolDone(3)->isVisible());
    // The tag records that the tool is done even though the mark stays hidden, so visibility
    // cannot be used to tell a done tool in the ear hunt.
    EXPECT_EQ(hunt->toolDone(3)->getTag(), GermHunt::kDoneTag);
    pick(3);
    EXPECT_EQ(hunt->getSelectedTool(), 0);
    release();
}

}  // namespace
}  // namespace tendwell::testing
