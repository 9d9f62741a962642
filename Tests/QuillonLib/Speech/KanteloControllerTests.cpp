/*
 * Starts the speech program through a KanteloController and checks what a start, a prediction or a
 * count of clients reports when the program works, fails, gets stuck or speaks another protocol.
 * The program is the built one, a shell script installed in its place, or a fake that listens on
 * the control socket from a thread of the test. A failed start shows twice: as the exception
 * thrown and as the state that the controller keeps. Predictions run on the thread pool and come
 * back as a call posted to the GUI thread, which the tests catch in a promise and run themselves.
 */
#include "Ostrel/Speech/Link/Listener.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Speech/KanteloProblem.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/OpenFileLimit.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <future>

namespace Quillon {
namespace {

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

class Controller : public Testing::SpeechTest {
protected:
    // Runs before the members and the SpeechTest base are destroyed, also when an assertion has
    // ended the test early.
    ~Controller() override { m_controller->EndKantelo(); }

    static void installWithOptions(const char* options)
    {
        // The options stay unquoted so that the shell splits them: "--dictionary /nowhere" becomes
        // two arguments, ahead of those that the controller passes in "$@". With exec the program
        // takes the shell's place and keeps its process.
        Testing::InstallSpeechProgram(String::Format("exec '{}' {} \"$@\"", Testing::GetBuiltPath("kantelo"), options));
    }

    // Predicts as request 7, and runs what is posted to the GUI thread.
    void predict(StringRef text, const NarratorInfo& narrator, const Value& params, const Value& emotions)
    {
        // A promise takes one value, so a prediction may post a single call; a second would throw
        // from set_value. The handler refers to this local, so it is detached before the function
        // returns.
        std::promise<GuiThread::Call> posted;
        GuiThread::Attach([&](GuiThread::Call call) { posted.set_value(std::move(call)); });
        ThreadPool::StartGlobal();
        m_controller->PredictAsync(7, text, narrator, params, emotions, {}, Value::CreateArray(),
            m_completion.AsStdFunction(), m_failure.AsStdFunction());
        ThreadPool::StopGlobal();
        GuiThread::Detach();
        // The completion or failure runs here, on the test's own thread, so the mocks need no
        // locking and have been called by the time predict returns.
        posted.get_future().get()();
    }

    std::shared_ptr<KanteloController> m_controller = std::make_shared<KanteloController>();
    // Being strict, the mocks fail a test on a call that it did not expect: a prediction that
    // reports a failure where an answer is due, or both, does not go unnoticed.
    testing::StrictMock<testing::MockFunction<KanteloController::PredictCompletion>> m_completion;
    testing::StrictMock<testing::MockFunction<KanteloController::PredictFailure>> m_failure;
};

TEST_F(Controller, PredictsInPercentWithTheNarratorsOwnEmotions)
{
    m_controller->StartKantelo();
    EXPECT_EQ(m_controller->GetState(), KanteloState::Running);
    EXPECT_FALSE(m_controller->FindNarrator("slt"));
    NarratorInfo narrator = m_controller->FindNarrator(Testing::FallbackNarrator).value();
    // Replaces the narrator's emotions with a single one, whose key in requests is "happy". This
    // list decides which of the emotions passed below reach the program.
    narrator.Emotions = {{"喜び", "happy"}};

    std::shared_ptr<Value> answer;
    EXPECT_CALL(m_completion, Call(7, testing::_)).WillOnce(testing::SaveArg<1>(&answer));
    // Percentages become fractions: speed 150 is sent as 1.5 and happy 50 as 0.5. The narrator has
    // no "sad", so its 10 is dropped.
    predict("はい", narrator, Value::CreateObject({{"speed", 150}}), Value::CreateObject({{"happy", 50}, {"sad", 10}}));

    ASSERT_TRUE(answer);
    Value request = requestFor("はい");
    request["params"]["speed"] = 1.5;
    EXPECT_EQ((*answer)["narrator"], request["narrator"]);
    EXPECT_EQ((*answer)["params"], request["params"]);
    EXPECT_EQ((*answer)["emotions"], Value::CreateObject({{"happy", 0.5}}));
    // Ties the prediction to the sound: adur times the sample rate must match the length of the
    // same request synthesized, give or take one sample for rounding.
    EXPECT_NEAR((*answer)["adur"].ToFloat() * SampleRate, m_controller->Synthesize(request)->GetSampleCount(), 1);
}

TEST_F(Controller, AFailedPredictionIsReportedInPlaceOfAnAnswer)
{
    // Before a start the call throws to its caller at once, without going through the failure
    // callback.
    EXPECT_THROW(m_controller->PredictAsync(0, "", {}, {}, {}, {}, {}, {}), std::bad_weak_ptr);
    m_controller->StartKantelo();
    // The byte FF occurs nowhere in valid UTF-8. The last argument is false for this failure and
    // true for the text that is too long, which is how a caller tells them apart.
    EXPECT_CALL(m_failure, Call(7, testing::Property(&String::c_str, HasSubstr("UTF-8")), false));
    predict("\xFF", {}, {}, {});
    // The one that the user mends by splitting the block is told apart, in the user's words.
    String tooLong;
    // Each character takes three bytes in UTF-8, which makes 66,000 bytes.
    for (int character = 0; character < 22'000; ++character)
        tooLong += "あ";
    EXPECT_CALL(m_failure, Call(7, String(KanteloTooLongException::TextTooLong), true));
    predict(tooLong, {}, {}, {});
}

TEST_F(Controller, AProgramThatCannotStartSaysWhy)
{
    installWithOptions("--dictionary /nowhere");
    // The path can only come from the program's own complaint, so the exception must carry what
    // the program said.
    EXPECT_THAT(
        [&] { m_controller->StartKantelo(); }, ThrowsMessage<StartKanteloFailedException>(HasSubstr("/nowhere")));
    EXPECT_EQ(m_controller->GetState(), KanteloState::StartFailed);
}

// Short of descriptors, the program would fail to open its dictionary, or not answer at all.
TEST_F(Controller, AProgramThatMayOpenTooFewFilesSaysSo)
{
    for (const int limit : {6, 8}) {
        SCOPED_TRACE(limit);
        // The shell lowers its own limit and the program inherits it through exec; the test's
        // process keeps its limit.
        Testing::InstallSpeechProgram(
            String::Format("ulimit -n {}; exec '{}' \"$@\"", limit, Testing::GetBuiltPath("kantelo")));
        EXPECT_THAT([&] { m_controller->StartKantelo(); },
            ThrowsMessage<KanteloTooFewFilesException>(HasSubstr(
                String::Format("it may open {} files at once (ulimit -n), fewer than the 16 that it needs", limit))));
        EXPECT_EQ(m_controller->GetState(), KanteloState::TooFewFiles);
        EXPECT_THAT(String(DescribeKanteloProblem(m_controller->GetState())),
            StartsWith("同時に開けるファイルの数が足りないため、KANTELOを起動できません。"));
    }
}

// Short of descriptors itself, this program cannot start the speech program either, and says so for that reason,
// not as a speech program that failed to start.
TEST_F(Controller, WithoutDescriptorsOfItsOwnTheStartSaysSo)
{
    if (Testing::ChecksNeedDescriptors)
        GTEST_SKIP() << "the sanitizer's check of each virtual call needs descriptors of its own";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a copy of a process with threads may start none under the thread sanitizer";
#endif
    // The child's result tells the outcomes apart: 10 is the expected one, 1 a start that
    // succeeded, 2 the right exception with the wrong state, 3 another exception.
    constexpr int Told = 10;
    Testing::ChildProcess child([&] {
        try {
            const Testing::NoMoreOpenFiles limit;
            m_controller->StartKantelo();
            return 1;
        } catch (const KanteloTooFewFilesException&) {
            // The start changes the child's copy of the controller, so the state has to be checked
            // in the child.
            return m_controller->GetState() == KanteloState::TooFewFiles ? Told : 2;
        } catch (const std::exception&) {
            return 3;
        }
    });
    EXPECT_EQ(child.Wait(), Told);
}

TEST_F(Controller, AProgramWithoutVoicesIsRecorded)
{
    installWithOptions("--system-data /nowhere");
    EXPECT_THROW(m_controller->StartKantelo(), KanteloNoVoiceException);
    EXPECT_EQ(m_controller->GetState(), KanteloState::NoVoice);
    EXPECT_THAT(m_controller->GetNarrators(), testing::IsEmpty());
    // The failure outlasts the start: a later synthesis throws the same exception to its caller,
    // not something about a missing connection.
    EXPECT_THROW(m_controller->SynthesizeAsync(requestFor("はい")), KanteloNoVoiceException);
}

TEST_F(Controller, AProgramOfAnotherProtocolIsRecorded)
{
    // Listens before the thread starts, so the controller cannot look for the socket too early.
    Listener listener(GetControlSocketPath());
    const std::jthread program([&] {
        Connection connection = listener.Accept(30s).value();
        connection.Receive(30s);
        connection.Send({.payload = Value::CreateObject({{"protocol", 2}, {"version", "9.0"}})}, 30s);
    });
    EXPECT_THROW(m_controller->StartKantelo(), InvalidKanteloVersionException);
    EXPECT_EQ(m_controller->GetState(), KanteloState::InvalidVersion);
    // The version that the program gave stays readable although the program was refused.
    EXPECT_EQ(m_controller->GetClient()->GetVersion(), "9.0");
}

// Closing the window asks how many programs use the speech program while a prediction may still be on its way. The
// question takes its turn: sent beside the prediction on the one connection, either answer could reach the other.
// Behind a prediction that the program is stuck on, it waits no longer than a start may take, and the window asks as if
// alone.
TEST_F(Controller, CountingTheClientsWaitsForAPredictionsAnswerAsLongAsAStartMay)
{
    // The second answer comes 3 s after a start would have given up, which makes the first count
    // throw; the first answer is soon enough for the count to wait for it.
    for (const std::chrono::milliseconds answerAfter : {500ms, KanteloAPI::StartTimeout + 3000ms}) {
        SCOPED_TRACE(answerAfter.count());
        const bool isStuck = answerAfter > KanteloAPI::StartTimeout;
        std::optional<Listener> listener(std::in_place, GetControlSocketPath());
        // The loop and the delayed answer send from two threads over one connection; the lock
        // keeps their messages whole.
        std::mutex sending;
        std::atomic<bool> isPredictionAnswered = false;
        std::promise<void> predictionAsked;
        std::promise<bool> wasAskedAfterTheAnswer;
        std::jthread answering;
        // Declared after all that it refers to, so that on an early exit it is joined before any
        // of that is destroyed.
        std::jthread program([&] {
            Connection connection = listener->Accept(30s).value();
            const auto answer = [&](Command command, Value payload) {
                const std::lock_guard lock(sending);
                connection.Send({.command = command, .payload = std::move(payload)}, 30s);
            };
            for (bool isCounting = false; !isCounting;) {
                const Message question = connection.Receive(30s);
                switch (question.command) {
                case Command::Hello:
                    // A start and a count both send Hello. The one that comes before any
                    // prediction belongs to the start; one that comes once `answering` has been
                    // started is the count, and it ends the loop, so the promise below is set
                    // once.
                    isCounting = isPredictionAnswered || answering.joinable();
                    if (isCounting)
                        wasAskedAfterTheAnswer.set_value(isPredictionAnswered);
                    answer(Command::Hello,
                        Value::CreateObject({{"protocol", ProtocolVersion}, {"version", "1"}, {"clients", 3}}));
                    break;
                case Command::ListNarrators:
                    answer(Command::ListNarrators,
                        Value::CreateObject({{"narrators",
                            Value::CreateArray(
                                {Value::CreateObject({{"name", "甲"}, {"color", Value::CreateArray({1, 0, 0})},
                                    {"icon", ""}, {"emotions", Value::CreateArray()}})})}}));
                    break;
                default:
                    // The answer takes a while, as one to a long text does, or far longer.
                    predictionAsked.set_value();
                    // Answering from another thread lets the loop go on receiving, so a count sent
                    // beside the open prediction would be seen here and recorded as too early. The
                    // command is copied because `question` ends with this pass of the loop.
                    answering = std::jthread([&, command = question.command] {
                        std::this_thread::sleep_for(answerAfter);
                        // Set before sending: the controller may ask for the count as soon as it
                        // has the answer, and the flag must be true by then.
                        isPredictionAnswered = true;
                        answer(command, Value::CreateObject({{"tokens", Value::CreateArray()}, {"adur", 1}}));
                    });
                }
            }
            // The delayed answer uses the connection and the lambda of this thread, so it must end
            // before they do.
            answering.join();
        });
        m_controller->StartKantelo();
        const NarratorInfo narrator = m_controller->GetNarrators().at(0);

        std::promise<GuiThread::Call> posted;
        // Does the steps of predict() one by one, since the count has to be made while the
        // prediction is still open.
        GuiThread::Attach([&](GuiThread::Call call) { posted.set_value(std::move(call)); });
        ThreadPool::StartGlobal();
        // Each pass adds an expectation. The newest is matched first, so the one used up in the
        // first pass does not reject the second pass's call.
        EXPECT_CALL(m_completion, Call(7, testing::_));
        m_controller->PredictAsync(7, "はい", narrator, {}, {}, {}, Value::CreateArray(), m_completion.AsStdFunction(),
            m_failure.AsStdFunction());
        // From here on the fake holds the prediction, so the count is sure to come behind it.
        predictionAsked.get_future().get();
        if (isStuck) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_THROW(m_controller->CountClients(), KanteloNotAnsweringException);
            // Giving up sooner than the answer comes shows that the count did not simply wait it
            // out.
            EXPECT_LT(std::chrono::steady_clock::now() - start, answerAfter);
        }
        // Once the prediction has its answer, a count is served.
        EXPECT_EQ(m_controller->CountClients(), 3);
        // Holds for the stuck case too: the count that gave up must not have sent its Hello while
        // the prediction was open.
        EXPECT_TRUE(wasAskedAfterTheAnswer.get_future().get());
        ThreadPool::StopGlobal();
        GuiThread::Detach();
        posted.get_future().get()();
        program.join();
        listener.reset();
        // The fake's socket outlives it.
        FileSystem::RemoveFile(GetControlSocketPath());
    }
}

// A program that is stuck at some point of its start must not hold the start of ours for long.
TEST_F(Controller, AStuckProgramIsGivenUpWithinSeconds)
{
    constexpr auto Limit = 15s;
    // Returning would close the fake's connection, which is not the same as silence; so it stays
    // until the jthread's destructor asks it to stop.
    const auto hang = [](const std::stop_token& stop) {
        while (!stop.stop_requested())
            std::this_thread::sleep_for(10ms);
    };
    const auto serve = [&](int answeredRequests) {
        // Captures by copy, because the returned function outlives the call of serve. It answers
        // the given number of requests and then falls silent: with 0 the greeting gets no answer,
        // with 1 the greeting does and the list of narrators does not.
        return [=, path = GetControlSocketPath()](const std::stop_token& stop) {
            Listener listener(path);
            std::optional<Connection> connection = listener.Accept(Limit);
            for (int request = 0; connection && request < answeredRequests; ++request) {
                const Message question = connection->Receive(Limit);
                connection->Send({.command = question.command,
                                     .payload = Value::CreateObject({{"protocol", ProtocolVersion}, {"version", "1"}})},
                    Limit);
            }
            hang(stop);
        };
    };
    const struct {
        const char* stuckAt;
        std::function<void(const std::stop_token&)> program;
    } cases[] = {
        {"starting", nullptr},
        {"greeting", serve(0)},
        {"listing narrators", serve(1)},
    };
    for (const auto& [stuckAt, program] : cases) {
        SCOPED_TRACE(stuckAt);
        // A process that only sleeps never opens the control socket, so the start hangs before any
        // connection.
        if (!program)
            Testing::InstallSpeechProgram("exec sleep 600");
        // Destroyed at the end of each pass, which requests the stop and joins, so no fake runs on
        // into the next case.
        const std::jthread running = program ? std::jthread(program) : std::jthread();
        if (program) {
            // The fake opens its socket on its own thread; without this wait the start could come
            // first and find nobody listening.
            ASSERT_TRUE(Testing::WaitUntil([] { return FileSystem::Exists(GetControlSocketPath()); }));
        }

        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { m_controller->StartKantelo(); },
            ThrowsMessage<StartKanteloFailedException>(HasSubstr("does not answer")));
        EXPECT_LT(std::chrono::steady_clock::now() - start, Limit);
        EXPECT_EQ(m_controller->GetState(), KanteloState::NotAnswering);
        EXPECT_THAT(String(DescribeKanteloProblem(m_controller->GetState())), StartsWith("KANTELOが応答しません。"));
        // The fake's socket outlives it.
        if (program)
            FileSystem::RemoveFile(GetControlSocketPath());
    }
}

}
}
