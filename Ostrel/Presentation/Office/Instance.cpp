#include "Ostrel/Presentation/Office/Instance.h"

#include "Ostrel/Presentation/DamagedPresentationException.h"
#include "Ostrel/Presentation/Office/ProcessActivity.h"
#include "Ostrel/Presentation/Office/VirtualDisplay.h"
#include "Ostrel/Presentation/ProgramWaits.h"
#include "Ostrel/Utility/ComException.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/ManualResetEvent.h"

#include <algorithm>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <rtl/bootstrap.hxx>
#include <thread>

namespace Ostrel::Office {

using namespace Zorlin;
using namespace std::chrono_literals;

namespace {

constexpr auto StartLimit = 90s;
constexpr auto ConnectInterval = 20ms;
// How often a wait of the start or of a call asks whether it is still wanted.
constexpr auto CancelPollInterval = 50ms;
// LibreOffice exits with this code to be started again, as it does once it has filled a new profile.
constexpr int RestartExitCode = 81;

// Our own side of UNO, from the libraries that we are linked with. It is made on first use and lives until the end.
const Reference<css::uno::XComponentContext>& getLocalContext()
{
    static const auto context = [] {
        // UNO writes to its pipe from threads of its own. Once LibreOffice has died, that must fail and not end us.
        std::signal(SIGPIPE, SIG_IGN);
        rtl::Bootstrap::set("URE_MORE_TYPES", ToUno(ToFileUrl(SPREVIK_UNO_FOLDER "/types/offapi.rdb")));
        return cppu::defaultBootstrap_InitialComponentContext(ToUno(ToFileUrl(SPREVIK_UNO_FOLDER "/unorc")));
    }();
    return context;
}

ProcessOptions describeProcess(const Path& programFolder, const Profile& profile, const VirtualDisplay* display)
{
    // The program itself, not its launcher: that would put a process between us and the one that must end with us.
    ProcessOptions options{
        .arguments = {(programFolder / "soffice.bin").ToString(), "-env:UserInstallation=" + profile.GetUrl(),
            String::Format("--accept=pipe,name={};urp;", profile.GetPipeName()), "--nologo", "--nodefault", "--norestore",
            "--nolockcheck"},
        .environment = {
            {"TMPDIR", profile.GetTemporaryFolder().ToString()},
            {"FONTCONFIG_FILE", profile.GetFontRulesFile().ToString()},
            {"SAL_USE_VCLPLUGIN", display ? "gen" : "svp"},
            // OpenGL would be emulated on this display, too slowly for transitions to play in real time.
            {"SAL_DISABLEGL", "1"},
            // Nothing of the user's desktop.
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SESSION_MANAGER", std::nullopt},
            {"XMODIFIERS", std::nullopt},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        },
        .isSilent = true,
    };
    if (display) {
        options.environment["DISPLAY"] = display->GetWindow().DisplayName;
        options.environment["XAUTHORITY"] = display->GetAuthorityFile().ToString();
    } else {
        options.arguments.Add("--headless");
    }
    return options;
}

css::beans::PropertyValue chooseFilter(FileFormat format)
{
    return MakeProperty(
        "FilterName", format == FileFormat::Ppt ? "MS PowerPoint 97" : "Impress MS PowerPoint 2007 XML");
}

// The binary format has had several versions, each with a filter of its own, so LibreOffice is left to tell which
// one a file needs, among those of presentations.
css::beans::PropertyValue chooseReader(FileFormat format)
{
    return format == FileFormat::Ppt ? MakeProperty("DocumentService", "com.sun.star.presentation.PresentationDocument")
                                     : chooseFilter(format);
}

bool isPresentation(const Reference<css::lang::XComponent>& document)
{
    const Reference<css::lang::XServiceInfo> info(document, css::uno::UNO_QUERY);
    return info.is() && info->supportsService("com.sun.star.presentation.PresentationDocument");
}

}

Instance::Instance(const Path& programFolder, const VirtualDisplay* display, CancelCheck isCancelled)
    : m_hasDisplay(display != nullptr)
    , m_isCancelled(std::move(isCancelled))
{
    if (display)
        m_displayServerId = display->GetServerId();
    start(describeProcess(programFolder, m_profile, display));
    m_profile.RemoveSockets();
}

Instance::~Instance()
{
    // It holds nothing worth saving, and a polite request could hang.
    Kill();
    try {
        m_bridge->dispose();
    } catch (const css::uno::Exception& exception) {
        ZORLIN_WARNING(FromUno(exception.Message));
    }
}

void Instance::start(const ProcessOptions& options)
{
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    m_process.emplace(options);
    while (!tryToConnect()) {
        const std::optional<int> exitCode = m_process->Wait(ConnectInterval);
        // Between attempts the process is killed here, on its own thread, where it cannot be replaced meanwhile.
        ThrowIfCancelled("Start");
        if (exitCode == RestartExitCode)
            m_process.emplace(options);
        else if (exitCode)
            ZORLIN_THROW(ComException("Start", String::Format("LibreOffice ended with the code {}", *exitCode)));
        if (std::chrono::steady_clock::now() > deadline)
            ZORLIN_THROW(ComException("Start", "LibreOffice did not answer in time"));
    }
}

bool Instance::tryToConnect()
{
    Call("Connect", StartLimit, [&] {
        const auto& local = getLocalContext();
        try {
            const auto connection
                = css::connection::Connector::create(local)->connect(ToUno("pipe,name=" + m_profile.GetPipeName()));
            const auto bridge = css::bridge::BridgeFactory::create(local)->createBridge("", "urp", connection, nullptr);
            m_bridge = As<css::lang::XComponent>(bridge);
            m_context = As<css::uno::XComponentContext>(bridge->getInstance("StarOffice.ComponentContext"));
        } catch (const css::connection::NoConnectException&) {
            // It is not listening yet.
        }
    });
    return m_context.is();
}

void Instance::Call(StringRef step, std::chrono::seconds limit, const std::function<void()>& work)
{
    // A call that answers within the watchdog's first look never has it ask; a run of them is stopped here.
    ThrowIfCancelled(step);
    ManualResetEvent done;
    std::atomic<bool> isOverdue = false;
    const std::jthread watchdog([&] {
        if (!WaitWhileWorking(limit, [&](std::chrono::milliseconds period) { return done.WaitFor(period.count()); })) {
            isOverdue = !m_wasCancelled;
            Kill();
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const ScopeGuard releaseWatchdog([&] {
        done.Set();
        NoteProgramWait({step,
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start), limit});
    });

    try {
        work();
    } catch (const css::uno::Exception& exception) {
        ThrowIfCancelled(step);
        if (isOverdue)
            ZORLIN_THROW(ComException(step, "LibreOffice did not answer in time", ComException::Unanswered));
        ZORLIN_THROW(
            ComException(step, String::Format("LibreOffice failed or ended ({})", FromUno(exception.Message))));
    }
}

bool Instance::WaitWhileWorking(
    std::chrono::milliseconds limit, const std::function<bool(std::chrono::milliseconds)>& waitFor)
{
    bool isHalted = false;
    auto processorTime = readProcessorTime(isHalted);
    for (int period = 1;; ++period) {
        if (waitUnlessCancelled(limit, waitFor))
            return true;
        if (m_wasCancelled)
            return false;
        const auto nextTime = readProcessorTime(isHalted);
        if (isHalted || nextTime == processorTime || period == MostLimits)
            return false;
        ZORLIN_WARNING(String::Format("LibreOffice is slow, and is given {} ms more", limit.count()));
        processorTime = nextTime;
    }
}

// True as soon as `waitFor` is; false after `limit`, or at once when a cancel has been seen, for which the process is
// killed. The process is not replaced while anything waits for it, so this kills the one that the wait is for.
bool Instance::waitUnlessCancelled(
    std::chrono::milliseconds limit, const std::function<bool(std::chrono::milliseconds)>& waitFor)
{
    const CancelCheck isCancelled = m_isCancelled;
    if (!isCancelled)
        return waitFor(limit);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (waitFor(std::clamp(left, 0ms, std::chrono::milliseconds(CancelPollInterval))))
            return true;
        if (isCancelled()) {
            m_wasCancelled = true;
            Kill();
            return false;
        }
        if (left <= CancelPollInterval)
            return false;
    }
}

void Instance::ThrowIfCancelled(StringRef step)
{
    if (m_wasCancelled || (m_isCancelled && m_isCancelled())) {
        m_wasCancelled = true;
        ZORLIN_THROW(ComException(step, "the work of LibreOffice was cancelled"));
    }
}

// LibreOffice waits for its display, which a busy machine slows down as well.
std::chrono::nanoseconds Instance::readProcessorTime(bool& isHalted) const
{
    const auto office = ProcessActivity::Read(m_process->GetId());
    const auto display = m_displayServerId ? ProcessActivity::Read(*m_displayServerId) : ProcessActivity{};
    isHalted = office.isGone || office.isStopped || display.isGone || display.isStopped;
    return office.processorTime + display.processorTime;
}

void Instance::Load(const Path& file, FileFormat format)
{
    const Properties options = MakeProperties({
        chooseReader(format),
        // A show cannot be started from a hidden document.
        MakeProperty("Hidden", !m_hasDisplay),
        MakeProperty("MacroExecutionMode", css::document::MacroExecMode::NEVER_EXECUTE),
        MakeProperty("UpdateDocMode", css::document::UpdateDocMode::NO_UPDATE),
    });
    Call("Load", LongLimit, [&] {
        try {
            m_document = css::frame::Desktop::create(m_context)->loadComponentFromURL(
                ToUno(ToFileUrl(file)), "_blank", 0, options);
        } catch (const css::lang::IllegalArgumentException& exception) {
            ZORLIN_WARNING(FromUno(exception.Message));
        }
        if (!m_document.is())
            ZORLIN_THROW(InvalidFormatException("the file is damaged or encrypted: LibreOffice cannot read it"));
        if (!isPresentation(m_document))
            ZORLIN_THROW(DamagedPresentationException());

        const auto pages = As<css::drawing::XDrawPagesSupplier>(m_document)->getDrawPages();
        for (sal_Int32 index = 0, count = pages->getCount(); index < count; ++index)
            m_pages.Add(As<css::drawing::XDrawPage>(pages->getByIndex(index)));
    });
}

void Instance::Store(const Path& file, FileFormat format)
{
    Call("Store", LongLimit, [&] {
        As<css::frame::XStorable>(m_document)
            ->storeToURL(ToUno(ToFileUrl(file)), MakeProperties({chooseFilter(format)}));
    });
}

}
