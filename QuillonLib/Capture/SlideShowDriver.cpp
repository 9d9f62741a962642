#include "QuillonLib/Capture/SlideShowDriver.h"

#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Utility/ComException.h"
#include "QuillonLib/Capture/InvalidSlideOrClickPositonException.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::PowerPointPresentation;

namespace {

constexpr int ClickAttempts = 20;
constexpr int CheckAttempts = 10;
constexpr std::chrono::milliseconds RetryInterval(100);
// How often a caller that waits for an answer looks whether the recording was cancelled.
constexpr std::chrono::milliseconds CancelPollInterval(50);

constexpr StringRef QM_AcCap_Error_InvalidSlidePostion = "スライドの位置が想定位置とずれています。スライド{}\r\n{}";
constexpr StringRef QM_AcCap_Error_InvalidClickPostion
    = "クリックインデックスが想定とずれています。スライド{}, クリック{}\r\n{}";
constexpr StringRef LikelyCauses = "録画中にPCの操作を行いスライドショーを制御できなくなったか、"
                                   "Sprevik未対応の機能がプレゼンテーションファイルで使用されている可能性があります。";

struct Position {
    int Slide = -1;
    int Click = -1;

    bool operator==(const Position&) const = default;
};

Position ReadPosition(PowerPointPresentation& presentation)
{
    return {presentation.SlideShowCurrentPosition(), presentation.SlideShowCurrentClickIndex()};
}

[[noreturn]] void ThrowMismatch(Position observed, Position expected)
{
    const String message = observed.Slide != expected.Slide
        ? String::Format(QM_AcCap_Error_InvalidSlidePostion, observed.Slide, LikelyCauses)
        : String::Format(QM_AcCap_Error_InvalidClickPostion, observed.Slide, observed.Click, LikelyCauses);
    ZORLIN_THROW(InvalidSlideOrClickPositonException(message));
}

}

SlideShowDriver::SlideShowDriver(Preparation prepare, const ProgressInfo& progress, LateAnswers lateAnswers)
    : m_progress(progress)
    , m_lateAnswers(std::move(lateAnswers))
    , m_thread([this, prepare = std::move(prepare)](const Thread*) { run(prepare); })
{
}

SlideShowDriver::~SlideShowDriver()
{
    Close();
}

void SlideShowDriver::NextSlide()
{
    callPptMethod("NextSlide", [this](PowerPointPresentation& presentation) {
        for (int attempt = 0; attempt < ClickAttempts && !m_progress.IsCanceled(); ++attempt) {
            const Position before = ReadPosition(presentation);
            presentation.NextSlide();
            if (ReadPosition(presentation) != before)
                return;
            std::this_thread::sleep_for(RetryInterval);
        }
    });
}

bool SlideShowDriver::CheckSlidePosition(int slideIndex, int clickIndex)
{
    const Position expected{slideIndex, clickIndex};
    Position observed;
    const auto observe = [&](PowerPointPresentation& presentation) {
        presentation.IsSlideShowActive();
        observed = ReadPosition(presentation);
    };
    for (int attempt = 0; attempt < CheckAttempts; ++attempt) {
        if (m_progress.IsCanceled() || !callPptMethod("CheckSlidePosition", observe))
            return false;
        if (observed == expected)
            return true;
        std::this_thread::sleep_for(RetryInterval);
    }
    ThrowMismatch(observed, expected);
}

String SlideShowDriver::GetUnansweredCall() const
{
    const std::scoped_lock lock(m_mutex);
    return m_unansweredCall;
}

void SlideShowDriver::Close()
{
    refuseCalls();
    m_thread.Join();
}

bool SlideShowDriver::callPptMethod(StringRef name, Call call)
{
    bool hasRun = false;
    std::exception_ptr unanswered;
    std::packaged_task<void()> task([&] {
        hasRun = true;
        try {
            call(*m_presentation);
        } catch (const Ostrel::ComException& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            if (exception.IsUnanswered()) {
                const std::scoped_lock lock(m_mutex);
                m_unansweredCall = exception.what();
                unanswered = std::current_exception();
            }
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            ZORLIN_ERROR("Unknown Exception in PptThread");
        }
    });
    const auto ended = task.get_future();
    {
        const std::scoped_lock lock(m_mutex);
        if (m_isClosing)
            return false;
        m_calls.push_back(std::move(task));
        m_changed.notify_one();
    }
    waitForAnswer(name, ended);
    // The show stands where the call found it, and a script that went on would name the steps after it. A cancelled
    // recording has given up on the program itself.
    if (unanswered && !m_progress.IsCanceled())
        std::rethrow_exception(unanswered);
    return hasRun;
}

// A task that is dropped without running ends this wait as well. A call that was late the last time is late sooner,
// until one answers in a calm call's time.
void SlideShowDriver::waitForAnswer(StringRef name, const std::future<void>& answered)
{
    const auto asked = std::chrono::steady_clock::now();
    const bool wasLate = isLate(name);
    if (answered.wait_for(wasLate ? LateAnswerWhileBehind : LateAnswer) == std::future_status::ready) {
        if (wasLate)
            setLate(name, false);
        return;
    }
    if (m_lateAnswers.Begin)
        m_lateAnswers.Begin(name);
    awaitUnlessCancelled(answered);
    // One that came as soon as a calm one may have says that LibreOffice has caught up.
    setLate(name, std::chrono::steady_clock::now() - asked >= LateAnswer);
    if (m_lateAnswers.End)
        m_lateAnswers.End(name);
}

// A program that does not answer, such as a stopped one, would hold a cancelled recording until it is given up on,
// which takes a whole limit. The show ends with the recording anyway, so its program is ended at once, which makes
// the call fail.
void SlideShowDriver::awaitUnlessCancelled(const std::future<void>& answered)
{
    bool hasEnded = false;
    while (answered.wait_for(CancelPollInterval) != std::future_status::ready) {
        if (hasEnded || !m_progress.IsCanceled())
            continue;
        hasEnded = true;
        Logger::Write(
            LogLevel::Warning, "The recording was cancelled while LibreOffice had not answered, so it is ended");
        if (const auto presentation = getPresentation())
            presentation->EndShowProgram();
    }
}

std::shared_ptr<PowerPointPresentation> SlideShowDriver::getPresentation() const
{
    const std::scoped_lock lock(m_mutex);
    return m_presentation;
}

bool SlideShowDriver::isLate(StringRef call) const
{
    const std::scoped_lock lock(m_mutex);
    return m_lateCalls.contains(call);
}

void SlideShowDriver::setLate(StringRef call, bool isLate)
{
    const std::scoped_lock lock(m_mutex);
    if (isLate)
        m_lateCalls.emplace(call);
    else
        m_lateCalls.erase(std::string(call));
}

// A caller may look at the presentation while it is being prepared, so it is stored for callers only once prepared.
void SlideShowDriver::run(const Preparation& prepare)
{
    std::shared_ptr<PowerPointPresentation> prepared;
    const ScopeGuard cleanUp([&] {
        refuseCalls();
        closePresentation(std::move(prepared));
    });
    prepare(prepared);
    if (!prepared)
        return;
    {
        const std::scoped_lock lock(m_mutex);
        m_presentation = prepared;
    }
    while (auto call = takeCall())
        (*call)();
}

std::optional<std::packaged_task<void()>> SlideShowDriver::takeCall()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_isClosing || !m_calls.empty(); });
    if (m_isClosing)
        return std::nullopt;
    auto call = std::move(m_calls.front());
    m_calls.pop_front();
    return call;
}

void SlideShowDriver::refuseCalls()
{
    const std::scoped_lock lock(m_mutex);
    m_isClosing = true;
    m_calls.clear();
    m_changed.notify_one();
}

void SlideShowDriver::closePresentation(std::shared_ptr<PowerPointPresentation> presentation)
{
    try {
        {
            const std::scoped_lock lock(m_mutex);
            m_presentation.reset();
        }
        if (presentation)
            presentation->Close();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        ZORLIN_ERROR("Unknown Exception in Presentation Close");
    }
}

}
