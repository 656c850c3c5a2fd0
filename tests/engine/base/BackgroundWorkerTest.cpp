// The worker that takes slow jobs off the frame, and hands their completions
// back to the main thread.

#include "engine/base/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

class BackgroundWorkerTest : public ::testing::Test {
protected:
    // The worker is one instance shared by the whole process, so a mode or a completion left
    // behind by one test would show up in the next.
    void TearDown() override {
        worker().setCompletionsWaited(true);
        worker().discardCompletions();
    }
    static BackgroundWorker& worker() { return BackgroundWorker::instance(); }
};

TEST_F(BackgroundWorkerTest, WorkRunsOffTheMainThreadAndCompletionsOnItInOrder) {
    const std::thread::id main = std::this_thread::get_id();
    // Sized before any job starts, so each job writes its own element and the vector never moves
    // while the threads use it.
    std::vector<std::thread::id> workThreads(3);
    std::vector<std::string> completed;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, since the loop moves on while the job may still be
        // waiting to run.
        worker().post([&workThreads, i] { workThreads[i] = std::this_thread::get_id(); },
                      [&completed, main, i] {
                          EXPECT_EQ(std::this_thread::get_id(), main);
                          completed.push_back("job " + std::to_string(i));
                      });
    }
    worker().runCompletions();  // waited for: every job is done by now
    EXPECT_EQ(completed, (std::vector<std::string>{"job 0", "job 1", "job 2"}));
    for (const std::thread::id& id : workThreads)
        EXPECT_NE(id, main);
    EXPECT_EQ(worker().pending(), 0u);
}

TEST_F(BackgroundWorkerTest, UnwaitedCompletionsRunOnlyOnceTheWorkHasFinished) {
    worker().setCompletionsWaited(false);
    std::promise<void> gate;
    // A shared future can be copied into the job, which a plain one cannot. The job blocks on it
    // until set_value, so the test decides when the work ends instead of relying on timing.
    std::shared_future<void> opened = gate.get_future().share();
    bool done = false;
    worker().post([opened] { opened.wait(); }, [&done] { done = true; });

    worker().runCompletions();  // returns at once: the job still waits at its gate
    EXPECT_FALSE(done);
    EXPECT_EQ(worker().pending(), 1u);

    gate.set_value();
    // From here on the work is certainly finished, so the unwaited call below must find its
    // completion ready.
    worker().waitForAll();
    EXPECT_FALSE(done) << "completions run only from runCompletions";
    worker().runCompletions();
    EXPECT_TRUE(done);
}

TEST_F(BackgroundWorkerTest, JobsPostedByACompletionCompleteOnALaterCall) {
    int steps = 0;
    worker().post([] {},
                  [&steps] {
                      ++steps;
                      // Posted while runCompletions is still under way. Were it run in that same
                      // call, steps would already be 2 at the first check, and a completion that
                      // keeps posting itself could hold up the frame without end.
                      worker().post([] {}, [&steps] { ++steps; });
                  });
    worker().runCompletions();
    EXPECT_EQ(steps, 1);
    worker().runCompletions();
    EXPECT_EQ(steps, 2);
}

TEST_F(BackgroundWorkerTest, DiscardedCompletionsNeverRun) {
    bool workRan = false, done = false;
    worker().post([&workRan] { workRan = true; }, [&done] { done = true; });
    // Waits for the job before dropping its completion, which is why workRan can be read right
    // after, with no lock.
    worker().discardCompletions();
    EXPECT_TRUE(workRan) << "the work itself is finished, not dropped";
    worker().runCompletions();
    EXPECT_FALSE(done);
    EXPECT_EQ(worker().pending(), 0u);
}

}  // namespace
}  // namespace engine
