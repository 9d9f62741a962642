#pragma once

#include "Ostrel/Presentation/Office/Profile.h"
#include "Ostrel/Presentation/Office/Uno.h"
#include "ZorlinCore/Threads/Process.h"

#include <atomic>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <functional>

namespace Ostrel::Office {

class VirtualDisplay;

/// For calls that only steer, and for those that read, write or draw. A call that takes longer is given up on only when
/// LibreOffice has stopped working: a busy machine makes it slow, and one slow answer must not end a show.
constexpr std::chrono::seconds ShortLimit{20};
constexpr std::chrono::seconds LongLimit{180};
/// However busy it stays, a call is given up on after this many of its limits.
constexpr int MostLimits = 4;

enum class FileFormat { Pptx, Ppt };

/// A LibreOffice process of our own and the connection to it. It is killed with the object.
class Instance {
public:
    /// Answers true once the work that the instance was started for is no longer wanted. Any thread may ask it.
    using CancelCheck = std::function<bool()>;

    /// Without a display it can open no window. Throws ComException. Until StopWatchingCancel, `isCancelled` is asked
    /// while the start and each call wait, and once it answers true the process is killed, which ends them: a stopped
    /// process would otherwise hold them until their limit. It may be empty.
    explicit Instance(
        const Zorlin::Path& programFolder, const VirtualDisplay* display = nullptr, CancelCheck isCancelled = {});
    ~Instance();

    /// All calls into the process are made inside `work`. When they take longer than `limit` while the process does
    /// not work on, or a cancel comes, the process is killed, which ends them. Their failures become a ComException
    /// that names `step`.
    void Call(Zorlin::StringRef step, std::chrono::seconds limit, const std::function<void()>& work);
    /// Calls `waitFor` with `limit` until it answers true, for as long as the process and its display use the
    /// processor, and at most MostLimits times. False when it has ended, is stopped, or has done nothing for a limit.
    bool WaitWhileWorking(
        std::chrono::milliseconds limit, const std::function<bool(std::chrono::milliseconds)>& waitFor);
    const Reference<css::uno::XComponentContext>& GetContext() const { return m_context; }
    /// From then on a cancel no longer ends the process. Only while no call is under way.
    void StopWatchingCancel() { m_isCancelled = {}; }
    /// Throws the ComException of a cancel, naming `step`, once a cancel has been seen. Each call begins with it.
    void ThrowIfCancelled(Zorlin::StringRef step);

    /// Opens the instance's one document. Throws Zorlin::InvalidFormatException when LibreOffice cannot read it.
    void Load(const Zorlin::Path& file, FileFormat format);
    void Store(const Zorlin::Path& file, FileFormat format);
    const Reference<css::lang::XComponent>& GetDocument() const { return m_document; }
    const Zorlin::List<Reference<css::drawing::XDrawPage>>& GetPages() const { return m_pages; }

    // Any thread may use these.
    bool IsRunning() { return m_process->IsRunning(); }
    void WaitForExit() { m_process->Wait(); }
    void Kill() { m_process->Kill(); }

private:
    void start(const Zorlin::ProcessOptions& options);
    bool tryToConnect();
    std::chrono::nanoseconds readProcessorTime(bool& isHalted) const;
    bool waitUnlessCancelled(
        std::chrono::milliseconds limit, const std::function<bool(std::chrono::milliseconds)>& waitFor);

    Profile m_profile;
    bool m_hasDisplay;
    std::optional<int> m_displayServerId;
    /// Replaced only while the instance starts, on the thread that constructs it, which no waiting call can see.
    /// So a watchdog that kills it kills the process that its call went to, never one that has since replaced it.
    std::optional<Zorlin::Process> m_process;
    CancelCheck m_isCancelled;
    /// Set once a cancel has been seen and the process killed for it.
    std::atomic<bool> m_wasCancelled = false;
    Reference<css::lang::XComponent> m_bridge;
    Reference<css::uno::XComponentContext> m_context;
    Reference<css::lang::XComponent> m_document;
    Zorlin::List<Reference<css::drawing::XDrawPage>> m_pages;
};

}
