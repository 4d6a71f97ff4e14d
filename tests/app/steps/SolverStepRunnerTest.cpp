// The step runner with a fake owner: steps that end, steps stopped midway, threads that cannot
// be created or run, an owner that goes while its step runs, and the one-step-per-process
// guard; then real engine steps on the worker while this thread polls and stops.

#include "app/InteractiveSolverThread.h"
#include "app/QMSolverThread.h"
#include "app/SolverStepRunner.h"
#include "expr/ParserObj.h"
#include "solver/SolverObj.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// A step that works until the solver is asked to stop or the test lets it end.
class FakeStep : public SolverStepThread {
public:
    struct Record {
        std::atomic<bool> entered{false};
        std::atomic<bool> release{false};
        std::atomic<int> deleted{0};
        int written = 0;  // written by the worker, read by the owner after the join
    };
    FakeStep(SolverObj& solver, Record& record)
        : solver_(solver), record_(record) {}
    ~FakeStep() override { ++record_.deleted; }

protected:
    ExitCode RunStep() override {
        record_.entered = true;
        while (!solver_.stopRequested && !record_.release) wxMilliSleep(1);
        record_.written = 42;
        return nullptr;
    }

private:
    SolverObj& solver_;
    Record& record_;
};

class StepRunnerTest : public ::testing::Test {
protected:
    void TearDown() override { SolverStepRunner::RestoreThreadCalls(); }

    // Polls as an owner's idle handler does until the step is no longer running.
    static SolverStepRunner::State PollUntilEnded(SolverStepRunner& runner) {
        for (int i = 0; i < 20000 && runner.GetState() == SolverStepRunner::State::Running; ++i)
            wxMilliSleep(1);
        return runner.GetState();
    }
    static void WaitEntered(FakeStep::Record& record) {
        for (int i = 0; i < 20000 && !record.entered; ++i) wxMilliSleep(1);
    }

    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    FunctionArrObj equations_;
    SolverObj solver_{&equations_, L"x", L"", L"", 0, &parser_, nullptr, nullptr};
    FakeStep::Record record_;
};

TEST_F(StepRunnerTest, AStepEndsIsJoinedAndFreesTheProcess) {
    SolverStepRunner runner;
    EXPECT_EQ(SolverStepRunner::State::Idle, runner.GetState());
    ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new FakeStep(solver_, record_), solver_));
    EXPECT_TRUE(SolverStepRunner::StepActive());
    record_.release = true;
    EXPECT_EQ(SolverStepRunner::State::Ended, PollUntilEnded(runner));
    EXPECT_TRUE(SolverStepRunner::StepActive()) << "held until the owner has joined";
    runner.Finish();
    EXPECT_EQ(SolverStepRunner::State::Idle, runner.GetState());
    EXPECT_FALSE(SolverStepRunner::StepActive());
    EXPECT_EQ(1, record_.deleted.load());
    EXPECT_EQ(42, record_.written);
    EXPECT_FALSE(solver_.stopRequested);
}

TEST_F(StepRunnerTest, StopEndsARunningStep) {
    SolverStepRunner runner;
    ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new FakeStep(solver_, record_), solver_));
    WaitEntered(record_);
    runner.Stop();
    EXPECT_TRUE(solver_.stopRequested);
    EXPECT_EQ(SolverStepRunner::State::Idle, runner.GetState());
    EXPECT_EQ(1, record_.deleted.load());
    EXPECT_EQ(42, record_.written);
    EXPECT_FALSE(SolverStepRunner::StepActive());
    // The next step starts with the flag cleared.
    FakeStep::Record next;
    next.release = true;
    ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new FakeStep(solver_, next), solver_));
    EXPECT_FALSE(solver_.stopRequested);
    PollUntilEnded(runner);
    runner.Finish();
}

TEST_F(StepRunnerTest, AWaitForTheEndEndsWithTheStepOrAtItsDeadline) {
    SolverStepRunner runner;
    EXPECT_EQ(SolverStepRunner::State::Idle, runner.WaitForEnd(std::chrono::steady_clock::now()));
    ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new FakeStep(solver_, record_), solver_));
    WaitEntered(record_);
    EXPECT_EQ(SolverStepRunner::State::Running,
              runner.WaitForEnd(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
    // Let go while this thread waits: the wait ends with the step, not at its far deadline.
    std::thread letGo([this] {
        wxMilliSleep(20);
        record_.release = true;
    });
    const auto waited = std::chrono::steady_clock::now();
    EXPECT_EQ(SolverStepRunner::State::Ended,
              runner.WaitForEnd(std::chrono::steady_clock::now() + std::chrono::minutes(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - waited, std::chrono::minutes(5));
    letGo.join();
    EXPECT_EQ(SolverStepRunner::State::Ended, runner.GetState()) << "until the owner has joined";
    runner.Finish();
    EXPECT_EQ(42, record_.written);
    EXPECT_EQ(SolverStepRunner::State::Idle, runner.WaitForEnd(std::chrono::steady_clock::now()));
}

TEST_F(StepRunnerTest, ThreadsThatCannotBeCreatedOrRunAreDeletedWithoutAJoin) {
    const SolverStepRunner::ThreadCall fail = [](wxThread&) { return wxTHREAD_NO_RESOURCE; };
    // A thread that was not created is not run either; one that fails to run was never made.
    const SolverStepRunner::ThreadCall pretend = [](wxThread&) { return wxTHREAD_NO_ERROR; };
    const struct {
        const char* what;
        SolverStepRunner::ThreadCall create, run;
    } cases[] = {{"create", fail, pretend}, {"run", pretend, fail}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SolverStepRunner::CreateCall = c.create;
        SolverStepRunner::RunCall = c.run;
        FakeStep::Record record;
        SolverStepRunner runner;
        EXPECT_EQ(SolverStepRunner::StartResult::Failed, runner.Start(new FakeStep(solver_, record), solver_));
        EXPECT_EQ(1, record.deleted.load());
        EXPECT_FALSE(record.entered);
        EXPECT_EQ(SolverStepRunner::State::Idle, runner.GetState());
        EXPECT_FALSE(SolverStepRunner::StepActive());
    }
}

TEST_F(StepRunnerTest, AnOwnerThatGoesStopsItsStepFirst) {
    {
        SolverStepRunner runner;
        ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new FakeStep(solver_, record_), solver_));
        WaitEntered(record_);
    }
    EXPECT_TRUE(solver_.stopRequested);
    EXPECT_EQ(1, record_.deleted.load());
    EXPECT_FALSE(SolverStepRunner::StepActive());
}

TEST_F(StepRunnerTest, ASecondOwnerIsRefusedWhileAStepRuns) {
    SolverStepRunner dialog;
    SolverStepRunner panel;
    ASSERT_EQ(SolverStepRunner::StartResult::Started, dialog.Start(new FakeStep(solver_, record_), solver_));
    FakeStep::Record refused;
    EXPECT_EQ(SolverStepRunner::StartResult::Busy, panel.Start(new FakeStep(solver_, refused), solver_));
    EXPECT_EQ(1, refused.deleted.load());
    EXPECT_FALSE(refused.entered);
    EXPECT_EQ(SolverStepRunner::StartResult::Busy, dialog.Start(new FakeStep(solver_, refused), solver_))
        << "one step per owner too";
    record_.release = true;
    PollUntilEnded(dialog);
    dialog.Finish();
    FakeStep::Record later;
    later.release = true;
    EXPECT_EQ(SolverStepRunner::StartResult::Started, panel.Start(new FakeStep(solver_, later), solver_));
    PollUntilEnded(panel);
    panel.Finish();
}

// Engine steps on the worker: chained to the end they give what the same steps give called
// directly, and a long step stops when asked.
class EngineStepTest : public StepRunnerTest {
protected:
    static void Fill(FunctionArrObj& list, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> lines) {
        list.DeleteAll();
        list.AppendNew();
        for (const auto& [left, right] : lines) {
            list.AppendNew();
            list.Current().Label = left;
            list.Current().Term = right;
        }
    }
    static std::wstring Outcome(SolverObj& solver, FunctionArrObj& list) {
        std::wstring text = std::to_wstring(solver.errorCode) + L" " + std::to_wstring(solver.succeeded) + L"\n";
        int index = 0;
        for (const CpxObj& entry : list)
            if (index++ > 0)
                text += std::wstring(entry.Label.c_str()) + L"=" + entry.Term.c_str() + L" " +
                        std::to_wstring(entry.Flags & SolverUsedMark) + L"\n";
        return text;
    }
};

TEST_F(EngineStepTest, ChainedStepsOnTheWorkerMatchTheDirectLoop) {
    const auto system = {std::pair{L"[x]+[y]", L"3"}, std::pair{L"[x]-[y]", L"[a]"}};
    FunctionArrObj direct;
    Fill(direct, system);
    SolverObj plain(&direct, L"x", L"", L"", 0, &parser_, nullptr, nullptr);
    plain.Init();
    std::wstring plainResults;
    while (plain.EliminationStep() && plain.stepDone && !plain.finished) plainResults += plain.resultText.c_str();
    plainResults += plain.resultText.c_str();

    FunctionArrObj threaded;
    Fill(threaded, system);
    ParserObj stepParser(DefaultNumListFormat);
    SolverObj solver(&threaded, L"x", L"", L"", 0, &stepParser, nullptr, nullptr);
    solver.Init();
    SolverStepRunner runner;
    std::wstring results;
    for (int step = 0; step < 50; ++step) {
        ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new QMSolverThread(&solver), solver));
        // As the dialog waits for a step in short slices of its idle time, or as a poll would.
        if (step % 2 == 0) {
            while (runner.WaitForEnd(std::chrono::steady_clock::now() + std::chrono::milliseconds(5)) ==
                   SolverStepRunner::State::Running) {
            }
        } else {
            PollUntilEnded(runner);
        }
        runner.Finish();
        results += solver.resultText.c_str();
        if (solver.errorCode || !solver.stepDone || solver.finished) break;
    }
    EXPECT_EQ(plainResults, results);
    EXPECT_EQ(Outcome(plain, direct), Outcome(solver, threaded));
    EXPECT_TRUE(solver.succeeded);
}

TEST_F(EngineStepTest, ALongStepStopsWhileThisThreadPolls) {
    // A product of many sums times the label: multiplying it out runs long unless stopped.
    std::wstring product;
    for (int i = 0; i < 12; ++i) product += L"([a" + std::to_wstring(i) + L"]+[b" + std::to_wstring(i) + L"])*";
    product += L"[x]";
    FunctionArrObj list;
    Fill(list, {std::pair{product.c_str(), L"[y]"}});
    SolverObj solver(&list, L"x", L"", L"", 0, &parser_, nullptr, nullptr);
    solver.Init();
    SolverStepRunner runner;
    ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new QMSolverThread(&solver), solver));
    for (int i = 0; i < 2 && runner.GetState() == SolverStepRunner::State::Running; ++i) wxMilliSleep(5);
    // An optimised build may reach the engine's size limit before the stop comes: then there
    // was nothing left to stop, and only the join and the guard are checked.
    const bool caughtRunning = runner.GetState() == SolverStepRunner::State::Running;
    runner.Stop();
    EXPECT_EQ(SolverStepRunner::State::Idle, runner.GetState());
    EXPECT_FALSE(SolverStepRunner::StepActive());
    if (caughtRunning) EXPECT_EQ(0, solver.errorCode) << "a stop is no error";
}

TEST_F(EngineStepTest, TheInteractiveWorkerAppliesTheOperationToItsRecord) {
    FunctionArrObj list;
    Fill(list, {std::pair{L"[y]", L"2*[x]"}});
    SolverObj solver(&list, L"", L"", L"", 0, &parser_, nullptr, nullptr);
    solver.Init();
    InteractiveSolverData record;
    record.Operator = L'*';
    record.Operand = L"2";
    record.Solver = &solver;
    record.Equations = &list;
    record.Parser = &parser_;
    SolverStepRunner runner;
    ASSERT_EQ(SolverStepRunner::StartResult::Started, runner.Start(new InteractiveSolverThread(&record), solver));
    PollUntilEnded(runner);
    runner.Finish();
    EXPECT_EQ(0, solver.errorCode);
    list.Select(1);
    EXPECT_EQ(L"([y]*2)", std::wstring(list.Current().Label.c_str()));
    EXPECT_EQ(L"([x]*4)", std::wstring(list.Current().Term.c_str()));
}

}  // namespace
